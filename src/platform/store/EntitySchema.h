#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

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
    EntitySchema(QString tableName, QList<FieldSpec> fieldSpecs, std::function<PersistentModel *()> maker)
        : table(std::move(tableName)), fields(std::move(fieldSpecs)), make(std::move(maker))
    {
        for (const FieldSpec &f : fields) {
            switch (f.type) {
            case FieldType::Uuid:
            case FieldType::Text:
                m_layout.slot.append(m_layout.texts++);
                break;
            case FieldType::Integer:
            case FieldType::Date:
                m_layout.slot.append(m_layout.numbers++);
                break;
            case FieldType::Flag:
                m_layout.slot.append(-1);
                break;
            }
        }
    }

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

    // Where an object keeps each field: uuids and texts in one array of strings,
    // integers and dates in one array of numbers, flags as bits of one word, so a
    // field takes only the room its type needs.
    struct Layout {
        QList<int> slot; // per field: its index among the strings or the numbers (-1 for a flag)
        int texts = 0;
        int numbers = 0;
    };
    const Layout &layout() const { return m_layout; }

private:
    Layout m_layout;
};
