#include "platform/store/PersistentModel.h"

#include "platform/store/ModelContext.h"
#include "platform/store/UuidText.h"

#include <QDateTime>
#include <QUuid>

PersistentModel::PersistentModel(const EntitySchema &schema)
    : m_schema(&schema)
    , m_values(schema.fields.size())
{
    Q_ASSERT(schema.fields.size() <= 64);
}

PersistentModel::~PersistentModel() = default;

QVariant PersistentModel::value(int field) const
{
    return field >= 0 && field < m_values.size() ? m_values[field] : QVariant();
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
    if (field < 0 || field >= m_values.size() || m_state == State::Deleted)
        return;
    // The key of an object in a context is its identity there.
    if (field == 0 && m_state != State::Detached)
        return;
    QVariant v = canonical(m_schema->fields[field].type, value);
    if (!v.isValid() && !m_values[field].isValid())
        return;
    if (v.isValid() && m_values[field].isValid() && v == m_values[field])
        return;
    m_values[field] = std::move(v);
    if (field == 0)
        updateKey();
    if (m_state == State::Persisted) {
        m_dirty |= quint64(1) << field;
        if (m_context)
            m_context->noteDirty(this);
    }
    emit fieldChanged(field);
    emit changed();
}

void PersistentModel::setStoredValue(int field, QVariant value, bool notify)
{
    if (notify) {
        const bool same = (!value.isValid() && !m_values[field].isValid())
            || (value.isValid() && m_values[field].isValid() && value == m_values[field]);
        if (same)
            return;
    }
    m_values[field] = std::move(value);
    if (field == 0)
        updateKey();
    if (notify)
        emit fieldChanged(field);
}

QString PersistentModel::key() const
{
    return m_key;
}

void PersistentModel::updateKey()
{
    const QVariant &k = m_values[0];
    if (m_schema->fields[0].type == FieldType::Uuid)
        m_key = k.isValid() ? uuidText(k.value<QUuid>()) : QString();
    else
        m_key = k.toString();
}

bool PersistentModel::isDirty(int field) const
{
    return field >= 0 && field < 64 && (m_dirty & (quint64(1) << field));
}

bool PersistentModel::hasChanges() const
{
    return m_dirty != 0 || m_state == State::PendingInsert;
}
