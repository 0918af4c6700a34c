// The X11 workspace and window reading against a real X server and window manager. It runs
// only on the xcb platform (for example: Xvfb and openbox on DISPLAY, QT_QPA_PLATFORM=xcb)
// and is skipped on the offscreen platform that the unit runs use.
#include "services/ContextEngine.h"
#include "platform/AppId.h"
#include "platform/linux/FrontWindowRule.h"
#include "platform/linux/X11Accessibility.h"
#include "platform/linux/X11WindowList.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/XcbBoundedReply.h"
#include "platform/linux/XcbShell.h"
#include "platform/linux/XcbWindowInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <xcb/xcb.h>

namespace {

constexpr quint32 fakePid = 424242;

// Every read has a short bound and reads as nothing when a loaded server misses it: what a
// test expects to see is asked for again until it shows.
template <typename Read>
auto readUntil(Read read, auto accept) -> decltype(read())
{
    decltype(read()) value = read();
    (void)QTest::qWaitFor([&] { return accept(value = read()); }, 5000);
    return value;
}

// Whether the root names `w` as the active window.
bool isActive(xcb_window_t w)
{
    return XcbWindowInfo::activeWindow(XcbShell::connection(), XcbShell::defaultRoot()) == w;
}

// Whether one of the recorded didActivateApplication signals announced the application of `pid`.
bool announcedPid(const QSignalSpy &activations, qint64 pid)
{
    for (const QList<QVariant> &args : activations)
        if (const auto app = args.at(0).value<std::optional<RunningApplication>>(); app && app->pid == pid)
            return true;
    return false;
}

// Another client on the same display, standing in for an editor.
class ForeignClient {
public:
    ForeignClient()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            return;
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    }
    ~ForeignClient() { xcb_disconnect(m_c); }
    bool ok() const { return m_screen; }

    xcb_atom_t atom(const char *name)
    {
        auto *reply = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : 0;
        std::free(reply);
        return a;
    }

    // `type`: a _NET_WM_WINDOW_TYPE atom name, set before the window maps. `id`: the id to
    // give it (one of this client's, freed), else a new one.
    xcb_window_t createWindow(const QByteArray &wmClass, const QByteArray &title, const char *type = nullptr,
                              quint32 pid = fakePid, xcb_window_t id = 0)
    {
        const xcb_window_t w = id ? id : xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, m_screen->root, 100, 100, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, 0, nullptr);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            uint32_t(wmClass.size()), wmClass.constData());
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                            uint32_t(title.size()), title.constData());
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
        if (type) {
            const xcb_atom_t value = atom(type);
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                                &value);
        }
        xcb_map_window(m_c, w);
        xcb_flush(m_c);
        return w;
    }

    void activate(xcb_window_t w)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = w;
        event.type = atom("_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 2; // from a pager: honoured at once
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_c, 0, m_screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(m_c);
    }

    // As a window manager that focuses its panel writes it (openbox never focuses a dock).
    void setActiveWindowProperty(xcb_window_t w)
    {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_screen->root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32,
                            1, &w);
        xcb_flush(m_c);
    }

    void moveResize(xcb_window_t w, int x, int y, int width, int height)
    {
        const uint32_t values[] = {uint32_t(x), uint32_t(y), uint32_t(width), uint32_t(height)};
        xcb_configure_window(
            m_c, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
            values);
        xcb_flush(m_c);
    }

    // Returns once the server has taken the request: another client's requests sent after
    // this are not otherwise ordered after the grab.
    void grabServer(bool on)
    {
        if (on)
            xcb_grab_server(m_c);
        else
            xcb_ungrab_server(m_c);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

    // The root's _NET_ACTIVE_WINDOW, read on this client's own connection.
    xcb_window_t activeWindow()
    {
        auto *reply = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, m_screen->root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr);
        xcb_window_t w = 0;
        if (reply && xcb_get_property_value_length(reply) >= 4)
            w = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
        std::free(reply);
        return w;
    }

    // Whether the window carries the property (any type), read on this client's connection.
    bool hasProperty(xcb_window_t w, const char *name)
    {
        auto *reply = xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, atom(name), XCB_ATOM_ANY, 0, 1), nullptr);
        const bool has = reply && reply->type != XCB_ATOM_NONE;
        std::free(reply);
        return has;
    }

    // Returns once the server has handled every request sent so far.
    void sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    void setIcon(xcb_window_t w, const QList<quint32> &cardinals)
    {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 32,
                            uint32_t(cardinals.size()), cardinals.constData());
        xcb_flush(m_c);
    }

    void destroy(xcb_window_t w)
    {
        xcb_destroy_window(m_c, w);
        xcb_flush(m_c);
    }

