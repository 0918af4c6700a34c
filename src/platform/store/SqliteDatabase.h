#pragma once

#include <QString>

struct sqlite3;

// An open SQLite connection, closed on destruction.
class SqliteDatabase {
public:
    enum class Mode { ReadOnly, ReadWrite, ReadWriteCreate };

    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    bool open(const QString &path, Mode mode);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Runs one or more statements without results.
    bool exec(const QString &sql);
    // The first column of the first row of a query, or no value.
    bool queryInt(const QString &sql, qint64 *result);

    QString errorMessage() const;
    // Another connection holds the lock the last call needed (busy or locked).
    bool lastCallMetLock() const;
    // Rows the last INSERT, UPDATE or DELETE changed.
    qint64 changes() const;
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
    QString m_openError;
};
