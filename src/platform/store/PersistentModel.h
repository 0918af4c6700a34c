#pragma once

#include "platform/store/EntitySchema.h"

#include <QObject>
#include <QVariant>

#include <memory>

class ModelContext;

// Base of every stored type. value() gives a field as QVariant in a canonical
// type (QUuid, QString, qint64, bool, QDateTime in UTC); an invalid QVariant is
// "no value". Inside, a field is kept as it is stored (text, or a number for
// integers, flags and dates in milliseconds), so a fetched row builds no
// QVariant, QUuid or QDateTime until a field is read. Writing a field that changes its value marks it dirty and emits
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

    // One field in its stored form; `present` false is NULL.
    struct Slot {
        QString text;    // uuid (upper-case text) and text fields
        qint64 number = 0; // integer, flag 0/1, date in ms UTC
        bool present = false;
    };

    // Values read from the store or merged from another context: not dirty.
    // True when the field changed.
    bool setStoredValue(int field, const QVariant &value, bool notify);

    static Slot slotOf(FieldType type, const QVariant &canonicalValue);
    static bool sameSlot(FieldType type, const Slot &a, const Slot &b);
    static QVariant toVariant(FieldType type, const Slot &slot);

    const EntitySchema *m_schema;
    std::unique_ptr<Slot[]> m_slots;
    int m_count = 0;
    quint64 m_dirty = 0;
    ModelContext *m_context = nullptr;
    State m_state = State::Detached;
};
