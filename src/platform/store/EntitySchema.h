#pragma once

#include <QList>
#include <QString>

#include <functional>

class PersistentModel;

// How a field is kept: uuid and text as TEXT (a UUID as its upper-case text),
// integer as INTEGER, flag as INTEGER 0/1, date as INTEGER milliseconds since
// the epoch (UTC). Optional fields are nullable; NULL stays distinct from 0.
enum class FieldType { Uuid, Text, Integer, Flag, Date };

struct FieldSpec {
    QString name;
    FieldType type = FieldType::Text;
    bool optional = false;
};

// One persistent type: its table, its fields in column order (field 0 is the
// primary key) and how to make an empty object for a stored row.
struct EntitySchema {
    QString table;
    QList<FieldSpec> fields;
    std::function<PersistentModel *()> make;

    int indexOf(const QString &fieldName) const
    {
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i].name == fieldName)
                return i;
        }
        return -1;
    }
};
