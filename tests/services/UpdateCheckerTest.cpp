/*
 * Drives UpdateChecker against local TCP servers, with a clock, settings and link opener that the
 * fixture supplies. A check goes out to the server, the event loop turns until the status leaves
 * checking, and the test then compares the status, the stored time of the last check and the
 * banner. Separate servers that trickle, stay silent or flood test the limits on time and size.
 * The tests at the end need no network: they cover the static functions that compare versions and
 * decode a manifest. Stored settings outlive a single checker within a test, so loops remove or
 * overwrite them between rows.
 */
#include "services/UpdateChecker.h"

#include "model/SettingsKeys.h"
#include "services/AppVersion.h"
#include "services/BuildInfo.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimeZone>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include <poll.h>
#include <sys/socket.h>

namespace {

using Kind = UpdateChecker::Status::Kind;

// Codes not listed here get the phrase for 500, so a new test code needs its own case if its
// phrase matters.
const char *reasonFor(int code)
{
    switch (code) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 304:
        return "Not Modified";
    case 404:
        return "Not Found";
    default:
        return "Internal Server Error";
    }
}

// A one-answer HTTP server on 127.0.0.1 that records each request it reads.
class ManifestServer {
public:
    ManifestServer()
    {
        // Port 0 lets the system pick a free port, so tests running side by side do not collide.
        // The chosen port is known only once listen has returned, which is why url() asks the
        // server for it.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] { accept(); });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/version.json").arg(server.serverPort())); }

    // The answer is kept until it is replaced and is looked up when a request has been read, so it
    // has to be set before the event loop runs the check it is meant for.
    void respond(int code, QByteArray body)
    {
        m_code = code;
        m_body = std::move(body);
    }

    QList<QByteArray> requests;

private:
    void accept()
    {
        // One newConnection signal may stand for several waiting connections, so the loop takes
        // them until none is left.
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            // A request may arrive in several pieces. Each connection gathers them in its own
            // buffer, which lives as long as the handler that holds it.
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                received->append(socket->readAll());
                // An empty line ends the request headers, and nothing is answered before it. The
                // property stops a second answer if more bytes come in after the first.
                if (!received->contains("\r\n\r\n") || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                requests.append(*received);
                QByteArray response = "HTTP/1.1 " + QByteArray::number(m_code) + ' ' + reasonFor(m_code) + "\r\n";
                response += "Content-Type: application/json\r\nConnection: close\r\n";
                response += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body;
                socket->write(response);
                // The socket sends what is still waiting to be written before it closes, so the
                // answer is not cut off. The disconnected signal then has the socket deleted.
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QTcpServer server;
    int m_code = 200;
    QByteArray m_body;
};

// The values go into the JSON text as they are, without escaping, so a quote or backslash in an
// argument would break the document.
QByteArray manifest(const QString &version, const QString &url = QStringLiteral("https://vastrelkin.app/download"))
{
    return QStringLiteral(R"({"version":"%1","url":"%2","notes":"Fixes."})").arg(version, url).toUtf8();
}

// Googletest builds a new fixture for each test, so settings, clock, server and opened links start
// fresh every time. The checkers reach these members through references and captured pointers, so
// they must not outlive the fixture. They are locals of the test bodies, which end first.
class UpdateCheckerTest : public ::testing::Test {
protected:
    std::unique_ptr<UpdateChecker> makeChecker(const QString &currentVersion = QStringLiteral("1.4"))
    {
        UpdateChecker::Services services;
        services.manifestUrl = server.url();
        services.currentVersion = currentVersion;
        services.openUrl = [this](const QUrl &url) { opened.append(url); };
        // The test server speaks plain HTTP, which the checker refuses, even on this machine,
        // unless this is set.
        services.allowPlainHttpOnLoopback = true;
        // The clock function reads the fixture's member at each call, so a test decides what time
        // the checker sees.
        return std::make_unique<UpdateChecker>(
            defaults, [this] { return now; }, services);
    }

    // Runs the event loop until the checker leaves `checking` (bounded, never a sleep).
    static bool waitForOutcome(UpdateChecker &checker)
    {
        // A check that has already ended sends no further signal, so waiting for one here would
        // use up the whole time limit.
        if (checker.status().kind != Kind::checking)
            return true;
        // The loop is also the context object of both connections. They end with it, so a late
        // signal or timer cannot reach a loop that is gone.
        QEventLoop loop;
        QObject::connect(&checker, &UpdateChecker::statusChanged, &loop, [&] {
            if (checker.status().kind != Kind::checking)
                loop.quit();
        });
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        // The loop also ends after five seconds without an outcome. Asking for the status again
        // turns that case into false.
        return checker.status().kind != Kind::checking;
    }

    Kind checkOnce(UpdateChecker &checker)
    {
        // The status must be checking as soon as check() returns, so this helper suits only
        // requests that are really started. A URL refused at once would fail the next line. EXPECT
        // is used because googletest's ASSERT needs a function that returns nothing.
        checker.check();
        EXPECT_EQ(checker.status().kind, Kind::checking);
        EXPECT_TRUE(waitForOutcome(checker));
        return checker.status().kind;
    }

    // An empty result means that no check has been recorded.
    std::optional<QDateTime> lastCheck() const { return defaults.dateValue(QString(SettingsKeys::lastUpdateCheck)); }

    Defaults defaults; // in memory
    QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());
    ManifestServer server;
    QList<QUrl> opened;
};

TEST_F(UpdateCheckerTest, OutcomeByHttpStatusAndBody)
{
    // The rows with other status codes carry a valid, newer manifest, so the code alone makes them
    // fail. The older row needs a numeric comparison: as text, 1.10 would sort before 1.9. The two
    // long notes bracket the size limit: 60000 filler bytes are accepted and 70000 are not.
    const struct {
        const char *name;
        int code;
        QByteArray body;
        const char *running;
        Kind outcome;
    } rows[] = {
        {"newer", 200, manifest("1.5"), "1.4", Kind::available},
        {"same", 200, manifest("1.5"), "1.5", Kind::upToDate},
        {"older", 200, manifest("1.9"), "1.10", Kind::upToDate},
        {"no notes", 200, R"({"version":"1.5","url":"https://vastrelkin.app/d"})", "1.4", Kind::available},
        {"no content", 204, manifest("1.5"), "1.4", Kind::failed},
        {"not modified", 304, manifest("1.5"), "1.4", Kind::failed},
        {"not found", 404, manifest("1.5"), "1.4", Kind::failed},
        {"server error", 500, manifest("1.5"), "1.4", Kind::failed},
        {"not json", 200, "<html>hello</html>", "1.4", Kind::failed},
        {"no url", 200, R"({"version":"1.5"})", "1.4", Kind::failed},
        {"numeric version", 200, R"({"version":1.5,"url":"https://vastrelkin.app/d"})", "1.4", Kind::failed},
        {"just under the cap", 200,
         R"({"version":"1.5","url":"https://vastrelkin.app/d","notes":")" + QByteArray(60000, 'a') + "\"}", "1.4",
         Kind::available},
        {"over the cap", 200,
         R"({"version":"1.5","url":"https://vastrelkin.app/d","notes":")" + QByteArray(70000, 'a') + "\"}", "1.4",
         Kind::failed},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Without this, the time stored by an earlier successful row would still be there when a
        // failing row expects none.
        defaults.remove(QString(SettingsKeys::lastUpdateCheck));
        server.respond(row.code, row.body);
        auto checker = makeChecker(QString::fromLatin1(row.running));
        EXPECT_EQ(checker->status().kind, Kind::idle);
        EXPECT_EQ(checkOnce(*checker), row.outcome);
        // Only a manifest that was read and decoded counts as a check.
        if (row.outcome == Kind::failed)
            EXPECT_FALSE(lastCheck().has_value());
        else
            EXPECT_EQ(lastCheck(), now);
    }
}

TEST_F(UpdateCheckerTest, AvailableCarriesTheDecodedRelease)
{
    server.respond(200, manifest("1.5"));
    auto checker = makeChecker();
    ASSERT_EQ(checkOnce(*checker), Kind::available);
    const UpdateChecker::Release expected{
        QStringLiteral("1.5"), QUrl(QStringLiteral("https://vastrelkin.app/download")), QStringLiteral("Fixes.")};
    // Comparing the whole status covers version, address and notes at once.
    EXPECT_EQ(checker->status(), UpdateChecker::Status::available(expected));
}

TEST_F(UpdateCheckerTest, RequestIsAPlainGetWithTheUserAgent)
{
    server.respond(200, manifest("1.5"));
    auto checker = makeChecker(QStringLiteral("1.4.2"));
    checkOnce(*checker);
    ASSERT_EQ(server.requests.size(), 1);
    const QByteArray request = server.requests.first();
    EXPECT_TRUE(request.startsWith("GET /version.json HTTP/1.1\r\n")) << request.constData();
    // The version after the slash is the one handed to the checker, not that of the running build.
    EXPECT_TRUE(request.contains("\r\nUser-Agent: Vastrelkin/1.4.2\r\n")) << request.constData();
    EXPECT_TRUE(request.endsWith("\r\n\r\n")); // no body

    // Left to itself the checker asks the build's update host over HTTPS, as this version.
    UpdateChecker plain(defaults, [this] { return now; });
    // This checker is built without services, so the values it reports are its defaults. It is
    // only asked for them and sends nothing.
    EXPECT_EQ(plain.manifestUrl(),
              QUrl(QStringLiteral("https://%1/version.json").arg(QString::fromLatin1(BuildInfo::updateHost))));
    EXPECT_EQ(plain.currentVersion(), AppVersion::current());
}

TEST_F(UpdateCheckerTest, UnreachableServerFails)
{
    QUrl closed;
    {
        // The probe obtains a free port and releases it at the end of the block, so the address is
        // well formed but nothing is listening there when the check runs.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closed = QUrl(QStringLiteral("http://127.0.0.1:%1/version.json").arg(probe.serverPort()));
    }
    UpdateChecker::Services services;
    services.manifestUrl = closed;
    services.allowPlainHttpOnLoopback = true;
    UpdateChecker checker(
        defaults, [this] { return now; }, services);
    EXPECT_EQ(checkOnce(checker), Kind::failed);
    EXPECT_FALSE(lastCheck().has_value());
}

TEST_F(UpdateCheckerTest, AServerThatTricklesBytesFailsAtTheDeadline)
{
    // Headers at once, then one byte of the body every 20 ms: never idle, never done.
    QTcpServer trickle;
    ASSERT_TRUE(trickle.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&trickle, &QTcpServer::newConnection, &trickle, [&trickle] {
        while (QTcpSocket *socket = trickle.nextPendingConnection()) {
            // The promised 60000 bytes would take 20 minutes at one byte every 20 ms. The length
            // is also one the checker would accept, so neither completion nor the size limit ends
            // this check.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 60000\r\n\r\n");
            // The timer is a child of the socket, so it goes when the socket does and cannot write
            // to a deleted one.
            auto *timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
            timer->start(20);
        }
    });
    UpdateChecker::Services services;
    services.manifestUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/version.json").arg(trickle.serverPort()));
    services.allowPlainHttpOnLoopback = true;
    // With 300 ms the deadline falls well inside the five seconds that waitForOutcome allows, so a
    // failure here comes from the checker and not from the helper giving up.
    services.deadlineMs = 300;
    UpdateChecker checker(
        defaults, [this] { return now; }, services);
    EXPECT_EQ(checkOnce(checker), Kind::failed);
    EXPECT_FALSE(lastCheck().has_value());
}

TEST_F(UpdateCheckerTest, AServerThatNeverCompletesTheHandshakeIsLeftAtTheDeadline)
{
    // Takes the connection and the client's first bytes, and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // The pointer clears itself if the socket is deleted, so it does not dangle while the test
    // goes on waiting.
    QPointer<QTcpSocket> peer;
    bool closed = false;
    QObject::connect(&silent, &QTcpServer::newConnection, &silent, [&] {
        peer = silent.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, peer, [&] { peer->readAll(); });
        QObject::connect(peer, &QTcpSocket::disconnected, peer, [&] { closed = true; });
    });
    UpdateChecker::Services services;
    // With https the client speaks first and then waits for the server's part of the TLS
    // handshake. The peer reads those bytes and stays silent, so no HTTP request is ever sent.
    services.manifestUrl = QUrl(QStringLiteral("https://127.0.0.1:%1/version.json").arg(silent.serverPort()));
    services.deadlineMs = 300;
    UpdateChecker checker(
        defaults, [this] { return now; }, services);
    EXPECT_EQ(checkOnce(checker), Kind::failed);
    // A failed status alone would not show that the connection was given up. The peer's
    // disconnected signal does, and it needs the event loop to turn, hence qWaitFor instead of a
    // plain check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 5000)) << "the connection outlived the deadline";
}

TEST_F(UpdateCheckerTest, AHugeBodyIsNotReadPastTheLimit)
{
    // A server on its own thread sends a body without end as fast as it is taken. The main
    // thread does not turn meanwhile, as a busy interface would not: only the network
    // thread's own limit can stop the reading.
    QTcpServer flood;
    ASSERT_TRUE(flood.listen(QHostAddress::LocalHost, 0));
    std::atomic<qint64> sent{0};
    std::atomic<bool> stalled{false};
    std::atomic<bool> stop{false};
    UpdateChecker::Services services;
    services.manifestUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/version.json").arg(flood.serverPort()));
    services.allowPlainHttpOnLoopback = true;
    UpdateChecker checker(
        defaults, [this] { return now; }, services);
    checker.check();
    // This waits on the listening socket itself without running the event loop, which keeps the
    // main thread as still as the test needs.
    ASSERT_TRUE(flood.waitForNewConnection(5000));
    // The thread works on the bare descriptor because a QTcpSocket may be used only from the
    // thread it belongs to. The socket object stays a child of the server, which keeps the
    // descriptor open until the test ends.
    const qintptr fd = flood.nextPendingConnection()->socketDescriptor();
    std::thread server([&] {
        // No Content-Length is sent, so the body lasts until the connection closes. The checker
        // cannot refuse it by a declared size and has to count what arrives.
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n";
        ::send(int(fd), head.constData(), size_t(head.size()), MSG_NOSIGNAL);
        const QByteArray chunk(64 * 1024, ' ');
        // The 256 MiB ceiling ends the thread even if nobody sets stop and the client keeps
        // reading.
        while (!stop && sent < (qint64(256) << 20)) {
            pollfd out{int(fd), POLLOUT, 0};
            // Not writable for half a second: the client stopped reading.
            if (::poll(&out, 1, 500) == 0) {
                stalled = true;
                return;
            }
            // MSG_DONTWAIT keeps the thread from blocking in send, so it returns to the loop and
            // sees stop. MSG_NOSIGNAL turns a connection closed by the client into an error
            // return, where SIGPIPE would otherwise end the whole test program.
            const ssize_t n = ::send(int(fd), chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            // EAGAIN only means that the buffer filled up again, so the loop polls once more. Any
            // other error ends the sending.
            if (n < 0 && errno != EAGAIN)
                return;
            if (n > 0)
                sent += n;
        }
    });
    // The count includes bytes that sit in the kernel's socket buffers and were never read by the
    // checker. The bound of 48 MiB leaves room for those and is far below the 256 MiB the thread
    // could send.
    const qint64 bound = qint64(48) << 20;
    // The wait ends when the client has stopped reading, when the bound is reached or after ten
    // seconds. It yields instead of processing events, since turning the event loop would let the
    // main thread take part.
    for (QDeadlineTimer until(10000); !until.hasExpired() && !stalled && sent < bound;)
        std::this_thread::yield();
    // The flag must be set before the join, or the join could last until the thread runs into one
    // of its own limits. No ASSERT may stand between starting the thread and joining it: an early
    // return would destroy a joinable std::thread, which ends the program.
    stop = true;
    server.join();
    EXPECT_LT(sent.load(), bound) << "read on past the limit";
    // Here the event loop turns for the first time since the check began, so the outcome can reach
    // the checker.
    EXPECT_TRUE(waitForOutcome(checker));
    EXPECT_EQ(checker.status().kind, Kind::failed);
}

TEST_F(UpdateCheckerTest, PlainHttpOnlyToLoopbackAndOnlyWhenAllowed)
{
    // The first row is the address of the real test server with the permission left off. A request
    // let through by mistake would therefore arrive and be recorded.
    const struct {
        QString url;
        bool allowLoopback;
    } refused[] = {
        {server.url().toString(), false},
        {QStringLiteral("http://example.org/version.json"), true},
        {QStringLiteral("http://10.0.0.1/version.json"), true},
        {QStringLiteral("ftp://127.0.0.1/version.json"), true},
    };
    server.respond(200, manifest("1.5"));
    for (const auto &row : refused) {
        SCOPED_TRACE(row.url.toStdString());
        UpdateChecker::Services services;
        services.manifestUrl = QUrl(row.url);
        services.allowPlainHttpOnLoopback = row.allowLoopback;
        UpdateChecker checker(
            defaults, [this] { return now; }, services);
        checker.check();
        // The status is read straight after the call, without turning the event loop, so the
        // refusal has to happen inside check() itself.
        EXPECT_EQ(checker.status().kind, Kind::failed); // refused before anything is sent
    }
    // One turn of the loop gives a connection that was started after all the chance to show up
    // before the list is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(UpdateCheckerTest, DueAfterMoreThanTwentyHoursOrWhenTheLastCheckLiesAhead)
{
    // One checker serves all rows although the stored value changes between them, so isDue has to
    // read the setting at each call.
    auto checker = makeChecker();
    const QString key = QString(SettingsKeys::lastUpdateCheck);
    // The limit is 20 × 3600 = 72000 seconds and must be exceeded: at exactly that age a check is
    // not due, one millisecond later it is. A time in the future counts as due, since otherwise a
    // clock set back could hold checks off for as long as the stored time lies ahead.
    const struct {
        const char *name;
        QVariant stored;
        bool due;
    } rows[] = {
        {"never checked", QVariant(), true},
        {"not a date", QVariant(QStringLiteral("yesterday")), true},
        {"exactly 20 hours ago", now.addSecs(-72000), false},
        {"20 hours and 1 ms ago", now.addMSecs(-72000001), true},
        {"20 hours and 1 s ago", now.addSecs(-72001), true},
        {"an hour ago", now.addSecs(-3600), false},
        {"just now", now, false},
        {"a second ahead (clock set back)", now.addSecs(1), true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // An invalid variant stands for a setting that was never written, so the key is removed
        // instead of being stored as an empty value.
        if (row.stored.isValid())
            defaults.setValue(key, row.stored);
        else
            defaults.remove(key);
        EXPECT_EQ(checker->isDue(now), row.due);
    }
}

TEST_F(UpdateCheckerTest, CheckIfDueHonoursTheSettingAndTheThrottle)
{
    server.respond(200, manifest("1.5"));
    const QString enabled = QString(SettingsKeys::autoCheckUpdates);
    const QString last = QString(SettingsKeys::lastUpdateCheck);

    // Off: never starts a check, however old the last one.
    defaults.setValue(enabled, false);
    auto off = makeChecker();
    off->checkIfDue();
    // checkIfDue leaves the start of a check to the event loop, so an idle status means something
    // only after the loop has had a turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(off->status().kind, Kind::idle);
    EXPECT_TRUE(server.requests.isEmpty());
    // The settings' button checks regardless.
    EXPECT_EQ(checkOnce(*off), Kind::available);
    // The single request belongs to the explicit check, which confirms that checkIfDue sent none.
    EXPECT_EQ(server.requests.size(), 1);

    // Not a Boolean counts as on; a recent check holds the next one back.
    defaults.setValue(enabled, QStringLiteral("yes"));
    // The explicit check above has just stored the current time. This replaces it with a known age
    // of one hour, inside the 20-hour limit.
    defaults.setValue(last, now.addSecs(-3600));
    auto recent = makeChecker();
    recent->checkIfDue();
    QCoreApplication::processEvents();
    EXPECT_EQ(recent->status().kind, Kind::idle);

    // Due: the check starts on the next turn of the event loop, not inside the call.
    defaults.setValue(last, now.addSecs(-72001));
    auto due = makeChecker();
    due->checkIfDue();
    // Idle before the turn and checking after it: the two readings around processEvents together
    // show that the start was put off and then did happen.
    EXPECT_EQ(due->status().kind, Kind::idle);
    QCoreApplication::processEvents();
    EXPECT_EQ(due->status().kind, Kind::checking);
    ASSERT_TRUE(waitForOutcome(*due));
    EXPECT_EQ(due->status().kind, Kind::available);
    // The stored time moves from 72001 seconds ago to now, so the finished check starts a new
    // waiting period.
    EXPECT_EQ(lastCheck(), now);
}

TEST_F(UpdateCheckerTest, DismissalHidesTheBannerForThatVersionOnly)
{
    server.respond(200, manifest("1.5"));
    auto checker = makeChecker();
    ASSERT_EQ(checkOnce(*checker), Kind::available);
    ASSERT_TRUE(checker->bannerRelease().has_value());
    EXPECT_EQ(checker->bannerRelease()->version, QStringLiteral("1.5"));

    // The spy is attached after the first check has ended, so it counts the dismissal alone.
    QSignalSpy changed(checker.get(), &UpdateChecker::changed);
    checker->dismissBanner();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(checker->bannerRelease().has_value());
    // A dismissal hides the banner but leaves the status as it was, so the release is still there
    // for other parts of the interface.
    EXPECT_TRUE(checker->status().isAvailable());
    EXPECT_EQ(defaults.stringValue(QString(SettingsKeys::dismissedUpdateVersion)), QStringLiteral("1.5"));

    // Stays hidden across a new process and further checks finding the same version.
    auto later = makeChecker();
    ASSERT_EQ(checkOnce(*later), Kind::available);
    EXPECT_FALSE(later->bannerRelease().has_value());

    // While a check runs there is no banner; a newer version brings it back.
    server.respond(200, manifest("1.6"));
    // The status is checking when the next line runs, because no event has been processed yet. The
    // missing banner is therefore due to the running check and not to the earlier dismissal of
    // 1.5.
    later->check();
    EXPECT_FALSE(later->bannerRelease().has_value());
    ASSERT_TRUE(waitForOutcome(*later));
    ASSERT_TRUE(later->bannerRelease().has_value());
    EXPECT_EQ(later->bannerRelease()->version, QStringLiteral("1.6"));

    // Outside `available` a dismissal does nothing.
    server.respond(200, manifest("1.0"));
    ASSERT_EQ(checkOnce(*later), Kind::upToDate);
    later->dismissBanner();
    // The value is still 1.5: neither the offer of 1.6 nor a dismissal while up to date has
    // overwritten it.
    EXPECT_EQ(defaults.stringValue(QString(SettingsKeys::dismissedUpdateVersion)), QStringLiteral("1.5"));
}

TEST_F(UpdateCheckerTest, OnlyANewerReleaseOnAnHttpsPageWithAHostIsOfferedAndOpened)
{
    auto idle = makeChecker();
    // No release is known before the first check, so there is nothing to open and the call has no
    // effect.
    idle->openDownload();
    EXPECT_TRUE(opened.isEmpty());

    // The second row shows that the case of scheme and host does not matter. The last row shows
    // the order of the tests: version 1.4 is no newer than the running one, so the result is
    // upToDate although its http address would have been refused for a newer version.
    const struct {
        const char *version;
        const char *url;
        Kind outcome;
    } rows[] = {
        {"1.5", "https://vastrelkin.app/download", Kind::available},
        {"1.5", "HTTPS://Vastrelkin.app/download?v=1.5", Kind::available},
        // A download that could not be opened is no update: neither banner nor button.
        {"1.5", "http://vastrelkin.app/download", Kind::failed},
        {"1.5", "file:///etc/passwd", Kind::failed},
        {"1.5", "javascript:alert(1)", Kind::failed},
        {"1.5", "/download", Kind::failed},
        {"1.5", "https:///download", Kind::failed},
        {"1.5", "mailto:someone@vastrelkin.app", Kind::failed},
        // Nothing newer is offered whatever its address.
        {"1.4", "http://vastrelkin.app/download", Kind::upToDate},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.url);
        opened.clear();
        defaults.remove(QString(SettingsKeys::lastUpdateCheck));
        server.respond(200, manifest(QString::fromLatin1(row.version), QString::fromLatin1(row.url)));
        auto checker = makeChecker();
        ASSERT_EQ(checkOnce(*checker), row.outcome);
        // A newer release with an unusable address counts as a failed check, so no time is stored
        // and the throttle does not delay the next attempt.
        EXPECT_EQ(lastCheck().has_value(), row.outcome != Kind::failed);
        checker->openDownload();
        checker->openDownload();
        if (row.outcome == Kind::available) {
            EXPECT_EQ(opened.size(), 2); // twice, and the status stays
            EXPECT_TRUE(checker->status().isAvailable());
        } else {
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_FALSE(checker->bannerRelease().has_value());
            EXPECT_EQ(checker->status().kind, row.outcome);
        }
    }
}

TEST(UpdateCheckerVersions, NumericComparison)
{
    // Numbers are compared by value: 10 is above 9, and 01 equals 1. If one version is the
    // beginning of the other, the longer one is greater, so 1.2.0 is above 1.2 and 1.5a above 1.5.
    // The rows with swapped sides check that the sign turns round as well.
    const struct {
        const char *a;
        const char *b;
        int order;
    } rows[] = {
        {"1.5", "1.4", 1},
        {"1.5", "1.5", 0},
        {"1.10", "1.9", 1},
        {"2.0", "1.99", 1},
        {"1.2.0", "1.2", 1},
        {"1.2", "1.2.0", -1},
        {"1.01", "1.1", 0},
        {"1.5b", "1.5a", 1},
        {"1.5", "1.5a", -1},
        {"", "0", -1},
        {"0", "", 1},
        {"10", "9", 1},
        // Digit runs far beyond any integer type.
        {"1.100000000000000000000000000000000001", "1.100000000000000000000000000000000000", 1},
        {"99999999999999999999999999999999999999", "100000000000000000000000000000000000000", -1},
        {"1.0000000000000000000000000000000000000002", "1.2", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
        const int order = UpdateChecker::compareVersions(QString::fromLatin1(row.a), QString::fromLatin1(row.b));
        // Only the sign of the result matters, so it is reduced to -1, 0 or 1. A result of 5 gives
        // 1 - 0 = 1, and -3 gives 0 - 1 = -1.
        EXPECT_EQ((order > 0) - (order < 0), row.order);
    }
}

TEST(UpdateCheckerManifest, FieldsMustHaveTheirTypes)
{
    // Optional notes may be absent or null, but a number in their place rejects the whole
    // manifest. Unknown fields are ignored. The version rule is stricter here than in
    // compareVersions, which also orders texts such as 1.5b.
    const struct {
        const char *body;
        bool decodes;
        std::optional<QString> notes;
    } rows[] = {
        {R"({"version":"1.5","url":"https://a.example/d","notes":"New paper."})", true, QStringLiteral("New paper.")},
        {R"({"version":"1.5","url":"https://a.example/d"})", true, std::nullopt},
        {R"({"version":"1.5","url":"https://a.example/d","notes":null})", true, std::nullopt},
        {R"({"version":"1.5","url":"https://a.example/d","extra":[1,2]})", true, std::nullopt},
        {R"({"version":"1.5","url":"https://a.example/d","notes":7})", false, std::nullopt},
        {R"({"version":"1.5"})", false, std::nullopt},
        {R"({"version":"1.5","url":42})", false, std::nullopt},
        {R"({"version":"1.5","url":""})", false, std::nullopt},
        {R"({"version":"1.5","url":"https://a example/d"})", false, std::nullopt},
        {R"({"version":1.5,"url":"https://a.example/d"})", false, std::nullopt},
        {R"({"version":null,"url":"https://a.example/d"})", false, std::nullopt},
        {R"(["1.5","https://a.example/d"])", false, std::nullopt},
        {R"({"version":"1.5","url":"https://a.example/d")", false, std::nullopt},
        {"", false, std::nullopt},
        // A version is dotted numbers and nothing else.
        {R"({"version":"<b>999</b>","url":"https://a.example/d"})", false, std::nullopt},
        {R"({"version":"1.5b","url":"https://a.example/d"})", false, std::nullopt},
        {R"({"version":"1.5.","url":"https://a.example/d"})", false, std::nullopt},
        {R"({"version":"v1.5","url":"https://a.example/d"})", false, std::nullopt},
        {R"({"version":" 1.5","url":"https://a.example/d"})", false, std::nullopt},
        {R"({"version":"","url":"https://a.example/d"})", false, std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.body);
        const auto release = UpdateChecker::decodeRelease(QByteArray(row.body));
        // This has to be an ASSERT, so that a row with the wrong result stops the test before its
        // fields are compared.
        ASSERT_EQ(release.has_value(), row.decodes);
        if (release) {
            // Every row that decodes uses this same version and address, so the two can be written
            // out here. A new accepted row with other values would need columns of its own.
            EXPECT_EQ(release->version, QStringLiteral("1.5"));
            EXPECT_EQ(release->url, QUrl(QStringLiteral("https://a.example/d")));
            EXPECT_EQ(release->notes, row.notes);
        }
    }
}

} // namespace
