// Opening the edit form of a long note up to its first painted frame, and one key typed
// into it afterwards.
#include "BenchFrame.h"
#include "BenchLongText.h"
#include "BenchMain.h"
#include "editors/NoteEditorServices.h"
#include "editors/NotePaperCard.h"
#include "editors/TaskNoteView.h"
#include "model/Task.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextEdit>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Renders the real edit form into a 390 x 390 image, with one stored note as its subject. LongNote
// opens a store in a temporary folder and puts the note there; each benchmark then builds a
// TaskNoteView on it. The opening benchmark makes and destroys a form per iteration, while the
// typing one keeps a single form and sends it keys. This fixed moment goes to both the note and
// the editor's clock, so neither depends on when the bench runs.
const QDateTime benchNow(QDate(2026, 12, 18), QTime(15, 0));

// dir comes before container, so the container is destroyed before its folder is removed. task
// stays null when the store does not open, and callers check it before they use services().
struct LongNote {
    QTemporaryDir dir;
    std::unique_ptr<ModelContainer> container;
    Task *task = nullptr;

    explicit LongNote(qsizetype mebibytes)
    {
        QString error;
        container = ModelContainer::open(QDir(dir.path()).filePath(QStringLiteral("Vastrelkin.store")),
                                         Task::storeSchemas(), &error);
        if (!container)
            return;
        task = new Task(mebibytes > 0 ? longNoteText(mebibytes) : QStringLiteral("A short note"),
                        QStringLiteral("#FFE169"), std::nullopt, Recurrence::none, TaskTag::none, std::nullopt,
                        std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none, Task::defaultBoard, false,
                        false, QStringList{}, 0, benchNow);
        container->mainContext().insert(task);
        container->mainContext().save();
    }

    // The context callback holds this, so the LongNote must outlive the form; both benchmarks
    // declare it first.
    NoteEditorServices services()
    {
        NoteEditorServices s;
        s.clock = [] { return benchNow; };
        s.context = [this] { return &container->mainContext(); };
        s.reduceMotion = [] { return true; };
        return s;
    }
};

void BM_OpenEditFormOfALongNote(benchmark::State &st)
{
    LongNote note(st.range(0));
    if (!note.task) {
        st.SkipWithError("no store");
        return;
    }
    QImage frame(QSize(390, 390), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        auto form = std::make_unique<TaskNoteView>(
            note.task, [] {}, note.services());
        form->resize(390, 390);
        form->show();
        renderFrame(*form, frame);
        benchmark::DoNotOptimize(frame.constBits());
        st.PauseTiming();
        form.reset();
        // No event loop runs between iterations, so objects handed to deleteLater() would pile up
        // unless their delete events are sent here, outside the timed part.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        st.ResumeTiming();
    }
    st.SetLabel("goal: the 20 MiB case under 100 ms");
}
// Argument: the note's size in MiB of UTF-16 text (0: a short note).
BENCHMARK(BM_OpenEditFormOfALongNote)->Arg(0)->Arg(1)->Arg(20)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TypeIntoTheEditFormOfALongNote(benchmark::State &st)
{
    LongNote note(st.range(0));
    if (!note.task) {
        st.SkipWithError("no store");
        return;
    }
    QImage frame(QSize(390, 390), QImage::Format_ARGB32_Premultiplied);
    // Built, shown and painted once before the timing, so the loop measures a key in an already
    // open form.
    auto form = std::make_unique<TaskNoteView>(
        note.task, [] {}, note.services());
    form->resize(390, 390);
    form->show();
    renderFrame(*form, frame);
    QTextEdit *field = form->paperCard()->textField();
    for (auto _ : st) {
        // The letters add up in the same field: the third iteration types after the first two.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(field, &press);
        renderFrame(*form, frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    st.SetLabel("one key and the frame after it");
}
BENCHMARK(BM_TypeIntoTheEditFormOfALongNote)->Arg(0)->Arg(20)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarks<QApplication>(argc, argv);
    return 0;
}
