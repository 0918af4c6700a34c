/*
 * Opens or creates the SQLite file of the store and keeps what its contexts share: one connection,
 * the prepared statements and the news of a commit. open() checks the raw header first, then the
 * database itself, and switches the journal mode last, so a file that fails a check is refused
 * before that change. A ModelContext attaches itself when built and detaches when destroyed; its
 * saves run on the shared connection and end in didCommit(), which passes the changes to the other
 * contexts. Once a save reports a lock through lockMet(), the rest of that event-loop turn is
 * marked so that other saves can give way.
 */
#include "platform/store/ModelContainer.h"

#include "platform/FilePermissions.h"
#include "platform/store/ModelContext.h"
#include "platform/store/SqlNames.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QtEndian>

#include <algorithm>

using SqlNames::quoted;

namespace {

constexpr char sqliteMagic[] = "SQLite format 3";
constexpr int headerSize = 100;
constexpr int userVersionOffset = 60;
constexpr int applicationIdOffset = 68;

// Two decimal digits each for minor and patch: 10000 gives "1.0.0" and 10203 gives "1.2.3".
QString versionText(qint64 version)
{
    return QStringLiteral("%1.%2.%3").arg(version / 10000).arg((version / 100) % 100).arg(version % 100);
}

QString notOurs(const QString &path)
{
    return QStringLiteral("The file \u201c%1\u201d is not a Vastrelkin note store. It was not opened and was left "
                          "unchanged.")
        .arg(path);
}

QString otherVersion(const QString &path, qint64 version)
{
    // The arguments go in with one arg() call, so a path that itself contains "%2" is not expanded
    // a second time.
    return QStringLiteral("The note store \u201c%1\u201d has schema version %2, which this version of Vastrelkin "
                          "cannot read (it reads %3). It was not opened and was left unchanged.")
        .arg(path, versionText(version), versionText(ModelContainer::schemaVersion));
}

QString cannotOpen(const QString &path, const QString &reason)
{
    return QStringLiteral("The note store \u201c%1\u201d could not be opened: %2").arg(path, reason);
}

QString sqlType(FieldType type)
{
    return type == FieldType::Uuid || type == FieldType::Text ? QStringLiteral("TEXT") : QStringLiteral("INTEGER");
}

// Field 0 becomes the primary key whatever its `optional` says. A required Uuid "id" and an
// optional Text "title" give, quoting aside, (id TEXT PRIMARY KEY NOT NULL, title TEXT) STRICT.
// STRICT makes SQLite refuse a value that cannot be stored as the column's type.
QString createTableSql(const EntitySchema &schema)
{
    QStringList columns;
    for (int i = 0; i < schema.fields.size(); ++i) {
        const FieldSpec &f = schema.fields[i];
        QString column = quoted(f.name) + QLatin1Char(' ') + sqlType(f.type);
        if (i == 0)
            column += QStringLiteral(" PRIMARY KEY NOT NULL");
        else if (!f.optional)
            column += QStringLiteral(" NOT NULL");
        columns << column;
    }
    return QStringLiteral("CREATE TABLE %1 (%2) STRICT").arg(quoted(schema.table), columns.join(QStringLiteral(", ")));
}

bool validName(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

bool schemasValid(const QList<const EntitySchema *> &schemas)
{
    for (const EntitySchema *schema : schemas) {
        // At most 64 fields, because an object keeps its presence and flag marks as one bit per
        // field in a 64-bit word (see ModelContext::materialise). Table and field names are
        // checked because they become part of SQL text, where they cannot be bound as parameters.
        if (!schema || !validName(schema->table) || schema->fields.isEmpty() || schema->fields.size() > 64
            || !schema->make)
            return false;
        for (const FieldSpec &f : schema->fields) {
            if (!validName(f.name))
                return false;
        }
    }
    return true;
}

// The columns of a stored table, in order.
QStringList storedColumns(SqliteDatabase &db, const QString &table, bool *metLock)
{
    QStringList names;
    // A table that does not exist yields no rows rather than an error, so the caller sees an empty
    // list, which differs from any valid schema's columns.
    SqliteStatement info(db, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
    if (!info.isValid()) {
        *metLock = db.lastCallMetLock();
        return names;
    }
    info.bindText(1, table);
    SqliteStatement::Step step;
    while ((step = info.step()) == SqliteStatement::Step::Row)
        names << info.textValue(0);
    if (step == SqliteStatement::Step::Error)
        *metLock = db.lastCallMetLock();
    return names;
}

} // namespace

std::unique_ptr<ModelContainer> ModelContainer::open(const QString &filePath, QList<const EntitySchema *> schemas,
                                                     QString *error, bool *locked)
{
    std::unique_ptr<SqliteDatabase> db;
    bool metLock = false; // set by a step that failed on another connection's lock
    // Ends open() with a null container. `metLock` keeps a lock seen earlier, since
    // lastCallMetLock() speaks only of the latest call on the connection, and a ROLLBACK may have
    // followed the call that failed.
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        if (locked)
            *locked = metLock || (db && db->lastCallMetLock());
        return std::unique_ptr<ModelContainer>();
    };
    if (locked)
        *locked = false;
    if (!schemasValid(schemas))
        return fail(cannotOpen(filePath, QStringLiteral("the schema is not valid")));

    // Decide from the bytes on disk before anything opens the file for writing:
    // opening in WAL mode can rewrite header bytes of a file that is not ours.
    bool create = false;
    const QFileInfo info(filePath);
    if (!info.exists()) {
        QFile file(filePath);
        // NewOnly makes this fail if another program created the file after the exists() test, so
        // that file is not truncated. The permissions are narrowed while the file is still empty.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(cannotOpen(filePath, file.errorString()));
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.close();
        create = true;
    } else if (!info.isFile()) {
        return fail(notOurs(filePath));
    } else if (info.size() == 0) {
        create = true;
    } else {
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly))
            return fail(cannotOpen(filePath, file.errorString()));
        const QByteArray header = file.read(headerSize);
        file.close();
        // `sizeof` counts the terminating NUL, which belongs to SQLite's 16-byte signature. A file
        // shorter than the whole 100-byte header is refused as well, so the reads at offsets 60
        // and 68 stay inside the buffer.
        if (header.size() < headerSize || !header.startsWith(QByteArray(sqliteMagic, sizeof sqliteMagic)))
            return fail(notOurs(filePath));
        const auto *bytes = reinterpret_cast<const uchar *>(header.constData());
        if (qFromBigEndian<quint32>(bytes + applicationIdOffset) != applicationId)
            return fail(notOurs(filePath));
        const qint32 version = qFromBigEndian<qint32>(bytes + userVersionOffset);
        if (version != schemaVersion)
            return fail(otherVersion(filePath, version));
    }

    db = std::make_unique<SqliteDatabase>();
    if (!db->open(filePath, SqliteDatabase::Mode::ReadWrite))
        return fail(cannotOpen(filePath, db->errorMessage()));
    db->exec(QStringLiteral("PRAGMA busy_timeout = 1000"));

    if (create) {
        // Id, version and tables are committed together, so a store with the right id but only
        // some of its tables cannot result. IMMEDIATE takes the write lock at the start, before
        // any of it is written.
        QStringList sql{QStringLiteral("BEGIN IMMEDIATE"),
                        QStringLiteral("PRAGMA application_id = %1").arg(qint32(applicationId)),
                        QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion)};
        for (const EntitySchema *schema : std::as_const(schemas))
            sql << createTableSql(*schema);
        sql << QStringLiteral("COMMIT");
        for (const QString &statement : std::as_const(sql)) {
            if (!db->exec(statement)) {
                // The reason and the lock state are read before ROLLBACK, which is itself a call
                // on the connection and would replace them.
                const QString reason = db->errorMessage();
                metLock = db->lastCallMetLock();
                db->exec(QStringLiteral("ROLLBACK"));
                return fail(cannotOpen(filePath, reason));
            }
        }
    } else {
        // The header can lag behind a write-ahead log; ask the database itself too.
        qint64 id = 0;
        qint64 version = 0;
        if (!db->queryInt(QStringLiteral("PRAGMA application_id"), &id)
            || !db->queryInt(QStringLiteral("PRAGMA user_version"), &version))
            return fail(cannotOpen(filePath, db->errorMessage()));
        // SQLite reports the id as a signed 32-bit number; the cast brings it back to the unsigned
        // form of the constant.
        if (quint32(id) != applicationId)
            return fail(notOurs(filePath));
        if (version != schemaVersion)
            return fail(otherVersion(filePath, version));
        for (const EntitySchema *schema : std::as_const(schemas)) {
            QStringList expected;
            for (const FieldSpec &f : schema->fields)
                expected << f.name;
            const QStringList stored = storedColumns(*db, schema->table, &metLock);
            // Tested before the comparison: a read cut short by a lock returns too few names and
            // would otherwise be reported as a table with the wrong columns.
            if (metLock)
                return fail(cannotOpen(filePath, QStringLiteral("database is locked")));
            // Names and their order must match exactly; an extra, missing or moved column refuses
            // the store. Column types are not compared.
            if (stored != expected)
                return fail(cannotOpen(filePath,
                                       QStringLiteral("its table \u201c%1\u201d does not have the expected "
                                                      "columns; it was left unchanged")
                                           .arg(schema->table)));
        }
    }

    QString mode;
    {
        SqliteStatement journal(*db, QStringLiteral("PRAGMA journal_mode = WAL"));
        if (journal.step() == SqliteStatement::Step::Row)
            mode = journal.textValue(0);
        else
            metLock = db->lastCallMetLock();
    }
    if (metLock)
        return fail(cannotOpen(filePath, QStringLiteral("database is locked")));
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return fail(cannotOpen(filePath, QStringLiteral("the write-ahead log could not be enabled")));
    // A save that returned survives a power cut.
    db->exec(QStringLiteral("PRAGMA synchronous = FULL"));
    // The notes are read into their objects once and then mostly written: a small page
    // cache, rather than the default 2 MB that would keep a copy of most of the file.
    db->exec(QStringLiteral("PRAGMA cache_size = -256"));
    // The log and its index hold note text as well, and keep the modes they were made with.
    for (const char *suffix : {"", "-wal", "-shm"})
        FilePermissions::removeGroupAndOtherAccess(filePath + QLatin1String(suffix));

    return std::unique_ptr<ModelContainer>(new ModelContainer(filePath, std::move(schemas), std::move(db)));
}

