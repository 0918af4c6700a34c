// What a user waits for at start-up, read from outside the process by the X server:
//  - exec of the real binary -> its tray icon docked in the tray host and painted;
//  - the hot key's X key press -> the board window mapped (the first press after launch,
//    and the median of later presses);
//  - resident memory one second after the tray icon painted (the launch's deferred work done);
//  - CPU time from exec to then: the main thread's and the whole process's (the font loading
//    thread runs beside the launch);
//  - the CPU time of the board's first show (hot key -> mapped and painted, and half a second
//    after), the main thread's and the whole process's, beside later shows;
//  - at 100,000 notes, the CPU time and wake-ups of two idle minutes after the launch settled;
// at 0, 1,000, 10,000 and 100,000 notes, each launch with a fresh HOME, beside xpad's first
// window painted in the same session where xpad is installed (with no notes: see peerOnce).
// Runs its own Xvfb, openbox, trayer and session bus. Prints figures only.

#include "BenchSpawn.h"
#include "model/Task.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <sys/select.h>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Negative values mean "not measured" and are dropped first: {3, -1, 5} gives 4. With nothing left
// the result is -1 again, so a median can itself be fed to another median. The vector is taken by
// value because it is trimmed and sorted here.
double median(std::vector<double> v)
{
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Keeps the -1 convention of median(): a negative figure prints as n/a and not as a time.
std::string fmt(double ms, const char *unit = "ms")
{
    if (ms < 0)
        return "n/a";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f %s", ms, unit);
    return buf;
}

// A child process with its own environment; killed with its process group.
struct Child {
    // -1 while there is no child. It is also the id of the child's process group. Copying a Child
    // copies only this number and nothing is killed on destruction, so stop() has to be called on
    // one of the copies.
    pid_t pid = -1;

    bool start(const std::vector<std::string> &argv, const std::vector<std::string> &extraEnv)
    {
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e)
            env.emplace_back(*e);
        for (const std::string &kv : extraEnv) {
            const std::string name = kv.substr(0, kv.find('=') + 1);
            env.erase(
                std::remove_if(env.begin(), env.end(), [&](const std::string &s) { return s.rfind(name, 0) == 0; }),
                env.end());
            env.push_back(kv);
        }
        std::vector<char *> envp;
        for (const std::string &e : env)
            envp.push_back(const_cast<char *>(e.c_str()));
        envp.push_back(nullptr);
        pid = spawnQuietly(argv, envp.data());
        return pid > 0;
    }

    // Asks the whole group to end, looks for the child's exit every 10 ms, 300 times, so for about
    // 3 s, and then kills the group. Either way the child is reaped and pid returns to -1, so a
    // second call does nothing.
    void stop()
    {
        if (pid <= 0)
            return;
        kill(-pid, SIGTERM);
        for (int i = 0; i < 300; ++i) {
            // Only the direct child is waited for; the rest of its group has had the signal but is
            // not checked.
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return;
            }
            usleep(10000);
        }
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    // CPU time of the whole process, exact.
    double processCpuMs() const
    {
        clockid_t clock;
        timespec ts{};
        if (pid <= 0 || clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &ts) != 0)
            return -1;
        return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
    }

    // CPU time of the main thread, exact: the scheduler's own count in nanoseconds (stat's
    // utime and stime come in 10 ms ticks, too coarse for one show of the board).
    double mainThreadCpuMs() const
    {
        QFile stat(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        bool ok = false;
        const qlonglong ns = stat.readAll().split(' ').value(0).toLongLong(&ok);
        return ok ? ns / 1e6 : -1;
    }

    // Times any of its threads went to sleep and was woken: its wake-ups.
    long wakeUps() const
    {
        long total = 0;
        const QStringList tasks =
            QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &task : tasks) {
            QFile status(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(task));
            if (!status.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("voluntary_ctxt_switches:"))
                    total += line.mid(24).trimmed().toLong();
            }
        }
        return tasks.isEmpty() ? -1 : total;
    }

    // Takes the number from a line such as "VmRSS:   38912 kB", here 38912. The result is -1 if
    // the process is gone or the line is missing.
    long residentKb() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
        return -1;
    }
};

