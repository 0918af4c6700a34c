/*
 * Tests opening, creating, securing and refusing the SQLite file behind the note store. Most tests
 * open a container on a path in a temporary folder, then look at the file from outside it, through
 * a separate read-only connection, its mode bits or its raw bytes. The round-trip tests go through
 * StoreFixture instead, and reopen the store so that values come from the file. A refused file
 * must stay byte for byte as it was, with nothing new beside it.
 */
#include "model/ClipboardItem.h"
#include "model/Task.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"
#include "support/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// A fixed zone makes the test dates the same instants whatever zone the machine is set to.
const QTimeZone berlin("Europe/Berlin");

// A time on day d of June 2026, so at(12, 9, 0, 123) is 12 June, 09:00:00.123 in Berlin.
QDateTime at(int d, int h, int m = 0, int ms = 0) { return QDateTime(QDate(2026, 6, d), QTime(h, m, 0, ms), berlin); }

// Returns the first column of the first row as text. Failures come back as marker strings, so a
// comparison in the caller fails and shows the reason. The connection is separate from the
// container's, so it sees only what has been committed.
QString queryText(const QString &path, const QString &sql)
{
    SqliteDatabase db;
    if (!db.open(path, SqliteDatabase::Mode::ReadOnly))
        return QStringLiteral("<cannot open>");
    SqliteStatement statement(db, sql);
    if (statement.step() != SqliteStatement::Step::Row)
        return QStringLiteral("<no row>");
    return statement.textValue(0);
}

// The mask drops the file type bits, so a regular file with mode 0100600 gives 0600. If stat fails
// the result is -1, which equals no real mode.
int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Replaces whatever the file held; empty bytes leave a file of zero length. The folder must
// already exist.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Runs the statements in order on a new database and stops at the first that fails. The connection
// is local, so it is gone before the caller opens the same path.
void makeDatabase(const QString &path, const QStringList &statements)
{
    SqliteDatabase db;
    ASSERT_TRUE(db.open(path, SqliteDatabase::Mode::ReadWriteCreate));
    for (const QString &sql : statements)
        ASSERT_TRUE(db.exec(sql)) << qPrintable(sql) << ": " << qPrintable(db.errorMessage());
}

// Every stored field of a note, as text, so two notes can be compared in one go.
QStringList fieldsOf(const Task &task)
{
    QStringList out;
    // Walking the schema means that a field added to it is compared without a change here.
    for (int i = 0; i < task.schema().fields.size(); ++i) {
        const QVariant v = task.value(i);
        QString text;
        // No value gets its own marker, so it can't be mistaken for empty text, 0 or false.
        if (!v.isValid())
            text = QStringLiteral("<null>");
        else if (v.metaType() == QMetaType::fromType<QDateTime>())
            text = QString::number(v.toDateTime().toMSecsSinceEpoch());
        else if (v.metaType() == QMetaType::fromType<bool>())
            text = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        else if (v.metaType() == QMetaType::fromType<QUuid>())
            text = v.value<QUuid>().toString();
        else
            text = QStringLiteral("%1:%2").arg(QString::fromLatin1(v.metaType().name()), v.toString());
        // The field name is part of the text, so a failed comparison shows which field differs.
        out << task.schema().fields[i].name + QLatin1Char('=') + text;
    }
    return out;
}

} // namespace

