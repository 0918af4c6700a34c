/*
 * Checks a notification center that holds requests until they are due and then sends them to a
 * desktop notification server over D-Bus. The first tests give it an unconnected bus and a clock
 * that reads a local variable, so time moves only when the test says so, and rearm() or fireDue()
 * makes the center act on it. The static helpers that build body text, hints and icon pixels are
 * called directly. The last part starts a private bus daemon with a recording server on it and
 * checks the arguments that really arrive.
 */
#include "platform/linux/FreedesktopNotificationCenter.h"

#include "platform/AppId.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QDateTime local(const char *text)
{
    // The text names no zone, so the result is in local time, with seconds at zero.
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

NotificationRequest request(const QString &id, const char *fire, const QString &body = QStringLiteral("body"))
{
    // The last value turns sound on, so a test that wants a silent request has to clear it.
    return NotificationRequest{id, QStringLiteral("Due now"), body, local(fire), true};
}

QStringList ids(const QList<NotificationRequest> &requests)
{
    QStringList out;
    for (const auto &r : requests)
        out.append(r.identifier);
    return out;
}

// No connection was ever opened under this name, so Qt returns one that is not connected and the
// tests cannot reach the desktop's real server.
QDBusConnection noBus() { return QDBusConnection(QStringLiteral("vastrelkin-test-no-bus")); }

} // namespace

TEST(FreedesktopNotificationCenter, KeepsPendingRequestsAndFiresThemInTimeOrder)
{
    QDateTime now = local("2026-03-10 10:00");
    // The clock captures the variable by reference: assigning to it later moves the center's time
    // too.
    FreedesktopNotificationCenter center(noBus(), [&] { return now; });
    EXPECT_FALSE(center.nextCheck().isValid());

    center.add(request(QStringLiteral("a-due"), "2026-03-10 12:00"));
    center.add(request(QStringLiteral("b-due"), "2026-03-10 10:05"));
    center.add(request(QStringLiteral("c-due"), "2026-03-11 09:00"));
    // Adding a known identifier replaces the old request and sorts it again. Moving from 12:00 to
    // 10:03 puts it ahead of the 10:05 one, and the list keeps three entries.
    center.add(request(QStringLiteral("a-due"), "2026-03-10 10:03", QStringLiteral("replaced"))); // replaces
    // Held in firing order.
    EXPECT_EQ(ids(center.pendingRequests()), (QStringList{"a-due", "b-due", "c-due"}));
    EXPECT_EQ(center.pendingRequests().first().body, QStringLiteral("replaced"));
    EXPECT_EQ(center.nextCheck(), local("2026-03-10 10:03"));

    // A check is never further away than the cap, so a missed wake is caught up.
    center.removePending({QStringLiteral("a-due"), QStringLiteral("b-due"), QStringLiteral("unknown")});
    EXPECT_EQ(ids(center.pendingRequests()), QStringList{"c-due"});
    // The remaining request is 23 hours away, so the cap decides when the next check comes. The
    // unknown identifier in the removal above has no effect.
    EXPECT_EQ(center.nextCheck(), now.addMSecs(FreedesktopNotificationCenter::maxTimerMs));

    center.add(request(QStringLiteral("b-due"), "2026-03-10 10:05"));
    center.add(request(QStringLiteral("d-due"), "2026-03-10 10:04"));
    // The earliest request is due at 10:04, one minute later, so nothing fires and both stay
    // pending.
    EXPECT_TRUE(center.fireDue(local("2026-03-10 10:03")).isEmpty());
    // Woken long after: everything due fires, earliest first; a due moment equal to now fires.
    now = local("2026-03-11 09:00");
    // Rearming reads the clock and fires whatever is overdue before it returns. The 10:04 and
    // 10:05 requests are long past, and the one due at 09:00 exactly goes with them.
    center.rearm();
    EXPECT_TRUE(center.pendingRequests().isEmpty());
    EXPECT_FALSE(center.nextCheck().isValid());

    center.add(request(QStringLiteral("e-due"), "2026-03-12 09:00"));
    center.removeAllPending();
    EXPECT_TRUE(center.pendingRequests().isEmpty());
    EXPECT_FALSE(center.nextCheck().isValid());
}

