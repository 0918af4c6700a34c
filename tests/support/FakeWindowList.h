/*
 * Answers window queries from members a test writes; set() stores a list and then emits changed(),
 * while assigning to listed directly signals nothing.
 */
#pragma once

#include "platform/WindowList.h"

#include <QHash>
#include <QImage>

// A window list the test fills, front-most first.
class FakeWindowList : public WindowList {
    Q_OBJECT
public:
    using WindowList::WindowList;

    QList<ListedWindow> windows(qint64 pid = 0) const override
    {
        ++reads;
        QList<ListedWindow> out;
        // Keeps the order of listed; with pids 5, 7, 5, asking for 5 yields the first and third,
        // asking for 0 all three.
        for (const ListedWindow &w : listed)
            if (pid == 0 || w.pid == pid)
                out.append(w);
        return out;
    }
    std::optional<quint32> currentDesktop() const override { return desktop; }
    QImage icon(WindowRef window, int) const override { return icons.value(window); }

    // Replaces the list and says so.
    void set(const QList<ListedWindow> &windows)
    {
        listed = windows;
        emit changed();
    }

    QList<ListedWindow> listed;
    QHash<WindowRef, QImage> icons;
    std::optional<quint32> desktop = 0;
    mutable int reads = 0;
};
