/*
 * Keeps one two-number list per note in the settings, with the note's id text in the key. Reading
 * accepts the list as a whole or not at all: one bad coordinate discards both, so a stored x is
 * never paired with a standard y.
 */
#include "model/AppNoteOffset.h"

#include "platform/Defaults.h"

#include <QVariantList>

#include <cmath>

namespace AppNoteOffset {

QString key(const QString &taskKey) { return QStringLiteral("appNoteOffset.") + taskKey; }

QPointF read(const Defaults &defaults, const QString &taskKey)
{
    const QVariant stored = defaults.value(key(taskKey));
    if (stored.metaType().id() != QMetaType::QVariantList)
        return standard;
    const QVariantList list = stored.toList();
    if (list.size() != 2)
        return standard;
    double n[2];
    for (int i = 0; i < 2; ++i) {
        const QVariant &v = list.at(i);
        const int type = v.metaType().id();
        if (type != QMetaType::Double && type != QMetaType::Int && type != QMetaType::LongLong
            && type != QMetaType::UInt && type != QMetaType::ULongLong)
            return standard;
        n[i] = v.toDouble();
        if (!std::isfinite(n[i]))
            return standard;
    }
    return {n[0], n[1]};
}

void write(Defaults &defaults, const QString &taskKey, QPointF offset)
{
    // Returning here leaves an earlier stored offset in place.
    if (!std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return;
    defaults.setValue(key(taskKey), QVariantList{offset.x(), offset.y()});
}

void remove(Defaults &defaults, const QString &taskKey)
{
    // An empty id would address the bare prefix as a key.
    if (!taskKey.isEmpty())
        defaults.remove(key(taskKey));
}

} // namespace AppNoteOffset
