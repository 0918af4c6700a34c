#include "platform/store/SqliteStatement.h"

#include "platform/store/SqliteDatabase.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(SqliteDatabase &db, const QString &sql) : m_db(db)
{
    if (!db.handle())
        return;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v3(db.handle(), text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_stmt); }

QString SqliteStatement::errorMessage() const { return m_db.errorMessage(); }

bool SqliteStatement::bindNull(int index) { return sqlite3_bind_null(m_stmt, index) == SQLITE_OK; }

bool SqliteStatement::bindInt(int index, qint64 value) { return sqlite3_bind_int64(m_stmt, index, value) == SQLITE_OK; }

bool SqliteStatement::bindText(int index, const QString &value)
{
    // A null QString has no data pointer, which SQLite would bind as NULL.
    const QByteArray utf8 = value.toUtf8();
    return sqlite3_bind_text(m_stmt, index, utf8.isNull() ? "" : utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT)
        == SQLITE_OK;
}

SqliteStatement::Step SqliteStatement::step()
{
    if (!m_stmt)
        return Step::Error;
    switch (sqlite3_step(m_stmt)) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        return Step::Error;
    }
}

void SqliteStatement::reset()
{
    if (!m_stmt)
        return;
    // A reset alone keeps the old bindings, so they are cleared separately. Its result is ignored
    // because it only repeats an error the last step already gave.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(m_stmt); }

bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

qint64 SqliteStatement::intValue(int column) const { return sqlite3_column_int64(m_stmt, column); }

QString SqliteStatement::textValue(int column) const
{
    // The text is fetched before the size: fetching may convert the value to UTF-8, and the size
    // must count the converted bytes.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    return data ? QString::fromUtf8(data, size) : QString();
}

QByteArrayView SqliteStatement::utf8Value(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    return data ? QByteArrayView(data, size) : QByteArrayView();
}

// Each sqlite3_column_* call takes the connection's mutex and checks for an
// allocation failure; the column's value object reads without either. The
// connection is opened without mutexes and used by one thread, so reading an
// unprotected value is safe here.
bool SqliteStatement::readInt(int column, qint64 *value) const
{
    sqlite3_value *v = sqlite3_column_value(m_stmt, column);
    if (!v || sqlite3_value_type(v) == SQLITE_NULL)
        return false;
    *value = sqlite3_value_int64(v);
    return true;
}

bool SqliteStatement::readText(int column, QByteArrayView *utf8) const
{
    sqlite3_value *v = sqlite3_column_value(m_stmt, column);
    if (!v || sqlite3_value_type(v) == SQLITE_NULL)
        return false;
    // Reading as text converts other types, so an integer 42 gives "42" with 2 bytes; the byte
    // count is therefore taken afterwards.
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(v));
    *utf8 = data ? QByteArrayView(data, sqlite3_value_bytes(v)) : QByteArrayView("", 0);
    return true;
}
