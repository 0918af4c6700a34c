/*
 * Drives AddTaskModel without any widget: a case writes into model.state, calls create() or
 * cancel(), and checks what was stored, which services ran and which callback fired. The Form
 * fixture ties the model to an EditorRecorder, so the store, the clock and the event list are
 * shared between the model and the checks. Stored fields are read after store.reopen(), which
 * compares them with what was saved and not with objects still held in memory. Pointers from
 * before a reopen are not used after it; the notes are fetched again.
 */
#include "editors/AddTaskModel.h"

#include "editors/EditorRecorder.h"
#include "model/Task.h"

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, and the model's initialiser calls rec.services(), so rec
// and the counters have to stay above it. The callbacks capture this, which ties them to one Form
// at a fixed address: do not copy or move it.
struct Form {
    EditorRecorder rec;
    int created = 0;
    int cancelled = 0;
    AddTaskModel model{[this] { ++cancelled; },
                       [this] {
                           ++created;
                           // Goes into the same list as the service effects, so a test can check
                           // that the form closes after everything else has run.
                           rec.events << "onCreated";
                       },
                       rec.services()};
};

// Gives null for no note as well as for several, so one ASSERT_NE catches both a missing and a
// doubled note. It fetches anew on each call, which is why it can be used straight after a reopen.
Task *onlyNote(EditorRecorder &rec)
{
    const QList<Task *> all = Task::fetchAll(rec.store.context());
    return all.size() == 1 ? all.first() : nullptr;
}

TEST(AddTaskModel, StartsFromTheStartValues)
{
    Form f;
    const NoteFormState &s = f.model.state;
    EXPECT_EQ(s.text, QString());
    EXPECT_EQ(s.color, QStringLiteral("#FFE169"));
    EXPECT_EQ(s.paperTheme, PaperTheme::plain);
    EXPECT_EQ(s.stamp, TaskStamp::none);
    EXPECT_FALSE(s.dueEnabled);
    // The due date is filled in from the clock although dueEnabled is off, so turning the date on
    // has a value to show at once.
    EXPECT_EQ(s.dueDate, f.rec.now);
    EXPECT_EQ(s.recurrence, Recurrence::none);
    EXPECT_FALSE(s.pinToApp);
    EXPECT_FALSE(s.isPrivate);
    EXPECT_EQ(s.board, QStringLiteral("General"));
    EXPECT_FALSE(s.showDatePicker);
    EXPECT_TRUE(f.model.isEmpty());
}

// Only the ends are trimmed: the two spaces inside "buy  milk" stay. Each kind of line break
// becomes a single \n, so "one\rtwo\r\n\r\nthree" keeps its blank line as "one\ntwo\n\nthree", and
// \r\n does not count as two breaks.
TEST(AddTaskModel, TextIsTrimmedAndItsLineEndingsNormalised)
{
    const struct {
        QString typed;
        QString stored;
    } cases[] = {
        {QStringLiteral("  buy  milk \n"), QStringLiteral("buy  milk")},
        {QStringLiteral("\t- [ ] a\r\n- [ ] b\r\n"), QStringLiteral("- [ ] a\n- [ ] b")},
        {QStringLiteral("one\rtwo\r\n\r\nthree"), QStringLiteral("one\ntwo\n\nthree")},
        {QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b") + QChar(0x2029) + QStringLiteral("c"),
         QStringLiteral("a\nb\nc")},
    };
    for (const auto &c : cases) {
        // A new form and store for each row, otherwise onlyNote() would find the notes of earlier
        // rows and give null.
        Form f;
        f.model.state.text = c.typed;
        ASSERT_NE(f.model.create(), nullptr) << c.typed.toStdString();
        f.rec.store.reopen();
        Task *task = onlyNote(f.rec);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->text(), c.stored) << c.typed.toStdString();
    }
}

TEST(AddTaskModel, BlankTextCreatesNothingAndHasNoEffects)
{
    // A lone U+2028 is blank too, since it is treated as a line break like the others.
    for (const QString &typed :
         {QString(), QStringLiteral("   "), QStringLiteral(" \n\t\r\n "), QString(QChar(0x2028))}) {
        Form f;
        f.model.state.text = typed;
        // A pin and a colour are chosen as well, to show that only the text decides whether the
        // form is empty.
        f.model.state.pinToApp = true;
        f.model.state.color = QStringLiteral("#06D6A0");
        EXPECT_TRUE(f.model.isEmpty());
        EXPECT_EQ(f.model.create(), nullptr);
        // Saves are recorded too, so an empty list also means that the store was not written.
        EXPECT_TRUE(f.rec.events.isEmpty()) << f.rec.events.join(u',').toStdString();
        EXPECT_EQ(f.created, 0);
        EXPECT_EQ(f.cancelled, 0);
        EXPECT_TRUE(Task::fetchAll(f.rec.store.context()).isEmpty());
        // A refused create() leaves the form as it was, so the user can go on from there.
        EXPECT_EQ(f.model.state.text, typed);
        EXPECT_EQ(f.model.state.color, QStringLiteral("#06D6A0"));
    }
}

