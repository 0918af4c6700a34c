/*
 * Drives TaskNoteModel through a form's whole life: the state is seeded from a stored note, edited
 * directly, then ended by save, tearOff, deleteTask or back. A test builds its own EditorRecorder,
 * whose event list logs service calls and closing of the form together, so their relative order
 * can be compared. What reached storage is often checked by reading the note's id, reopening the
 * store and fetching the note again, because values held in memory would not prove that they were
 * written. Other checks look at the live note, the pending reminders or the context's unsaved
 * changes.
 */
#include "editors/TaskNoteModel.h"

#include "editors/EditorRecorder.h"
#include "model/Task.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

// Ties a model to a recorder and notes each close twice: in a counter and in the shared event
// list. The callback captures this and a reference to rec, so a form must stay where it was built,
// and the recorder must be declared before it to outlive it.
struct EditForm {
    explicit EditForm(EditorRecorder &rec, Task *task)
        : model(
            task,
            [&rec, this] {
                ++closed;
                rec.events << "onClosed";
            },
            rec.services())
    {
    }
    // Stands before model because members are initialised in declaration order: the counter is
    // then already valid when the model receives the callback that increments it.
    int closed = 0;
    TaskNoteModel model;
};

TEST(TaskNoteModel, SeedsFromTheNote)
{
    EditorRecorder rec;
    Task *plain = rec.storedNote(QStringLiteral("first"));
    Task *full = rec.storedNote(QStringLiteral("second"), EditorRecorder::at(17, 5, 20), Recurrence::weekdays);
    full->setPinnedBundleID(QStringLiteral("firefox"));
    full->setIsPrivate(true);
    full->setPaperTheme(PaperTheme::parchment);
    full->setStamp(TaskStamp::idea);
    full->setBoardRaw(QStringLiteral("Ideas"));
    Task *odd = rec.storedNote(QStringLiteral("third"));
    odd->setIsPrivate(false);
    // Absent values and an unknown name such as "velvet" take the same route: the seed falls back
    // to General, plain and none instead of failing.
    odd->setBoardRaw(std::nullopt);
    odd->setPaperThemeRaw(QStringLiteral("velvet"));
    odd->setStampRaw(std::nullopt);
    rec.store.context().save();
    // Moved to 11:23 so that the date seeded for a note without one can be recognised as the time
    // passed to seed().
    rec.now = EditorRecorder::at(11, 23);

    const NoteFormState a = TaskNoteModel::seed(*plain, rec.now);
    EXPECT_EQ(a.text, QStringLiteral("first"));
    EXPECT_EQ(a.color, QStringLiteral("#FF7597"));
    EXPECT_FALSE(a.dueEnabled);
    // The date is filled in even while the due switch is off, so the field has a usable value once
    // it is switched on.
    EXPECT_EQ(a.dueDate, rec.now);
    EXPECT_FALSE(a.pinToApp);
    EXPECT_FALSE(a.isPrivate);
    EXPECT_EQ(a.board, QStringLiteral("General"));

    const NoteFormState b = TaskNoteModel::seed(*full, rec.now);
    EXPECT_TRUE(b.dueEnabled);
    EXPECT_EQ(b.dueDate, EditorRecorder::at(17, 5, 20));
    EXPECT_EQ(b.recurrence, Recurrence::weekdays);
    EXPECT_TRUE(b.pinToApp);
    EXPECT_TRUE(b.isPrivate);
    EXPECT_EQ(b.paperTheme, PaperTheme::parchment);
    EXPECT_EQ(b.stamp, TaskStamp::idea);
    EXPECT_EQ(b.board, QStringLiteral("Ideas"));

    const NoteFormState c = TaskNoteModel::seed(*odd, rec.now);
    EXPECT_FALSE(c.isPrivate);
    EXPECT_EQ(c.board, QStringLiteral("General"));
    EXPECT_EQ(c.paperTheme, PaperTheme::plain);
    EXPECT_EQ(c.stamp, TaskStamp::none);
}

TEST(TaskNoteModel, BlankSaveWritesNothingAndKeepsTheFormOpen)
{
    EditorRecorder rec;
    Task *task = rec.storedNote(QStringLiteral("keep me"));
    EditForm form(rec, task);
    // Spaces, tabs and both kinds of line break together still count as blank.
    form.model.state.text = QStringLiteral(" \r\n\t ");
    form.model.state.color = QStringLiteral("#C77DFF");
    EXPECT_FALSE(form.model.save());
    EXPECT_TRUE(rec.events.isEmpty()) << rec.events.join(u',').toStdString();
    EXPECT_EQ(form.closed, 0);
    // A refused save leaves the edits in the form and the note untouched, so the user loses
    // nothing.
    EXPECT_EQ(form.model.state.color, QStringLiteral("#C77DFF"));
    EXPECT_EQ(task->text(), QStringLiteral("keep me"));
    EXPECT_EQ(task->colorHex(), QStringLiteral("#FF7597"));
    EXPECT_FALSE(rec.store.context().hasChanges());

    // The same form can be saved after a refusal; only now does the counter go from 0 to 1.
    form.model.state.text = QStringLiteral("x");
    EXPECT_TRUE(form.model.save());
    EXPECT_EQ(form.closed, 1);
}

