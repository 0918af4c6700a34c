#pragma once

#include "platform/store/EntitySchema.h"
#include "platform/store/RowFields.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class SqliteDatabase;

// A read-only connection of its own to an open store, so that rows can be read on another
// thread while the main connection goes on. It sees the rows as they were saved: no
// context's unsaved changes. One thread at a time may use it.
class StoreRowReader {
public:
    // Null with `error` set when the file cannot be read. Open it only once the store's
    // container has opened the file (which checks and prepares it).
    static std::unique_ptr<StoreRowReader> open(const QString &filePath, QString *error = nullptr);
    ~StoreRowReader();

    // The table's largest rowid, 0 when it is empty.
    bool lastRowid(const EntitySchema &schema, qint64 *rowid, QString *error = nullptr);
    // The rows whose rowid lies in (after, upTo], in rowid order, as ModelContext::visitRows
    // gives them: column 0 the key, then `fields`.
    bool visitRows(const EntitySchema &schema, const QList<int> &fields, qint64 after, qint64 upTo,
                   const std::function<void(const RowFields &)> &visit, QString *error = nullptr);

private:
    explicit StoreRowReader(std::unique_ptr<SqliteDatabase> db);
    std::unique_ptr<SqliteDatabase> m_db;
};