// Windows come and go (and input-only ones take no damage): errors about them are expected.
int ignoreXError(Display *, XErrorEvent *) { return 0; }

bool onPath(const char *name) { return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty(); }

// The session: an X server with a window manager and a tray host, watched through Xlib.
class Session {
public:
    // The display is closed while its server still runs, since Xlib ends the whole process when it
    // loses its connection. The services then stop in reverse order of their start, with Xvfb last
    // because the others are its clients.
    ~Session()
    {
        if (m_display)
            XCloseDisplay(m_display);
        for (auto it = m_services.rbegin(); it != m_services.rend(); ++it)
            it->stop();
    }

    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        Child xvfb;
        // Xvfb writes its display number on the pipe.
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> argv{"Xvfb", "-displayfd", fd, "-screen", "0", "1280x800x24", "-nolisten", "tcp"};
        if (!xvfb.start(argv, {}))
            return false;
        close(fds[1]);
        m_services.push_back(xvfb);
        char buf[32] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        if (n <= 0)
            return false;
        m_displayName = ":" + std::string(buf, strcspn(buf, "\n"));
        setenv("DISPLAY", m_displayName.c_str(), 1);
        for (int i = 0; i < 100 && !m_display; ++i) {
            m_display = XOpenDisplay(m_displayName.c_str());
            if (!m_display)
                usleep(50000);
        }
        if (!m_display)
            return false;
        XSetErrorHandler(ignoreXError);
        int error = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &error))
            return false;
        int major = 0, minor = 0, opcode = 0;
        if (!XTestQueryExtension(m_display, &opcode, &error, &major, &minor))
            return false;
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, False);

        // A private session bus, so nothing reaches the desktop's.
        if (onPath("dbus-daemon")) {
            int bus[2];
            if (pipe(bus) == 0) {
                Child dbus;
                if (dbus.start({"dbus-daemon", "--session", "--nofork", "--print-address=" + std::to_string(bus[1])},
                               {})) {
                    m_services.push_back(dbus);
                    close(bus[1]);
                    char addr[512] = {};
                    const ssize_t got = read(bus[0], addr, sizeof addr - 1);
                    if (got > 0)
                        setenv("DBUS_SESSION_BUS_ADDRESS", std::string(addr, strcspn(addr, "\n")).c_str(), 1);
                }
                close(bus[0]);
            }
        }
        Child wm;
        if (!wm.start({"openbox"}, {}))
            return false;
        m_services.push_back(wm);
        if (!waitFor(10000, [&] { return wmRunning(); }))
            return false;
        Child tray;
        if (!tray.start({"trayer", "--edge",        "top",  "--align",           "right", "--widthtype",
                         "pixel",  "--width",       "96",   "--heighttype",      "pixel", "--height",
                         "24",     "--SetDockType", "true", "--SetPartialStrut", "true",  "--expand",
                         "false",  "--transparent", "false"},
                        {}))
            return false;
        m_services.push_back(tray);
        const Atom trayAtom = XInternAtom(m_display, "_NET_SYSTEM_TRAY_S0", False);
        return waitFor(10000, [&] { return XGetSelectionOwner(m_display, trayAtom) != None; });
    }

    Display *display() const { return m_display; }

    // Resets what the next launch is measured by.
    void forgetWindows()
    {
        // Events still queued from the last program are handled first, so they cannot count for
        // the next one. m_known is emptied too, because the server may hand out an old window id
        // again and track() skips the ids it knows.
        drain(0);
        m_known.clear();
        m_trayPainted.reset();
        m_mapped.clear();
        m_mappedSet.clear();
        m_painted.clear();
    }

    // Handles X events for up to `ms` (0: only those queued), until `done` holds.
    bool waitFor(int ms, const std::function<bool()> &done)
    {
        // The condition is tested after each batch of events and at least every 5 ms or so, as
        // some conditions ask the server about state that no event here announces. It is tested at
        // least once even with ms = 0. A condition that never holds turns this into a pause that
        // keeps handling events.
        const auto start = Clock::now();
        for (;;) {
            drain(0);
            if (done())
                return true;
            const double left = ms - msSince(start);
            if (left <= 0)
                return false;
            drain(std::min(left, 5.0));
        }
    }

    std::optional<Clock::time_point> trayPainted() const { return m_trayPainted; }
    // When a top-level window of this class and name was mapped; names match the start of the title.
    std::optional<Clock::time_point> mappedAt(const std::string &name) const
    {
        // m_mapped is in order of arrival, so the earliest match wins. Titles are read now and not
        // when the window was mapped, so a title set late still matches.
        for (const auto &[window, at] : m_mapped) {
            if (titleOf(window).rfind(name, 0) == 0)
                return at;
        }
        return std::nullopt;
    }
    // When the peer's top-level window of this class first showed a drawing.
    std::optional<Clock::time_point> paintedTopLevel(const std::string &wmClass) const
    {
        // The window must also have been seen mapped in its own right. m_painted is ordered by
        // window id, so with several matches the lowest id wins, not the earliest drawing.
        for (const auto &[window, at] : m_painted) {
            if (classOf(window).find(wmClass) != std::string::npos && m_mappedSet.count(window))
                return at;
        }
        return std::nullopt;
    }
    // Asks the server for the state of the moment, and the title must match in full. IsViewable
    // also needs every ancestor mapped, so a window inside a hidden frame counts as hidden.
    bool isViewable(const std::string &title) const
    {
        for (Window w : m_known) {
            XWindowAttributes a;
            if (titleOf(w) == title && XGetWindowAttributes(m_display, w, &a) && a.map_state == IsViewable)
                return true;
        }
        return false;
    }
    // Forgets the map times only. The windows stay tracked, so showing an existing window again
    // gives it a new time, and m_mappedSet still knows that it was once mapped.
    void clearMapped() { m_mapped.clear(); }

    // Super+Shift+T as a real key press through the server; returns when the press of T was sent.
    Clock::time_point pressHotKey()
    {
        // Key codes belong to the server's keyboard layout, so they are looked up and not fixed.
        const KeyCode super = XKeysymToKeycode(m_display, XK_Super_L);
        const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
        const KeyCode t = XKeysymToKeycode(m_display, XK_t);
        XTestFakeKeyEvent(m_display, super, True, CurrentTime);
        XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
        // The server has processed both modifiers before the clock is read, so the time covers the
        // press of T alone.
        XSync(m_display, False);
        const auto at = Clock::now();
        XTestFakeKeyEvent(m_display, t, True, CurrentTime);
        XFlush(m_display);
        // Everything pressed is released again; a modifier left down would still be held at the
        // next press.
        XTestFakeKeyEvent(m_display, t, False, CurrentTime);
        XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
        XTestFakeKeyEvent(m_display, super, False, CurrentTime);
        XFlush(m_display);
        return at;
    }

