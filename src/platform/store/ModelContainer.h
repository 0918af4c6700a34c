#pragma once

#include "platform/store/EntitySchema.h"
#include "platform/store/StoreChange.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QHash>

#include <memory>

class ModelContext;
class SqliteDatabase;
class SqliteStatement;

// The store file and its schema. open() creates a new store (also in a
// zero-length file) or opens an existing one; a file that is not a store of
// ours, or has another schema version, is refused before anything writes to it
// and is left exactly as it was.
class ModelContainer : public QObject {
    Q_OBJECT
public:
    static constexpr quint32 applicationId = 0x564C4B4E;
    static constexpr int schemaVersion = 10000; // 1.0.0

    // Null with `error` set (a sentence for the user) when the store cannot be opened.
    // `locked` is set when the cause is another program holding the store's lock past the
    // busy wait: the file may well open once it lets go.
    static std::unique_ptr<ModelContainer> open(const QString &filePath, QList<const EntitySchema *> schemas,
                                                QString *error = nullptr, bool *locked = nullptr);
    ~ModelContainer() override;

    QString filePath() const { return m_filePath; }
    const QList<const EntitySchema *> &schemas() const { return m_schemas; }

    // The context the views work in; lives as long as the container.
    ModelContext &mainContext();
    // A further context (the scheduler's); it must not outlive the container.
    std::unique_ptr<ModelContext> makeContext();
    // Grows with every committed save of any context: equal counts mean no stored row changed.
    quint64 commitCount() const { return m_commits; }
    // Whether any of its contexts (the nightly burn's as well as the main one) holds changes a
    // save could not write yet, and why: the first such context's reason, the main one's first.
    bool hasFailedSave() const;
    QString failedSaveReason() const;

signals:
    // hasFailedSave() or failedSaveReason() changed in one of its contexts.
    void saveFailureChanged();
    // A context's save was committed: the rows it wrote, before other contexts merge them.
    void committed(const StoreChanges &changes);

private:
    friend class ModelContext;
    ModelContainer(QString filePath, QList<const EntitySchema *> schemas, std::unique_ptr<SqliteDatabase> db);

    SqliteDatabase &database() { return *m_db; }
    // A prepared statement kept for reuse, reset and with its bindings cleared.
    SqliteStatement *statement(const QString &sql, QString *error);
    void attach(ModelContext *context);
    void detach(ModelContext *context);
    void didCommit(ModelContext *origin, const StoreChanges &changes);
    // A save met another program's lock: until the next event-loop turn every other save gives
    // way to its context's retry instead of waiting on the lock again.
    void lockMet();
    bool lockMetThisTurn() const { return m_lockMetThisTurn; }

    QString m_filePath;
    QList<const EntitySchema *> m_schemas;
    std::unique_ptr<SqliteDatabase> m_db;
    QHash<QString, std::shared_ptr<SqliteStatement>> m_statements;
    QList<ModelContext *> m_contexts;
    std::unique_ptr<ModelContext> m_main;
    quint64 m_commits = 0;
    bool m_lockMetThisTurn = false;
};
