#pragma once

#include "board/card/CardFace.h"
#include "look/StickyChecklistBody.h"

#include <QPixmap>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

class QPainter;

// Lays out and paints a note card: the face (paper, header band, badges, text, bottom row,
// stamp) into a cached image, then shadows, hover check mark and selection ring around it,
// all under the card's tilt, scale and fade.
class CardFacePainter {
public:
    static constexpr qreal idealHeight = 148;
    static constexpr qreal minimumHeight = 135;
    static constexpr qreal cornerRadius = 3.5;
    // Room around the card for shadows, the ring and the hover scale.
    static constexpr int margin = 16;

    struct Layout {
        QSizeF size;
        QRectF focusBadge; // empty without the focus flag
        QRectF body;       // the text body's frame; boxes are relative to its top-left
        StickyChecklistBody::Layout bodyLayout;
        QRectF burnBadge; // empty unless smouldering
        QRectF crushButton;
        QRectF dueBadge;   // empty without a due date
        QRectF repeatMark; // empty without a repeat rule
        QRectF ellipsis;
        QPointF stampTopRight;
    };
    static Layout layout(const CardFace::State &state, QSizeF cardSize);

    // The face clipped to its rounded rectangle, with its outline; origin at the card's
    // top-left. Everything but the hover check mark.
    static void paintFace(QPainter &painter, const CardFace::State &state, const Layout &layout);
    // The face as an image of (size + 2) logical pixels, the card at (1, 1).
    static QPixmap renderFace(const CardFace::State &state, const Layout &layout, qreal devicePixelRatio);

    // The moving parts of the card's look.
    struct Look {
        double angle = 0; // degrees, clockwise on screen
        double scale = 1;
        double opacity = 1;
        double hover = 0; // 0 resting .. 1 hovered
        bool selected = false;
        double ring = 1; // the selection ring's opacity while it fades in or out
    };
    // Card coordinates -> painter coordinates for a card whose top-left is at `origin`.
    static QTransform transform(QSizeF cardSize, QPointF origin, const Look &look);
    // Shadows, the cached face, check mark and ring, transformed.
    static void paintCard(QPainter &painter, QPointF origin, const Layout &layout, const QPixmap &face,
                          const Look &look);

    // The card at rest, already tilted, as layers of `canvas` size: painting a resting or
    // hovered frame is then a few plain (or only scaled) image draws.
    struct Layers {
        double angle = 0;
        bool selected = false;
        QPointF origin;
        QSize canvas;
        qreal devicePixelRatio = 1;
        QPixmap restShadow;  // lift shadow at rest + contact shadow
        QPixmap hoverShadow; // lift shadow hovered + contact shadow
        QPixmap face;        // the face and, when selected, the ring
        QPixmap check;       // the crush button's check mark at full strength
        bool isNull() const { return face.isNull(); }
        bool hasHover() const { return !hoverShadow.isNull(); }
    };
    // The resting layers; the hover's (its lift shadow and the check mark) come from
    // addHoverLayers, at the card's first hover: most cards on a board are never hovered.
    static Layers renderLayers(const Layout &layout, const QPixmap &face, QSize canvas, QPointF origin, double angle,
                               bool selected, qreal devicePixelRatio);
    static void addHoverLayers(Layers &layers, const Layout &layout);
    // Paints a frame from the layers when the look only differs from them by the hover
    // (and its scale); false when it does not (a crushing card, a hovered one without its
    // hover layers), and nothing is drawn.
    static bool paintLayers(QPainter &painter, const Layers &layers, const Layout &layout, const Look &look);
};
