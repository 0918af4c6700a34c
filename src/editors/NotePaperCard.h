#pragma once

#include "model/PaperTheme.h"
#include "model/TaskStamp.h"

#include <QTextEdit>
#include <QString>
#include <QWidget>

#include <functional>

class StampBadgeView;

// The paper card of the note forms, 300 by 155: the paper face in the note's colour and
// theme, a darker band along the top, the multi-line text field (room for four lines,
// scrolling within itself beyond that), a soft shading at the foot, and the stamp badge
// at the top-right corner. Its two shadows fall outside it, so the form paints them
// (paintShadow) under the card.
class NotePaperCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardWidth = 300;
    static constexpr int cardHeight = 155;
    static constexpr qreal cornerRadius = 3.5;
    static constexpr qreal bandHeight = 11;

    // `placeholder` shows while the text is exactly empty.
    NotePaperCard(const QString &placeholder, std::function<void(const QString &)> textEdited,
                  QWidget *parent = nullptr);

    QTextEdit *textField() const { return m_text; }
    QString text() const;
    // Shows `text` without calling textEdited; the cursor goes to the end.
    void setText(const QString &text);
    void setPaper(const QString &colorHex, PaperTheme theme);
    void setStamp(TaskStamp stamp);
    TaskStamp stamp() const { return m_stamp; }
    StampBadgeView *stampBadge() const { return m_badge; }

    // The band's colour: the paper's made 0.08 darker on every channel.
    static QColor bandColor(const QColor &paper);
    // Both shadows of a card whose frame is `cardRect` (cached).
    static void paintShadow(QPainter &painter, const QRectF &cardRect, qreal devicePixelRatio);

    QSize sizeHint() const override { return QSize(cardWidth, cardHeight); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutChildren();

    QTextEdit *m_text; // plain text only; its layout aligns each paragraph by its own direction
    StampBadgeView *m_badge;
    QString m_colorHex = QStringLiteral("#FFE169");
    PaperTheme m_theme = PaperTheme::plain;
    TaskStamp m_stamp = TaskStamp::none;
    std::function<void(const QString &)> m_textEdited;
    bool m_syncing = false;
};
