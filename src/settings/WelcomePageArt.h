#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class WelcomePrimaryButton;

// The crush page's art: a tilted yellow note, an arrow, the paper ball, an arrow and the
// Trash, in a row 18 apart. Display only.
class WelcomeCrushArt : public QWidget {
public:
    explicit WelcomeCrushArt(QWidget *parent = nullptr);
    QSize sizeHint() const override;

    static inline constexpr qreal noteWidth = 64, noteHeight = 56, noteCorner = 3, noteTiltDegrees = -3;
    static inline constexpr qreal ballSide = 30, spacing = 18, arrowPoints = 18, trashPoints = 34;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The green "Accessibility is on" pill. Display only.
class WelcomeTrustPill : public QWidget {
public:
    explicit WelcomeTrustPill(QWidget *parent = nullptr);
    QSize sizeHint() const override;

    static inline const QString text = QStringLiteral("Accessibility is on");

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The last page's art: the pill while the process is trusted, else a button that asks
// the desktop for the permission.
class WelcomeAccessibilityArt : public QWidget {
public:
    WelcomeAccessibilityArt(bool trusted, std::function<void()> requestTrust, QWidget *parent = nullptr,
                            std::function<bool()> reduceMotion = {});

    void setTrusted(bool trusted);
    bool trusted() const { return m_trusted; }
    // A desktop without the permission shows neither the pill nor the button: the pill
    // would claim a permission the page says does not exist.
    void setPermissionExists(bool exists);
    WelcomeTrustPill *pill() const { return m_pill; }
    WelcomePrimaryButton *button() const { return m_button; }

    static inline const QString buttonText = QStringLiteral("Open Accessibility Settings");

private:
    bool m_trusted;
    bool m_permissionExists = true;
    WelcomeTrustPill *m_pill;
    WelcomePrimaryButton *m_button;
};
