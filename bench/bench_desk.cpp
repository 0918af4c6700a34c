// Desktop notes, as timed scenarios printing their figures beside their goals:
//  - resident memory added per open desktop note, measured with 50 notes open and painted
//    (goal under 1.5 MB a note);
//  - the ghost poll's CPU at 15 polls a second: with the pointer still (the usual case:
//    one pointer read, nothing posted) and with it moving every poll over 50 ghost windows
//    (goal under 0.5% of one core).
// On an X server and window manager of its own (Xvfb and openbox, started here), so the
// windows are X11's and the still pointer is read by X11's own pointer query.
#include "BenchXSession.h"

#include "desktop/DesktopNoteServices.h"
#include "desktop/GhostController.h"
#include "desktop/TornNotePanel.h"
#include "model/Events.h"
#include "model/PendingCrushes.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "platform/PointerState.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

int main(int argc, char **argv)
{
    // A platform short of masks, raise or opacity says so at length.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtWarningMsg || !message.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    BenchXSession session;
    std::string why;
    if (!session.start(&why)) {
        std::printf("bench_desk: %s; nothing measured\n", why.c_str());
        return 0;
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::unique_ptr<ModelContainer> opened =
        ModelContainer::open(dir.filePath(QStringLiteral("Vastrelkin.store")), Task::storeSchemas());
    if (!opened) {
        std::printf("the store could not be opened\n");
        return 1;
    }
    ModelContainer &container = *opened;
    ModelContext &context = container.mainContext();
    const QStringList papers{"plain", "graph", "lined", "parchment", "construction"};
    const QStringList colours{"#FFE169", "#4CC9F0", "#06D6A0", "#FF7597", "#FFA647", "#C77DFF"};
    constexpr int count = 50;
    std::vector<Task *> tasks;
    for (int i = 0; i <= count; ++i) {
        auto *task = new Task(QStringLiteral("Desktop note %1\n- [ ] first\n- [x] second").arg(i),
                              colours.at(i % colours.size()), std::nullopt, Recurrence::none);
        task->setPaperThemeRaw(papers.at(i % papers.size()));
        task->setIsTornOff(true);
        context.insert(task);
        tasks.push_back(task);
    }
    context.save();

    Defaults defaults;
    Events events;
    PendingCrushes pending;
    // The platform's pointer, or the moving one of the last scenario.
    const PointerState *pointer = &PointerState::shared();
    // The poller the windows read.
    GhostController windowsGhost([&pointer] { return pointer->sample(); }, events);
    DesktopNoteServices services;
    services.defaults = &defaults;
    services.events = &events;
    services.pending = &pending;
    services.ghost = &windowsGhost;
    services.pointer = [&pointer] { return pointer->sample(); };

    // One note first, so the figure leaves out what the first window of a kind costs once
    // (fonts, the shared painters' first images).
    {
        TornNotePanel first(
            tasks.back(), &container, [] {}, services);
        first.show();
        settle();
    }
    settle();
    const double before = residentMb();
    std::vector<std::unique_ptr<TornNotePanel>> panels;
    for (int i = 0; i < count; ++i) {
        panels.push_back(std::make_unique<TornNotePanel>(
            tasks[size_t(i)], &container, [] {}, services));
        panels.back()->move(20 + (i % 10) * 30, 20 + (i / 10) * 30);
        panels.back()->show();
    }
    settle();
    for (auto &panel : panels)
        panel->repaint();
    settle();
    const double after = residentMb();
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("memory per open desktop note: %.2f MB (%d open, %.1f -> %.1f MB resident; goal < 1.5 MB)\n",
                (after - before) / count, count, before, after);

    // The ghost poll.
    constexpr int polls = 3000; // 200 s of polling at 15 a second
    {
        GhostController ghost([&pointer] { return pointer->sample(); }, events);
        ghost.tick();
        const double start = cpuSeconds();
        for (int i = 0; i < polls; ++i)
            ghost.tick();
        const double perPoll = (cpuSeconds() - start) / polls;
        std::printf("ghost poll, pointer still: %.2f us a poll = %.4f%% of a core at 15 Hz (goal < 0.5%%)\n",
                    perPoll * 1e6, perPoll * 15 * 100);
    }
    {
        defaults.setValue(QStringLiteral("noteDisplayMode"), QStringLiteral("mouseThrough"));
        emit events.noteDisplayModeChanged();
        windowsGhost.stop();
        int step = 0;
        // The windows' controller and a second one posting on their events, with a pointer
        // that moves every poll.
        struct Moving : PointerState {
            int *step;
            PointerSample sample() const override { return {QPoint(100 + (*step)++ % 400, 300), false, false}; }
        } moving;
        moving.step = &step;
        pointer = &moving;
        GhostController ghost([&] { return moving.sample(); }, events);
        const double start = cpuSeconds();
        constexpr int movingPolls = polls / 10;
        for (int i = 0; i < movingPolls; ++i) {
            windowsGhost.tick();
            ghost.tick();
            QApplication::processEvents();
        }
        const double perPoll = (cpuSeconds() - start) / movingPolls;
        std::printf("ghost poll, pointer moving over %d ghosts: %.1f us a poll = %.3f%% of a core at 15 Hz "
                    "(goal < 0.5%% when still; this is the busiest case)\n",
                    count, perPoll * 1e6, perPoll * 15 * 100);
        pointer = &PointerState::shared();
        windowsGhost.stop();
    }
    return 0;
}
