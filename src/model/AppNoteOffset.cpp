#include "model/AppNoteOffset.h"

#include "platform/Defaults.h"

#include <QVariantList>

#include <cmath>

namespace AppNoteOffset {

QString key(const QUuid &taskID)
{
    return QStringLiteral("appNoteOffset.") + taskID.toString(QUuid::WithoutBraces).toUpper();
}

QPointF read(const Defaults &defaults, const QUuid &taskID)
{
    const QVariant stored = defaults.value(key(taskID));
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

void write(Defaults &defaults, const QUuid &taskID, QPointF offset)
{
    if (!std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return;
    defaults.setValue(key(taskID), QVariantList{offset.x(), offset.y()});
}

void remove(Defaults &defaults, const QUuid &taskID)
{
    if (!taskID.isNull())
        defaults.remove(key(taskID));
}

} // namespace AppNoteOffset
