#include "platform/store/PersistentModel.h"

#include "platform/store/ModelContext.h"
#include "platform/store/UuidText.h"

#include <QDateTime>
#include <QUuid>

#include <memory>

// One allocation serves both arrays: a layout of 3 texts and 2 numbers gives 3 QStrings followed
// by 2 qint64s. The schema is held by pointer and must outlive the object.
PersistentModel::PersistentModel(const EntitySchema &schema)
    : m_schema(&schema), m_layout(&schema.layout()),
      m_block(::operator new(size_t(m_layout->texts) * sizeof(QString) + size_t(m_layout->numbers) * sizeof(qint64)))
{
    // Every field owns one bit in the 64-bit masks, so index 63 is the last that can be shifted
    // to.
    Q_ASSERT(schema.fields.size() <= 64);
    // The numbers begin right where the strings end, so that address must also suit a qint64.
    static_assert(alignof(QString) >= alignof(qint64));
    std::uninitialized_default_construct_n(texts(), m_layout->texts);
    std::uninitialized_fill_n(numbers(), m_layout->numbers, qint64(0));
}

PersistentModel::~PersistentModel()
{
    // The block is raw memory, so the strings need explicit destruction before it is released; the
    // numbers need none.
    std::destroy_n(texts(), m_layout->texts);
    ::operator delete(m_block);
}

void PersistentModel::setPresent(int field, bool present)
{
    // The 1 is widened before the shift, as a plain int could not reach the bits of fields 32 to
    // 63.
    const quint64 bit = quint64(1) << field;
    m_present = present ? m_present | bit : m_present & ~bit;
}

void PersistentModel::setFlag(int field, bool on)
{
    const quint64 bit = quint64(1) << field;
    m_flags = on ? m_flags | bit : m_flags & ~bit;
}

qint64 PersistentModel::storedNumber(int field) const
{
    // A flag's value lives in m_flags, so its slot in the layout is not consulted.
    return m_schema->fields[field].type == FieldType::Flag ? qint64(flagAt(field)) : numberAt(field);
}

void PersistentModel::setStoredNumber(int field, qint64 number)
{
    if (m_schema->fields[field].type == FieldType::Flag)
        setFlag(field, number != 0);
    else
        numberAt(field) = number;
    setPresent(field, true);
}

QVariant PersistentModel::value(int field) const
{
    if (field < 0 || field >= m_schema->fields.size() || !isPresent(field))
        return {};
    switch (m_schema->fields[field].type) {
    case FieldType::Uuid:
        return QVariant::fromValue(QUuid::fromString(textAt(field)));
    case FieldType::Text:
        return QVariant(textAt(field));
    case FieldType::Integer:
        return QVariant(numberAt(field));
    case FieldType::Flag:
        return QVariant(flagAt(field));
    case FieldType::Date:
        // UTC as a time spec: no time-zone lookup and no allocation per date.
        return QVariant(QDateTime::fromMSecsSinceEpoch(numberAt(field), Qt::UTC));
    }
    return {};
}

bool PersistentModel::store(int field, const QVariant &v)
{
    const FieldType type = m_schema->fields[field].type;
    if (!v.isValid()) {
        if (!isPresent(field))
            return false;
        setPresent(field, false);
        // NULL keeps nothing: a later value compares against nothing stale.
        if (type == FieldType::Uuid || type == FieldType::Text)
            textAt(field) = QString();
        else if (type == FieldType::Flag)
            setFlag(field, false);
        else
            numberAt(field) = 0;
        return true;
    }
    switch (type) {
    case FieldType::Uuid:
    case FieldType::Text: {
        QString text = type == FieldType::Uuid ? uuidText(v.value<QUuid>()) : v.toString();
        // Presence is tested first because a NULL slot holds a null QString, which compares equal
        // to an empty text: writing "" over NULL must still count as a change.
        if (isPresent(field) && textAt(field) == text)
            return false;
        setStoredText(field, std::move(text));
        return true;
    }
    case FieldType::Integer:
    case FieldType::Flag:
    case FieldType::Date: {
        const qint64 number = type == FieldType::Integer ? v.toLongLong()
            : type == FieldType::Flag                    ? qint64(v.toBool())
                                                         : v.toDateTime().toMSecsSinceEpoch();
        // Dates compare as milliseconds, so 12:00 UTC and 14:00 at UTC+2 are the same value and
        // report no change.
        if (isPresent(field) && storedNumber(field) == number)
            return false;
        setStoredNumber(field, number);
        return true;
    }
    }
    return false;
}

QVariant PersistentModel::canonical(FieldType type, const QVariant &value)
{
    if (!value.isValid())
        return {};
    switch (type) {
    case FieldType::Uuid: {
        QUuid uuid = value.metaType() == QMetaType::fromType<QUuid>() ? value.value<QUuid>()
                                                                      : QUuid::fromString(value.toString());
        return QVariant::fromValue(uuid);
    }
    case FieldType::Text:
        return QVariant(value.toString());
    case FieldType::Integer:
        return QVariant(value.toLongLong());
    case FieldType::Flag:
        return QVariant(value.toBool());
    case FieldType::Date: {
        const QDateTime dt = value.toDateTime();
        // A date that cannot be read becomes an invalid QVariant, which store() treats as NULL.
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    }
    return {};
}

void PersistentModel::setValue(int field, const QVariant &value)
{
    if (field < 0 || field >= m_schema->fields.size() || m_state == State::Deleted)
        return;
    // The key of an object in a context is its identity there.
    if (field == 0 && m_state != State::Detached)
        return;
    if (!store(field, canonical(m_schema->fields[field].type, value)))
        return;
    // Only a persisted row tracks single fields; a pending insert already counts as changed as a
    // whole in hasChanges().
    if (m_state == State::Persisted) {
        m_dirty |= quint64(1) << field;
        if (m_context)
            m_context->noteDirty(this);
    }
    emit fieldChanged(field);
    if (m_context) {
        emit m_context->objectFieldChanged(this, field);
        emit m_context->objectChanged(this);
    }
    emit changed();
}

bool PersistentModel::setStoredValue(int field, const QVariant &value, bool notify)
{
    // The index is not checked here, so the caller must pass a valid one.
    if (!store(field, canonical(m_schema->fields[field].type, value)))
        return false;
    if (notify) {
        emit fieldChanged(field);
        if (m_context)
            emit m_context->objectFieldChanged(this, field);
    }
    return true;
}

QString PersistentModel::key() const
{
    // Uuid keys are kept as their stored text, so the slot is the key.
    return !m_schema->fields.isEmpty() && isPresent(0) ? textAt(0) : QString();
}

bool PersistentModel::isDirty(int field) const { return field >= 0 && field < 64 && (m_dirty & (quint64(1) << field)); }

bool PersistentModel::hasChanges() const { return m_dirty != 0 || m_state == State::PendingInsert; }
