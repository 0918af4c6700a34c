#pragma once

#include <QtGlobal>

class QAbstractNativeEventFilter;

// The default root window's property changes, followed through a native event filter from
// construction to destruction: the backends that read the root's EWMH lists hear of their
// changes this way. Without an X connection nothing is followed and root() is 0.
class XcbRootWatch {
public:
    explicit XcbRootWatch(QAbstractNativeEventFilter *filter);
    ~XcbRootWatch();
    XcbRootWatch(const XcbRootWatch &) = delete;
    XcbRootWatch &operator=(const XcbRootWatch &) = delete;

    quint32 root() const { return m_root; }
    bool following() const { return m_filter != nullptr; }

private:
    QAbstractNativeEventFilter *m_filter = nullptr;
    quint32 m_root = 0;
};