private:
    bool wmRunning()
    {
        const Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char *data = nullptr;
        const bool ok = XGetWindowProperty(m_display, DefaultRootWindow(m_display), check, 0, 1, False, AnyPropertyType,
                                           &type, &format, &count, &after, &data)
                == Success
            && count == 1;
        if (data)
            XFree(data);
        return ok;
    }

    // Empty if the window has no name or no longer exists; an empty title matches none of the
    // names searched for here.
    std::string titleOf(Window w) const
    {
        char *name = nullptr;
        std::string title;
        if (XFetchName(m_display, w, &name) && name) {
            title = name;
            XFree(name);
        }
        return title;
    }

    // Joins the instance and class names as "instance/class", so one search of the text covers
    // both. Empty if the window has no class or is gone.
    std::string classOf(Window w) const
    {
        XClassHint hint{};
        std::string out;
        if (XGetClassHint(m_display, w, &hint)) {
            out = std::string(hint.res_name ? hint.res_name : "") + "/" + (hint.res_class ? hint.res_class : "");
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        return out;
    }

    // Inside the tray host's window tree: docked.
    bool docked(Window w) const
    {
        // Climbs from the window towards the root, at most eight levels, looking for an ancestor
        // of the tray host's class. Reaching the root first means the icon is still a top-level
        // window, not yet taken in by the tray.
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        for (int depth = 0; depth < 8; ++depth) {
            if (!XQueryTree(m_display, w, &root, &parent, &children, &count))
                return false;
            // Only the parent is wanted, but Xlib allocates the list of children as well and
            // leaves it to the caller to free.
            if (children)
                XFree(children);
            if (parent == root || parent == 0)
                return false;
            if (classOf(parent).find("trayer") != std::string::npos)
                return true;
            w = parent;
        }
        return false;
    }

    // More than one colour in the window: drawn by its client. The server's own fill of
    // a window's background as it is mapped is damage too, but of one colour.
    bool showsDrawing(Window w) const
    {
        XWindowAttributes a;
        if (!XGetWindowAttributes(m_display, w, &a) || a.map_state != IsViewable || a.width <= 0 || a.height <= 0)
            return false;
        // The window can vanish between the two requests; the image is then null and the window
        // counts as not drawn.
        XImage *image = XGetImage(m_display, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!image)
            return false;
        // The top-left pixel is the reference and the scan ends at the first pixel that differs. A
        // window its client fills with a single colour therefore does not count as drawn.
        const unsigned long first = XGetPixel(image, 0, 0);
        bool drawn = false;
        for (int y = 0; y < a.height && !drawn; ++y) {
            for (int x = 0; x < a.width && !drawn; ++x)
                drawn = XGetPixel(image, x, y) != first;
        }
        XDestroyImage(image);
        return drawn;
    }

    // Does its work once per window, as a second insert into the set fails. Map events are asked
    // for on the window itself, so they still arrive after the window manager or the tray has
    // moved it under another parent.
    void track(Window w)
    {
        if (!m_known.insert(w).second)
            return;
        XSelectInput(m_display, w, StructureNotifyMask);
        // Reports only the change from undamaged to damaged, not each drawing step; drain() has to
        // clear the damage to hear of the next one.
        XDamageCreate(m_display, w, XDamageReportNonEmpty);
    }

    // Waits for at most waitMs if nothing is queued, then handles all that is. XPending comes
    // before select because it also sends our buffered requests and sees events Xlib has already
    // read, which the socket would no longer show.
    void drain(double waitMs)
    {
        if (!XPending(m_display) && waitMs > 0) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(ConnectionNumber(m_display), &set);
            // The wait goes wholly into the microseconds field, so it must stay below a second;
            // waitFor passes at most 5 ms, that is 5000.
            timeval tv{0, long(waitMs * 1000)};
            select(ConnectionNumber(m_display) + 1, &set, nullptr, nullptr, &tv);
        }
        while (XPending(m_display)) {
            XEvent e;
            XNextEvent(m_display, &e);
            // Taken before the queries below, so reading back an image does not add to the time of
            // the event that caused it.
            const auto now = Clock::now();
            if (e.type == CreateNotify) {
                track(e.xcreatewindow.window);
            } else if (e.type == MapNotify) {
                // One mapping can be reported twice, through the root and through the window
                // itself. Only the second kind counts, which also leaves out windows that track()
                // has not seen.
                if (m_known.count(e.xmap.window) && e.xmap.event == e.xmap.window) {
                    m_mapped.push_back({e.xmap.window, now});
                    m_mappedSet.insert(e.xmap.window);
                }
            } else if (e.type == m_damageEvent + XDamageNotify) {
                const auto *d = reinterpret_cast<XDamageNotifyEvent *>(&e);
                // Clears all of the window's damage. Without it the window would stay damaged and
                // no further event would come.
                XDamageSubtract(m_display, d->damage, None, None);
                const std::string wmClass = classOf(d->drawable);
                // The peer's window and ours count as painted once they show a drawing.
                if (!m_painted.count(d->drawable) && wmClass.find("xpad") != std::string::npos
                    && showsDrawing(d->drawable))
                    m_painted[d->drawable] = now;
                // Only the first moment that passes all three tests is kept, until
                // forgetWindows(). Damage that comes before docking or drawing is passed over, and
                // the next damage tries again.
                if (!m_trayPainted && wmClass.find("vastrelkin") != std::string::npos && docked(d->drawable)
                    && showsDrawing(d->drawable))
                    m_trayPainted = now;
            }
        }
    }

    std::string m_displayName;
    Display *m_display = nullptr;
    int m_damageEvent = 0;
    // In order of start, which the destructor walks backwards.
    std::vector<Child> m_services;
    std::set<Window> m_known;
    std::set<Window> m_mappedSet;
    // A list and not a map, because one window can be mapped many times, once for each showing of
    // the board.
    std::vector<std::pair<Window, Clock::time_point>> m_mapped;
    std::map<Window, Clock::time_point> m_painted;
    std::optional<Clock::time_point> m_trayPainted;
};

