#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>

class QVariantAnimation;

// The welcome's yellow capsule button: semibold 13-point text in near-black, 18 points
// of room left and right, 32 high, with an optional symbol before the text. While held
// it shrinks to 0.94 about its centre along a lively spring, and springs back on release.
class WelcomePrimaryButton : public QPushButton {
    Q_OBJECT
public:
    explicit WelcomePrimaryButton(const QString &text, QWidget *parent = nullptr,
                                  std::function<bool()> reduceMotion = {});

    // A system symbol drawn before the text; none by default.
    void setSymbol(const QString &symbol);
    QString symbol() const { return m_symbol; }
    // The scale the button is drawn at now (mid-spring while the press changes).
    qreal scale() const { return m_scale; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static inline constexpr qreal pressedScale = 0.94;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void springTo(qreal scale);

    QString m_symbol;
    qreal m_scale = 1.0;
    std::function<bool()> m_reduceMotion;
    QPointer<QVariantAnimation> m_press;
};
