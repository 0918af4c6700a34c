#pragma once

#include <QPointer>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

// The toast: the text on a glass capsule at the bottom centre, fading in and out. It never
// takes a click.
class BoardToastChip : public QWidget {
public:
    explicit BoardToastChip(QWidget *parent);

    static constexpr int fadeMs = 250;

    QString text() const { return m_text; }
    qreal opacity() const { return m_opacity; }

    // Sizes the chip to the text; the caller places it.
    void setText(const QString &text);
    void setOpacity(qreal opacity);
    // Shows the chip, fading in unless it already shows.
    void appear(bool animate);
    // Fades out, then hides unless `stays()` says the toast came back meanwhile.
    void disappear(bool animate, std::function<bool()> stays);
    void completeFade();
    bool fading() const { return m_fade && m_fade->state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QVariantAnimation> m_fade;
    QString m_text;
    qreal m_opacity = 0;
};
