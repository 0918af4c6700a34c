// The board's note lists over 10,000 notes (every derivation the board reads per redraw),
// the board reading its notes again after an insert at 10,000 and 100,000,
// building the whole board with 200 open notes up to its first painted frame, and the first
// key typed in the search field up to the repainted board at 0 to 100,000 notes.
#include "BenchFrame.h"
#include "BenchLongText.h"
#include "BenchMain.h"
#include "board/BoardListView.h"
#include "board/BoardState.h"
#include "board/ContentView.h"
#include "board/strips/BoardSearchBar.h"
#include "look/BoardGeometry.h"
#include "model/Events.h"
#include "model/NoteRowsPreload.h"
#include "model/PendingCrushes.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QDateTime benchNow(QDate(2026, 12, 18), QTime(15, 0));

// What every board here is built with: a fixed clock, no motion, no day change followed,
// and cards that crush nothing.
struct BoardOutside {
    Defaults defaults;
    Events events;
    PendingCrushes pending;

    ContentView::Services services(ModelContext *context)
    {
        ContentView::Services s;
        s.context = context;
        s.defaults = &defaults;
        s.clock = fixedClock(benchNow);
        s.events = &events;
        s.reduceMotion = [] { return true; };
        s.followDayChange = false;
        s.actions = BoardActions::Services{};
        s.cardServices.defaults = &defaults;
        s.cardServices.events = &events;
        s.cardServices.pending = &pending;
        return s;
    }
};

// A mix like a long-used store: most notes finished, some burned, some repeating, a few
// on other boards or in a repository, saved in a store of its own folder.
struct NoteStore {
    QTemporaryDir dir;
    std::unique_ptr<ModelContainer> container;
};

// An empty store in a folder of its own; none when it cannot be opened (`error` says why).
std::unique_ptr<NoteStore> emptyStore(QString *error = nullptr)
{
    auto store = std::make_unique<NoteStore>();
    store->container = ModelContainer::open(QDir(store->dir.path()).filePath(QStringLiteral("Vastrelkin.store")),
                                            Task::storeSchemas(), error);
    return store->container ? std::move(store) : nullptr;
}

std::unique_ptr<NoteStore> makeStore(int count)
{
    auto store = emptyStore();
    if (!store)
        return nullptr;
    ModelContext &context = store->container->mainContext();
    const QStringList boards{"General", "Work", "Personal", "Ideas"};
    for (int i = 0; i < count; ++i) {
        auto *t = new Task(QStringLiteral("Note number %1 about the weekly report").arg(i), QStringLiteral("#FFE169"),
                           std::nullopt, Recurrence::none, TaskTag::none, std::nullopt, std::nullopt, std::nullopt,
                           PaperTheme::plain, TaskStamp::none, boards.at(i % 4), i % 7 == 0, false, QStringList{}, 0,
                           benchNow.addSecs(-60 * i));
        if (i % 3 == 0)
            t->setIsCompleted(true);
        if (i % 11 == 0) {
            t->setIsBurned(true);
            t->setBurnedAt(benchNow.addSecs(-3600 * (i % 48)).toUTC());
        }
        if (i % 13 == 0) {
            t->setRecurrence(Recurrence::daily);
            t->setDueDate(benchNow.addDays(i % 2).toUTC());
        }
        if (i % 17 == 0)
            t->setGitRepoPath(QStringLiteral("/src/app"));
        context.insert(t);
    }
    context.save();
    context.releaseUnchanged();
    return store;
}