private:
    xcb_connection_t *m_c = nullptr;
    xcb_screen_t *m_screen = nullptr;
};

// Whether the window manager has framed, and so taken on, each of the client's windows.
bool framed(ForeignClient &client, std::initializer_list<xcb_window_t> windows)
{
    return std::all_of(windows.begin(), windows.end(),
                       [&](xcb_window_t w) { return client.hasProperty(w, "_NET_FRAME_EXTENTS"); });
}

class X11BackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the xcb platform and a window manager";
    }
};

TEST_F(X11BackendTest, FrontEditorItsDocumentAndItsFrameChanges)
{
    ForeignClient client;
    ASSERT_TRUE(client.ok());
    X11Workspace workspace;
    X11Accessibility accessibility;
    QSignalSpy activations(&workspace, &Workspace::didActivateApplication);

    const xcb_window_t editor =
        client.createWindow(QByteArray("code\0Code\0", 10), "/tmp/proj/src/main.c - Visual Studio Code");
    client.activate(editor);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto front = workspace.frontmostApplication();
            return front && front->pid == fakePid;
        },
        5000));
    ASSERT_TRUE(activations.count() > 0 || activations.wait(5000));
    const auto app = activations.last().at(0).value<std::optional<RunningApplication>>();
    ASSERT_TRUE(app.has_value());
    EXPECT_EQ(app->bundleIdentifier, QStringLiteral("com.microsoft.VSCode"));
    EXPECT_EQ(app->pid, fakePid);

    EXPECT_EQ(readUntil([&] { return accessibility.focusedWindow(fakePid); }, [](WindowRef w) { return w != 0; }),
              editor);
    EXPECT_EQ(readUntil([&] { return accessibility.focusedWindowDocument(fakePid); },
                        [](const QString &path) { return !path.isNull(); }),
              QStringLiteral("/tmp/proj/src/main.c"));
    const auto frame = readUntil([&] { return accessibility.windowFrame(editor); },
                                 [](const std::optional<QRect> &f) { return f.has_value(); });
    ASSERT_TRUE(frame.has_value());
    EXPECT_GE(frame->width(), 400);
    EXPECT_GE(frame->height(), 300);

    auto observer = accessibility.createObserver(fakePid);
    ASSERT_TRUE(observer);
    observer->watchWindow(editor);
    QSignalSpy moved(observer.get(), &AccessibilityObserver::windowMoved);
    QSignalSpy resized(observer.get(), &AccessibilityObserver::windowResized);
    QSignalSpy destroyed(observer.get(), &AccessibilityObserver::windowDestroyed);
    client.moveResize(editor, 220, 180, 500, 320);
    EXPECT_TRUE(moved.wait(5000));
    EXPECT_TRUE(resized.count() > 0 || resized.wait(5000));
    const auto after = readUntil([&] { return accessibility.windowFrame(editor); },
                                 [](const std::optional<QRect> &f) { return f && f->width() >= 500; });
    ASSERT_TRUE(after.has_value());
    EXPECT_GE(after->width(), 500);

    QSignalSpy focusChanged(observer.get(), &AccessibilityObserver::focusedWindowChanged);
    const xcb_window_t second = client.createWindow(QByteArray("code\0Code\0", 10), "untitled - Visual Studio Code");
    client.activate(second);
    EXPECT_TRUE(focusChanged.wait(5000));
    EXPECT_EQ(readUntil([&] { return accessibility.focusedWindow(fakePid); }, [&](WindowRef w) { return w == second; }),
              second);
    EXPECT_TRUE(accessibility.focusedWindowDocument(fakePid).isNull());

    client.destroy(editor);
    EXPECT_TRUE(destroyed.wait(5000));
    EXPECT_EQ(destroyed.last().at(0).value<WindowRef>(), WindowRef(editor));
}

