#pragma once

#include "platform/store/EntitySchema.h"

#include <QObject>
#include <QVariant>

class ModelContext;

// Base of every stored type. value() gives a field as QVariant in a canonical
// type (QUuid, QString, qint64, bool, QDateTime in UTC); an invalid QVariant is
// "no value". Inside, a field is kept as it is stored (text, a number for
// integers and dates in milliseconds, a bit for flags), in only the room its type
// needs, so a fetched row builds no QVariant, QUuid or QDateTime until a field is
// read. Writing a field that changes its value marks it dirty and emits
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

    // The field's stored form: a string for uuids and texts, a number for integers and
    // dates (ms UTC), a bit for flags; a field without its present bit is NULL.
    bool isPresent(int field) const { return m_present & (quint64(1) << field); }
    QString &textAt(int field) const { return texts()[m_layout->slot[field]]; }
    qint64 &numberAt(int field) const { return numbers()[m_layout->slot[field]]; }
    bool flagAt(int field) const { return m_flags & (quint64(1) << field); }
    // The number a field of a number or flag type holds (0 when NULL).
    qint64 storedNumber(int field) const;
    void setPresent(int field, bool present);
    void setFlag(int field, bool on);
    void setStoredText(int field, QString text)
    {
        textAt(field) = std::move(text);
        setPresent(field, true);
    }
    void setStoredNumber(int field, qint64 number);

    // Values read from the store or merged from another context: not dirty.
    // True when the field changed.
    bool setStoredValue(int field, const QVariant &value, bool notify);
    // Puts a canonical value (invalid: NULL) into the field; true when it changed.
    bool store(int field, const QVariant &canonicalValue);

    QString *texts() const { return static_cast<QString *>(m_block); }
    qint64 *numbers() const { return reinterpret_cast<qint64 *>(texts() + m_layout->texts); }

    const EntitySchema *m_schema;
    const EntitySchema::Layout *m_layout;
    void *m_block; // the strings, then the numbers
    quint64 m_present = 0;
    quint64 m_flags = 0;
    quint64 m_dirty = 0;
    ModelContext *m_context = nullptr;
    State m_state = State::Detached;
};