TEST(TaskNoteModel, SaveWritesEveryFieldInOrder)
{
    EditorRecorder rec;
    Task *task = rec.storedNote(QStringLiteral("old"), EditorRecorder::at(16), Recurrence::daily);
    // Starting from absent values shows that the save writes the seeded defaults out as real
    // strings.
    task->setBoardRaw(std::nullopt);
    task->setPaperThemeRaw(std::nullopt);
    task->setStampRaw(std::nullopt);
    task->setIsPrivate(true);
    rec.store.context().save();
    rec.events.clear();

    EditForm form(rec, task);
    // Whitespace around the whole text goes, including the two spaces before the first item, and
    // the inner CRLF becomes LF: the result is "- [ ] one\n- [x] two".
    form.model.state.text = QStringLiteral("\n  - [ ] one\r\n- [x] two  \r\n");
    form.model.state.dueEnabled = false; // a repeating note keeps no date: no 09:00 rule here
    form.model.state.isPrivate = false;
    ASSERT_TRUE(form.model.save());
    // Closing comes last, after the note is saved and the other services have been told.
    EXPECT_EQ(rec.events, (QStringList{"save", "schedule", "stick", "taskDidUpdate", "onClosed"}));

    const QUuid id = task->id();
    rec.store.reopen();
    Task *stored = Task::fetch(rec.store.context(), id);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->text(), QStringLiteral("- [ ] one\n- [x] two"));
    EXPECT_EQ(stored->boardRaw(), QStringLiteral("General"));
    EXPECT_EQ(stored->paperThemeRaw(), QStringLiteral("plain"));
    EXPECT_EQ(stored->stampRaw(), QStringLiteral("none"));
    EXPECT_EQ(stored->dueDate(), std::nullopt);
    EXPECT_EQ(stored->recurrence(), Recurrence::daily);
    EXPECT_EQ(stored->isPrivate(), std::nullopt); // absent, not false
    EXPECT_EQ(stored->isCompleted(), false);
}

TEST(TaskNoteModel, SaveMovesTheRemindersToTheNewDueDate)
{
    EditorRecorder rec;
    Task *task = rec.storedNote(QStringLiteral("dentist"), EditorRecorder::at(16));
    // Puts the old reminders in place so that the save has something to replace. The early one is
    // 15 minutes ahead: 16:00 gives 15:45.
    rec.reminders.schedule(*task);
    ASSERT_EQ(rec.pendingReminders(), (QStringList{"due 18 16:00", "early 18 15:45"}));

    EditForm form(rec, task);
    form.model.state.dueDate = EditorRecorder::at(18, 30, 19);
    ASSERT_TRUE(form.model.save());
    // The full list is compared, so a leftover from the 18th would fail here. The arguments of
    // at() are hour, minute and day: 18, 30, 19 is 18:30 on the 19th.
    EXPECT_EQ(rec.pendingReminders(), (QStringList{"due 19 18:30", "early 19 18:15", "morning 19 09:00"}));

    // A second form, seeded from the note just saved, switches the date off, which must clear all
    // three reminders.
    EditForm again(rec, task);
    again.model.state.dueEnabled = false;
    ASSERT_TRUE(again.model.save());
    EXPECT_TRUE(rec.pendingReminders().isEmpty());
}