TEST_F(X11BackendTest, EditorContextFromTheWindowTitle)
{
    QTemporaryDir tmp;
    const QString repo = QFileInfo(tmp.path()).canonicalFilePath() + QStringLiteral("/repo");
    QDir().mkpath(repo + QStringLiteral("/src"));
    ASSERT_EQ(QProcess::execute(
                  QStringLiteral("/usr/bin/git"),
                  {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("main"), repo}),
              0);
    ForeignClient client;
    ASSERT_TRUE(client.ok());
    X11Workspace workspace;
    X11Accessibility accessibility;
    ContextEngine::Services services;
    services.workspace = &workspace;
    services.accessibility = &accessibility;
    ContextEngine engine(std::move(services));
    QSignalSpy changed(&engine, &ContextEngine::contextChanged);
    engine.start();

    const xcb_window_t editor =
        client.createWindow(QByteArray("sublime_text\0Sublime_text\0", 26),
                            (repo + QStringLiteral("/src/main.c (repo) - Sublime Text")).toUtf8());
    client.activate(editor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.snapshot().gitRoot == repo; }, 10000))
        << engine.snapshot().frontBundleID.toStdString() << " " << engine.snapshot().folderPath.toStdString();
    EXPECT_EQ(engine.snapshot(),
              (ContextSnapshot{QStringLiteral("com.sublimetext.4"), repo + QStringLiteral("/src"), repo,
                               QStringLiteral("main")}));
    EXPECT_EQ(engine.lastExternalApp()->bundleIdentifier, QStringLiteral("com.sublimetext.4"));
    EXPECT_EQ(changed.last().at(0).toString(), repo);
    client.destroy(editor);
}

TEST_F(X11BackendTest, APanelOrMenuTakingTheFocusLeavesTheApplicationInFront)
{
    ForeignClient client;
    ASSERT_TRUE(client.ok());
    const xcb_window_t editor = client.createWindow(QByteArray("code\0Code\0", 10), "untitled - Visual Studio Code");
    // Another window of the editor, told apart by its pid: once the workspace announces it in
    // front, it has handled every change before it.
    const quint32 otherPid = fakePid + 3;
    const xcb_window_t other =
        client.createWindow(QByteArray("code\0Code\0", 10), "notes - Visual Studio Code", nullptr, otherPid);
    const auto editorIsActive = [&] { return isActive(editor); };
    // xfwm4 focuses a new window a while after it maps it: that is over once it is active.
    client.activate(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isActive(other); }, 5000));

    for (const char *type :
         {"_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_MENU", "_NET_WM_WINDOW_TYPE_NOTIFICATION"}) {
        SCOPED_TRACE(type);
        client.activate(editor);
        ASSERT_TRUE(QTest::qWaitFor(editorIsActive, 5000));
        // A workspace of its own per kind, starting from the editor in front: the window
        // manager's own focus moves around the last kind's window come late on a loaded server.
        X11Workspace workspace;
        QSignalSpy activations(&workspace, &Workspace::didActivateApplication);
        const auto editorInFront = [&] {
            const auto front = workspace.frontmostApplication();
            return front && front->bundleIdentifier == QStringLiteral("com.microsoft.VSCode");
        };
        ASSERT_TRUE(QTest::qWaitFor(editorInFront, 5000));
        const xcb_window_t furniture =
            client.createWindow(QByteArray("xfce4-panel\0Xfce4-panel\0", 24), "xfce4-panel", type);
        // The window manager's own focus moves for the new window come with its managing it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return XcbWindowInfo::cardinals(XcbShell::connection(), XcbShell::defaultRoot(), "_NET_CLIENT_LIST",
                                                XCB_ATOM_WINDOW)
                    .contains(furniture);
            },
            5000));
        // The window manager handles the activations after managing the new window: the focus
        // moves that come with it are over once the editor is announced in front again.
        client.activate(other);
        ASSERT_TRUE(QTest::qWaitFor([&] { return isActive(other); }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return announcedPid(activations, otherPid); }, 5000));
        activations.clear();
        client.activate(editor);
        ASSERT_TRUE(QTest::qWaitFor([&] { return announcedPid(activations, fakePid); }, 5000));
        activations.clear();
        client.setActiveWindowProperty(furniture);
        // Asked while the furniture is active: a read of the front application.
        const bool frontWhileFurniture = QTest::qWaitFor(editorInFront, 2000);
        client.setActiveWindowProperty(other);
        ASSERT_TRUE(QTest::qWaitFor([&] { return announcedPid(activations, otherPid); }, 5000));
        // Only the editor's windows were announced.
        for (const QList<QVariant> &args : std::as_const(activations)) {
            const auto announced = args.at(0).value<std::optional<RunningApplication>>();
            EXPECT_EQ(announced ? announced->bundleIdentifier : QString(), QStringLiteral("com.microsoft.VSCode"));
        }
        EXPECT_TRUE(frontWhileFurniture)
            << "active " << XcbWindowInfo::activeWindow(XcbShell::connection(), XcbShell::defaultRoot()) << " editor "
            << editor << " furniture " << furniture << " front "
            << workspace.frontmostApplication().value_or(RunningApplication{}).bundleIdentifier.toStdString();
        client.setActiveWindowProperty(editor); // the focus goes back, as the panel's menu closes
        client.destroy(furniture);
    }
    client.destroy(other);
    client.destroy(editor);
}

