#pragma once

#include <QByteArrayView>
#include <QString>

struct sqlite3_stmt;
class SqliteDatabase;

// A prepared statement, finalised on destruction. Parameters are bound, never
// spliced into the SQL text.
class SqliteStatement {
public:
    enum class Step { Row, Done, Error };

    SqliteStatement(SqliteDatabase &db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    QString errorMessage() const;

    // Indices start at 1.
    bool bindNull(int index);
    bool bindInt(int index, qint64 value);
    bool bindText(int index, const QString &value);

    Step step();
    // Ready to run again, with no bindings.
    void reset();

    // Columns start at 0.
    int columnCount() const;
    bool isNull(int column) const;
    qint64 intValue(int column) const;
    QString textValue(int column) const;
    // The column's UTF-8 bytes, valid until the next step or reset.
    QByteArrayView utf8Value(int column) const;

    // A column read in one call where isNull() and a value read would take two:
    // false for NULL, else the value (text valid until the next step or reset).
    bool readInt(int column, qint64 *value) const;
    bool readText(int column, QByteArrayView *utf8) const;

private:
    SqliteDatabase &m_db;
    sqlite3_stmt *m_stmt = nullptr;
};
