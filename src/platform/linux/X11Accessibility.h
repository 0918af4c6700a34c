#pragma once

#include "platform/Accessibility.h"
#include "platform/linux/XcbRootWatch.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QPointer>

class X11AccessibilityObserver;

// Other applications' windows on X11. There is no permission to ask for, so trust reads as
// granted. The focused window of an application is its active window, else its top-most
// managed one; frames come from the X server and change reports from ConfigureNotify and
// PropertyNotify. A window's document is the absolute path its title shows, if any: the
// editors that matter expose no document through AT-SPI, and a synchronous D-Bus call into
// another application could stall the main thread.
class X11Accessibility : public Accessibility, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11Accessibility(QObject *parent = nullptr);
    ~X11Accessibility() override;

    bool isProcessTrusted() const override { return true; }
    void requestTrust() override {}
    bool hasTrustPermission() const override { return false; }
    bool reduceMotion() const override;
    WindowRef focusedWindow(qint64 pid) const override;
    std::optional<QRect> windowFrame(WindowRef window) const override;
    QString focusedWindowDocument(qint64 pid) const override;
    std::unique_ptr<AccessibilityObserver> createObserver(qint64 pid) override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // "1"/"true" forces reduced motion on, "0"/"false" off; none for anything else.
    static std::optional<bool> reduceMotionOverride(const QByteArray &environmentValue);

private:
    friend class X11AccessibilityObserver;
    void forget(X11AccessibilityObserver *observer);

    XcbRootWatch m_watch{this};
    QList<X11AccessibilityObserver *> m_observers;
};
