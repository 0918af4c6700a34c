#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>
#include <vector>

// Every motion of one crush, computed up front as keyframe tracks. All positions are in the
// overlay's up space: points, origin at the bottom-left corner of the chosen screen, y upwards;
// angles in radians, positive turning anticlockwise.

// A cubic timing curve from (0, 0) to (1, 1) through two control points.
class CubicCurve {
public:
    CubicCurve(double x1, double y1, double x2, double y2);

    static CubicCurve crushEase();     // (0.5, 0), (0.2, 1)
    static CubicCurve easeInEaseOut(); // (0.42, 0), (0.58, 1)
    static CubicCurve easeIn();        // (0.42, 0), (1, 1)
    static CubicCurve easeOut();       // (0, 0), (0.58, 1)

    double valueAt(double progress) const;
    QPointF control1() const { return m_c1; }
    QPointF control2() const { return m_c2; }

private:
    QPointF m_c1;
    QPointF m_c2;
    QEasingCurve m_curve;
};

struct Scale2 {
    double x = 1;
    double y = 1;
    friend bool operator==(const Scale2 &, const Scale2 &) = default;
};

// A scale in x and y, then a turn about z (the card shrinks to a square, then turns).
struct CardTransform {
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    friend bool operator==(const CardTransform &, const CardTransform &) = default;
};

template <typename T>
struct Keyframe {
    double time; // seconds after the timeline's start
    T value;
};

// Values over key times normalised into [0, 1] of the timeline's duration, interpolated
// linearly per segment, each segment shaped by the curve when there is one.
template <typename T>
struct Track {
    std::vector<double> keyTimes;
    std::vector<T> values;
    std::optional<CubicCurve> ease;

    bool isEmpty() const { return values.empty(); }
    T valueAt(double fraction) const;
};

// Shared by every track of one crush.
struct Timeline {
    double startTime = 0;     // media-clock seconds at which every track begins
    double totalDuration = 0; // seconds, the same for every track

    // Pads the list with (0, first) and (totalDuration, last) and normalises the times.
    // An empty list gives an empty track.
    template <typename T>
    Track<T> animate(std::vector<Keyframe<T>> keys, std::optional<CubicCurve> ease = std::nullopt) const;

    // Where `mediaTime` falls in [0, 1]; tracks hold their first and last values outside.
    double fraction(double mediaTime) const;
};

// The quantities of one crush.
struct CrushGeometry {
    QRectF screenFrame; // the chosen screen, up space of the primary screen
    QSizeF cardSize;    // the given rectangle's size
    QPointF start;      // S
    QRectF trash;       // T, moved into the overlay's space
    double mouthLine = 0;
    QPointF end; // E
    QPointF ringCenter;
    QPointF control; // of the flight's quadratic arc
    double distance = 0;
    double flight = 0;
    double land = 0;
    double fade = 0;
    double total = 0;
    double ballScale = 0;
    QColor color; // sRGB

    // `from` and `trashFrame` in up space of the primary screen.
    static CrushGeometry make(const QRectF &from, const QRectF &screenFrame, const QRectF &trashFrame,
                              const QColor &paperColor);
    static double flightFor(double distance);
    static double ballScaleFor(double trashWidth);
    // The arc from S through the control point to E, at t in [0, 1].
    QPointF arcPoint(double t) const;
};

// One of the eight scraps that burst from the card.
struct DebrisScrap {
    int index = 0;
    QSizeF size;
    bool dark = false;
    double speed = 0; // points per second
    double life = 0;  // seconds
    double angle = 0; // radians
    double finalRotation = 0;

    static DebrisScrap row(int index);
};

constexpr int crushDebrisCount = 8;
constexpr int crushSparkleCount = 6;
constexpr double crushBallSide = 46;

// What every layer shows at one moment.
struct CrushFrame {
    struct Card {
        QPointF position;
        QSizeF size;
        CardTransform transform;
        double cornerRadius = 8;
        double opacity = 1;
    } card;
    struct Ball {
        QPointF position;
        double opacity = 0;
        Scale2 squash;
        double rotation = 0;
    } ball;
    struct Scrap {
        QPointF position;
        QSizeF size;
        QColor color;
        double opacity = 0;
        double rotation = 0;
    };
    std::array<Scrap, crushDebrisCount> debris;
    struct Ring {
        QPointF center;
        double side = 0;
        double opacity = 0;
        double scale = 1;
    } ring;
    struct Sparkle {
        QPointF position;
        double opacity = 0;
        double scale = 1;
    };
    std::array<Sparkle, crushSparkleCount> sparkles;
    // Shows nothing below the mouth line in this column.
    QRectF ballMask;
};

class CrushTimeline {
public:
    CrushTimeline(const CrushGeometry &geometry, double startTime);

    const CrushGeometry &geometry() const { return m_geometry; }
    const Timeline &timeline() const { return m_timeline; }

    CrushFrame frameAt(double mediaTime) const;

    struct ScrapTracks {
        DebrisScrap scrap;
        QColor color;
        Track<QPointF> position;
        Track<double> opacity;
        Track<double> rotation;
    };
    struct SparkleTracks {
        Track<QPointF> position;
        Track<double> opacity;
        Track<double> scale;
    };

    Track<CardTransform> cardTransform;
    Track<double> cardCornerRadius;
    Track<double> cardOpacity;
    Track<double> ballOpacity;
    Track<QPointF> ballPosition;
    Track<Scale2> squash;
    Track<double> imageRotation;
    std::array<ScrapTracks, crushDebrisCount> debris;
    Track<double> ringOpacity;
    Track<double> ringScale;
    std::array<SparkleTracks, crushSparkleCount> sparkles;

private:
    CrushGeometry m_geometry;
    Timeline m_timeline;
};

extern template struct Track<double>;
extern template struct Track<QPointF>;
extern template struct Track<Scale2>;
extern template struct Track<CardTransform>;
extern template Track<double> Timeline::animate<double>(std::vector<Keyframe<double>>, std::optional<CubicCurve>) const;
extern template Track<QPointF> Timeline::animate<QPointF>(std::vector<Keyframe<QPointF>>,
                                                          std::optional<CubicCurve>) const;
extern template Track<Scale2> Timeline::animate<Scale2>(std::vector<Keyframe<Scale2>>, std::optional<CubicCurve>) const;
extern template Track<CardTransform> Timeline::animate<CardTransform>(std::vector<Keyframe<CardTransform>>,
                                                                      std::optional<CubicCurve>) const;
