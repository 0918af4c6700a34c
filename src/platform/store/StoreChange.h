#pragma once

#include <QList>
#include <QString>
#include <QVariant>

struct EntitySchema;

// One row changed by a committed save, as other contexts merge it.
struct StoreChange {
    enum class Kind { Inserted, Updated, Deleted };
    Kind kind = Kind::Updated;
    const EntitySchema *schema = nullptr;
    QString key;
    QList<int> fields;      // Updated: the fields written
    QList<QVariant> values; // Updated: their values, in the order of `fields`
};

using StoreChanges = QList<StoreChange>;