void BM_DeriveBoardLists(benchmark::State &st)
{
    const auto store = makeStore(int(st.range(0)));
    if (!store) {
        st.SkipWithError("no store");
        return;
    }
    BoardState state(nullptr, fixedClock(benchNow));
    state.setContext(&store->container->mainContext());
    state.setGitRoot(QStringLiteral("/src/app"));
    state.setSearch(QStringLiteral("REPORT"));
    for (auto _ : st) {
        const BoardState::Listing listing = state.listing();
        benchmark::DoNotOptimize(listing.active.size() + listing.burned.size() + listing.completedTasksCount
                                 + listing.burnableTonight + listing.ashesFromLastNight);
    }
    st.SetLabel("all five lists in one walk, as a redraw reads them; goal at 100,000: < 10 ms, linear");
}
BENCHMARK(BM_DeriveBoardLists)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A store of many years: all but one note in 200 finished (one in 400 of those burned).
std::unique_ptr<NoteStore> makePileOfFinished(int count)
{
    auto store = emptyStore();
    if (!store)
        return nullptr;
    ModelContext &context = store->container->mainContext();
    for (int i = 0; i < count; ++i) {
        auto *t = new Task(QStringLiteral("Note number %1 about the weekly report").arg(i), QStringLiteral("#FFE169"),
                           std::nullopt, Recurrence::none, TaskTag::none, std::nullopt, std::nullopt, std::nullopt,
                           PaperTheme::plain, TaskStamp::none, QStringLiteral("Work"), false, false, QStringList{}, 0,
                           benchNow.addSecs(-60 * i));
        if (i % 200 != 0) {
            t->setIsCompleted(true);
            t->setCompletedAt(benchNow.addSecs(-60 * i + 30));
        }
        if (i % 400 == 1) {
            t->setIsBurned(true);
            t->setBurnedAt(benchNow.addSecs(-3600 * (i % 48)).toUTC());
        }
        context.insert(t);
    }
    context.save();
    context.releaseUnchanged();
    return store;
}

// The board reading its notes again, as after an insert or a removal: arguments the note
// count and the store (0: a third finished, 1: nearly all finished); with `insert`, one
// unsaved note was just added, as a new note does.
void reloadRows(benchmark::State &st, bool insert)
{
    const int count = int(st.range(0));
    const auto store = st.range(1) == 0 ? makeStore(count) : makePileOfFinished(count);
    if (!store) {
        st.SkipWithError("no store");
        return;
    }
    ModelContext &context = store->container->mainContext();
    BoardState state(nullptr, fixedClock(benchNow));
    state.setContext(&context);
    for (auto _ : st) {
        Task *added = nullptr;
        if (insert) {
            st.PauseTiming();
            added = new Task(QStringLiteral("a new note"), QStringLiteral("#FFE169"), std::nullopt, Recurrence::none,
                             TaskTag::none, std::nullopt, std::nullopt, std::nullopt, PaperTheme::plain,
                             TaskStamp::none, Task::defaultBoard, false, false, QStringList{}, 0, benchNow);
            context.insert(added);
            st.ResumeTiming();
        }
        state.reloadTasks();
        benchmark::DoNotOptimize(state.taskCount());
        if (added) {
            st.PauseTiming();
            context.remove(added);
            QCoreApplication::processEvents(); // the removed object goes
            st.ResumeTiming();
        }
    }
    st.SetLabel(st.range(1) == 0 ? "a third finished; goal: within a frame (< 16 ms)"
                                 : "nearly all finished; goal: within a frame (< 16 ms)");
}
void BM_BoardReload(benchmark::State &st) { reloadRows(st, false); }
void BM_BoardReloadAfterInsert(benchmark::State &st) { reloadRows(st, true); }
BENCHMARK(BM_BoardReload)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardReloadAfterInsert)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);