TEST(ModelContainer, CreatesANewStoreOfOurKind)
{
    QTemporaryDir dir;
    // The first pass starts with no file, the second with one of zero length; both must end as the
    // same new store.
    for (bool zeroLength : {false, true}) {
        const QString path =
            QDir(dir.path()).filePath(zeroLength ? QStringLiteral("empty.store") : QStringLiteral("new.store"));
        if (zeroLength)
            writeFile(path, {});
        QString error;
        auto container = ModelContainer::open(path, Task::storeSchemas(), &error);
        ASSERT_TRUE(container) << qPrintable(error);
        EXPECT_EQ(modeOf(path), 0600);
        // In decimal this is 1447840590, the id that the refusal test below writes into its
        // made-up stores.
        EXPECT_EQ(queryText(path, QStringLiteral("PRAGMA application_id")), QString::number(0x564C4B4E));
        // The version packs three numbers as major * 10000 + minor * 100 + patch: 10000 is 1.0.0,
        // and 20100 is reported as 2.1.0.
        EXPECT_EQ(queryText(path, QStringLiteral("PRAGMA user_version")), QStringLiteral("10000"));
        EXPECT_EQ(queryText(path, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
        // The 1 after each name is SQLite's strict flag: both tables must be STRICT, so a value of
        // the wrong type is rejected, not stored as it is.
        EXPECT_EQ(queryText(path,
                            QStringLiteral(
                                "SELECT group_concat(name || ':' || strict, ',') FROM "
                                "pragma_table_list WHERE schema = 'main' AND name NOT LIKE 'sqlite_%' ORDER BY name")),
                  QStringLiteral("ClipboardItem:1,Task:1"));
        // The inner query sorts by cid so that the columns are joined in table order. The last
        // number is the NOT NULL flag: 1 for a required field, 0 for one that may have no value.
        EXPECT_EQ(queryText(path,
                            QStringLiteral("SELECT group_concat(name || ' ' || type || ' ' || \"notnull\", ',') "
                                           "FROM (SELECT * FROM pragma_table_info('Task') ORDER BY cid)")),
                  QStringLiteral("id TEXT 1,text TEXT 1,colorHex TEXT 1,dueDate INTEGER 0,recurrence TEXT 1,"
                                 "isCompleted INTEGER 1,isBurned INTEGER 0,burnedAt INTEGER 0,createdAt INTEGER 1,"
                                 "completedAt INTEGER 0,tag TEXT 0,pinnedBundleID TEXT 0,gitRepoPath TEXT 0,"
                                 "gitBranch TEXT 0,paperThemeRaw TEXT 0,stampRaw TEXT 0,isTornOff INTEGER 0,"
                                 "boardRaw TEXT 0,isDaily3 INTEGER 0,isNorthStar INTEGER 0,"
                                 "attachmentPathsRaw TEXT 0,focusSeconds INTEGER 0,isPrivate INTEGER 0,"
                                 "revivedAt INTEGER 0"));
        EXPECT_EQ(queryText(path,
                            QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT * FROM "
                                           "pragma_table_info('ClipboardItem') ORDER BY cid)")),
                  QStringLiteral("id,content,contentTypeRaw,copiedAt,sourceBundleID,isPinned"));
        // The write-ahead log holds note text too.
        container->mainContext().insert(
            new Task(QStringLiteral("x"), QStringLiteral("#FFE169"), std::nullopt, Recurrence::none));
        // The save puts data in the log, and the container has to stay open for the next check,
        // because SQLite normally deletes the log when the last connection closes.
        ASSERT_TRUE(container->mainContext().save());
        EXPECT_EQ(modeOf(path + QStringLiteral("-wal")), 0600);
    }
}

TEST(ModelContainer, AnExistingStoreLosesGroupAndOtherAccessButGainsNoWriteBit)
{
    // Group and other bits go and the owner's bits stay: 0644 becomes 0600, while 0444 becomes
    // 0400 and not 0600, so a store made read-only stays that way.
    for (const auto &[before, after] : {std::pair{0644, 0600}, std::pair{0400, 0400}, std::pair{0444, 0400}}) {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Vastrelkin.store"));
        {
            QString error;
            // The container is a temporary, destroyed at the end of this statement, so the file is
            // closed before its mode is changed.
            ASSERT_TRUE(ModelContainer::open(path, Task::storeSchemas(), &error)) << qPrintable(error);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(before)), 0);
        QString error;
        auto container = ModelContainer::open(path, Task::storeSchemas(), &error);
        EXPECT_EQ(modeOf(path), after) << std::oct << before;
    }
}

TEST(ModelContainer, ALogAndIndexLeftWithLooseModesAreTightenedAtOpen)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Vastrelkin.store"));
    QString error;
    // This container stays alive to the end of the test; closing it could remove the log and index
    // whose modes are being checked.
    auto first = ModelContainer::open(path, Task::storeSchemas(), &error);
    ASSERT_TRUE(first) << qPrintable(error);
    first->mainContext().insert(
        new Task(QStringLiteral("x"), QStringLiteral("#FFE169"), std::nullopt, Recurrence::none));
    ASSERT_TRUE(first->mainContext().save());
    // The open connection keeps both files; they were made looser before this launch.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        ASSERT_EQ(::chmod(QFile::encodeName(path + suffix).constData(), 0644), 0) << qPrintable(suffix);
    auto second = ModelContainer::open(path, Task::storeSchemas(), &error);
    ASSERT_TRUE(second) << qPrintable(error);
    EXPECT_EQ(modeOf(path + QStringLiteral("-wal")), 0600);
    EXPECT_EQ(modeOf(path + QStringLiteral("-shm")), 0600);
}

