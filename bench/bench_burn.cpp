// The nightly burn's minute tick while nothing can have changed (the day, the setting and
// the notes all as at the last pass), over 1,000 and 10,000 notes (goal: under 0.1 ms each).
#include "model/NotificationEngine.h"
#include "model/Task.h"
#include "model/TaskScheduler.h"
#include "platform/Defaults.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

void BM_IdleMinuteTick(benchmark::State &state)
{
    QTemporaryDir dir;
    auto container =
        ModelContainer::open(QDir(dir.path()).filePath(QStringLiteral("Vastrelkin.store")), Task::storeSchemas());
    QDateTime now = QDateTime::currentDateTime();
    // Every minute of the run stays on one local day.
    now = QDateTime(now.date(), QTime(10, 0));
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        // Open notes of today, dated notes and finished ones: none can burn before midnight.
        const int kind = i % 3;
        auto *task =
            new Task(QStringLiteral("Note %1").arg(i), QStringLiteral("#FFE169"),
                     kind == 1 ? std::optional<QDateTime>(now.addDays(3)) : std::nullopt, Recurrence::none,
                     TaskTag::none, std::nullopt, std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none,
                     Task::defaultBoard, false, false, {}, 0, kind == 2 ? now.addSecs(-60) : now.addDays(-5));
        if (kind == 0)
            task->setIsCompleted(true);
        container->mainContext().insert(task);
    }
    container->mainContext().save();
    Defaults defaults;
    NotificationEngine engine(nullptr);
    TaskScheduler::Services with;
    with.defaults = &defaults;
    with.notifications = &engine;
    with.clock = [&now] { return now; };
    TaskScheduler scheduler(container->makeContext(), std::move(with));
    const std::clock_t cpuStart = std::clock();
    qint64 ticks = 0;
    for (auto _ : state) {
        now = now.addMSecs(10); // later within the same minute: the same day
        scheduler.tick();
        ++ticks;
    }
    const double cpuMsPerTick = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC / double(ticks);
    state.counters["cpu_ms_per_tick"] = cpuMsPerTick;
    state.SetLabel("goal: < 0.1 ms a tick when nothing can have changed");
}
BENCHMARK(BM_IdleMinuteTick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