TEST_F(X11BackendTest, ANewWindowUnderTheIdOfTheLastActiveOneIsAnActivation)
{
    ForeignClient client;
    ASSERT_TRUE(client.ok());
    const xcb_window_t id = client.createWindow(QByteArray("code\0Code\0", 10), "one - Visual Studio Code");
    client.activate(id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isActive(id); }, 5000));
    X11Workspace workspace;
    // A read of ours answered: the server has taken the workspace's requests so far.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return workspace.frontmostApplication().value_or(RunningApplication{}).pid == fakePid; }, 5000));
    QSignalSpy announced(&workspace, &Workspace::didActivateApplication);
    const auto announcedTerminal = [&] { return announcedPid(announced, fakePid + 2); };

    // The editor goes and a terminal's window, under the same id, takes the focus, all
    // before this workspace hears of any of it: the event loop does not run meanwhile.
    client.destroy(id);
    client.createWindow(QByteArray("xterm\0XTerm\0", 12), "shell", nullptr, fakePid + 2, id);
    client.activate(id);
    // The window manager has framed the new window (so it is done with the old one) and
    // focused it.
    const auto focused = [&] { return client.hasProperty(id, "_NET_FRAME_EXTENTS") && client.activeWindow() == id; };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!focused() && std::chrono::steady_clock::now() < deadline) {}
    ASSERT_TRUE(focused()) << "the window manager did not focus the new window";
    const bool ok = QTest::qWaitFor(announcedTerminal, 5000);
    std::string seen;
    for (const QList<QVariant> &args : std::as_const(announced)) {
        const auto app = args.at(0).value<std::optional<RunningApplication>>();
        seen += app ? std::to_string(app->pid) + " " : std::string("none ");
    }
    EXPECT_TRUE(ok) << "the new window under the old id was not announced; seen " << seen << " front "
                    << workspace.frontmostApplication().value_or(RunningApplication{}).pid;
    client.destroy(id);
}