// A store of `notes` made with the application's own schema, and settings that keep
// the launch quiet (welcome seen, no nudge, no update check, no sounds).
bool seedTemplate(const QString &root, int notes)
{
    QDir().mkpath(root + "/config/app.vastrelkin.Vastrelkin");
    QDir().mkpath(root + "/data/app.vastrelkin.Vastrelkin");
    QFile settings(root + "/config/app.vastrelkin.Vastrelkin/settings.json");
    if (!settings.open(QIODevice::WriteOnly))
        return false;
    settings.write(
        R"({"hasSeenWelcome": true, "planNudge": false, "autoCheckUpdates": false, "soundEffectsEnabled": false})");
    settings.close();
    auto container =
        ModelContainer::open(root + "/data/app.vastrelkin.Vastrelkin/Vastrelkin.store", Task::storeSchemas());
    if (!container)
        return false;
    ModelContext &context = container->mainContext();
    const QDateTime now = QDateTime::currentDateTime();
    const QStringList boards{"General", "Work", "Personal", "Ideas"};
    for (int i = 0; i < notes; ++i) {
        // A long-used store: a third finished, a third open with a due date in the coming
        // weeks, a third open without one, written today (nothing burns, so every launch
        // sees the same store).
        const int kind = i % 3;
        auto *task =
            new Task(QStringLiteral("Note %1 about the weekly report").arg(i), QStringLiteral("#FFE169"),
                     kind == 1 ? std::optional<QDateTime>(now.addDays(2 + i % 30)) : std::nullopt, Recurrence::none,
                     TaskTag::none, std::nullopt, std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none,
                     boards.at(i % 4), false, false, {}, 0, kind == 2 ? now : now.addSecs(-60 * i));
        if (kind == 0) {
            task->setIsCompleted(true);
            task->setCompletedAt(now.addSecs(-30 * i));
        }
        context.insert(task);
    }
    return context.save();
}

