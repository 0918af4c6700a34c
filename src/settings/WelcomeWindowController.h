#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class Accessibility;
class Defaults;
class QRegion;
class QWidget;
class QWindow;
class WelcomeView;
class Workspace;

// The first-run welcome window: one 440 by 400 dark glass window holding the welcome
// pages. Finishing them stores `hasSeenWelcome` = true, closes and releases the window,
// then runs the caller's finish action once. Closing it with the title bar only hides
// it: the flag stays absent, nothing runs, and a later show() brings back the same window
// on the page it was left at, keeping the first finish action.
class WelcomeWindowController : public QObject {
    Q_OBJECT
public:
    struct Services {
        Defaults *defaults = nullptr;           // required
        Accessibility *accessibility = nullptr; // null: nothing to ask trust of
        Workspace *workspace = nullptr;         // null: the application is not brought forward
        std::function<bool()> reduceMotion;     // empty: the desktop's preference
        std::function<bool()> translucent;      // empty: whether a compositor runs
        // Asks for the blur behind a region of the window; empty: requestBackdropBlur.
        std::function<void(QWindow *, const QRegion &)> requestBlur;
    };

    static inline const QString windowTitleText = QStringLiteral("Welcome to Vastrelkin");
    static inline constexpr int windowWidth = 440;
    static inline constexpr int windowHeight = 400;

    explicit WelcomeWindowController(Services services, QObject *parent = nullptr);
    ~WelcomeWindowController() override;

    // Opens the window centred on the screen and activates the application; when a window
    // exists, only brings it to the front (the new `onFinish` is dropped).
    void show(std::function<void()> onFinish);

    // The window while one exists, else null.
    QWidget *window() const { return m_window.data(); }
    WelcomeView *view() const;

private:
    Defaults &defaults() const;
    Accessibility *accessibility() const;
    Workspace *workspace() const;

    Services m_services;
    QPointer<QWidget> m_window;
    QPointer<WelcomeView> m_view;
};
