#include "platform/store/SqliteDatabase.h"

#include <sqlite3.h>

SqliteDatabase::~SqliteDatabase() { close(); }

bool SqliteDatabase::open(const QString &path, Mode mode)
{
    close();
    // SQLite takes no locks on this connection, so two threads must not use it at once.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even on failure: its message has to be read
        // before it is closed. It is null only when memory ran out.
        m_openError = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    m_db = db;
    m_openError.clear();
    return true;
}

void SqliteDatabase::close()
{
    if (m_db) {
        // Statements belong to their owners, who finalise them first.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool SqliteDatabase::exec(const QString &sql)
{
    if (!m_db)
        return false;
    return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteDatabase::queryInt(const QString &sql, qint64 *result)
{
    if (!m_db)
        return false;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        return false;
    // A query without rows returns false and leaves *result untouched; a NULL column reads as 0.
    const bool ok = sqlite3_step(stmt) == SQLITE_ROW;
    if (ok && result)
        *result = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return ok;
}

QString SqliteDatabase::errorMessage() const
{
    if (!m_db)
        return m_openError;
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

bool SqliteDatabase::lastCallMetLock() const
{
    if (!m_db)
        return false;
    const int primary = sqlite3_errcode(m_db) & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

qint64 SqliteDatabase::changes() const { return m_db ? sqlite3_changes64(m_db) : 0; }
