#pragma once

#include "look/BackgroundDrag.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;
class QVariantAnimation;
class WelcomeAccessibilityArt;
class WelcomePageDots;
class WelcomePrimaryButton;

// The first-run pages, 440 by 400 and always dark: the board's hot key, what crushing a
// note does, and where the paper ball goes. A bar at the bottom holds the page dots,
// "Back" and the primary button ("Next", then "Start sticking", which runs `onFinish`).
// Pages change along a spring: the new page comes in from the trailing edge while the
// old one leaves to the leading edge, both directions alike. While the view exists it
// reads the window-reading trust every second, so the last page follows it.
class WelcomeView : public QWidget {
    Q_OBJECT
public:
    struct Services {
        // Whether this process may read other applications' windows; empty: yes.
        std::function<bool()> isTrusted;
        // Asks the desktop for that permission.
        std::function<void()> requestTrust;
        // Empty: the desktop's reduce-motion preference.
        std::function<bool()> reduceMotion;
        // The window manager's move of the window by its background; empty members: the
        // window manager's own and the shared pointer state.
        SystemMove::Hooks windowMove;
        // Whether the desktop has that permission at all; empty: it has. Without one the
        // last page's status row stays empty.
        std::function<bool()> hasPermission;
    };

    struct PageText {
        QString title;
        QString body;
    };
    // The three pages' texts, in this desktop's words and key names.
    static QList<PageText> pageTexts();

    static inline constexpr int viewWidth = 440;
    static inline constexpr int viewHeight = 400;
    static inline constexpr int pageCount = 3;
    static inline constexpr int pollIntervalMs = 1000;
    static inline const QString nextText = QStringLiteral("Next");
    static inline const QString startText = QStringLiteral("Start sticking");
    static inline const QString backText = QStringLiteral("Back");

    explicit WelcomeView(std::function<void()> onFinish, QWidget *parent = nullptr);
    WelcomeView(std::function<void()> onFinish, Services services, QWidget *parent = nullptr);
    ~WelcomeView() override;

    int page() const { return m_page; }
    // Shows page `index` (held between 0 and 2) along the page spring.
    void go(int index);
    // One tick of the trust poll.
    void refreshTrust();
    bool axTrusted() const { return m_axTrusted; }

    WelcomePrimaryButton *primaryButton() const { return m_primary; }
    QPushButton *backButton() const { return m_back; }
    WelcomePageDots *dots() const { return m_dots; }
    WelcomeAccessibilityArt *accessibilityArt() const { return m_accessibilityArt; }
    QWidget *pageWidget(int index) const { return m_pages.value(index); }
    const QTimer &poll() const { return m_poll; }
    // Whether a page change is still moving.
    bool transitioning() const { return !m_transition.isNull(); }
    // The running page change, null when none.
    QVariantAnimation *transition() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *pageLayout(const PageText &text, QWidget *art);
    void pressPrimary();
    void applyTransition(int from, int to, qreal progress);
    void settle();
    void placePages();
    bool reduceMotion() const;

    std::function<void()> m_onFinish;
    Services m_services;
    BackgroundDrag m_drag;
    int m_page = 0;
    bool m_axTrusted = true;
    QTimer m_poll;

    QWidget *m_pageArea = nullptr;
    QList<QWidget *> m_pages;
    QList<QGraphicsOpacityEffect *> m_pageFades;
    WelcomeAccessibilityArt *m_accessibilityArt = nullptr;
    WelcomePageDots *m_dots = nullptr;
    QWidget *m_backHolder = nullptr;
    QGraphicsOpacityEffect *m_backFade = nullptr;
    QPushButton *m_back = nullptr;
    WelcomePrimaryButton *m_primary = nullptr;
    QPointer<QVariantAnimation> m_transition;
    int m_transitionFrom = 0;
    bool m_backWasShown = false;
};
