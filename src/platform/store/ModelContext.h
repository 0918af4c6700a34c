#pragma once

#include "platform/store/EntitySchema.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/PersistentModel.h"
#include "platform/store/RowFields.h"
#include "platform/store/StoreChange.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

// A working set of stored objects on one container. It owns its objects, one
// per stored row (an identity map), and remembers which fields changed. save()
// writes the changed fields, new objects and deletions in one transaction;
// nothing is saved on its own. After a commit the container hands the changes
// to every other context, which merges them into the fields it has not changed.
class ModelContext : public QObject {
    Q_OBJECT
public:
    explicit ModelContext(ModelContainer &container);
    ~ModelContext() override;

    ModelContainer *container() const { return m_container; }

    // Takes ownership; the object is written at the next save. An object that
    // already belongs to a context is left alone.
    void insert(PersistentModel *object);
    // Leaves the identity map and fetch results at once, is deleted from the
    // store at the next save, and is destroyed on a later event-loop turn
    // (hold a QPointer or the key across turns).
    void remove(PersistentModel *object);

    // Every object of the type: the stored rows (no particular order) plus
    // this context's unsaved inserts, minus its unsaved deletions. A failed
    // fetch gives an empty list and sets `error`.
    QList<PersistentModel *> fetchAll(const EntitySchema &schema, QString *error = nullptr);
    // The same, newest first by a date field (no value last).
    QList<PersistentModel *> fetchAllDescending(const EntitySchema &schema, const QString &dateField,
                                                QString *error = nullptr);
    // The stored rows that match `where` (an SQL condition over the columns with `?`
    // for each of `arguments`, in order; numbers and texts only), plus this context's
    // unsaved inserts and the objects it holds with unsaved changes, minus its unsaved
    // deletions. A row known here comes back as the object this context holds, with its local
    // changes: callers test the fields again.
    QList<PersistentModel *> fetchMatching(const EntitySchema &schema, const QString &where,
                                           const QVariantList &arguments, QString *error = nullptr);
    // Reads the given fields of every object of the type as fetchAll would give it (the
    // stored rows in table order, then this context's unsaved inserts; its unsaved changes
    // instead of the stored values; its unsaved deletions left out), without making an
    // object for a row it does not hold. False with `error` set when the store fails.
    bool visitRows(const EntitySchema &schema, const QList<int> &fields,
                   const std::function<void(const RowFields &)> &visit, QString *error = nullptr);
    // The same visit in slices, so a long one can share the turns: the stored rows after
    // `cursor` (0 before the first slice), at most `limit` of them (-1: all), in table order;
    // `cursor` moves past them. The slice that finds no stored row left also visits the
    // unsaved inserts and sets `done`.
    bool visitRowsFrom(const EntitySchema &schema, const QList<int> &fields, qint64 &cursor, qsizetype limit,
                       bool &done, const std::function<void(const RowFields &)> &visit, QString *error = nullptr);
    // The object with this key, or null.
    PersistentModel *fetchByKey(const EntitySchema &schema, const QString &key, QString *error = nullptr);

    template <class T>
    QList<T *> fetchAll(QString *error = nullptr)
    {
        return cast<T>(fetchAll(T::entitySchema(), error));
    }
    template <class T>
    QList<T *> fetchAllDescending(const QString &dateField, QString *error = nullptr)
    {
        return cast<T>(fetchAllDescending(T::entitySchema(), dateField, error));
    }
    template <class T>
    QList<T *> fetchMatching(const QString &where, const QVariantList &arguments, QString *error = nullptr)
    {
        return cast<T>(fetchMatching(T::entitySchema(), where, arguments, error));
    }
    template <class T>
    T *fetchByKey(const QString &key, QString *error = nullptr)
    {
        return static_cast<T *>(fetchByKey(T::entitySchema(), key, error));
    }

    // Forgets and destroys every object without unsaved changes, at once: a context that
    // only visits rows (the nightly burn's) keeps no copy of them between visits. Nobody
    // may hold such an object across this call.
    void releaseUnchanged();
    // How many objects the identity map holds.
    qsizetype objectCount() const;

    bool hasChanges() const;
    // One transaction. On failure every change stays pending for the next save,
    // `error` is set, and the failure is written once to stderr; the pending changes are
    // then saved again on their own after retryDelayMs(), until a save succeeds.
    bool save(QString *error = nullptr);

    // True from a failed save until a save succeeds: changes are waiting to be written.
    bool hasFailedSave() const { return m_failures > 0; }
    // Why the last save failed (the store's own words); empty after a success.
    QString lastSaveError() const { return m_lastLoggedError; }
    // The wait before the retry that follows the n-th failure in a row (n >= 1): doubling
    // from `baseMs`, at most 30 s.
    static int retryDelayMs(int failures, int baseMs = defaultRetryBaseMs);
    static constexpr int defaultRetryBaseMs = 1000;
    void setRetryBaseMs(int ms) { m_retryBaseMs = ms; } // tests

signals:
    // Objects were inserted or removed here, or another context's save was merged.
    void contentsChanged();
    void didSave();
    // hasFailedSave() or the reason of the failure changed.
    void saveFailureChanged();
    // A field of one of this context's objects changed (a write, or a merged save of
    // another context), just after the object's own fieldChanged; then objectChanged
    // once, just before the object's changed. One connection here serves every object,
    // where a connection to each would cost memory per object.
    void objectFieldChanged(PersistentModel *object, int field);
    void objectChanged(PersistentModel *object);

private:
    friend class ModelContainer;
    friend class PersistentModel;

    template <class T>
    static QList<T *> cast(const QList<PersistentModel *> &objects)
    {
        QList<T *> out;
        out.reserve(objects.size());
        for (PersistentModel *o : objects)
            out.append(static_cast<T *>(o));
        return out;
    }

    struct Pending {
        const EntitySchema *schema;
        QString key;
    };

    QHash<QString, PersistentModel *> &map(const EntitySchema &schema);
    void noteDirty(PersistentModel *object);
    // This context's unsaved inserts of the type, appended in insertion order.
    void appendInserted(const EntitySchema &schema, QList<PersistentModel *> &result) const;
    void merge(const StoreChanges &changes);
    void detachAll();
    // saveFailureChanged, here and on the container.
    void announceSaveFailure();
    static bool bindValue(class SqliteStatement &statement, int index, const PersistentModel &object, int field);
    PersistentModel *materialise(const EntitySchema &schema, QHash<QString, PersistentModel *> &objects,
                                 const QString &key, class SqliteStatement &row, struct TextReuse *reuse);

    QPointer<ModelContainer> m_container;
    QHash<const EntitySchema *, QHash<QString, PersistentModel *>> m_objects;
    QList<PersistentModel *> m_inserted; // pending inserts, in insertion order
    QSet<PersistentModel *> m_dirty;     // persisted objects with changed fields
    QList<Pending> m_deleted;            // pending deletions
    QString m_lastLoggedError;
    int m_failures = 0;
    int m_retryBaseMs = defaultRetryBaseMs;
    class QTimer *m_retry = nullptr;
};
