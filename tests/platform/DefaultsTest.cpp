/*
 * Checks a key and value store kept as a JSON file: which types survive a reload, what happens to
 * a damaged file, and when and how changes reach the disk. Most tests share a fixture with one
 * settings path in a temporary folder, and judge the outcome both from the raw file and through a
 * second store opened on the same path. Changes live in memory first and go out through flush(),
 * the destructor or a turn of the event loop, so a test triggers one of these before it reads the
 * file. A small disk that can be filled and released serves the failed write, and the last test
 * uses stores without a file.
 */
#include "platform/Defaults.h"
#include "support/SmallDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

unsigned modeOf(const QString &path)
{
    // A failed stat gives 0, which matches none of the expected modes, so a missing file fails the
    // comparison. The mask drops the file type bits.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}

class DefaultsFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The app folder does not exist at first. Tests that don't create it rely on the store to do
    // so.
    QString path() const { return dir.filePath(QStringLiteral("app/settings.json")); }

    QByteArray bytes(const QString &file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeBytes(const QByteArray &data) const
    {
        // Needed because opening a file for writing does not create its folder. The file is closed
        // when the helper returns, so a store made afterwards reads the complete contents.
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
};

} // namespace

TEST_F(DefaultsFile, KeepsEveryTypeAcrossReloadAndNeverWritesRegisteredDefaults)
{
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1'766'000'123'456, Qt::UTC);
    {
        Defaults d(path());
        d.registerDefaults(
            {{QStringLiteral("dailyBurn"), true}, {QStringLiteral("completionEffect"), QStringLiteral("crush")}});
        d.setValue(QStringLiteral("flag"), false);
        d.setValue(QStringLiteral("text"), QStringLiteral("true"));
        d.setValue(QStringLiteral("count"), 3);
        // This is 2^53 + 1, which a double cannot hold: it would come back as 9007199254740992.
        // The test fails if whole numbers pass through a double on the way.
        d.setValue(QStringLiteral("big"), qint64(9'007'199'254'740'993));
        d.setValue(QStringLiteral("ratio"), 0.25);
        d.setValue(QStringLiteral("when"), when);
        d.setValue(QStringLiteral("origin"), QPointF(12.5, -4));
        d.setValue(QStringLiteral("size"), QSizeF(250, 230));
        d.setValue(QStringLiteral("frame"), QRectF(1, 2, 3, 4));
    } // the destructor flushes

    const QJsonObject json = QJsonDocument::fromJson(bytes(path())).object();
    EXPECT_FALSE(json.contains(QStringLiteral("dailyBurn")));
    EXPECT_FALSE(json.contains(QStringLiteral("completionEffect")));
    EXPECT_TRUE(json.value(QStringLiteral("flag")).isBool());
    // A date is wrapped in an object with a "$date" key, which tells it apart from a plain text
    // that happens to look like a date. The .456 shows that milliseconds are kept.
    EXPECT_EQ(json.value(QStringLiteral("when")).toObject().value(QStringLiteral("$date")).toString(),
              QStringLiteral("2025-12-17T19:35:23.456Z"));
    EXPECT_TRUE(json.value(QStringLiteral("origin")).isArray());

    Defaults d(path());
    EXPECT_TRUE(d.loadProblem().isEmpty());
    EXPECT_EQ(d.boolValue(QStringLiteral("flag")), false);
    EXPECT_EQ(d.value(QStringLiteral("flag")).metaType().id(), QMetaType::Bool);
    // A text is never a Boolean, however it reads.
    EXPECT_EQ(d.boolValue(QStringLiteral("text")), std::nullopt);
    EXPECT_TRUE(d.boolOr(QStringLiteral("text"), true));
    EXPECT_EQ(d.stringValue(QStringLiteral("text")), QStringLiteral("true"));
    EXPECT_EQ(d.doubleValue(QStringLiteral("count")), 3.0);
    EXPECT_EQ(d.value(QStringLiteral("big")).toLongLong(), qint64(9'007'199'254'740'993));
    EXPECT_EQ(d.doubleValue(QStringLiteral("ratio")), 0.25);
    EXPECT_EQ(d.dateValue(QStringLiteral("when")), when);
    // Points, sizes and rectangles come back as plain lists of numbers, not as their Qt types. The
    // order is x, y, then width, height, so QRectF(1, 2, 3, 4) reads as 1, 2, 3, 4.
    const auto numbers = [&d](const char *key) {
        QList<double> out;
        for (const QVariant &n : d.value(QLatin1String(key)).toList())
            out << n.toDouble();
        return out;
    };
    EXPECT_EQ(numbers("origin"), (QList<double>{12.5, -4}));
    EXPECT_EQ(numbers("size"), (QList<double>{250, 230}));
    EXPECT_EQ(numbers("frame"), (QList<double>{1, 2, 3, 4}));
    // Registered defaults are not there until registered again in this process.
    EXPECT_FALSE(d.value(QStringLiteral("dailyBurn")).isValid());
    d.registerDefaults({{QStringLiteral("dailyBurn"), true}});
    EXPECT_EQ(d.boolValue(QStringLiteral("dailyBurn")), true);
    // contains() answers only for values that were set, even though the read just above finds the
    // registered default.
    EXPECT_FALSE(d.contains(QStringLiteral("dailyBurn")));
}

TEST_F(DefaultsFile, KeepsValuesOfUnexpectedTypeAsRead)
{
    writeBytes(R"({"odd": {"a": [1, "b"]}, "nothing": null, "badDate": {"$date": "soon"}, "keep": 1})");
    {
        Defaults d(path());
        EXPECT_EQ(d.dateValue(QStringLiteral("badDate")), std::nullopt);
        // A JSON null is a key that is present without a usable value: typed reads give nothing,
        // yet contains() is true.
        EXPECT_EQ(d.boolValue(QStringLiteral("nothing")), std::nullopt);
        EXPECT_TRUE(d.contains(QStringLiteral("nothing")));
        // Changing one key makes the store write the file again, so the keys it could not
        // interpret must go out exactly as they came in.
        d.setValue(QStringLiteral("keep"), 2);
    }
    const QJsonObject json = QJsonDocument::fromJson(bytes(path())).object();
    EXPECT_EQ(json.value(QStringLiteral("odd")), QJsonDocument::fromJson(R"({"a": [1, "b"]})").object());
    EXPECT_TRUE(json.value(QStringLiteral("nothing")).isNull());
    EXPECT_TRUE(json.contains(QStringLiteral("nothing")));
    EXPECT_EQ(json.value(QStringLiteral("badDate")).toObject().value(QStringLiteral("$date")).toString(),
              QStringLiteral("soon"));
    EXPECT_EQ(json.value(QStringLiteral("keep")).toInt(), 2);
}

TEST_F(DefaultsFile, SetsAnUnparsableFileAsideAndStartsEmpty)
{
    // Three ways to be unusable: JSON cut off in the middle, valid JSON whose root is not an
    // object, and an empty file.
    for (const QByteArray &garbage : {QByteArray("{\"flag\": tru"), QByteArray("[1, 2]"), QByteArray()}) {
        SCOPED_TRACE(garbage.constData());
        // Frees the name for this round. With the copy from the round before still there, the
        // store would pick .corrupt.1 instead.
        QFile::remove(path() + QStringLiteral(".corrupt"));
        writeBytes(garbage);
        Defaults d(path());
        EXPECT_FALSE(d.loadProblem().isEmpty());
        EXPECT_FALSE(d.contains(QStringLiteral("flag")));
        EXPECT_FALSE(QFileInfo::exists(path()));
        EXPECT_EQ(bytes(path() + QStringLiteral(".corrupt")), garbage);
    }

    // A second bad file never replaces the copy already set aside.
    writeBytes("not json");
    Defaults d(path());
    // Still the empty file from the last round of the loop, which shows that it was left alone.
    EXPECT_EQ(bytes(path() + QStringLiteral(".corrupt")), QByteArray());
    EXPECT_EQ(bytes(path() + QStringLiteral(".corrupt.1")), QByteArray("not json"));
    // The bad file was moved away, so its path is free and the store can save normally again.
    d.setValue(QStringLiteral("flag"), true);
    d.flush();
    EXPECT_EQ(Defaults(path()).boolValue(QStringLiteral("flag")), true);
}

TEST_F(DefaultsFile, WritesOnceAnEventLoopTurnWithOwnerOnlyModes)
{
    // A folder made earlier with looser modes is tightened as well.
    const QString folder = QFileInfo(path()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    // mkpath() is subject to the umask, so the loose mode is set explicitly to have a known
    // starting point.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    Defaults d(path());
    QSignalSpy changed(&d, &Defaults::valueChanged);
    d.setValue(QStringLiteral("a"), true);
    d.setValue(QStringLiteral("b"), QStringLiteral("x"));
    d.setValue(QStringLiteral("a"), true); // equal: no change
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(QFileInfo::exists(path()));

    // One turn carries both changes out in a single write; before it, setValue() had only
    // scheduled the save.
    QCoreApplication::processEvents();
    ASSERT_TRUE(QFileInfo::exists(path()));
    EXPECT_EQ(modeOf(path()), 0600u);
    EXPECT_EQ(modeOf(QFileInfo(path()).absolutePath()), 0700u);

    d.remove(QStringLiteral("b"));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.last().first().toString(), QStringLiteral("b"));
    d.flush();
    EXPECT_FALSE(Defaults(path()).contains(QStringLiteral("b")));
}

TEST(DefaultsFullDisk, AFailedWriteLeavesTheOldFileAndIsWrittenOnceSpaceReturns)
{
    SmallDisk disk;
    // The test can only run where the small disk can be mounted; elsewhere it is skipped with the
    // reason.
    if (!disk.isMounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString path = QDir(disk.path()).filePath(QStringLiteral("app/settings.json"));
    Defaults d(path);
    // A short retry delay lets the store's own retry come well within the 10 seconds waited for
    // below.
    d.setRetryBaseMs(20);
    d.setValue(QStringLiteral("noteDisplayMode"), QStringLiteral("desktop"));
    ASSERT_TRUE(d.flush());
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();
    ASSERT_TRUE(old.contains("desktop"));

    disk.fill();
    const QString big(8192, u'n'); // more than any partial block left
    d.setValue(QStringLiteral("note"), big);
    EXPECT_FALSE(d.flush());
    QCoreApplication::processEvents(); // the turn's own write meets the full disk too
    // The system's reason, not the words of the cancelled write.
    EXPECT_EQ(d.unsavedReason(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old); // not emptied, not cut short
    after.close();
    // A failed write must not leave a temporary file beside the settings.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
              QStringList{QStringLiteral("settings.json")});
    EXPECT_EQ(d.value(QStringLiteral("note")).toString(), big); // the change is kept in memory

    // Space comes back: the change goes out with no other change and no flush.
    disk.release();
    // Each poll opens a new store and so reads what is really on disk. Waiting this way also runs
    // the event loop, which the first store needs for its retry.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Defaults(path).value(QStringLiteral("note")).toString() == big; }, 10000));
    EXPECT_TRUE(d.unsavedReason().isEmpty());
    Defaults reread(path);
    EXPECT_EQ(reread.value(QStringLiteral("noteDisplayMode")).toString(), QStringLiteral("desktop"));
}

TEST(Defaults, InMemoryStandardNeverTouchesDisk)
{
    Defaults &standard = Defaults::standard();
    EXPECT_TRUE(standard.filePath().isEmpty());
    // The standard store is shared by the whole process, so the key is removed again below to keep
    // it from reaching other tests.
    standard.setValue(QStringLiteral("x"), 1);
    standard.flush();
    EXPECT_EQ(standard.doubleValue(QStringLiteral("x")), 1.0);
    standard.remove(QStringLiteral("x"));

    Defaults mine;
    // The store is only pointed to, not owned. It lives on this function's stack, so the pointer
    // has to be reset before the function ends; nullptr brings back the built-in store, the same
    // object as before.
    Defaults::setStandard(&mine);
    EXPECT_EQ(&Defaults::standard(), &mine);
    Defaults::setStandard(nullptr);
    EXPECT_EQ(&Defaults::standard(), &standard);
    EXPECT_TRUE(Defaults::standardFilePath().endsWith(QStringLiteral("/app.vastrelkin.Vastrelkin/settings.json")));
}
