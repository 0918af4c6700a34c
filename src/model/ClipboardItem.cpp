/*
 * Describes a copied text to the store as six typed fields and reads them back by position. The
 * getters turn a Field enumerator into an index, so the schema's rows and the enumerators must
 * keep the same order: content is 1 in both.
 */
#include "model/ClipboardItem.h"

const EntitySchema &ClipboardItem::entitySchema()
{
    // Built on the first call and kept for the whole run, so the reference handed to
    // PersistentModel stays valid. The closing flag is true for exactly the fields whose getters
    // return an optional.
    static const EntitySchema schema{
        QStringLiteral("ClipboardItem"),
        {
            {QStringLiteral("id"), FieldType::Uuid, false},
            {QStringLiteral("content"), FieldType::Text, false},
            {QStringLiteral("contentTypeRaw"), FieldType::Text, true},
            {QStringLiteral("copiedAt"), FieldType::Date, false},
            {QStringLiteral("sourceBundleID"), FieldType::Text, true},
            {QStringLiteral("isPinned"), FieldType::Flag, true},
        },
        [] { return static_cast<PersistentModel *>(new ClipboardItem()); },
    };
    return schema;
}

ClipboardItem::ClipboardItem() : PersistentModel(entitySchema()) {}

QUuid ClipboardItem::id() const { return value(int(Field::id)).value<QUuid>(); }
QString ClipboardItem::content() const { return value(int(Field::content)).toString(); }
std::optional<QString> ClipboardItem::contentTypeRaw() const
{
    // toString() alone would turn a missing value into an empty text; the validity test keeps the
    // two apart.
    const QVariant v = value(int(Field::contentTypeRaw));
    return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
}
QDateTime ClipboardItem::copiedAt() const { return value(int(Field::copiedAt)).toDateTime(); }
std::optional<QString> ClipboardItem::sourceBundleID() const
{
    const QVariant v = value(int(Field::sourceBundleID));
    return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
}
std::optional<bool> ClipboardItem::isPinned() const
{
    const QVariant v = value(int(Field::isPinned));
    return v.isValid() ? std::optional<bool>(v.toBool()) : std::nullopt;
}