// The board's rows read at launch on threads beside the main thread (the second argument
// their most), from the start of the read to the rows taken; the main thread waits only
// for what is left of it when the board is asked for.
void BM_BoardRowsPreload(benchmark::State &st)
{
    const auto store = makeStore(int(st.range(0)));
    if (!store) {
        st.SkipWithError("no store");
        return;
    }
    for (auto _ : st) {
        NoteRowsPreload preload(*store->container, int(st.range(1)));
        std::optional<NoteRows> rows = preload.take(store->container->mainContext());
        benchmark::DoNotOptimize(rows ? rows->size() : -1);
    }
    st.SetLabel("wall time; at launch it runs beside the rest of the launch (bench_startup)");
}
BENCHMARK(BM_BoardRowsPreload)
    ->ArgsProduct({{10000, 100000}, {1, 2, 4, 6}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The whole board built over `open` open notes and `finished` finished ones, up to its
// first rendered frame at the given device pixel ratio.
void buildAndPaint(benchmark::State &st, int open, int finished, int dpr)
{
    QString error;
    const auto store = emptyStore(&error);
    if (!store) {
        st.SkipWithError(error.toStdString().c_str());
        return;
    }
    ModelContext &context = store->container->mainContext();
    for (int i = 0; i < open + finished; ++i) {
        auto *task = new Task(QStringLiteral("Open note %1\n- [ ] first\n- [x] second").arg(i),
                              QStringLiteral("#9BE8A9"), std::nullopt, Recurrence::none, TaskTag::none, std::nullopt,
                              std::nullopt, std::nullopt, PaperTheme::lined, TaskStamp::none, Task::defaultBoard, false,
                              false, QStringList{}, 0, benchNow.addSecs(-i));
        if (i >= open)
            task->setIsCompleted(true);
        context.insert(task);
    }
    context.save();
    BoardOutside outside;
    QImage frame(QSize(BoardGeometry::boardSize, BoardGeometry::boardSize) * dpr, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(dpr);
    for (auto _ : st) {
        // A fresh context each time: the board's own fetch is part of its build.
        st.PauseTiming();
        auto fresh = store->container->makeContext();
        st.ResumeTiming();
        auto board = std::make_unique<ContentView>(outside.services(fresh.get()));
        board->show(); // lays the strips out, so the grid builds the cards of the rows in view
        renderFrame(*board, frame);
        benchmark::DoNotOptimize(frame.constBits());
        st.PauseTiming();
        st.counters["cards built"] = double(board->listView()->builtCards().size());
        board.reset();
        fresh.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        st.ResumeTiming();
    }
}

void BM_BuildAndPaintBoard(benchmark::State &st)
{
    buildAndPaint(st, int(st.range(0)), 0, int(st.range(1)));
    st.SetLabel("construction, note fetch, strips, visible cards and one frame; goal: < 16 ms");
}
// Second argument: the device pixel ratio of the frame (1 on a usual screen, 2 on a dense one).
BENCHMARK(BM_BuildAndPaintBoard)->Args({200, 1})->Args({200, 2})->Unit(benchmark::kMillisecond);

// The board's first frame with one very long note among a few short ones, beside the same
// board without it. Goal: a 20 MiB note adds under 50 ms to the first paint.
void BM_FirstPaintWithALongNote(benchmark::State &st)
{
    QString error;
    const auto store = emptyStore(&error);
    if (!store) {
        st.SkipWithError(error.toStdString().c_str());
        return;
    }
    ModelContext &context = store->container->mainContext();
    auto add = [&context](const QString &text, int minutesAgo) {
        context.insert(new Task(text, QStringLiteral("#FFE169"), std::nullopt, Recurrence::none, TaskTag::none,
                                std::nullopt, std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none,
                                Task::defaultBoard, false, false, QStringList{}, 0,
                                benchNow.addSecs(-60 * minutesAgo)));
    };
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("Short note %1").arg(i), i + 2);
    const qsizetype mebibytes = st.range(0);
    if (mebibytes > 0)
        add(longNoteText(mebibytes), 1);
    context.save();
    BoardOutside outside;
    QImage frame(QSize(BoardGeometry::boardSize, BoardGeometry::boardSize), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        auto board = std::make_unique<ContentView>(outside.services(&context));
        board->show();
        renderFrame(*board, frame);
        benchmark::DoNotOptimize(frame.constBits());
        st.PauseTiming();
        board.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        st.ResumeTiming();
    }
    st.SetLabel("goal: the 20 MiB case under 50 ms above the 0 case");
}
// Argument: the long note's size in MiB of UTF-16 text (0: no long note).
BENCHMARK(BM_FirstPaintWithALongNote)->Arg(0)->Arg(1)->Arg(20)->Iterations(3)->Unit(benchmark::kMillisecond);

// A long-used store: 10,000 notes of which the board shows only its first few cards.
void BM_BuildAndPaintBoardOverManyNotes(benchmark::State &st)
{
    buildAndPaint(st, int(st.range(0)), int(st.range(1)), 1);
    st.SetLabel("10,000 notes, a few cards in view; goal: < 20 ms");
}
BENCHMARK(BM_BuildAndPaintBoardOverManyNotes)->Args({4, 9996})->Args({10000, 0})->Unit(benchmark::kMillisecond);

// The search of a board over `notes` notes (most finished, as in a long-used store), each
// figure one main-thread turn (a pass over the posted events) up to its repainted frame:
// the turn the field opens in, the largest of the idle turns that fold the notes' texts
// after it, the first key of the board's first search once they are folded, that key typed
// at once after the opening turn (the largest turn until its result is painted), and a
// first key again once the field was emptied.
enum class SearchStep { open, slice, firstKey, keyMidFold, keyAgain };

void searchStep(benchmark::State &st, SearchStep step)
{
    const auto store = makeStore(int(st.range(0)));
    if (!store) {
        st.SkipWithError("no store");
        return;
    }
    BoardOutside outside;
    QImage frame(QSize(BoardGeometry::boardSize, BoardGeometry::boardSize), QImage::Format_ARGB32_Premultiplied);
    auto paint = [&frame](ContentView &board) { renderFrame(board, frame); };
    // One turn: the posted events of one pass, then the repaint.
    auto turn = [&paint](ContentView &board) {
        QCoreApplication::sendPostedEvents();
        paint(board);
    };
    auto settle = [&turn](ContentView &board) {
        for (int i = 0; i < 1000 && board.state().searchFoldPending(); ++i)
            turn(board);
        QCoreApplication::processEvents();
    };
    double toResultMs = 0;
    for (auto _ : st) {
        auto board = std::make_unique<ContentView>(outside.services(&store->container->mainContext()));
        board->show();
        QCoreApplication::processEvents();
        paint(*board);
        BoardState &state = board->state();
        QElapsedTimer timer;
        qint64 ns = 0;
        timer.start();
        state.setShowSearch(true);
        turn(*board);
        if (step == SearchStep::open)
            ns = timer.nsecsElapsed();
        if (step == SearchStep::slice) {
            for (int i = 0; i < 1000 && state.searchFoldPending(); ++i) {
                timer.start();
                turn(*board);
                ns = std::max(ns, timer.nsecsElapsed());
            }
        }
        if (step == SearchStep::firstKey || step == SearchStep::keyAgain)
            settle(*board);
        if (step == SearchStep::keyAgain) {
            state.setSearch(QStringLiteral("note"));
            turn(*board);
            state.setSearch(QString());
            turn(*board);
        }
        if (step == SearchStep::firstKey || step == SearchStep::keyMidFold || step == SearchStep::keyAgain) {
            QElapsedTimer sinceKey;
            sinceKey.start();
            timer.start();
            state.setSearch(QStringLiteral("w"));
            turn(*board);
            ns = timer.nsecsElapsed();
            if (step == SearchStep::keyMidFold) {
                // The turns that fold the rest, then the one that lists the result.
                for (int i = 0; i < 1000 && state.searchFoldPending(); ++i) {
                    timer.start();
                    turn(*board);
                    ns = std::max(ns, timer.nsecsElapsed());
                }
                timer.start();
                turn(*board);
                ns = std::max(ns, timer.nsecsElapsed());
                toResultMs += sinceKey.nsecsElapsed() / 1e6;
            }
        }
        st.SetIterationTime(double(ns) / 1e9);
        benchmark::DoNotOptimize(frame.constBits());
        settle(*board);
        board.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (step == SearchStep::keyMidFold)
        st.counters["to_result_ms"] = benchmark::Counter(toResultMs, benchmark::Counter::kAvgIterations);
}

// Each search figure at the same note counts, each iteration timing only its own turns.
[[maybe_unused]] const bool searchRegistered = [] {
    const struct {
        const char *name;
        SearchStep step;
        const char *label;
    } figures[] = {
        {"BM_SearchOpens", SearchStep::open, "the field opens, with the first fold slice -> repaint; goal: < 16 ms"},
        {"BM_SearchFoldSlice", SearchStep::slice, "the largest idle turn folding the texts; goal: < 16 ms"},
        {"BM_FirstSearchKey", SearchStep::firstKey,
         "the board's first search, texts folded: key -> repaint; goal: < 16 ms"},
        {"BM_FirstSearchKeyMidFold", SearchStep::keyMidFold,
         "the first key right after the opening turn: its largest turn until the result is painted "
         "(to_result_ms: the whole wait); goal: < 16 ms"},
        {"BM_FirstSearchKeyAgain", SearchStep::keyAgain,
         "a new search after the field emptied: key -> repaint; goal: < 16 ms"},
    };
    for (const auto &figure : figures) {
        benchmark::RegisterBenchmark(figure.name,
                                     [step = figure.step, label = figure.label](benchmark::State &st) {
                                         searchStep(st, step);
                                         st.SetLabel(label);
                                     })
            ->Arg(1000)
            ->Arg(10000)
            ->Arg(100000)
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// A long-used store as the start-up bench makes it: a third finished, a third open with a
// due date, a third open without one.
std::unique_ptr<ModelContainer> longUsedStore(const QString &path, int count)
{
    auto container = ModelContainer::open(path, Task::storeSchemas());
    if (!container)
        return nullptr;
    ModelContext &context = container->mainContext();
    const QStringList boards{"General", "Work", "Personal", "Ideas"};
    for (int i = 0; i < count; ++i) {
        const int kind = i % 3;
        auto *task =
            new Task(QStringLiteral("Note %1 about the weekly report").arg(i), QStringLiteral("#FFE169"),
                     kind == 1 ? std::optional<QDateTime>(benchNow.addDays(2 + i % 30)) : std::nullopt,
                     Recurrence::none, TaskTag::none, std::nullopt, std::nullopt, std::nullopt, PaperTheme::plain,
                     TaskStamp::none, boards.at(i % 4), false, false, {}, 0, benchNow.addSecs(-60 * i));
        if (kind == 0) {
            task->setIsCompleted(true);
            task->setCompletedAt(benchNow.addSecs(-30 * i));
        }
        context.insert(task);
    }
    return context.save() ? std::move(container) : nullptr;
}

// The first key typed in the search field of a board that has just opened its search, up
// to the board's repainted frame: the median of a few boards, each fresh.
void printFirstSearchKey()
{
    std::printf("first key typed in the search field -> board repainted (a fresh board each time, search "
                "opened, one key; median of 7):\n");
    struct Figure {
        int notes;
        double ms;
    };
    std::vector<Figure> figures;
    for (int count : {0, 1000, 10000, 100000}) {
        QTemporaryDir dir;
        auto container = longUsedStore(QDir(dir.path()).filePath(QStringLiteral("Vastrelkin.store")), count);
        if (!container) {
            std::printf("  notes=%d: the store could not be made\n", count);
            continue;
        }
        BoardOutside outside;
        QImage frame(QSize(BoardGeometry::boardSize, BoardGeometry::boardSize), QImage::Format_ARGB32_Premultiplied);
        std::vector<double> times;
        for (int run = 0; run < 7; ++run) {
            auto context = container->makeContext();
            auto board = std::make_unique<ContentView>(outside.services(context.get()));
            board->show();
            board->state().setShowSearch(true);
            // What the opened search does on its own turns happens before the key, as it would.
            for (int turn = 0; turn < 1000 && (turn < 5 || board->state().searchFoldPending()); ++turn)
                QCoreApplication::processEvents();
            QLineEdit *field = board->searchBar() ? board->searchBar()->field() : nullptr;
            if (!field) {
                std::printf("  notes=%d: the board shows no search field\n", count);
                break;
            }
            field->setFocus();
            QElapsedTimer clock;
            clock.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, QStringLiteral("r"));
            QCoreApplication::sendEvent(field, &press);
            QCoreApplication::processEvents();
            renderFrame(*board, frame);
            times.push_back(clock.nsecsElapsed() / 1e6);
            if (board->state().search() != QLatin1String("r")) {
                std::printf("  notes=%d: the key did not reach the search\n", count);
                times.clear();
                break;
            }
            board.reset();
            context.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (times.empty())
            continue;
        std::sort(times.begin(), times.end());
        figures.push_back({count, times[times.size() / 2]});
        std::printf("  notes=%-6d %.2f ms (goal < 16 ms, at 100,000 too)\n", count, figures.back().ms);
    }
    for (size_t i = 0; i + 1 < figures.size(); ++i)
        std::printf("  growth %d -> %d notes: %.3f ms per 1,000 notes\n", figures[i].notes, figures[i + 1].notes,
                    (figures[i + 1].ms - figures[i].ms) / ((figures[i + 1].notes - figures[i].notes) / 1000.0));
}

} // namespace

int main(int argc, char **argv)
{
    runBenchmarks<QApplication>(argc, argv, printFirstSearchKey);
    return 0;
}
