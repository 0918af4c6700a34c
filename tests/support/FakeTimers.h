/*
 * A virtual clock in milliseconds that starts at 0 and moves only in advance(). after() and
 * every() both store an entry through add(), and the caller's handle is that same entry, so
 * cancel() takes effect at the next scan.
 */
#pragma once

#include "platform/Timers.h"

#include <QList>

#include <algorithm>

// Timers that run only when the test advances the time.
class FakeTimers : public Timers {
public:
    std::shared_ptr<Work> after(int ms, std::function<void()> work) override { return add(ms, false, std::move(work)); }
    std::shared_ptr<Work> every(int ms, std::function<void()> work) override { return add(ms, true, std::move(work)); }

    // Moves the time on by `ms`, running every work that falls due, in time order.
    void advance(qint64 ms)
    {
        const qint64 end = m_now + ms;
        // Scans again after each work, so one that a work adds still runs in this call if it falls
        // due by `end`. With every(10), advance(25) from 0 runs at 10 and 20 and leaves the next
        // due at 30.
        for (;;) {
            std::shared_ptr<Entry> next;
            for (const auto &entry : std::as_const(m_entries))
                if (entry->pending && entry->due <= end && (!next || entry->due < next->due))
                    next = entry;
            if (!next)
                break;
            m_now = next->due;
            // Updated before the work runs, so a repeating work can cancel itself and a single one
            // is no longer pending inside its own callback. The step of at least 1 keeps a zero
            // interval from looping forever.
            if (next->repeating)
                next->due += std::max(1, next->interval);
            else
                next->pending = false;
            next->work();
        }
        m_now = end;
        m_entries.removeIf([](const std::shared_ptr<Entry> &e) { return !e->pending; });
    }

    qint64 now() const { return m_now; }
    // Works still waiting to run.
    int pendingCount() const
    {
        return int(std::count_if(m_entries.cbegin(), m_entries.cend(), [](const auto &e) { return e->pending; }));
    }

private:
    struct Entry : Work {
        qint64 due = 0;
        int interval = 0;
        bool repeating = false;
        bool pending = true;
        std::function<void()> work;
        void cancel() override { pending = false; }
        bool isPending() const override { return pending; }
    };
    std::shared_ptr<Work> add(int ms, bool repeating, std::function<void()> work)
    {
        auto entry = std::make_shared<Entry>();
        entry->due = m_now + ms;
        entry->interval = ms;
        entry->repeating = repeating;
        entry->work = std::move(work);
        m_entries.append(entry);
        return entry;
    }

    qint64 m_now = 0;
    QList<std::shared_ptr<Entry>> m_entries;
};