TEST(FreedesktopNotificationCenter, FiringOrderAndSilenceWithoutAServer)
{
    QDateTime now = local("2026-03-10 10:00");
    FreedesktopNotificationCenter center(noBus(), [&] { return now; });
    int presented = 0;
    QObject::connect(&center, &FreedesktopNotificationCenter::presented, [&] { ++presented; });
    center.add(request(QStringLiteral("late"), "2026-03-10 10:02"));
    center.add(request(QStringLiteral("early"), "2026-03-10 10:01"));
    center.add(request(QStringLiteral("future"), "2026-03-10 11:00"));
    // The requests were added in the opposite order, so the result shows sorting by time. The one
    // due at 10:02 equals the given moment and still counts as due.
    EXPECT_EQ(ids(center.fireDue(local("2026-03-10 10:02"))), (QStringList{"early", "late"}));
    // Fired requests leave the list even though no server could show them; they are not kept for
    // another try.
    EXPECT_EQ(ids(center.pendingRequests()), QStringList{"future"});
    EXPECT_EQ(presented, 0); // no bus: nothing sent, nothing reported

    bool answered = false;
    // Starts as true so that the check below proves the callback stored a refusal. Without a bus
    // the answer comes before requestAuthorization() returns, so no event loop is needed.
    bool granted = true;
    center.requestAuthorization([&](bool g) {
        answered = true;
        granted = g;
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(granted);
}

TEST(FreedesktopNotificationCenter, EscapesBodiesOnlyForMarkupServers)
{
    const QString text = QStringLiteral("<b>rent</b> & \"bills\"");
    // This server does not announce markup, so it would show the entities literally; the text must
    // stay untouched.
    EXPECT_EQ(FreedesktopNotificationCenter::bodyFor(text, {QStringLiteral("body")}), text);
    EXPECT_EQ(FreedesktopNotificationCenter::bodyFor(text, {QStringLiteral("body"), QStringLiteral("body-markup")}),
              QStringLiteral("&lt;b&gt;rent&lt;/b&gt; &amp; &quot;bills&quot;"));

    NotificationRequest r = request(QStringLiteral("x"), "2026-03-10 10:00");
    QVariantMap hints = FreedesktopNotificationCenter::hintsFor(r, {QStringLiteral("sound")});
    EXPECT_EQ(hints.value(QStringLiteral("desktop-entry")).toString(), AppId::id());
    EXPECT_EQ(hints.value(QStringLiteral("sound-name")).toString(), QStringLiteral("message-new-instant"));
    // The sound name is sent only to a server that announces the sound capability, even though the
    // request itself wants sound.
    EXPECT_FALSE(FreedesktopNotificationCenter::hintsFor(r, {}).contains(QStringLiteral("sound-name")));
    r.sound = false;
    hints = FreedesktopNotificationCenter::hintsFor(r, {QStringLiteral("sound")});
    // A silent request asks the server to suppress its sound, because leaving out the sound name
    // alone could still let it play its own.
    EXPECT_EQ(hints.value(QStringLiteral("suppress-sound")).toBool(), true);
    EXPECT_FALSE(hints.contains(QStringLiteral("sound-name")));
}

TEST(FreedesktopNotificationCenter, SendsTheIconAsPixelsUnlessItsNameIsInstalled)
{
    QPixmap art(FreedesktopNotificationCenter::imageSide, FreedesktopNotificationCenter::imageSide);
    art.fill(QColor(255, 225, 105));
    const QIcon icon(art);
    QTemporaryDir buildTree;
    QTemporaryDir installed;
    // The icon is looked for under this path inside a data folder, with the application id as its
    // file name.
    const QString svg = installed.filePath(QStringLiteral("icons/hicolor/scalable/apps/") + AppId::id() + ".svg");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(svg).path()));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The contents hardly matter here: the file's presence under the right name is what counts as
    // installed.
    file.write("<svg/>");
    file.close();

    EXPECT_FALSE(FreedesktopNotificationCenter::iconInstalled({buildTree.path()}));
    EXPECT_TRUE(FreedesktopNotificationCenter::iconInstalled({buildTree.path(), installed.path()}));
    // An installed icon needs no pixels because the server can find it by name. An empty icon also
    // gives a null image, since there is nothing to send.
    EXPECT_TRUE(FreedesktopNotificationCenter::imageFor(icon, {installed.path()}).isNull());
    EXPECT_TRUE(FreedesktopNotificationCenter::imageFor(QIcon(), {buildTree.path()}).isNull());
    const QImage image = FreedesktopNotificationCenter::imageFor(icon, {buildTree.path()});
    ASSERT_EQ(image.size(), QSize(64, 64));

    const QVariantMap hints =
        FreedesktopNotificationCenter::hintsFor(request(QStringLiteral("x"), "2026-03-10 10:00"), {}, image);
    ASSERT_TRUE(hints.contains(QStringLiteral("image-data")));
    const QDBusArgument pixels = hints.value(QStringLiteral("image-data")).value<QDBusArgument>();
    // Three integers, a flag, two integers and a byte array: width, height, bytes per row, alpha,
    // bits per sample, channels and the pixels.
    EXPECT_EQ(pixels.currentSignature(), QStringLiteral("(iiibiiay)"));
    EXPECT_FALSE(FreedesktopNotificationCenter::hintsFor(request(QStringLiteral("x"), "2026-03-10 10:00"), {})
                     .contains(QStringLiteral("image-data")));
}

