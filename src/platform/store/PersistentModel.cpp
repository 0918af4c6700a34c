#include "platform/store/PersistentModel.h"

#include "platform/store/ModelContext.h"
#include "platform/store/UuidText.h"

#include <QDateTime>
#include <QUuid>

PersistentModel::PersistentModel(const EntitySchema &schema)
    : m_schema(&schema)
    , m_slots(new Slot[size_t(schema.fields.size())])
    , m_count(int(schema.fields.size()))
{
    Q_ASSERT(schema.fields.size() <= 64);
}

PersistentModel::~PersistentModel() = default;

QVariant PersistentModel::toVariant(FieldType type, const Slot &slot)
{
    if (!slot.present)
        return {};
    switch (type) {
    case FieldType::Uuid:
        return QVariant::fromValue(QUuid::fromString(slot.text));
    case FieldType::Text:
        return QVariant(slot.text);
    case FieldType::Integer:
        return QVariant(slot.number);
    case FieldType::Flag:
        return QVariant(slot.number != 0);
    case FieldType::Date:
        // UTC as a time spec: no time-zone lookup and no allocation per date.
        return QVariant(QDateTime::fromMSecsSinceEpoch(slot.number, Qt::UTC));
    }
    return {};
}

PersistentModel::Slot PersistentModel::slotOf(FieldType type, const QVariant &v)
{
    Slot slot;
    if (!v.isValid())
        return slot;
    slot.present = true;
    switch (type) {
    case FieldType::Uuid:
        slot.text = uuidText(v.value<QUuid>());
        break;
    case FieldType::Text:
        slot.text = v.toString();
        break;
    case FieldType::Integer:
        slot.number = v.toLongLong();
        break;
    case FieldType::Flag:
        slot.number = v.toBool() ? 1 : 0;
        break;
    case FieldType::Date:
        slot.number = v.toDateTime().toMSecsSinceEpoch();
        break;
    }
    return slot;
}

bool PersistentModel::sameSlot(FieldType type, const Slot &a, const Slot &b)
{
    if (a.present != b.present)
        return false;
    if (!a.present)
        return true;
    if (type == FieldType::Uuid || type == FieldType::Text)
        return a.text == b.text;
    return a.number == b.number;
}

QVariant PersistentModel::value(int field) const
{
    return field >= 0 && field < m_count ? toVariant(m_schema->fields[field].type, m_slots[field]) : QVariant();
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
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    }
    return {};
}

void PersistentModel::setValue(int field, const QVariant &value)
{
    if (field < 0 || field >= m_count || m_state == State::Deleted)
        return;
    // The key of an object in a context is its identity there.
    if (field == 0 && m_state != State::Detached)
        return;
    const FieldType type = m_schema->fields[field].type;
    Slot v = slotOf(type, canonical(type, value));
    if (sameSlot(type, v, m_slots[field]))
        return;
    m_slots[field] = std::move(v);
    if (m_state == State::Persisted) {
        m_dirty |= quint64(1) << field;
        if (m_context)
            m_context->noteDirty(this);
    }
    emit fieldChanged(field);
    emit changed();
}

bool PersistentModel::setStoredValue(int field, const QVariant &value, bool notify)
{
    const FieldType type = m_schema->fields[field].type;
    Slot v = slotOf(type, canonical(type, value));
    if (sameSlot(type, v, m_slots[field]))
        return false;
    m_slots[field] = std::move(v);
    if (notify)
        emit fieldChanged(field);
    return true;
}

QString PersistentModel::key() const
{
    // Uuid keys are kept as their stored text, so the slot is the key.
    return m_count > 0 ? m_slots[0].text : QString();
}

bool PersistentModel::isDirty(int field) const
{
    return field >= 0 && field < 64 && (m_dirty & (quint64(1) << field));
}

bool PersistentModel::hasChanges() const
{
    return m_dirty != 0 || m_state == State::PendingInsert;
}