ModelContainer::ModelContainer(QString filePath, QList<const EntitySchema *> schemas,
                               std::unique_ptr<SqliteDatabase> db)
    : m_filePath(std::move(filePath)), m_schemas(std::move(schemas)), m_db(std::move(db))
{
    // The context attaches itself while it is built, which needs m_contexts to exist already.
    // Being the first to attach, it stays first in that list, and so failedSaveReason() prefers
    // its reason.
    m_main.reset(new ModelContext(*this));
}

ModelContainer::~ModelContainer()
{
    // Contexts that outlive this loop lose their pointer to the container, so their own
    // destructors do not call detach() on it later. The main context is left attached, because it
    // is destroyed next, while m_contexts still exists. The statements go before the connection
    // they were prepared on.
    for (ModelContext *context : std::as_const(m_contexts)) {
        if (context != m_main.get())
            context->detachAll();
    }
    m_main.reset();
    m_contexts.clear();
    m_statements.clear();
    m_db.reset();
}

ModelContext &ModelContainer::mainContext() { return *m_main; }

std::unique_ptr<ModelContext> ModelContainer::makeContext() { return std::make_unique<ModelContext>(*this); }

// The SQL text is the key, so one text has one statement, shared by all contexts. A caller must be
// done with it, and have reset it, before the same text is used again; nothing is reset here. The
// container keeps ownership, and a text that fails to prepare is not cached, so the next call
// tries it again.
SqliteStatement *ModelContainer::statement(const QString &sql, QString *error)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        auto statement = std::make_shared<SqliteStatement>(*m_db, sql);
        if (!statement->isValid()) {
            if (error)
                *error = m_db->errorMessage();
            return nullptr;
        }
        it = m_statements.insert(sql, statement);
    }
    return it->get();
}