namespace {

// Reads an image-data hint as the server gets it.
struct ImageData {
    int width = 0, height = 0, stride = 0, bitsPerSample = 0, channels = 0;
    bool alpha = false;
    QByteArray bytes;
};
ImageData readImageData(const QVariant &hint)
{
    ImageData image;
    const QDBusArgument arg = hint.value<QDBusArgument>();
    arg.beginStructure();
    // D-Bus values are read by position, so this order must match the signature (iiibiiay)
    // exactly.
    arg >> image.width >> image.height >> image.stride >> image.alpha >> image.bitsPerSample >> image.channels
        >> image.bytes;
    arg.endStructure();
    return image;
}

// A notification server on a private bus that records what it is sent.
class FakeNotificationServer : public QDBusVirtualObject {
public:
    // A test fills this before its center connects, since the capabilities decide how that center
    // formats what it sends.
    QStringList capabilities;
    QList<QVariantList> notified;

    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() == QLatin1String("GetCapabilities")) {
            connection.send(message.createReply(QVariant(capabilities)));
            return true;
        }
        if (message.member() == QLatin1String("Notify")) {
            notified.append(message.arguments());
            // The count after appending serves as the notification id, so ids start at 1 and
            // differ. The cast matters because the protocol's id is an unsigned 32-bit number.
            connection.send(message.createReply(QVariant::fromValue(uint(notified.size()))));
            return true;
        }
        // Leaves any other call unhandled, so an unexpected request is not answered as if it had
        // worked.
        return false;
    }
};

class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        // Without forking, the daemon stays a child of this process and TearDown() can kill it. It
        // prints its address on standard output, which is the line read below.
        process.start(daemon,
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(process.waitForStarted());
        ASSERT_TRUE(process.waitForReadyRead(10000));
        address = QString::fromUtf8(process.readLine()).trimmed();
        server =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("fake-server")));
        ASSERT_TRUE(server->isConnected());
        // The service name and the object must both be in place before a client is created, or its
        // first calls would find nobody.
        ASSERT_TRUE(server->registerService(QString::fromLatin1(FreedesktopNotificationCenter::service)));
        ASSERT_TRUE(server->registerVirtualObject(QString::fromLatin1(FreedesktopNotificationCenter::path), &fake));
    }
    void TearDown() override
    {
        // TearDown() also runs after a skipped or failed SetUp(), when there may be no server
        // connection and no running daemon.
        if (server) {
            server->unregisterObject(QString::fromLatin1(FreedesktopNotificationCenter::path));
            // The handle is dropped before the connection is closed by name, because Qt keeps a
            // named connection open until it is closed and no handle uses it.
            server.reset();
            QDBusConnection::disconnectFromBus(QStringLiteral("fake-server"));
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("client-1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client-2"));
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    // Client and server have separate connections, so messages really cross the bus. Qt keeps
    // connections by name for the whole process, so use only the names that TearDown() closes.
    QDBusConnection client(const char *name) const
    {
        return QDBusConnection::connectToBus(address, QString::fromLatin1(name));
    }
    // Runs the event loop until the server holds `count` notifications (or gives up).
    bool waitForNotifications(qsizetype count)
    {
        // The fake server runs in this same thread, so events must keep being processed for it to
        // answer at all. The deadline turns a lost message into a failed test instead of a hang.
        QDeadlineTimer deadline(10000);
        while (fake.notified.size() < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return fake.notified.size() >= count;
    }

    QProcess process;
    QString address;
    std::unique_ptr<QDBusConnection> server;
    // The bus connection holds a pointer to this object, so TearDown() unregisters it before the
    // fixture is destroyed.
    FakeNotificationServer fake;
};

} // namespace

