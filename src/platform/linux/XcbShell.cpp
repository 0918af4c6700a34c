/*
 * Borrows the X connection of Qt's xcb platform and answers basic questions over it about screens,
 * root windows and atoms. The other helpers go through connection(), apart from the screen number,
 * which is parsed from the environment and picks the default root.
 */
#include "platform/linux/XcbShell.h"

#include <QGuiApplication>
#include <QHash>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>

namespace XcbShell {

xcb_connection_t *connection()
{
    // The cast gives null when there is no application object or only a QCoreApplication. The
    // connection belongs to Qt and must not be closed by callers.
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

int defaultScreenNumber()
{
    // ":1.2" names screen 2 of display 1; without a screen part it is 0.
    const QByteArray name = qgetenv("DISPLAY");
    const int colon = name.lastIndexOf(':');
    // The search starts at the colon so that dots in a host name do not count: "my.host:0.1" gives
    // 1, "my.host:0" gives 0.
    const int dot = name.indexOf('.', colon < 0 ? 0 : colon);
    if (colon < 0 || dot < 0)
        return 0;
    bool ok = false;
    const int screen = name.mid(dot + 1).toInt(&ok);
    return ok && screen >= 0 ? screen : 0;
}

QList<xcb_window_t> roots()
{
    QList<xcb_window_t> result;
    xcb_connection_t *c = connection();
    if (!c)
        return result;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
        result.append(it.data->root);
    return result;
}

xcb_window_t defaultRoot()
{
    const QList<xcb_window_t> all = roots();
    if (all.isEmpty())
        return 0;
    const int n = defaultScreenNumber();
    // A screen number beyond the server's screens falls back to the first root.
    return n < all.size() ? all.at(n) : all.first();
}

xcb_atom_t atom(const QByteArray &name)
{
    static QHash<QByteArray, xcb_atom_t> cache;
    xcb_connection_t *c = connection();
    if (!c)
        return XCB_ATOM_NONE;
    if (const auto it = cache.constFind(name); it != cache.constEnd())
        return it.value();
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    // Only a successful answer is cached, so a failed request is tried again on the next call.
    if (result != XCB_ATOM_NONE)
        cache.insert(name, result);
    return result;
}

} // namespace XcbShell
