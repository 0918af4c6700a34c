// Store figures: opening the store and fetching 10,000 notes (goal: under 30 ms),
// and saving one changed note among 10,000 (goal: under 2 ms).
#include "model/Task.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int noteCount = 10000;

// One store with 10,000 notes for the whole run.
const QString &populatedStore()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = QDir(dir.path()).filePath(QStringLiteral("Vastrelkin.store"));
        auto container = ModelContainer::open(p, Task::storeSchemas());
        const QDateTime base(QDate(2026, 1, 1), QTime(9, 0));
        for (int i = 0; i < noteCount; ++i) {
            auto *task =
                new Task(QStringLiteral("Note number %1 with a line of text").arg(i), QStringLiteral("#FFE169"),
                         i % 3 ? std::optional<QDateTime>(base.addSecs(i * 60)) : std::nullopt,
                         i % 5 ? Recurrence::none : Recurrence::daily, TaskTag::none, std::nullopt, std::nullopt,
                         std::nullopt, PaperTheme::lined, TaskStamp::star, QStringLiteral("General"), i % 7 == 0, false,
                         {}, 0, base.addSecs(i));
            container->mainContext().insert(task);
        }
        container->mainContext().save();
        return p;
    }();
    return path;
}

void BM_OpenAndFetchAll(benchmark::State &state)
{
    const QString &path = populatedStore();
    for (auto _ : state) {
        auto container = ModelContainer::open(path, Task::storeSchemas());
        const QList<Task *> tasks = Task::fetchAll(container->mainContext());
        if (tasks.size() != noteCount)
            state.SkipWithError("wrong number of notes");
        benchmark::DoNotOptimize(tasks.data());
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAndFetchAll)->Unit(benchmark::kMillisecond);

void BM_OpenAndFetchNewestFirst(benchmark::State &state)
{
    const QString &path = populatedStore();
    for (auto _ : state) {
        auto container = ModelContainer::open(path, Task::storeSchemas());
        const QList<Task *> tasks = container->mainContext().fetchAllDescending<Task>(QStringLiteral("createdAt"));
        benchmark::DoNotOptimize(tasks.data());
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAndFetchNewestFirst)->Unit(benchmark::kMillisecond);

// The floor under the fetch on this machine: SQLite alone reading every column
// of every row in its stored type (reading numbers as text would make SQLite
// format each one and inflate the floor).
// SQLite alone reading every column of every row in its stored type.
qint64 rawScan(SqliteDatabase &db)
{
    const EntitySchema &schema = Task::entitySchema();
    SqliteStatement scan(db, QStringLiteral("SELECT * FROM Task"));
    qint64 sum = 0;
    while (scan.step() == SqliteStatement::Step::Row) {
        for (int c = 0; c < schema.fields.size(); ++c) {
            if (scan.isNull(c))
                continue;
            const FieldType type = schema.fields[c].type;
            sum += type == FieldType::Text || type == FieldType::Uuid ? scan.utf8Value(c).size() : scan.intValue(c);
        }
    }
    return sum;
}

void BM_RawScanBaseline(benchmark::State &state)
{
    SqliteDatabase db;
    db.open(populatedStore(), SqliteDatabase::Mode::ReadOnly);
    for (auto _ : state)
        benchmark::DoNotOptimize(rawScan(db));
}
BENCHMARK(BM_RawScanBaseline)->Unit(benchmark::kMillisecond);

// Both in one run, alternating, so they see the same load: the store's open and fetch of
// every note against SQLite opening the file and reading the same rows itself.
void BM_OpenAndFetchVersusRawScan(benchmark::State &state)
{
    using Steady = std::chrono::steady_clock;
    const QString &path = populatedStore();
    std::vector<double> ours, raw;
    for (auto _ : state) {
        auto start = Steady::now();
        {
            auto container = ModelContainer::open(path, Task::storeSchemas());
            const QList<Task *> tasks = Task::fetchAll(container->mainContext());
            benchmark::DoNotOptimize(tasks.data());
            ours.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
            state.PauseTiming();
        }
        state.ResumeTiming();
        start = Steady::now();
        {
            SqliteDatabase db;
            db.open(path, SqliteDatabase::Mode::ReadOnly);
            benchmark::DoNotOptimize(rawScan(db));
        }
        raw.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
    }
    std::sort(ours.begin(), ours.end());
    std::sort(raw.begin(), raw.end());
    state.counters["store_ms"] = ours[ours.size() / 2];
    state.counters["raw_ms"] = raw[raw.size() / 2];
    state.counters["ratio"] = ours[ours.size() / 2] / raw[raw.size() / 2];
    state.SetLabel("ratio of medians; goal: <= 1.25x");
}
BENCHMARK(BM_OpenAndFetchVersusRawScan)->Unit(benchmark::kMillisecond);

void BM_SaveOneChangedNote(benchmark::State &state)
{
    auto container = ModelContainer::open(populatedStore(), Task::storeSchemas());
    const QList<Task *> tasks = Task::fetchAll(container->mainContext());
    // Texts must differ across repetitions too, or a repeated run saves nothing.
    static qint64 round = 0;
    for (auto _ : state) {
        Task *task = tasks[int(round % tasks.size())];
        task->setText(QStringLiteral("Changed %1").arg(round++));
        if (!container->mainContext().save())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveOneChangedNote)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Written before any benchmark runs, so a profiler toggled on one benchmark sees only its work.
    populatedStore();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
