// A docked note following another application's window, on an X server and window manager
// of its own (Xvfb and openbox, started here, with QT_QPA_PLATFORM=xcb):
//  - latency from a client's move of its window (its ConfigureNotify) to the note's move,
//    through the Accessibility tracker and the docking geometry (goal: p99 under 16 ms);
//  - CPU of the polled tracker reading the window list four times a second with 30 windows
//    of other clients on screen (goal: under 0.5% of one core).
#include "BenchXSession.h"

#include "desktop/AppWindowTracker.h"
#include "desktop/DockGeometry.h"
#include "desktop/PolledWindowTracker.h"
#include "model/AppNoteOffset.h"
#include "platform/Accessibility.h"
#include "platform/ScreenCoordinates.h"
#include "platform/Timers.h"
#include "platform/WindowList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <xcb/xcb.h>

namespace {

// This pid marks the followed window alone: the loop in main gives the others clientPid + 1 to
// clientPid + 30, so a lookup by pid has one window to find.
constexpr quint32 clientPid = 515151;

// CPU time of this process over all its threads, in milliseconds: 1 s and 500,000 ns give 1000.5.
// Work the X server does on our behalf is not in it.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Costs a round trip to the server. The atom is created if nobody has interned it yet; without a
// reply the result is 0.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    auto *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : 0;
    // xcb hands the reply to the caller, who must free it; free accepts null.
    free(r);
    return a;
}

xcb_window_t makeWindow(xcb_connection_t *c, xcb_screen_t *s, int x, int y, quint32 pid)
{
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, s->root, x, y, 500, 360, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      s->root_visual, 0, nullptr);
    // Set before the map request, so whoever looks at the window once it is mapped already finds
    // its pid. Format 32 with one element reads exactly the four bytes of `pid`.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    xcb_map_window(c, w);
    xcb_flush(c);
    return w;
}

} // namespace

int main(int argc, char **argv)
{
    BenchXSession session;
    std::string why;
    if (!session.start(&why)) {
        std::printf("bench_pinned: %s; nothing measured\n", why.c_str());
        return 0;
    }
    QApplication app(argc, argv);
    std::printf("platform %s, display %s\n", qPrintable(QGuiApplication::platformName()),
                qgetenv("DISPLAY").constData());
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t followed = makeWindow(c, screen, 200, 150, clientPid);
    for (int i = 0; i < 30; ++i)
        makeWindow(c, screen, 20 * i, 10 * i, clientPid + 1 + i);

    std::unique_ptr<Accessibility> accessibility = Accessibility::create();
    std::unique_ptr<WindowList> list = WindowList::create();
    if (!QTest::qWaitFor([&] { return accessibility->focusedWindow(clientPid) == followed; }, 5000))
        std::printf("bench_pinned: the followed window never became the focused one\n");

    QWidget note(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    note.resize(210, 46);
    note.show();
    (void)QTest::qWaitForWindowExposed(&note);

    QList<DockGeometry::Screen> screens;
    for (QScreen *s : QGuiApplication::screens())
        screens.append({ScreenCoordinates::frame(s), ScreenCoordinates::visibleFrame(s)});

    WindowFollowing::Services services;
    services.accessibility = accessibility.get();
    services.windowList = list.get();
    services.timers = &Timers::main();
    QElapsedTimer clock;
    qint64 movedAt = -1;
    QEventLoop *waiting = nullptr;
    auto follow = [&](const std::optional<QRectF> &frame) {
        if (!frame)
            return;
        const QSizeF size = note.frameGeometry().size();
        const QPointF origin = DockGeometry::followOrigin(*frame, AppNoteOffset::standard, size, screens);
        note.move(ScreenCoordinates::toQt(QRectF(origin, size)).topLeft().toPoint());
        movedAt = clock.nsecsElapsed();
        if (waiting)
            waiting->quit();
    };
    auto tracker = AppWindowTracker::create(clientPid, follow, services);
    if (!tracker) {
        std::printf("bench_pinned: no Accessibility tracker\n");
        return 1;
    }

    std::vector<double> latencies;
    for (int i = 0; i < 300; ++i) {
        const uint32_t values[] = {uint32_t(200 + (i % 2) * 40 + i), uint32_t(150 + (i % 3) * 20)};
        movedAt = -1;
        clock.start();
        xcb_configure_window(c, followed, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        xcb_flush(c);
        // Woken by the note's move itself: a wait that polls would add its own sleep to the figure.
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        waiting = &loop;
        loop.exec();
        waiting = nullptr;
        if (movedAt >= 0)
            latencies.push_back(movedAt / 1e6);
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty())
        std::printf("move latency (client's ConfigureNotify to note moved): median %.2f ms, p95 %.2f ms, p99 %.2f ms, "
                    "max %.2f ms over %zu moves (goal: p99 < 16 ms)\n",
                    latencies[latencies.size() / 2], latencies[latencies.size() * 95 / 100],
                    latencies[latencies.size() * 99 / 100], latencies.back(), latencies.size());
    tracker->stop();

    // The polled tracker: the cost of one poll, at four polls a second.
    const int polls = 200;
    const double before = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < polls; ++i)
        (void)PolledWindowTracker::frontWindowFrame(clientPid, services);
    const double cpuPerPoll = (processCpuMs() - before) / polls;
    const double wallPerPoll = wall.nsecsElapsed() / 1e6 / polls;
    std::printf("polled tracker: %.3f ms CPU per poll (%.3f ms wall) over %d windows, %.3f%% of one core at 4 "
                "polls a second (goal < 0.5%%)\n",
                cpuPerPoll, wallPerPoll, int(list->windows().size()), cpuPerPoll * 4 / 1000 * 100);
    xcb_disconnect(c);
    return 0;
}
