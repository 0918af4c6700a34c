#pragma once

#include "platform/WindowList.h"
#include "platform/linux/XcbRootWatch.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>

// The EWMH stacking list (_NET_CLIENT_LIST_STACKING) with each window's _NET_WM_PID,
// _NET_WM_WINDOW_TYPE, _NET_WM_STATE, _NET_WM_DESKTOP and geometry with _NET_FRAME_EXTENTS.
// Every window's requests go out together and share one bounded wait. changed() follows the
// root's _NET_CLIENT_LIST. Without an X connection the list is empty.
class X11WindowList : public WindowList, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11WindowList(QObject *parent = nullptr);
    ~X11WindowList() override;

    QList<ListedWindow> windows(qint64 pid = 0) const override;
    std::optional<quint32> currentDesktop() const override;
    QImage icon(WindowRef window, int side) const override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The kind of the first standard type among the window's _NET_WM_WINDOW_TYPE names;
    // none given is Normal.
    static ListedWindow::Kind kindOf(const QList<QByteArray> &typeNames);
    // The image of a _NET_WM_ICON value (width, height, then that many ARGB cardinals, for
    // each size in turn) whose side is nearest `side` without being smaller, else the
    // largest; sizes that are empty, too large or cut short are skipped.
    static QImage iconFromProperty(const QByteArray &value, int side);

private:
    XcbRootWatch m_watch{this};
};
