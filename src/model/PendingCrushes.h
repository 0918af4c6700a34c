#pragma once

#include <QSet>
#include <QString>

// The notes whose crush has started and not yet committed, wherever it started (a board
// card or a desktop note). One crush commits once: a second one for a pending note
// starts nothing, and a commit that finds its note no longer pending does nothing.
class PendingCrushes {
public:
    static PendingCrushes &shared();

    bool contains(const QString &key) const { return m_ids.contains(key); }
    // False when the note was already pending.
    bool begin(const QString &key);
    // True when it was pending: the caller may commit now.
    bool finish(const QString &key) { return m_ids.remove(key); }
    // A crush given up before its commit (cancelled, or its view went away).
    void abandon(const QString &key) { m_ids.remove(key); }

private:
    QSet<QString> m_ids; // stored id texts
};
