#include "platform/store/StoreRowReader.h"

#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"
#include "platform/store/SqlNames.h"
#include "platform/store/StatementFields.h"

#include <vector>

using SqlNames::quoted;

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

StoreRowReader::StoreRowReader(std::unique_ptr<SqliteDatabase> db) : m_db(std::move(db)) {}

StoreRowReader::~StoreRowReader() = default;

std::unique_ptr<StoreRowReader> StoreRowReader::open(const QString &filePath, QString *error)
{
    auto db = std::make_unique<SqliteDatabase>();
    if (!db->open(filePath, SqliteDatabase::Mode::ReadOnly)) {
        setError(error, db->errorMessage());
        return nullptr;
    }
    db->exec(QStringLiteral("PRAGMA busy_timeout = 1000"));
    // One pass over the rows: a small page cache, as the main connection keeps.
    db->exec(QStringLiteral("PRAGMA cache_size = -256"));
    return std::unique_ptr<StoreRowReader>(new StoreRowReader(std::move(db)));
}

bool StoreRowReader::lastRowid(const EntitySchema &schema, qint64 *rowid, QString *error)
{
    SqliteStatement statement(*m_db,
                              QStringLiteral("SELECT coalesce(max(rowid), 0) FROM %1").arg(quoted(schema.table)));
    if (!statement.isValid() || statement.step() != SqliteStatement::Step::Row) {
        setError(error, statement.errorMessage());
        return false;
    }
    *rowid = statement.intValue(0);
    return true;
}

bool StoreRowReader::visitRows(const EntitySchema &schema, const QList<int> &fields, qint64 after, qint64 upTo,
                               const std::function<void(const RowFields &)> &visit, QString *error)
{
    SqliteStatement statement(*m_db,
                              QStringLiteral("SELECT %1 FROM %2 WHERE rowid > ? AND rowid <= ? ORDER BY rowid")
                                  .arg(SqlNames::keyAndFields(schema, fields), quoted(schema.table)));
    if (!statement.isValid()) {
        setError(error, statement.errorMessage());
        return false;
    }
    statement.bindInt(1, after);
    statement.bindInt(2, upTo);
    std::vector<TextReuse> reuse(size_t(fields.size()));
    const StatementFields stored(statement, reuse.data());
    SqliteStatement::Step step;
    while ((step = statement.step()) == SqliteStatement::Step::Row)
        visit(stored);
    if (step == SqliteStatement::Step::Error) {
        setError(error, statement.errorMessage());
        return false;
    }
    return true;
}
