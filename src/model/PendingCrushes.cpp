/*
 * Keeps one process-wide set of keys, where begin() refuses a key already present.
 */
#include "model/PendingCrushes.h"

PendingCrushes &PendingCrushes::shared()
{
    static PendingCrushes pending;
    return pending;
}

bool PendingCrushes::begin(const QString &key)
{
    if (m_ids.contains(key))
        return false;
    m_ids.insert(key);
    return true;
}