void ModelContainer::attach(ModelContext *context) { m_contexts.append(context); }

void ModelContainer::detach(ModelContext *context)
{
    // Removed before the signal, so listeners that ask hasFailedSave() again no longer count this
    // context.
    m_contexts.removeOne(context);
    if (context->hasFailedSave())
        emit saveFailureChanged();
}

bool ModelContainer::hasFailedSave() const
{
    return std::any_of(m_contexts.cbegin(), m_contexts.cend(),
                       [](const ModelContext *context) { return context->hasFailedSave(); });
}

QString ModelContainer::failedSaveReason() const
{
    for (const ModelContext *context : m_contexts) {
        if (context->hasFailedSave())
            return context->lastSaveError();
    }
    return {};
}

void ModelContainer::lockMet()
{
    // One timer is enough per turn. It is bound to the container, so it does not fire after the
    // container is gone.
    if (m_lockMetThisTurn)
        return;
    m_lockMetThisTurn = true;
    QTimer::singleShot(0, this, [this] { m_lockMetThisTurn = false; });
}

void ModelContainer::didCommit(ModelContext *origin, const StoreChanges &changes)
{
    // Counted before the signal, so a listener that reads commitCount() already sees this commit.
    ++m_commits;
    emit committed(changes);
    // merge() emits signals, and a handler may destroy a context or make a new one. The loop
    // therefore runs over a copy of guarded pointers, not over m_contexts: a destroyed context
    // reads as null and is skipped.
    QList<QPointer<ModelContext>> others;
    for (ModelContext *context : std::as_const(m_contexts)) {
        if (context != origin)
            others.append(context);
    }
    for (const QPointer<ModelContext> &context : std::as_const(others)) {
        if (context)
            context->merge(changes);
    }
}