TEST_F(X11BackendTest, AWindowTypeThatDoesNotComeInTimeIsUnknownNotANormalWindow)
{
    ForeignClient client;
    ASSERT_TRUE(client.ok());
    const xcb_window_t panel =
        client.createWindow(QByteArray("xfce4-panel\0Xfce4-panel\0", 24), "xfce4-panel", "_NET_WM_WINDOW_TYPE_DOCK");
    const xcb_window_t plain = client.createWindow(QByteArray("xterm\0XTerm\0", 12), "shell");
    client.sync();
    xcb_connection_t *c = XcbShell::connection();
    EXPECT_FALSE(FrontWindowRule::countsAsApplication(FrontWindowRule::windowTypes(c, panel)));
    EXPECT_TRUE(FrontWindowRule::countsAsApplication(FrontWindowRule::windowTypes(c, plain)));

    // A client holding a server grab: the read gets no answer in time.
    client.grabServer(true);
    EXPECT_FALSE(FrontWindowRule::countsAsApplication(FrontWindowRule::windowTypes(c, panel)))
        << "a panel read too late counted as the front application";
    client.grabServer(false);
    client.destroy(panel);
    client.destroy(plain);
}

TEST_F(X11BackendTest, OnceTheServerAnswersAgainAReadHasItsUsualBound)
{
    ForeignClient client;
    ASSERT_TRUE(client.ok());
    xcb_connection_t *c = XcbShell::connection();
    client.grabServer(true);
    EXPECT_FALSE(
        XcbBoundedReply::reply<xcb_get_input_focus_reply_t>(c, xcb_get_input_focus(c), XcbBoundedReply::fromNow()))
        << "a read during a grab was answered";
    client.grabServer(false);
    // The server answers the read it kept waiting, though no read of ours has been answered
    // within the stalled bound since.
    ASSERT_TRUE(QTest::qWaitFor([] { return !XcbBoundedReply::stalled(); }, 5000))
        << "the read made during the grab was never seen answered";
    // A server slower than the stalled bound, as a loaded one is, still gets the usual one.
    const auto bound = XcbBoundedReply::fromNow() - std::chrono::steady_clock::now();
    EXPECT_GT(bound, XcbBoundedReply::defaultBound / 2)
        << "after the server answered again, a read still had only the stalled bound";
    EXPECT_FALSE(XcbBoundedReply::stalled());
}

TEST_F(X11BackendTest, AnActiveWindowReadThatDoesNotComeInTimeLeavesTheFrontAsItWas)
{
    ForeignClient client;
    ASSERT_TRUE(client.ok());
    const xcb_window_t editor = client.createWindow(QByteArray("code\0Code\0", 10), "untitled - Visual Studio Code");
    const quint32 terminalPid = fakePid + 4;
    const xcb_window_t terminal = client.createWindow(QByteArray("xterm\0XTerm\0", 12), "shell", nullptr, terminalPid);
    // The window manager focuses a window as it takes it on, which may come after our own
    // activations on a loaded server: both are framed, and so taken on, before any of them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return framed(client, {editor, terminal}); }, 5000));
    // xfwm4 focuses a new window a while after it maps it: that is over once it is active.
    client.activate(terminal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isActive(terminal); }, 5000));
    client.activate(editor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isActive(editor); }, 5000));
    X11Workspace workspace;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return workspace.frontmostApplication().value_or(RunningApplication{}).pid == fakePid; }, 5000));
    QSignalSpy activations(&workspace, &Workspace::didActivateApplication);

    // A client holding a server grab focuses the terminal; the workspace hears of a change,
    // but its read of the active window gets no answer in time.
    xcb_property_notify_event_t change{};
    change.response_type = XCB_PROPERTY_NOTIFY;
    change.window = XcbShell::defaultRoot();
    change.atom = XcbShell::atom("_NET_ACTIVE_WINDOW");
    change.state = XCB_PROPERTY_NEW_VALUE;
    client.grabServer(true);
    client.setActiveWindowProperty(terminal);
    workspace.nativeEventFilter("xcb_generic_event_t", &change, nullptr);
    client.grabServer(false);
    EXPECT_TRUE(activations.isEmpty()) << "a read with no answer was taken for no active window";

    // The change itself, heard once the grab is over, is read again: the terminal comes in front.
    EXPECT_TRUE(QTest::qWaitFor([&] { return announcedPid(activations, terminalPid); }, 5000));
    for (const QList<QVariant> &args : std::as_const(activations))
        EXPECT_TRUE(args.at(0).value<std::optional<RunningApplication>>().has_value()) << "a front-less activation";
    client.destroy(terminal);
    client.destroy(editor);
}