TEST(ModelContainer, AStoreHeldByAnotherProgramIsReportedLockedAndOpensOnceReleased)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Vastrelkin.store"));
    QString error;
    // Creates the store and closes it at once, so that the other connection can take the lock.
    ASSERT_TRUE(ModelContainer::open(path, Task::storeSchemas(), &error)) << qPrintable(error);

    // Held by pointer so that the lock can be released midway by destroying the connection.
    auto other = std::make_unique<SqliteDatabase>();
    ASSERT_TRUE(other->open(path, SqliteDatabase::Mode::ReadWrite));
    // In WAL mode BEGIN EXCLUSIVE alone still lets readers in. With the exclusive locking mode as
    // well, other connections can't even read.
    ASSERT_TRUE(other->exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE")));
    bool locked = false;
    EXPECT_FALSE(ModelContainer::open(path, Task::storeSchemas(), &error, &locked));
    EXPECT_TRUE(locked) << qPrintable(error);

    other.reset();
    auto container = ModelContainer::open(path, Task::storeSchemas(), &error, &locked);
    EXPECT_TRUE(container) << qPrintable(error);
    // The flag was left true by the refused call, so a successful open has to write false to it.
    EXPECT_FALSE(locked);

    // A file that is no store is not a lock to wait for.
    const QString foreign = QDir(dir.path()).filePath(QStringLiteral("foreign.store"));
    // 240 bytes of plain text. The open fails here too, but locked must stay false, or a caller
    // that waits for a lock would wait for nothing.
    writeFile(foreign, QByteArray("not a store ").repeated(20));
    EXPECT_FALSE(ModelContainer::open(foreign, Task::storeSchemas(), &error, &locked));
    EXPECT_FALSE(locked);
}

TEST(ModelContainer, AZeroByteStoreLeftByAKilledFirstLaunchOpensAsNew)
{
    // A kill during the first creation: the empty file, and the journal SQLite had begun.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Vastrelkin.store"));
    writeFile(path, {});
    // The leftover journal must not get in the way of treating the empty file as new.
    writeFile(path + QStringLiteral("-journal"), QByteArray(512, '\0'));
    QString error;
    auto container = ModelContainer::open(path, Task::storeSchemas(), &error);
    ASSERT_TRUE(container) << qPrintable(error);
    container->mainContext().insert(
        new Task(QStringLiteral("first"), QStringLiteral("#FFE169"), std::nullopt, Recurrence::none));
    ASSERT_TRUE(container->mainContext().save());
    // Closes the store before the text is read back through another connection.
    container.reset();
    EXPECT_EQ(queryText(path, QStringLiteral("SELECT text FROM Task")), QStringLiteral("first"));

    // One byte is not empty: refused and left as it was.
    const QString other = QDir(dir.path()).filePath(QStringLiteral("one.store"));
    // The smallest file that is not empty marks the limit: zero bytes are taken over as a new
    // store, one byte already belongs to someone.
    writeFile(other, QByteArray(1, 'x'));
    EXPECT_FALSE(ModelContainer::open(other, Task::storeSchemas(), &error));
    QFile kept(other);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray(1, 'x'));
}

