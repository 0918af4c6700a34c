#pragma once

#include "platform/store/EntitySchema.h"

#include <QObject>
#include <QVariant>

class ModelContext;

// Base of every stored type. Values live per field as QVariant in a canonical
// type (QUuid, QString, qint64, bool, QDateTime); an invalid QVariant is "no
// value". Writing a field that changes its value marks it dirty and emits
// fieldChanged and changed; writing an equal value does nothing.
class PersistentModel : public QObject {
    Q_OBJECT
public:
    ~PersistentModel() override;

    const EntitySchema &schema() const { return *m_schema; }
    QVariant value(int field) const;
    void setValue(int field, const QVariant &value);

    // The primary key (field 0) as stored text.
    QString key() const;

    bool isDirty(int field) const;
    bool hasChanges() const;
    // The context the object was inserted into or fetched from; null when detached.
    ModelContext *modelContext() const { return m_context; }
    bool isInserted() const { return m_state == State::PendingInsert || m_state == State::Persisted; }
    bool isDeleted() const { return m_state == State::Deleted; }

    // The canonical form of `value` for a field of `type` (invalid for no value).
    static QVariant canonical(FieldType type, const QVariant &value);

signals:
    void fieldChanged(int field);
    void changed();

protected:
    explicit PersistentModel(const EntitySchema &schema);

private:
    friend class ModelContext;
    enum class State { Detached, PendingInsert, Persisted, Deleted };

    // Values read from the store or merged from another context: not dirty.
    void setStoredValue(int field, QVariant value, bool notify);

    // The key as stored text, kept since the key of an object in a context never changes.
    void updateKey();

    const EntitySchema *m_schema;
    QList<QVariant> m_values;
    QString m_key;
    quint64 m_dirty = 0;
    ModelContext *m_context = nullptr;
    State m_state = State::Detached;
};