TEST_F(X11BackendTest, AnActiveWindowChangeReadDuringAGrabIsReadAgainOnceTheServerAnswers)
{
    ForeignClient client;
    ASSERT_TRUE(client.ok());
    const xcb_window_t editor = client.createWindow(QByteArray("code\0Code\0", 10), "untitled - Visual Studio Code");
    const quint32 terminalPid = fakePid + 6;
    const xcb_window_t terminal = client.createWindow(QByteArray("xterm\0XTerm\0", 12), "shell", nullptr, terminalPid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return framed(client, {editor, terminal}); }, 5000));
    client.activate(editor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isActive(editor); }, 5000));
    X11Workspace workspace;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return workspace.frontmostApplication().value_or(RunningApplication{}).pid == fakePid; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([] { return !XcbBoundedReply::stalled(); }, 5000));
    QSignalSpy activations(&workspace, &Workspace::didActivateApplication);

    // The terminal comes in front while a client holds a grab: the change is heard, and its read
    // gets no answer. No other change follows.
    client.grabServer(true);
    client.setActiveWindowProperty(terminal);
    const bool readDuringTheGrab = QTest::qWaitFor([] { return XcbBoundedReply::stalled(); }, 5000);
    client.grabServer(false);
    ASSERT_TRUE(readDuringTheGrab) << "the change was not read while the grab was held";
    EXPECT_TRUE(QTest::qWaitFor([&] { return announcedPid(activations, terminalPid); }, 5000))
        << "the change read during the grab was never read again";
    client.destroy(terminal);
    client.destroy(editor);
}

TEST_F(X11BackendTest, OwnWindowIsThisApplication)
{
    X11Workspace workspace;
    QWidget own;
    own.setWindowTitle(QStringLiteral("Vastrelkin Board"));
    own.resize(200, 100);
    own.show();
    workspace.activateOwnApplication();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto front = workspace.frontmostApplication();
            return front && front->bundleIdentifier == AppId::id();
        },
        5000));
}

} // namespace

TEST_F(X11BackendTest, WindowListNamesEachWindowsProcessFrameAndKind)
{
    ForeignClient client;
    ASSERT_TRUE(client.ok());
    X11WindowList list;
    const xcb_window_t editor = client.createWindow(QByteArray("code\0Code\0", 10), "list - Visual Studio Code");
    const xcb_window_t panel =
        client.createWindow(QByteArray("panel\0Panel\0", 12), "panel", "_NET_WM_WINDOW_TYPE_DOCK", fakePid + 1);
    client.moveResize(editor, 220, 180, 500, 320);
    auto find = [&](xcb_window_t w) -> std::optional<ListedWindow> {
        for (const ListedWindow &listed : list.windows())
            if (listed.window == w)
                return listed;
        return std::nullopt;
    };
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return find(editor) && find(panel) && find(editor)->frame.width() >= 500; }, 5000));
    const auto listed =
        readUntil([&] { return find(editor); }, [](const std::optional<ListedWindow> &w) { return w.has_value(); });
    ASSERT_TRUE(listed.has_value());
    const ListedWindow e = *listed;
    EXPECT_EQ(e.pid, fakePid);
    EXPECT_EQ(e.kind, ListedWindow::Kind::Normal);
    EXPECT_FALSE(e.hidden);
    // The frame holds the window manager's decorations around the 500 x 320 client.
    EXPECT_GE(e.frame.height(), 320);
    const auto dock =
        readUntil([&] { return find(panel); }, [](const std::optional<ListedWindow> &w) { return w.has_value(); });
    ASSERT_TRUE(dock.has_value());
    EXPECT_EQ(dock->kind, ListedWindow::Kind::Dock);
    EXPECT_EQ(dock->pid, fakePid + 1);

    // The window's own icon, as its client set it.
    client.setIcon(editor, {2, 1, 0xFF102030, 0x80405060});
    const QImage icon = readUntil([&] { return list.icon(editor, 16); }, [](const QImage &i) { return !i.isNull(); });
    ASSERT_EQ(icon.size(), QSize(2, 1));
    EXPECT_EQ(icon.pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(icon.pixel(1, 0), 0x80405060u);

    // A client holding a server grab: the list answers in bounded time, as no windows.
    client.grabServer(true);
    EXPECT_TRUE(list.windows().isEmpty());
    client.grabServer(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return find(editor).has_value(); }, 5000));
    client.destroy(editor);
    client.destroy(panel);
}