TEST(TaskNoteModel, PinCasesOnSave)
{
    const struct {
        const char *name;
        std::optional<QString> stored;
        bool pinToApp;
        std::optional<QString> lastExternalAtSave;
        std::optional<QString> expected;
    } cases[] = {
        {"off removes the pin", QStringLiteral("firefox"), false, QStringLiteral("gimp"), std::nullopt},
        {"on keeps the stored pin", QStringLiteral("firefox"), true, QStringLiteral("gimp"), QStringLiteral("firefox")},
        {"on pins an unpinned note to the app in front at save", std::nullopt, true, QStringLiteral("gimp"),
         QStringLiteral("gimp")},
        {"on without another app stays unpinned", std::nullopt, true, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        EditorRecorder rec;
        Task *task = rec.storedNote(QStringLiteral("pin"));
        task->setPinnedBundleID(c.stored);
        rec.store.context().save();
        rec.lastExternal = QStringLiteral("org.gnome.TextEditor"); // in front when the chip was switched
        EditForm form(rec, task);
        form.model.state.pinToApp = c.pinToApp;
        // Changed after the switch is set, so the last two rows prove that the app is read at
        // save: a value taken earlier would pin org.gnome.TextEditor instead of gimp or nothing.
        rec.lastExternal = c.lastExternalAtSave;
        ASSERT_TRUE(form.model.save()) << c.name;
        const QUuid id = task->id();
        rec.store.reopen();
        EXPECT_EQ(Task::fetch(rec.store.context(), id)->pinnedBundleID(), c.expected) << c.name;
    }
}

TEST(TaskNoteModel, ASaveKeepsWhatTheDesktopWindowChangedMeanwhile)
{
    EditorRecorder rec;
    Task *task = rec.storedNote(QStringLiteral("- [ ] milk\n- [ ] eggs"), EditorRecorder::at(16));
    // Must be built before the desktop's changes: its seed then holds the old text, which the save
    // must not write back since the user never touched it.
    EditForm form(rec, task);
    form.model.state.color = QStringLiteral("#C77DFF"); // the form's own change
    // Meanwhile, on the desktop: a box ticked, a line added, the note made private.
    task->setText(QStringLiteral("- [x] milk\n- [ ] eggs\n- [ ] bread"));
    task->setIsPrivate(true);
    rec.store.context().save();
    ASSERT_TRUE(form.model.save());
    EXPECT_EQ(task->text(), QStringLiteral("- [x] milk\n- [ ] eggs\n- [ ] bread"));
    EXPECT_EQ(task->isPrivate(), true);
    EXPECT_EQ(task->colorHex(), QStringLiteral("#C77DFF"));
    EXPECT_EQ(task->dueDate(), EditorRecorder::at(16));

    // A text the user changed in the form is what the save writes; the desktop's other
    // changes stay.
    EditForm again(rec, task);
    again.model.state.text = QStringLiteral("milk, eggs, bread");
    // Both sides have now changed the text, and the form's version wins. The colour changed only
    // on the desktop, so #06D6A0 survives although this form was seeded with #C77DFF.
    task->setText(QStringLiteral("- [x] milk\n- [x] eggs\n- [ ] bread"));
    task->setColorHex(QStringLiteral("#06D6A0"));
    ASSERT_TRUE(again.model.save());
    EXPECT_EQ(task->text(), QStringLiteral("milk, eggs, bread"));
    EXPECT_EQ(task->colorHex(), QStringLiteral("#06D6A0"));
    EXPECT_EQ(task->isPrivate(), true);
}

TEST(TaskNoteModel, TearOffSavesThenTearsOffAndCloses)
{
    EditorRecorder rec;
    Task *task = rec.storedNote(QStringLiteral("to the desk"));
    EditForm form(rec, task);
    form.model.state.text = QStringLiteral("to the desktop");
    ASSERT_TRUE(form.model.tearOff());
    // The save closes the form and the tear-off closes it again, so a close callback has to cope
    // with a second call.
    EXPECT_EQ(
        rec.events,
        (QStringList{"save", "schedule", "stick", "taskDidUpdate", "onClosed", "tearOff cascade", "save", "onClosed"}));
    const QUuid id = task->id();
    rec.store.reopen();
    Task *stored = Task::fetch(rec.store.context(), id);
    EXPECT_EQ(stored->text(), QStringLiteral("to the desktop"));
    EXPECT_EQ(stored->isTornOff(), true);
}

TEST(TaskNoteModel, TearOffWithABlankTextTearsOffTheStoredNoteAndDropsTheEdits)
{
    EditorRecorder rec;
    Task *task = rec.storedNote(QStringLiteral("keep me"));
    EditForm form(rec, task);
    form.model.state.text = QStringLiteral(" \n\t ");
    form.model.state.color = QStringLiteral("#C77DFF");
    EXPECT_FALSE(form.model.tearOff()); // nothing of the form was written
    // No schedule, stick or taskDidUpdate here: the one save belongs to the tear-off, and the form
    // closes once.
    EXPECT_EQ(rec.events, (QStringList{"tearOff cascade", "save", "onClosed"}));
    EXPECT_EQ(form.closed, 1);
    const QUuid id = task->id();
    rec.store.reopen();
    Task *stored = Task::fetch(rec.store.context(), id);
    EXPECT_EQ(stored->text(), QStringLiteral("keep me"));
    EXPECT_EQ(stored->colorHex(), QStringLiteral("#FF7597"));
    EXPECT_EQ(stored->isTornOff(), true);
}

TEST(TaskNoteModel, DeleteClosesTheWindowCancelsRemindersAndRemovesTheNote)
{
    EditorRecorder rec;
    Task *task = rec.storedNote(QStringLiteral("bin me"), EditorRecorder::at(20));
    rec.reminders.schedule(*task);
    ASSERT_FALSE(rec.pendingReminders().isEmpty());
    const QUuid id = task->id();
    EditForm form(rec, task);
    form.model.state.text = QStringLiteral("edited, then deleted");
    form.model.deleteTask();
    // The unsaved edit does not pass through the normal save, which would have logged schedule and
    // taskDidUpdate. The panel closes before the removal is saved, and the form closes last.
    EXPECT_EQ(rec.events, (QStringList{"closePanel", "cancel", "save", "crush", "onClosed"}));
    EXPECT_TRUE(rec.pendingReminders().isEmpty());
    rec.store.reopen();
    EXPECT_EQ(Task::fetch(rec.store.context(), id), nullptr);
}

TEST(TaskNoteModel, BackLeavesTheNoteAsStored)
{
    EditorRecorder rec;
    Task *task = rec.storedNote(QStringLiteral("as it was"));
    EditForm form(rec, task);
    form.model.state.text = QStringLiteral("changed");
    form.model.state.pinToApp = true;
    form.model.state.stamp = TaskStamp::urgent;
    form.model.back();
    EXPECT_EQ(rec.events, (QStringList{"onClosed"}));
    // Edits live only in the form's state until a save, so leaving has nothing to undo on the
    // note.
    EXPECT_FALSE(rec.store.context().hasChanges());
    EXPECT_EQ(task->text(), QStringLiteral("as it was"));
    EXPECT_EQ(task->stampRaw(), QStringLiteral("none"));
}

TEST(TaskNoteModel, ANoteGoneWhileTheFormIsOpenOnlyClosesIt)
{
    EditorRecorder rec;
    Task *task = rec.storedNote(QStringLiteral("vanishing"));
    EditForm form(rec, task);
    rec.store.context().remove(task);
    rec.store.context().save();
    // No event loop runs in the test, so pending deferred deletions have to be delivered by hand
    // before the model can see that its note is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(form.model.task(), nullptr);
    rec.events.clear();
    EXPECT_FALSE(form.model.save());
    // The save reports failure but still closes the form, as there is nothing left to edit.
    EXPECT_EQ(rec.events, (QStringList{"onClosed"}));
}

} // namespace