// With the date off, a plain note gets no due date, but a repeating one needs a day to repeat from
// and gets 09:00 of the current day, even when that has passed: at 22:45 on the 18th it is 09:00
// on the 18th. With the date on, the picked moment is stored unchanged, past or not.
TEST(AddTaskModel, DueDateRules)
{
    // The arguments are hour, minute, day: 07:15 on 3 December, fifteen days before the cases'
    // clock.
    const QDateTime picked = EditorRecorder::at(7, 15, 3); // long past
    const struct {
        const char *name;
        QDateTime now;
        bool dueEnabled;
        Recurrence recurrence;
        std::optional<QDateTime> stored;
    } cases[] = {
        {"off, no repeat", EditorRecorder::at(10), false, Recurrence::none, std::nullopt},
        {"off, daily, morning", EditorRecorder::at(8), false, Recurrence::daily, EditorRecorder::at(9)},
        {"off, weekly, evening", EditorRecorder::at(22, 45), false, Recurrence::weekly, EditorRecorder::at(9)},
        {"off, monthly, just before midnight", EditorRecorder::at(23, 59), false, Recurrence::monthly,
         EditorRecorder::at(9)},
        {"on, no repeat, past", EditorRecorder::at(10), true, Recurrence::none, picked},
        {"on, repeating, past", EditorRecorder::at(22), true, Recurrence::every3Days, picked},
    };
    for (const auto &c : cases) {
        Form f;
        f.rec.now = c.now;
        f.model.state.text = QStringLiteral("note");
        f.model.state.dueEnabled = c.dueEnabled;
        // Set in the "off" rows as well, which shows that a date left in the state is ignored
        // while dueEnabled is false.
        f.model.state.dueDate = picked;
        f.model.state.recurrence = c.recurrence;
        ASSERT_NE(f.model.create(), nullptr) << c.name;
        f.rec.store.reopen();
        Task *task = onlyNote(f.rec);
        ASSERT_NE(task, nullptr) << c.name;
        EXPECT_EQ(task->dueDate(), c.stored) << c.name;
        EXPECT_EQ(task->recurrence(), c.recurrence) << c.name;
    }
}

TEST(AddTaskModel, DueDateTurnedOnWithoutPickingIsTheMomentTheFormWasMade)
{
    Form f; // made at 10:00
    // Seven minutes pass between opening the form and creating the note, so the two clock readings
    // can be told apart: the due date keeps 10:00 and createdAt gets 10:07.
    f.rec.now = EditorRecorder::at(10, 7);
    f.model.state.text = QStringLiteral("later");
    f.model.state.dueEnabled = true;
    ASSERT_NE(f.model.create(), nullptr);
    f.rec.store.reopen();
    EXPECT_EQ(onlyNote(f.rec)->dueDate(), EditorRecorder::at(10, 0));
    EXPECT_EQ(onlyNote(f.rec)->createdAt(), EditorRecorder::at(10, 7));
}