TEST_F(X11BackendTest, DeactivationOncePerApplicationAndTerminationByPidfdOrLastWindow)
{
    ForeignClient client;
    ASSERT_TRUE(client.ok());

    // A real local process stands behind one application, a pid no process has behind the other.
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(sleeper.waitForStarted());
    const auto localPid = quint32(sleeper.processId());
    const xcb_window_t local = client.createWindow(QByteArray("localapp\0Localapp\0", 18), "local", nullptr, localPid);
    const xcb_window_t first = client.createWindow(QByteArray("code\0Code\0", 10), "one - Visual Studio Code");
    const xcb_window_t second = client.createWindow(QByteArray("code\0Code\0", 10), "two - Visual Studio Code");
    // Start from a live active window: a window id of an earlier client may come back.
    client.activate(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isActive(second); }, 5000));
    X11Workspace workspace;
    QSignalSpy deactivated(&workspace, &Workspace::didDeactivateApplication);
    QSignalSpy terminated(&workspace, &Workspace::didTerminateApplication);
    QSignalSpy announced(&workspace, &Workspace::didActivateApplication);

    auto deactivations = [&](qint64 pid) {
        int n = 0;
        for (const QList<QVariant> &args : std::as_const(deactivated))
            n += args.at(0).value<RunningApplication>().pid == pid;
        return n;
    };
    client.activate(local);
    // The workspace itself must have seen it in front: it reads the active window when told of
    // a change, so two quick changes read late would skip the local application.
    ASSERT_TRUE(QTest::qWaitFor([&] { return announcedPid(announced, localPid); }, 5000));
    client.activate(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return deactivations(localPid) == 1; }, 5000));
    // Another window of the same application: no deactivation.
    QSignalSpy activated(&workspace, &Workspace::didActivateApplication);
    const qsizetype before = deactivated.size();
    client.activate(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isActive(second); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activated.isEmpty(); }, 5000));
    EXPECT_EQ(deactivated.size(), before);

    // The local process ends while its window stays: its pidfd tells.
    sleeper.kill();
    sleeper.waitForFinished();
    ASSERT_TRUE(terminated.count() > 0 || terminated.wait(5000));
    EXPECT_EQ(terminated.last().at(0).value<RunningApplication>().pid, qint64(localPid));

    // No process to watch: the application's last window leaving the client list tells.
    terminated.clear();
    client.destroy(first);
    // Once the window manager has dropped it from the list and a window of another application
    // is announced after that, the workspace has heard of the list without it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !XcbWindowInfo::cardinals(XcbShell::connection(), XcbShell::defaultRoot(), "_NET_CLIENT_LIST",
                                             XCB_ATOM_WINDOW)
                        .contains(first);
        },
        5000));
    const quint32 markerPid = fakePid + 5;
    const xcb_window_t marker = client.createWindow(QByteArray("marker\0Marker\0", 14), "marker", nullptr, markerPid);
    client.activate(marker);
    ASSERT_TRUE(QTest::qWaitFor([&] { return announcedPid(announced, markerPid); }, 5000));
    EXPECT_EQ(terminated.count(), 0);
    client.activate(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isActive(second); }, 5000));
    client.destroy(second);
    ASSERT_TRUE(terminated.wait(5000));
    EXPECT_EQ(terminated.last().at(0).value<RunningApplication>().pid, fakePid);
    client.destroy(marker);
    client.destroy(local);
}
