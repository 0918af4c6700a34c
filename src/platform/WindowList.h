#pragma once

#include "platform/Accessibility.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>

#include <memory>
#include <optional>

// One managed window of the window manager's stacking list.
struct ListedWindow {
    // What the window is to the window manager (_NET_WM_WINDOW_TYPE; none set is Normal).
    enum class Kind { Normal, Dialog, Utility, Toolbar, Menu, Dock, Desktop, Splash, Notification, Other };

    WindowRef window = 0;
    qint64 pid = 0; // 0 when the window names no process
    QRect frame;    // outer frame with the window manager's decorations, Qt global coordinates
    Kind kind = Kind::Normal;
    bool hidden = false; // minimised, or not mapped
    // The virtual desktop it is on; none when it is on all of them.
    std::optional<quint32> desktop;

    bool operator==(const ListedWindow &) const = default;
};

// The window manager's on-screen windows, front to back. Main thread only.
class WindowList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~WindowList() override = default;

    // The process-wide instance; the application installs it at launch. Null before.
    static WindowList *shared();
    static void setShared(WindowList *list);
    // The desktop's own (EWMH over xcb).
    static std::unique_ptr<WindowList> create(QObject *parent = nullptr);

    // Front-most first; with a pid, only that process's windows (the others cost one read
    // each). A window whose client does not answer in time is left out; an unreadable list
    // is empty.
    virtual QList<ListedWindow> windows(qint64 pid = 0) const = 0;
    // The virtual desktop shown now; none when the window manager does not say.
    virtual std::optional<quint32> currentDesktop() const = 0;
    // The window's own icon (_NET_WM_ICON), of the side nearest `side` that is not smaller
    // when there is one; null when it has none.
    virtual QImage icon(WindowRef window, int side) const
    {
        Q_UNUSED(window);
        Q_UNUSED(side);
        return QImage();
    }

signals:
    // Windows were added to or removed from the list.
    void changed();
};