// A fresh HOME holding a copy of the template.
bool freshHome(const QString &templ, const QString &home)
{
    QDir(home).removeRecursively();
    for (const QString &sub :
         {QStringLiteral("/config/app.vastrelkin.Vastrelkin"), QStringLiteral("/data/app.vastrelkin.Vastrelkin"),
          QStringLiteral("/cache"), QStringLiteral("/runtime")})
        QDir().mkpath(home + sub);
    QFile::setPermissions(home + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return QFile::copy(templ + "/config/app.vastrelkin.Vastrelkin/settings.json",
                       home + "/config/app.vastrelkin.Vastrelkin/settings.json")
        && QFile::copy(templ + "/data/app.vastrelkin.Vastrelkin/Vastrelkin.store",
                       home + "/data/app.vastrelkin.Vastrelkin/Vastrelkin.store");
}

std::vector<std::string> homeEnv(const QString &home)
{
    return {"HOME=" + home.toStdString(),
            "XDG_CONFIG_HOME=" + (home + "/config").toStdString(),
            "XDG_DATA_HOME=" + (home + "/data").toStdString(),
            "XDG_CACHE_HOME=" + (home + "/cache").toStdString(),
            "XDG_RUNTIME_DIR=" + (home + "/runtime").toStdString(),
            "QT_QPA_PLATFORM=xcb"};
}

struct Launch {
    double trayMs = -1;
    double keyAtTrayMs = -1; // the hot key pressed the moment the icon was painted
    double rssMb = -1;
    double mainCpuMs = -1;    // main thread, exec -> settled
    double processCpuMs = -1; // whole process, exec -> settled
    double firstKeyMs = -1;
    double firstShowCpuMs = -1;     // whole process
    double firstShowMainCpuMs = -1; // main thread
    std::vector<double> laterKeyMs;
    std::vector<double> laterShowCpuMs;
    std::vector<double> laterShowMainCpuMs;
};

// The binary launched on a fresh HOME copied from the template, with out.trayMs set once its
// tray icon is painted (within 20 s); false when it could not be started.
bool launch(Session &session, Child &app, const std::string &binary, const QString &templ, const QString &home,
            Launch &out)
{
    if (!freshHome(templ, home))
        return false;
    session.forgetWindows();
    const auto exec = Clock::now();
    if (!app.start({binary}, homeEnv(home)))
        return false;
    if (session.waitFor(20000, [&] { return session.trayPainted().has_value(); }))
        out.trayMs = std::chrono::duration<double, std::milli>(*session.trayPainted() - exec).count();
    return true;
}

// The hot key pressed the moment the tray icon is painted, while the launch's deferred
// steps may still be waiting: the board must be there all the same.
Launch launchAndPressAtOnce(Session &session, const std::string &binary, const QString &templ, const QString &home)
{
    Launch out;
    Child app;
    if (!launch(session, app, binary, templ, home, out))
        return out;
    if (out.trayMs >= 0) {
        session.clearMapped();
        const auto key = session.pressHotKey();
        if (session.waitFor(5000, [&] { return session.mappedAt("Vastrelkin Board").has_value(); })) {
            const auto mapped = *session.mappedAt("Vastrelkin Board");
            out.keyAtTrayMs = std::chrono::duration<double, std::milli>(mapped - key).count();
        }
    }
    app.stop();
    return out;
}

Launch launchOnce(Session &session, const std::string &binary, const QString &templ, const QString &home)
{
    Launch out;
    Child app;
    if (!launch(session, app, binary, templ, home, out))
        return out;
    session.waitFor(1000, [] { return false; });
    out.rssMb = app.residentKb() / 1024.0;
    out.mainCpuMs = app.mainThreadCpuMs();
    out.processCpuMs = app.processCpuMs();

    for (int press = 0; press < 6 && out.trayMs >= 0; ++press) {
        session.clearMapped();
        const double cpuBefore = app.processCpuMs();
        const double mainBefore = app.mainThreadCpuMs();
        const auto key = session.pressHotKey();
        if (!session.waitFor(3000, [&] { return session.mappedAt("Vastrelkin Board").has_value(); }))
            break;
        const double ms =
            std::chrono::duration<double, std::milli>(*session.mappedAt("Vastrelkin Board") - key).count();
        // The show's work: its paint and whatever follows it within half a second.
        session.waitFor(500, [] { return false; });
        const double showCpu = app.processCpuMs() - cpuBefore;
        const double showMainCpu = app.mainThreadCpuMs() - mainBefore;
        if (press == 0) {
            out.firstKeyMs = ms;
            out.firstShowCpuMs = showCpu;
            out.firstShowMainCpuMs = showMainCpu;
        } else {
            out.laterKeyMs.push_back(ms);
            out.laterShowCpuMs.push_back(showCpu);
            out.laterShowMainCpuMs.push_back(showMainCpu);
        }
        session.pressHotKey(); // tuck it away again
        session.waitFor(3000, [&] { return !session.isViewable("Vastrelkin Board"); });
        session.waitFor(300, [] { return false; });
    }
    app.stop();
    return out;
}

// What the launched program costs while nobody uses it: its CPU time and wake-ups over
// `seconds`, from two seconds after its tray icon painted.
struct Idle {
    double cpuMs = -1;
    long wakeUps = -1;
};

Idle idleOnce(Session &session, const std::string &binary, const QString &templ, const QString &home, int seconds)
{
    Idle out;
    Launch launched;
    Child app;
    if (!launch(session, app, binary, templ, home, launched))
        return out;
    if (launched.trayMs >= 0) {
        session.waitFor(2000, [] { return false; });
        const double cpu = app.processCpuMs();
        const long wakeUps = app.wakeUps();
        session.waitFor(seconds * 1000, [] { return false; });
        out.cpuMs = app.processCpuMs() - cpu;
        out.wakeUps = app.wakeUps() - wakeUps;
    }
    app.stop();
    return out;
}

// xpad's first window painted, with a fresh HOME of its own. xpad keeps its notes in files
// of its own making that this bench cannot write, so it is started with none and compared
// only with our launch over no notes.
double peerOnce(Session &session, const QString &home)
{
    // The peer starts from an empty home each time, so nothing it saved in an earlier run can
    // speed it up or change its windows.
    QDir(home).removeRecursively();
    QDir().mkpath(home + "/runtime");
    session.forgetWindows();
    Child peer;
    const auto exec = Clock::now();
    if (!peer.start({"xpad"}, homeEnv(home)))
        return -1;
    double ms = -1;
    if (session.waitFor(20000, [&] { return session.paintedTopLevel("xpad").has_value(); }))
        ms = std::chrono::duration<double, std::milli>(*session.paintedTopLevel("xpad") - exec).count();
    peer.stop();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    // The build's own binary, unless another is named (to compare two builds on one machine).
    const std::string binary = qEnvironmentVariableIsEmpty("VASTRELKIN_BIN") ? std::string(VASTRELKIN_BINARY)
                                                                             : qgetenv("VASTRELKIN_BIN").toStdString();
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    // The idle figure's stretch at the largest count, in seconds (0: not measured).
    const int idleSeconds = argc > 2 ? std::max(0, atoi(argv[2])) : 120;
    for (const char *tool : {"Xvfb", "openbox", "trayer"}) {
        if (!onPath(tool)) {
            std::printf("bench_startup: %s is not installed; nothing measured\n", tool);
            return 0;
        }
    }
    Session session;
    if (!session.start()) {
        std::printf("bench_startup: the X session (Xvfb, openbox, trayer) did not start; nothing measured\n");
        return 0;
    }
    const bool peerInstalled = onPath("xpad");
    QTemporaryDir work;
    std::printf("%d launches per count, medians; exec -> tray icon docked and painted, X key press -> board mapped\n",
                runs);

    struct Row {
        int notes;
        double tray, rss, firstKey, laterKey, peer, keyAtTray, mainCpu, processCpu, firstShow, laterShow, firstShowMain,
            laterShowMain;
    };
    std::vector<Row> rows;
    Idle idle;
    for (int notes : {0, 1000, 10000, 100000}) {
        const QString templ = work.path() + QStringLiteral("/template-%1").arg(notes);
        if (!seedTemplate(templ, notes)) {
            std::printf("notes=%d: could not seed the store\n", notes);
            continue;
        }
        std::vector<double> tray, rss, firstKey, laterKey, peer, keyAtTray, mainCpu, processCpu, firstShow, laterShow,
            firstShowMain, laterShowMain;
        for (int i = 0; i < runs; ++i) {
            keyAtTray.push_back(launchAndPressAtOnce(session, binary, templ, work.path() + "/home").keyAtTrayMs);
            // Interleaved, so both programs see the same load.
            const Launch l = launchOnce(session, binary, templ, work.path() + "/home");
            tray.push_back(l.trayMs);
            rss.push_back(l.rssMb);
            mainCpu.push_back(l.mainCpuMs);
            processCpu.push_back(l.processCpuMs);
            firstKey.push_back(l.firstKeyMs);
            laterKey.push_back(median(l.laterKeyMs));
            firstShow.push_back(l.firstShowCpuMs);
            laterShow.push_back(median(l.laterShowCpuMs));
            firstShowMain.push_back(l.firstShowMainCpuMs);
            laterShowMain.push_back(median(l.laterShowMainCpuMs));
            if (peerInstalled && notes == 0)
                peer.push_back(peerOnce(session, work.path() + "/peer-home"));
        }
        if (notes == 100000 && idleSeconds > 0)
            idle = idleOnce(session, binary, templ, work.path() + "/home", idleSeconds);
        rows.push_back({notes, median(tray), median(rss), median(firstKey), median(laterKey), median(peer),
                        median(keyAtTray), median(mainCpu), median(processCpu), median(firstShow), median(laterShow),
                        median(firstShowMain), median(laterShowMain)});
    }

    for (const Row &r : rows) {
        std::string peerText = peerInstalled ? fmt(r.peer) : std::string("not installed");
        if (peerInstalled && r.notes > 0)
            peerText = "not compared (xpad cannot be given these notes)";
        std::printf("notes=%-6d exec -> tray icon painted: %s (goal %s) | xpad first window painted: %s", r.notes,
                    fmt(r.tray).c_str(),
                    r.notes == 0           ? "< 100 ms"
                        : r.notes <= 1000  ? "< 100 ms"
                        : r.notes <= 10000 ? "< 150 ms"
                                           : "growth < 10 ms per 1,000 notes",
                    peerText.c_str());
        if (peerInstalled && r.notes == 0 && r.peer > 0 && r.tray > 0)
            std::printf(" (ratio %.2fx, goal < 0.4x)", r.tray / r.peer);
        std::printf("\n");
        std::printf("notes=%-6d resident memory after launch: %.1f MB (goal %s)\n", r.notes, r.rss,
                    r.notes == 1000         ? "< 40 MB"
                        : r.notes == 10000  ? "< 50 MB"
                        : r.notes == 100000 ? "< 60 MB"
                                            : "none; the base");
        std::printf("notes=%-6d CPU exec -> settled: main thread %s, whole process %s (goal: none; "
                    "its growth below)\n",
                    r.notes, fmt(r.mainCpu).c_str(), fmt(r.processCpu).c_str());
        std::printf(
            "notes=%-6d X key press of the hot key -> board mapped: first %s, later presses %s (goal < 16 ms)\n",
            r.notes, fmt(r.firstKey).c_str(), fmt(r.laterKey).c_str());
        std::printf("notes=%-6d hot key pressed as the tray icon is painted -> board mapped: %s (goal < 16 ms; "
                    "only the board's build is waited for)\n",
                    r.notes, fmt(r.keyAtTray).c_str());
        std::printf("notes=%-6d CPU of the board's first show: main thread %s (goal < 16 ms), whole process %s; of a "
                    "later show: main thread %s, whole process %s\n",
                    r.notes, fmt(r.firstShowMain).c_str(), fmt(r.firstShow).c_str(), fmt(r.laterShowMain).c_str(),
                    fmt(r.laterShow).c_str());
    }
    // Per 1,000 notes between two counts; n/a where either was not measured.
    auto growth = [](double a, double b, double per) {
        if (a < 0 || b < 0)
            return std::string("n/a");
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", (b - a) / per);
        return std::string(buf);
    };
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const Row &a = rows[i], &b = rows[i + 1];
        const double per = (b.notes - a.notes) / 1000.0;
        std::printf("growth %d -> %d notes, per 1,000 notes: %s ms to the tray icon (goal < 10 ms), %s MB resident "
                    "(goal < %s), %s ms main-thread CPU to settled, %s ms main-thread CPU of the board's first show, "
                    "%s ms hot key "
                    "at the tray paint -> mapped\n",
                    a.notes, b.notes, growth(a.tray, b.tray, per).c_str(), growth(a.rss, b.rss, per).c_str(),
                    a.notes >= 10000 ? "0.3 MB" : "1.2 MB", growth(a.mainCpu, b.mainCpu, per).c_str(),
                    growth(a.firstShowMain, b.firstShowMain, per).c_str(),
                    growth(a.keyAtTray, b.keyAtTray, per).c_str());
    }
    if (idleSeconds > 0)
        std::printf("notes=100000 idle for %d s after the launch settled: %.2f ms of CPU, %ld wake-ups (the floor to "
                    "keep: 0.3 ms and 3 wake-ups in 120 s)\n",
                    idleSeconds, idle.cpuMs, idle.wakeUps);
    return 0;
}