TEST(ModelContainer, AReopenedStoreKeepsEveryFieldOfEveryNote)
{
    StoreFixture store;
    // Every optional field set to a value that is not the default.
    auto *full =
        new Task(QStringLiteral("Ünïcode – \"quoted\"\n- [x] done"), QStringLiteral("#FF6B4A"), at(12, 9, 0, 123),
                 Recurrence::monthly, TaskTag::pink, QStringLiteral("org.example.Editor"),
                 QStringLiteral("/home/u/repo"), QStringLiteral("main"), PaperTheme::parchment, TaskStamp::approved,
                 QStringLiteral("Work"), true, true, {QStringLiteral("/tmp/a.png")}, 4242, at(10, 8));
    // These setters fill fields that the constructor call above leaves out.
    full->setIsCompleted(true);
    full->setIsBurned(true);
    full->setBurnedAt(at(11, 0, 1));
    full->setCompletedAt(at(11, 7));
    full->setIsTornOff(true);
    full->setIsPrivate(true);
    full->setRevivedAt(at(11, 8));
    // Optional fields holding false, 0 and the empty text: not the same as no value.
    auto *zeros =
        new Task(QString(), QStringLiteral("#FFE169"), std::nullopt, Recurrence::none, TaskTag::none, QString(),
                 QString(), QString(), PaperTheme::plain, TaskStamp::none, QString(), false, false, {}, 0, at(9, 8));
    // Set explicitly so that the field holds false instead of having no value; the count of
    // isPrivate = 0 below relies on it.
    zeros->setIsPrivate(false);
    zeros->setAttachmentPathsRaw(QString());
    // Every optional field without a value.
    auto *nulls = new Task(QStringLiteral("bare"), QStringLiteral("#FFE169"), std::nullopt, Recurrence::daily,
                           std::nullopt, std::nullopt, std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none,
                           QStringLiteral("General"), false, false, {}, 0, at(8, 8));
    // The constructor gives some optional fields a value, such as "General" above, so they are
    // cleared through the schema. Required fields are left alone because their columns are NOT
    // NULL.
    for (int i = 0; i < nulls->schema().fields.size(); ++i) {
        if (nulls->schema().fields[i].optional)
            nulls->setValue(i, QVariant());
    }

    // Snapshots are taken as text before the save and keyed by id, so the check needs neither the
    // old objects after the reopen nor a particular fetch order.
    QMap<QString, QStringList> before;
    for (Task *task : {full, zeros, nulls}) {
        store.context().insert(task);
        before.insert(task->idText(), fieldsOf(*task));
    }
    ASSERT_TRUE(store.context().save());

    // Without this the fetch could return the objects still in memory and prove nothing about the
    // file.
    store.reopen();
    const QList<Task *> tasks = Task::fetchAll(store.context());
    ASSERT_EQ(tasks.size(), 3);
    for (Task *task : tasks)
        EXPECT_EQ(fieldsOf(*task), before.value(task->idText()));
    EXPECT_TRUE(store.context().fetchAll<ClipboardItem>().isEmpty());

    // NULL and 0/false are different values in the file itself.
    EXPECT_EQ(queryText(store.path(), QStringLiteral("SELECT count(*) FROM Task WHERE isPrivate IS NULL")),
              QStringLiteral("1"));
    // Only the note with zeros matches: the full one holds 1, and in SQL a comparison with NULL is
    // never true.
    EXPECT_EQ(queryText(store.path(), QStringLiteral("SELECT count(*) FROM Task WHERE isPrivate = 0")),
              QStringLiteral("1"));
    EXPECT_EQ(queryText(store.path(), QStringLiteral("SELECT count(*) FROM Task WHERE focusSeconds IS NULL")),
              QStringLiteral("1"));
    // The zeros note was given QString(), a null string in Qt, which must still be stored as empty
    // text and not as NULL.
    EXPECT_EQ(queryText(store.path(), QStringLiteral("SELECT count(*) FROM Task WHERE pinnedBundleID = ''")),
              QStringLiteral("1"));
    // Ids are stored in upper case and without braces, which makes a UUID 36 characters long. The
    // joined list splits into three parts only if all three notes match.
    EXPECT_EQ(queryText(store.path(),
                        QStringLiteral("SELECT group_concat(id) FROM Task WHERE id = upper(id) AND length(id) = 36"))
                  .split(QLatin1Char(','))
                  .size(),
              3);
    // Only the full note is monthly. Its due date is stored as milliseconds since the epoch, so
    // the 123 ms are kept.
    EXPECT_EQ(queryText(store.path(), QStringLiteral("SELECT dueDate FROM Task WHERE recurrence = 'monthly'")),
              QString::number(at(12, 9, 0, 123).toMSecsSinceEpoch()));
}

TEST(ModelContainer, StoredTextThatNamesNoCaseReadsAsTheDefault)
{
    StoreFixture store;
    auto *task = new Task(QStringLiteral("x"), QStringLiteral("#FFE169"), std::nullopt, Recurrence::daily);
    store.context().insert(task);
    ASSERT_TRUE(store.context().save());
    // The store is closed while the rows are changed behind its back and reopened afterwards, so
    // the new text is really read.
    store.close();
    // 'Daily' differs from a valid name only in its capital, which shows that names are matched
    // exactly; stampRaw covers the missing value.
    ASSERT_TRUE(store.execRaw(QStringLiteral("UPDATE Task SET recurrence = 'Daily', tag = 'purple', "
                                             "paperThemeRaw = 'Graph', stampRaw = NULL")));
    store.reopen();
    // value(0) gives a null pointer for an empty list, so the next line fails cleanly instead of
    // reading past the end.
    Task *read = Task::fetchAll(store.context()).value(0);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->recurrence(), Recurrence::none);
    EXPECT_EQ(read->tag(), std::optional<TaskTag>(TaskTag::none));
    EXPECT_EQ(read->paperTheme(), PaperTheme::plain);
    EXPECT_EQ(read->stamp(), TaskStamp::none);
}