TEST(TaskNoteModel, ALongNoteOpensWithItsHeadAndSavesItsWholeText)
{
    constexpr qsizetype limit = TaskNoteModel::fieldTextLimit;
    QString lines;
    while (lines.size() < 3 * limit)
        lines += QStringLiteral("the quick brown fox jumps over the lazy dog\n- [ ] item\n");
    // Ends the text without a line break, since a save trims trailing whitespace and the
    // comparison with the whole text would then fail.
    lines += QStringLiteral("the end");
    // One line, with a surrogate pair across the limit.
    const QString oneLine = QString(limit - 1, u'x') + QString::fromUtf8("\xF0\x9F\x98\x80") + QString(1000, u'y');
    // The head ends just after the last line break within the limit: with a limit of 100 and that
    // break at index 97, it has 98 characters. Without a break it is cut at the limit, or one
    // earlier where that would split the pair at indexes limit - 1 and limit. A text of exactly
    // the limit stays whole.
    const struct {
        const char *name;
        QString text;
        qsizetype headSize;
    } rows[] = {
        {"lines", lines, lines.lastIndexOf(u'\n', limit - 1) + 1},
        {"one line", oneLine, limit - 1},
        {"at the limit", QString(limit, u'z'), limit},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EditorRecorder rec;
        Task *task = rec.storedNote(row.text);
        const QUuid id = task->id();
        {
            // Scoped so that this form is destroyed before the store is reopened.
            EditForm form(rec, task);
            EXPECT_EQ(form.model.state.text.size(), row.headSize);
            EXPECT_EQ(form.model.state.text + form.model.state.textBeyond, row.text);
            ASSERT_TRUE(form.model.save());
        }
        rec.store.reopen();
        task = Task::fetch(rec.store.context(), id);
        ASSERT_NE(task, nullptr);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both long texts on failure.
        EXPECT_TRUE(task->text() == row.text); // saved whole, nothing cut

        // An edit of the head keeps the rest behind it.
        EditForm form(rec, task);
        // This can take the head past the limit, by 7 characters in the last row; the save must
        // still accept it and append the remainder unchanged.
        form.model.state.text.prepend(QStringLiteral("Edited "));
        ASSERT_TRUE(form.model.save());
        rec.store.reopen();
        EXPECT_TRUE(Task::fetch(rec.store.context(), id)->text() == QStringLiteral("Edited ") + row.text);
    }
}
