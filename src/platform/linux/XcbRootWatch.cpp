#include "platform/linux/XcbRootWatch.h"

#include "platform/linux/XcbShell.h"
#include "platform/linux/XcbWindowInfo.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

XcbRootWatch::XcbRootWatch(QAbstractNativeEventFilter *filter)
{
    xcb_connection_t *c = XcbShell::connection();
    if (!c)
        return;
    m_root = XcbShell::defaultRoot();
    XcbWindowInfo::selectEvents(c, m_root, XCB_EVENT_MASK_PROPERTY_CHANGE);
    QCoreApplication::instance()->installNativeEventFilter(filter);
    m_filter = filter;
}

XcbRootWatch::~XcbRootWatch()
{
    if (m_filter && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(m_filter);
}