TEST_F(PrivateBus, SendsDueRequestsWithEscapedBodiesAndOurHints)
{
    fake.capabilities = {QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("sound")};
    const QDateTime now = local("2026-03-10 10:00");
    QPixmap art(64, 64);
    art.fill(QColor(255, 225, 105));
    // The center falls back to the application's window icon for its pixels, so a known colour is
    // set here for the check on the first byte.
    QGuiApplication::setWindowIcon(QIcon(art));
    // Data folders without an installed icon, as in a run from the build tree.
    QTemporaryDir data;
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS"), dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_DIRS", data.path().toUtf8());
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    // A failed ASSERT leaves the function early, and the guard runs then too. The centers are
    // declared after it, so they are destroyed before it runs.
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_DATA_DIRS", dataDirs);
        qputenv("XDG_DATA_HOME", dataHome);
        QGuiApplication::setWindowIcon(QIcon());
    });
    FreedesktopNotificationCenter center(client("client-1"), [&] { return now; });
    // Due now: the center's own timer fires it on the next turns of the event loop.
    center.add(request(QStringLiteral("id-due"), "2026-03-10 10:00", QStringLiteral("<i>pay</i> & go")));
    ASSERT_TRUE(waitForNotifications(1));

    const QVariantList args = fake.notified.first();
    // Notify takes eight arguments in a fixed order: application name, id to replace, icon,
    // summary, body, actions, hints and timeout. The indexes below follow it.
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[0].toString(), QStringLiteral("Vastrelkin"));
    EXPECT_EQ(args[2].toString(), AppId::id());
    EXPECT_EQ(args[3].toString(), QStringLiteral("Due now"));
    EXPECT_EQ(args[4].toString(), QStringLiteral("&lt;i&gt;pay&lt;/i&gt; &amp; go"));
    const QVariantMap hints = qdbus_cast<QVariantMap>(args[6]);
    EXPECT_EQ(hints.value(QStringLiteral("desktop-entry")).toString(), AppId::id());
    // No icon installed under the test's data folders: the application icon goes as pixels.
    const ImageData image = readImageData(hints.value(QStringLiteral("image-data")));
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 64);
    EXPECT_EQ(image.channels, 4);
    EXPECT_TRUE(image.alpha);
    // Rows may be padded, so the size is checked against bytes per row rather than width times
    // channels. It also has to hold before a byte is read.
    ASSERT_EQ(image.bytes.size(), image.stride * image.height);
    // The fill colour is 255, 225, 105, so a buffer that began with blue would give 105 here.
    EXPECT_EQ(quint8(image.bytes[0]), 255); // red of the first pixel
    // A timeout of -1 leaves it to the server how long the notification stays.
    EXPECT_EQ(args[7].toInt(), -1);
    EXPECT_TRUE(center.pendingRequests().isEmpty());

    // A server that shows plain text gets the text as it is.
    fake.capabilities = {QStringLiteral("body")};
    FreedesktopNotificationCenter plain(client("client-2"), [&] { return now; });
    bool granted = false;
    plain.requestAuthorization([&](bool g) { granted = g; });
    // Sends at once, without putting the request in the pending list or waiting for the timer.
    plain.present(request(QStringLiteral("id-2"), "2026-03-10 10:00", QStringLiteral("<i>pay</i> & go")));
    ASSERT_TRUE(waitForNotifications(2));
    // Checked only after the wait, because with a bus the answer may need the event loop to
    // arrive.
    EXPECT_TRUE(granted);
    EXPECT_EQ(fake.notified.last()[4].toString(), QStringLiteral("<i>pay</i> & go"));
}
