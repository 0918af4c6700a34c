#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

// An opaque handle of another application's window; 0 is no window.
using WindowRef = quint64;

// Watches one application's focused window and the windows it was asked to follow.
// Signals come on the main thread. Destroying the observer stops every report.
class AccessibilityObserver : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AccessibilityObserver() override = default;

    // Starts and stops the moved/resized/destroyed reports of one window.
    virtual void watchWindow(WindowRef window) = 0;
    virtual void unwatchWindow(WindowRef window) = 0;
    // A watched window's outer frame in Qt global coordinates as the observer last read it
    // (when watching began and at each report); none when it could not be read. A report's
    // receiver takes it from here instead of asking the display again.
    virtual std::optional<QRect> watchedFrame(WindowRef window) const = 0;

signals:
    // The application's focused (or main) window may be another one now.
    void focusedWindowChanged();
    void windowMoved(WindowRef window);
    void windowResized(WindowRef window);
    void windowDestroyed(WindowRef window);
};

// Reading other applications' windows: trust, their focused window, its frame and its
// document, and the desktop's reduce-motion preference. Main thread only.
class Accessibility : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Accessibility() override = default;

    // The process-wide instance; the application installs it at launch. Null before.
    static Accessibility *shared();
    static void setShared(Accessibility *accessibility);
    // The desktop's own (window titles and frames over xcb, the desktop's motion setting).
    static std::unique_ptr<Accessibility> create(QObject *parent = nullptr);
    // The desktop's reduce-motion preference through shared(); false before one is installed.
    static bool sharedReduceMotion();

    // Whether this process may read other applications' windows.
    virtual bool isProcessTrusted() const = 0;
    // Asks the desktop to show its permission prompt; the answer is not reported.
    virtual void requestTrust() = 0;
    // Whether the desktop has such a permission at all (one without it always trusts).
    virtual bool hasTrustPermission() const = 0;
    // The desktop asks for reduced motion.
    virtual bool reduceMotion() const = 0;

    // The focused window of the application with that process id: its active window when
    // it is in front, else its front-most window; 0 when it has none.
    virtual WindowRef focusedWindow(qint64 pid) const = 0;
    // The window's outer frame (decorations included) in Qt global coordinates; none when
    // it cannot be read.
    virtual std::optional<QRect> windowFrame(WindowRef window) const = 0;
    // The document of the application's focused window, as a URL or a path text; null
    // when none is exposed.
    virtual QString focusedWindowDocument(qint64 pid) const = 0;
    // An observer for the application's windows; null when it cannot be made (pid < 1,
    // no trust, no connection to the display).
    virtual std::unique_ptr<AccessibilityObserver> createObserver(qint64 pid) = 0;
};