TEST(AddTaskModel, StoresEveryFieldAndTearsOffBesideTheBoardThenHidesIt)
{
    Form f;
    f.model.state.text = QStringLiteral("ship it");
    f.model.state.color = QStringLiteral("#3A86FF");
    f.model.state.paperTheme = PaperTheme::lined;
    f.model.state.stamp = TaskStamp::approved;
    f.model.state.board = QStringLiteral("Work");
    f.model.state.dueEnabled = true;
    f.model.state.dueDate = EditorRecorder::at(15, 30);
    Task *made = f.model.create();
    ASSERT_NE(made, nullptr);
    // The order matters: the note is saved before its reminders are scheduled and before it is
    // torn off. The second save comes from the recorder's tear-off handler, which marks the note,
    // and the board is hidden only after that. 1200,600 is the corner of the recorder's
    // boardFrame.
    EXPECT_EQ(f.rec.events,
              (QStringList{"save", "schedule", "stick", "haptic", "tearOff beside 1200,600", "save", "hideBoard",
                           "onCreated"}));
    // Reminders were scheduled for the stored note.
    EXPECT_EQ(f.rec.pendingReminders(), (QStringList{"due 18 15:30", "early 18 15:15"}));
    // Taken before the reopen, because made belongs to the store as it was before.
    const QUuid id = made->id();
    f.rec.store.reopen();
    Task *task = Task::fetch(f.rec.store.context(), id);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->text(), QStringLiteral("ship it"));
    EXPECT_EQ(task->colorHex(), QStringLiteral("#3A86FF"));
    EXPECT_EQ(task->paperThemeRaw(), QStringLiteral("lined"));
    EXPECT_EQ(task->stampRaw(), QStringLiteral("approved"));
    EXPECT_EQ(task->boardRaw(), QStringLiteral("Work"));
    EXPECT_FALSE(task->isCompleted());
    EXPECT_EQ(task->isBurned(), false);
    EXPECT_EQ(task->tag(), TaskTag::none);
    EXPECT_EQ(task->pinnedBundleID(), std::nullopt);
    EXPECT_EQ(task->isTornOff(), true);
    EXPECT_EQ(task->createdAt(), f.rec.now);
    EXPECT_EQ(task->focusSeconds(), 0);
    EXPECT_EQ(task->isPrivate(), std::nullopt);
}

TEST(AddTaskModel, WithoutTheBoardTheNoteIsStoredAndTheFormStillCloses)
{
    Form f;
    // Without a frame there is nothing to tear off beside, so the tear-off, its save and hideBoard
    // all drop out of the events, while onCreated still comes.
    f.rec.boardFrame.reset();
    f.model.state.text = QStringLiteral("no board");
    ASSERT_NE(f.model.create(), nullptr);
    EXPECT_EQ(f.rec.events, (QStringList{"save", "schedule", "stick", "haptic", "onCreated"}));
    f.rec.store.reopen();
    ASSERT_NE(onlyNote(f.rec), nullptr);
    EXPECT_EQ(onlyNote(f.rec)->stampRaw(), QStringLiteral("none"));
    EXPECT_EQ(onlyNote(f.rec)->isTornOff(), false);
}

// atSwitch is the last application while the pin is turned on, atCreate the one when create()
// runs. Only the second counts: TextEditor followed by firefox stores firefox, and TextEditor
// followed by none stores no pin. A null id is stored as no pin as well.
TEST(AddTaskModel, PinIsTheLastOtherApplicationAtTheMomentOfCreation)
{
    const struct {
        bool pinToApp;
        std::optional<QString> atSwitch;
        std::optional<QString> atCreate;
        std::optional<QString> stored;
    } cases[] = {
        {true, QStringLiteral("org.gnome.TextEditor"), QStringLiteral("firefox"), QStringLiteral("firefox")},
        {true, QStringLiteral("org.gnome.TextEditor"), std::nullopt, std::nullopt},
        {true, std::nullopt, QString(), std::nullopt},
        {false, QStringLiteral("firefox"), QStringLiteral("firefox"), std::nullopt},
    };
    for (const auto &c : cases) {
        Form f;
        f.rec.lastExternal = c.atSwitch;
        f.model.state.pinToApp = c.pinToApp;
        f.model.state.text = QStringLiteral("pinned?");
        f.rec.lastExternal = c.atCreate;
        ASSERT_NE(f.model.create(), nullptr);
        f.rec.store.reopen();
        EXPECT_EQ(onlyNote(f.rec)->pinnedBundleID(), c.stored);
    }
}

TEST(AddTaskModel, PrivateIsStoredTrueOrNotAtAll)
{
    for (const bool isPrivate : {true, false}) {
        Form f;
        f.model.state.text = QStringLiteral("secret");
        f.model.state.isPrivate = isPrivate;
        ASSERT_NE(f.model.create(), nullptr);
        f.rec.store.reopen();
        // Turned off is stored as no value, not as false, so readers of the field have to accept
        // an empty optional.
        EXPECT_EQ(onlyNote(f.rec)->isPrivate(), isPrivate ? std::optional<bool>(true) : std::nullopt);
    }
}

TEST(AddTaskModel, CancelStoresNothing)
{
    Form f;
    f.model.state.text = QStringLiteral("dropped");
    f.model.cancel();
    EXPECT_EQ(f.cancelled, 1);
    EXPECT_EQ(f.created, 0);
    EXPECT_TRUE(f.rec.events.isEmpty());
    EXPECT_TRUE(Task::fetchAll(f.rec.store.context()).isEmpty());
}

} // namespace
