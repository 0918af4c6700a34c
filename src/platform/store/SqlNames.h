#pragma once

#include "platform/store/EntitySchema.h"

#include <QList>
#include <QString>
#include <QStringList>

// How the store's SQL names its tables and columns.
namespace SqlNames {

// A table or column name as an SQL identifier.
inline QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// The key column, then the columns of `fields`: what a visit of the rows selects.
inline QString keyAndFields(const EntitySchema &schema, const QList<int> &fields)
{
    QStringList names{quoted(schema.fields[0].name)};
    for (int f : fields)
        names << quoted(schema.fields[f].name);
    return names.join(QLatin1Char(','));
}

} // namespace SqlNames
