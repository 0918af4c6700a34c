#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

// A note's text on its paper: one bold plain block, or a done/total counter over rows of
// tickable boxes. Keeps nothing: a click on a box hands the whole toggled text to
// `onTextChange`, and the owner saves it and passes the new text back.
class StickyChecklistBody : public QWidget {
public:
    using OnTextChange = std::function<void(const QString &)>;

    // The body laid out for a width, in the body's own coordinates.
    struct Layout {
        struct Line {
            QString text;
            QPointF baseline; // the line's left end
            qreal width = 0;
            bool rightToLeft = false; // its paragraph's direction; such a line ends at the right edge
        };
        struct Block {
            QFont font;
            QColor color;
            QList<Line> lines;
            bool struck = false;
        };
        struct Box {
            QRectF rect;
            qsizetype position = 0;
            bool done = false;
        };
        bool checklist = false;
        int hiddenRows = 0; // rows past maxHeight, counted in a "+N more" block
        QList<Block> blocks;
        QList<Box> boxes;
        qreal height = 0;
    };

    // Only whole lines that fit above `maxHeight` are laid out; where text is left over, the
    // last one ends with an ellipsis. Rows left out (and so not clickable) are counted beside
    // the counter, or on a last line of their own when it has no room. Lines starting within
    // `keepClear` of the top-right corner end short of it.
    static Layout layout(const QString &text, qreal fontSize, int lineLimit, qreal width, qreal maxHeight = 1e9,
                         QSizeF keepClear = {});
    static void paint(QPainter &painter, const Layout &layout, QPointF origin);
    // "+2 more".
    static QString moreRowsText(int hidden);
    // The line position of the box under `point` (body coordinates).
    static std::optional<qsizetype> boxAt(const Layout &layout, QPointF point);

    explicit StickyChecklistBody(QWidget *parent = nullptr);
    StickyChecklistBody(QString text, qreal fontSize, int lineLimit, OnTextChange onTextChange,
                        QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setFontSize(qreal size);
    void setLineLimit(int limit);
    void setOnTextChange(OnTextChange onTextChange) { m_onTextChange = std::move(onTextChange); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    const Layout &currentLayout() const;

    QString m_text;
    qreal m_fontSize = 12.5;
    int m_lineLimit = 2;
    OnTextChange m_onTextChange;
    mutable std::optional<Layout> m_layout;
    std::optional<qsizetype> m_pressed;
};