TEST(ModelContainer, RefusesAFileThatIsNotOurStoreAndLeavesItUntouched)
{
    struct Case {
        const char *what;
        std::function<void(const QString &)> make;
        const char *message;
    };
    // The cases run from files that aren't SQLite at all, through databases of other programs, to
    // ones with the right id but a wrong version or tables. The truncated header passes its
    // length, 19, because it contains zero bytes that would otherwise end the string; a full
    // SQLite header takes 100.
    const Case cases[] = {
        {"a text file", [](const QString &p) { writeFile(p, "just some notes\n"); }, "not a Vastrelkin note store"},
        {"random bytes",
         [](const QString &p) {
             QByteArray bytes(4096, '\0');
             // The bytes differ on each run; the chance that they form a valid SQLite header is
             // negligible.
             for (char &c : bytes)
                 c = char(QRandomGenerator::global()->bounded(256));
             writeFile(p, bytes);
         },
         "not a Vastrelkin note store"},
        {"a truncated header", [](const QString &p) { writeFile(p, QByteArray("SQLite format 3\0\x10\0", 19)); },
         "not a Vastrelkin note store"},
        {"another program's database",
         [](const QString &p) { makeDatabase(p, {QStringLiteral("CREATE TABLE Task (id TEXT)")}); },
         "not a Vastrelkin note store"},
        {"another program's database in WAL mode",
         [](const QString &p) {
             // Opening a database in WAL mode, even just to look at it, can create -wal and -shm
             // files beside it, which the file list check would notice.
             makeDatabase(p,
                          {QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("CREATE TABLE t (x)"),
                           QStringLiteral("INSERT INTO t VALUES (1)")});
         },
         "not a Vastrelkin note store"},
        {"a newer schema version",
         [](const QString &p) {
             // The id is right, so the refusal has to come from the version, and the message must
             // show 20100 as 2.1.0.
             makeDatabase(
                 p,
                 {QStringLiteral("PRAGMA application_id = 1447840590"), QStringLiteral("PRAGMA user_version = 20100")});
         },
         "schema version 2.1.0"},
        {"our id with unexpected tables",
         [](const QString &p) {
             // Id and version both match here, so only a look at the tables themselves can tell
             // this file from a real store.
             makeDatabase(p,
                          {QStringLiteral("PRAGMA application_id = 1447840590"),
                           QStringLiteral("PRAGMA user_version = 10000"),
                           QStringLiteral("CREATE TABLE Task (id TEXT PRIMARY KEY)")});
         },
         "expected columns"},
    };
    for (const Case &c : cases) {
        // A new folder for each case, so the list of files holds nothing from an earlier one.
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Vastrelkin.store"));
        c.make(path);
        // Taken before the open, like the bytes and permissions below. Hidden files are listed as
        // well, so a side file under a dotted name would also show.
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        const QByteArray bytesBefore = readAll(path);
        const auto permissionsBefore = QFile::permissions(path);

        QString error;
        EXPECT_FALSE(ModelContainer::open(path, Task::storeSchemas(), &error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << c.what << ": " << qPrintable(error);
        EXPECT_TRUE(error.contains(path)) << c.what;
        EXPECT_EQ(readAll(path), bytesBefore) << c.what;
        // Access is tightened only on a store that is accepted; a refused file keeps the
        // permissions it had.
        EXPECT_EQ(QFile::permissions(path), permissionsBefore) << c.what;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore) << c.what;
    }
}

TEST(ModelContainer, ReportsAPathItCannotUse)
{
    QTemporaryDir dir;
    QString error;
    // The path is an existing folder, which can't be opened as a database file.
    EXPECT_FALSE(ModelContainer::open(dir.path(), Task::storeSchemas(), &error));
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the last check can't pass on the text of the first failure.
    error.clear();
    // The parent folder doesn't exist, and open must report that instead of creating it.
    EXPECT_FALSE(ModelContainer::open(QDir(dir.path()).filePath(QStringLiteral("missing/Vastrelkin.store")),
                                      Task::storeSchemas(), &error));
    EXPECT_TRUE(error.contains(QLatin1String("could not be opened"))) << qPrintable(error);
}
