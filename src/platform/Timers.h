#pragma once

#include <functional>
#include <memory>

// Delayed and repeating work on the main thread. Logic that waits takes a Timers, so tests
// drive time by hand and never sleep.
class Timers {
public:
    // A pending piece of work. Dropping the handle leaves the work pending; cancel() stops it.
    class Work {
    public:
        virtual ~Work() = default;
        virtual void cancel() = 0;
        virtual bool isPending() const = 0;
    };

    virtual ~Timers() = default;

    // Runs `work` once, `ms` milliseconds from now.
    virtual std::shared_ptr<Work> after(int ms, std::function<void()> work) = 0;
    // Runs `work` every `ms` milliseconds until cancelled.
    virtual std::shared_ptr<Work> every(int ms, std::function<void()> work) = 0;

    // Qt's timers on the main event loop.
    static Timers &main();
};
