/*
 * Checks which reminders a due date yields, how they are worded and named, and how the engine
 * keeps a notification centre in step with the notes. Reminder lists are first computed directly
 * from a due date and a given present time, then through an engine wired to a fake centre and a
 * clock the test can move. The later tests read notes from a store and compare two routes to the
 * same reminders: from stored fields against from Task objects, and everything at once against a
 * moving horizon. Reminders belong to a note through the identifier prefix, which is its stored id
 * text.
 */
#include "model/NotificationEngine.h"

#include "model/Task.h"
#include "platform/store/UuidText.h"
#include "support/FakeTimers.h"
#include "support/FakeUserNotificationCenter.h"
#include "support/StoreFixture.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

const QTimeZone berlin("Europe/Berlin");
const Calendar calendar(berlin, {Qt::Saturday, Qt::Sunday});

// Takes text with or without seconds. Parsing gives a time in the machine's zone, so the date and
// time are put together again in Berlin, without converting: "2026-03-10 10:00" is 10:00 in Berlin
// everywhere.
QDateTime at(const char *text)
{
    QDateTime dt = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
    return QDateTime(dt.date(), dt.time(), berlin);
}

// Turns requests into text such as "-day 2026-03-10 09:00:00", with the note id cut off. The order
// of the list is kept, so the expected texts also fix it: "-morning" stands last even when it
// fires before "-due".
QString described(const QList<NotificationRequest> &requests, const QString &base)
{
    QStringList parts;
    for (const NotificationRequest &r : requests) {
        parts.append(r.identifier.mid(base.size()) + u' '
                     + r.fireDate.toTimeZone(berlin).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    return parts.join(QStringLiteral(", "));
}

const QString noteId = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");

} // namespace

TEST(NotificationEngine, RemindersForDueDates)
{
    struct Case {
        const char *now;
        const char *due;
        const char *expected;
    };
    const Case cases[] = {
        // Date-only (00:00, any seconds): one "-day" at 09:00 while it is ahead.
        {"2026-03-10 07:00", "2026-03-10 00:00", "-day 2026-03-10 09:00:00"},
        {"2026-03-10 07:00", "2026-03-10 00:00:30", "-day 2026-03-10 09:00:00"},
        {"2026-03-10 09:00", "2026-03-10 00:00", ""},
        {"2026-03-10 10:00", "2026-03-09 00:00", ""},
        {"2026-03-10 10:00", "2026-03-12 00:00", "-day 2026-03-12 09:00:00"},
        // Timed on a later day: all three, "-morning" even after the due time.
        {"2026-03-10 10:00", "2026-03-11 14:00",
         "-early 2026-03-11 13:45:00, -due 2026-03-11 14:00:00, -morning 2026-03-11 09:00:00"},
        {"2026-03-10 10:00", "2026-03-11 08:00",
         "-early 2026-03-11 07:45:00, -due 2026-03-11 08:00:00, -morning 2026-03-11 09:00:00"},
        {"2026-03-10 23:50", "2026-03-11 00:10",
         "-early 2026-03-10 23:55:00, -due 2026-03-11 00:10:00, -morning 2026-03-11 09:00:00"},
        {"2026-03-10 10:00", "2026-03-11 00:05",
         "-early 2026-03-10 23:50:00, -due 2026-03-11 00:05:00, -morning 2026-03-11 09:00:00"},
        // Timed today: no "-morning".
        {"2026-03-10 07:00", "2026-03-10 18:00", "-early 2026-03-10 17:45:00, -due 2026-03-10 18:00:00"},
        {"2026-03-10 12:00", "2026-03-10 12:10", "-due 2026-03-10 12:10:00"},
        // Strict comparisons: a moment equal to now is not made.
        {"2026-03-10 12:00", "2026-03-10 12:15", "-due 2026-03-10 12:15:00"},
        {"2026-03-10 12:00", "2026-03-10 11:00", ""},
        // The trigger has no seconds: it fires at the start of its minute.
        {"2026-03-10 10:00", "2026-03-10 14:00:30", "-early 2026-03-10 13:45:00, -due 2026-03-10 14:00:00"},
        // 15 minutes before 03:10 on the spring-forward night is 01:55 by the wall clock.
        {"2026-03-28 10:00", "2026-03-29 03:10",
         "-early 2026-03-29 01:55:00, -due 2026-03-29 03:10:00, -morning 2026-03-29 09:00:00"},
        {"2026-03-28 10:00", "2026-03-29 00:00", "-day 2026-03-29 09:00:00"},
    };
    const QString &base = noteId;
    for (const Case &c : cases) {
        // Names the row in a failure, since all the rows share one expectation.
        SCOPED_TRACE(std::string("now ") + c.now + ", due " + c.due);
        const auto requests = NotificationEngine::remindersFor(noteId, QStringLiteral("Pay rent"), at(c.due), false,
                                                               false, at(c.now), calendar);
        EXPECT_EQ(described(requests, base).toStdString(), c.expected);
    }
}

TEST(NotificationEngine, RequestTextsAndIdentifiers)
{
    const auto timed = NotificationEngine::remindersFor(noteId, QStringLiteral("<b>rent</b>"), at("2026-03-11 14:00"),
                                                        false, false, at("2026-03-10 10:00"), calendar);
    // An assertion, not an expectation, because the lines below index into the list.
    ASSERT_EQ(timed.size(), 3);
    EXPECT_EQ(timed[0].identifier, QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF-early"));
    EXPECT_EQ(timed[0].title, QStringLiteral("Due in 15 minutes"));
    EXPECT_EQ(timed[1].title, QStringLiteral("Due now"));
    EXPECT_EQ(timed[2].title, QStringLiteral("Deadline today"));
    for (const auto &r : timed) {
        // The markup has to arrive as typed, neither escaped nor stripped.
        EXPECT_EQ(r.body, QStringLiteral("<b>rent</b>"));
        EXPECT_TRUE(r.sound);
    }
    const auto day = NotificationEngine::remindersFor(noteId, QString(), at("2026-03-11 00:00"), false, false,
                                                      at("2026-03-10 10:00"), calendar);
    ASSERT_EQ(day.size(), 1);
    EXPECT_EQ(day[0].title, QStringLiteral("Due today"));

    // All four names are returned, though a note has either "-day" or the timed ones. Cancelling
    // by this list therefore also clears the reminders of the other kind after a due date gains or
    // loses its time.
    EXPECT_EQ(NotificationEngine::identifiers(noteId),
              (QStringList{QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF-day"),
                           QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF-early"),
                           QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF-due"),
                           QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF-morning")}));
}

namespace {

class EngineWithCenter : public ::testing::Test {
protected:
    FakeUserNotificationCenter center;
    // The engine reads this member through its callback, so assigning to it moves the engine's
    // clock. Most dates below are chosen around this moment.
    QDateTime now = at("2026-03-10 10:00");
    // The centre is declared earlier because the engine keeps a pointer to it. The calendar is
    // fixed to Berlin, so that 09:00 and "today" do not depend on the machine.
    NotificationEngine engine{&center, [this] { return now; }, AppId::id(), [] { return calendar; }};

    std::unique_ptr<Task> note(std::optional<QDateTime> due, const QString &text = QStringLiteral("note"))
    {
        return std::make_unique<Task>(text, QStringLiteral("#FFE169"), due, Recurrence::none, TaskTag::none,
                                      std::nullopt, std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none,
                                      Task::defaultBoard, false, false, QStringList{}, 0, now);
    }
};

} // namespace

TEST(NotificationEngine, ALongNoteSendsOnlyItsFirstLines)
{
    const QString noteId = uuidText(QUuid::createUuid());
    QString text = QStringLiteral("Call the bank\nabout the loan\n");
    text += QStringLiteral("x").repeated(1024 * 1024);
    // Both times are in the machine's zone and no calendar is passed; the due time is more than a
    // day ahead, so there are reminders in any zone.
    const auto requests = NotificationEngine::remindersFor(noteId, text, QDateTime(QDate(2026, 3, 11), QTime(14, 0)),
                                                           false, false, QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
    ASSERT_FALSE(requests.isEmpty());
    for (const auto &r : requests) {
        // The cut falls inside the long third line: the line breaks before it stay, and the limit
        // counts characters of the whole body.
        EXPECT_TRUE(r.body.startsWith(QStringLiteral("Call the bank\nabout the loan\nxxx")));
        EXPECT_LE(r.body.size(), 1000);
    }
}

TEST_F(EngineWithCenter, ScheduleReplacesAndClosedNotesEndWithNone)
{
    auto task = note(at("2026-03-11 14:00"));
    engine.schedule(*task);
    engine.schedule(*task);
    // Three and not six: the second call replaces the requests of the first.
    EXPECT_EQ(center.pending.size(), 3);
    EXPECT_EQ(center.removals.last(), NotificationEngine::identifiers(task->idText()));

    // Moving the due date to today drops "-morning".
    task->setDueDate(at("2026-03-10 18:00"));
    // Due at 18:00 on the day itself, the note keeps 17:45 and 18:00. The old "-morning" request
    // must go although nothing new takes its name.
    engine.schedule(*task);
    EXPECT_EQ(center.pendingIdentifiers(),
              (QStringList{task->idText() + QStringLiteral("-early"), task->idText() + QStringLiteral("-due")}));

    task->setIsBurned(true);
    engine.schedule(*task);
    EXPECT_TRUE(center.pending.isEmpty());

    // The burn is taken back first, so the empty centre below is due to the completion alone.
    task->setIsBurned(false);
    task->setIsCompleted(true);
    engine.schedule(*task);
    EXPECT_TRUE(center.pending.isEmpty());

    // The note is open again here, so what leaves the centre empty is the missing due date.
    task->setIsCompleted(false);
    task->setDueDate(std::nullopt);
    engine.schedule(*task);
    EXPECT_TRUE(center.pending.isEmpty());
}

TEST_F(EngineWithCenter, RescheduleAllRebuildsOpenNotesOnly)
{
    auto stale = note(at("2026-03-12 00:00"));
    engine.schedule(*stale); // left from before, and finished since
    stale->setIsCompleted(true);

    auto open = note(at("2026-03-12 00:00"));
    auto burned = note(at("2026-03-12 00:00"));
    burned->setIsBurned(true);
    auto undecided = note(at("2026-03-13 00:00"));
    undecided->setIsBurned(std::nullopt); // missing counts as not burned

    // Forgets the removals made by schedule above, so the check below sees those of rescheduleAll
    // alone.
    center.removals.clear();
    // The finished note still has a request in the centre from before. One removal of everything
    // clears it, after which the two open notes are added in the order given.
    engine.rescheduleAll({stale.get(), open.get(), burned.get(), undecided.get()});
    EXPECT_EQ(center.removeAllCalls, 1);
    EXPECT_TRUE(center.removals.isEmpty()); // nothing is left to cancel one note at a time
    EXPECT_EQ(center.pendingIdentifiers(),
              (QStringList{open->idText() + QStringLiteral("-day"), undecided->idText() + QStringLiteral("-day")}));

    // An empty list still clears the centre, here of the two requests just made.
    engine.rescheduleAll({});
    EXPECT_TRUE(center.pending.isEmpty());
}

TEST_F(EngineWithCenter, CancelRemovesTheFourIdentifiersOnly)
{
    // Both notes have the same due time, so their requests differ in the id prefix and in nothing
    // else that cancel could go by.
    auto a = note(at("2026-03-11 14:00"));
    auto b = note(at("2026-03-11 14:00"));
    engine.schedule(*a);
    engine.schedule(*b);
    engine.cancel(a->idText());
    EXPECT_EQ(center.removals.last(), NotificationEngine::identifiers(a->idText()));
    EXPECT_EQ(center.pending.size(), 3);
    for (const auto &r : center.pending)
        EXPECT_TRUE(r.identifier.startsWith(b->idText()));
}

TEST_F(EngineWithCenter, NotesWhoseStoredIdsAreNotCanonicalUuidsKeepTheirOwnReminders)
{
    // Two ids that are no UUID, and one UUID stored in lower and in upper case: as QUuid the
    // first two are both null and the last two equal.
    const QStringList keys{QStringLiteral("note-a"), QStringLiteral("note-b"),
                           QStringLiteral("0a1b2c3d-0000-4000-8000-00000000abcd"),
                           QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCD")};
    StoreFixture store;
    // The notes are saved with ordinary ids and told apart by their text, which the raw update
    // below uses to give each its odd id.
    for (int i = 0; i < keys.size(); ++i)
        store.context().insert(note(at("2026-03-11 14:00"), QStringLiteral("note %1").arg(i)).release());
    ASSERT_TRUE(store.context().save());
    // Closed before the raw update and reopened after it, so the notes are read with the new ids
    // and none is held from before.
    store.close();
    for (int i = 0; i < keys.size(); ++i)
        ASSERT_TRUE(
            store.execRaw(QStringLiteral("UPDATE Task SET id = '%1' WHERE text = 'note %2'").arg(keys[i]).arg(i)));
    store.reopen();
    for (const QString &key : keys) {
        Task *task = store.context().fetchByKey<Task>(key);
        ASSERT_NE(task, nullptr) << key.toStdString();
        engine.schedule(*task);
    }
    // Twelve requests. Were the ids turned into QUuid on the way, each pair would share its
    // identifiers and six would be left.
    EXPECT_EQ(center.pending.size(), 3 * keys.size());

    // One id of each pair is cancelled; the other one must keep its three reminders.
    engine.cancel(keys[0]);
    engine.cancel(keys[2]);
    EXPECT_EQ(center.pending.size(), 3 * 2);
    for (const auto &r : center.pending)
        EXPECT_TRUE(r.identifier.startsWith(keys[1]) || r.identifier.startsWith(keys[3])) << r.identifier.toStdString();
}

TEST_F(EngineWithCenter, WithoutBundleIdentifierEverythingIsANoOp)
{
    // The same centre as the fixture's engine, but an engine given no identifier. Every call below
    // must leave the centre untouched, including the removals.
    NotificationEngine bare(
        &center, [this] { return now; }, QString());
    auto task = note(at("2026-03-11 14:00"));
    bare.requestAuthorization();
    bare.becomeDelegate();
    bare.schedule(*task);
    bare.cancel(task->idText());
    bare.rescheduleAll({task.get()});
    EXPECT_EQ(center.authorizationRequests, 0);
    EXPECT_EQ(center.delegate(), nullptr);
    EXPECT_TRUE(center.added.isEmpty());
    EXPECT_TRUE(center.removals.isEmpty());
    EXPECT_EQ(center.removeAllCalls, 0);

    // The counterpart with an identifier: the same fake does record these calls, so the zeros
    // above come from the engine and not from the fake.
    engine.becomeDelegate();
    engine.requestAuthorization();
    EXPECT_EQ(center.delegate(), &engine);
    EXPECT_EQ(center.authorizationRequests, 1);
    // A reminder that arrives while the application is in front is shown as a banner with sound,
    // and neither listed nor badged.
    const PresentationOptions options = engine.willPresent(NotificationRequest{});
    EXPECT_TRUE(options.banner);
    EXPECT_TRUE(options.sound);
    EXPECT_FALSE(options.list);
    EXPECT_FALSE(options.badge);
}

TEST_F(EngineWithCenter, ARebuildFromTheStoredFieldsArmsWhatARebuildFromTheNotesArms)
{
    struct Case {
        const char *due; // null: no due date
        bool completed;
        std::optional<bool> burned;
    };
    // The position of a row matters: rows 8 and 9 are changed by index after the save.
    const Case cases[] = {
        {"2026-03-11 14:00", false, false},        // timed, ahead: three reminders
        {"2026-03-12 00:00", false, false},        // date-only, ahead
        {"2026-03-10 10:30", false, std::nullopt}, // due today: burn never decided
        {"2026-03-09 20:00", false, false},        // a day and a half back: its morning reminder has passed
        {"2026-03-01 14:00", false, false},        // long past
        {"2026-03-11 14:00", true, false},         // finished
        {"2026-03-11 14:00", false, true},         // burned
        {nullptr, false, false},                   // undated
        {"2026-03-13 09:30", false, false},        // finished below, not yet saved
        {"2026-03-14 09:30", false, false},        // burned below, not yet saved
    };
    StoreFixture store;
    QList<Task *> tasks;
    for (const Case &c : cases) {
        auto task = note(c.due ? std::optional<QDateTime>(at(c.due)) : std::nullopt,
                         QStringLiteral("note %1").arg(tasks.size()));
        task->setIsCompleted(c.completed);
        task->setIsBurned(c.burned);
        tasks.append(task.get());
        store.context().insert(task.release());
    }
    ASSERT_TRUE(store.context().save());
    // The file still has these two as open with a due date ahead. Reading it without regard to the
    // context's unsaved changes would list them, and would miss the new note inserted below.
    tasks[8]->setIsCompleted(true);
    tasks[9]->setIsBurned(true);
    auto fresh = note(at("2026-03-15 18:00"), QStringLiteral("unsaved"));
    store.context().insert(fresh.release());

    QString error;
    const QList<NotificationEngine::Note> notes =
        NotificationEngine::notesWithRemindersAhead(store.context(), now, &error);
    EXPECT_TRUE(error.isEmpty());
    // Five notes, though one of them yields nothing: the note due on 9 March at 20:00 is still
    // read, but its last reminder, at 09:00 that day, has passed.
    EXPECT_EQ(notes.size(), 5); // the first four, and the unsaved one
    engine.rescheduleAllNotes(notes);
    // A copy, because the next rebuild clears the centre and fills it again from the Task objects.
    // The comparison covers the order as well.
    const QList<NotificationRequest> fromFields = center.pending;

    engine.rescheduleAll(Task::fetchWithRemindersAhead(store.context(), now));
    EXPECT_EQ(fromFields, center.pending);
    // By note: three for the timed one on 11 March, one for the date-only one, 10:15 and 10:30 for
    // the one due today, none for the past one and three for the unsaved one.
    EXPECT_EQ(fromFields.size(), 3 + 1 + 2 + 0 + 3);

    // A store that cannot be read gives no note.
    auto orphan = store.container().makeContext();
    // The context made just before outlives the closed store, so its read fails. The error text is
    // what tells this from a store that has no note to remind of.
    store.close();
    error.clear();
    EXPECT_TRUE(NotificationEngine::notesWithRemindersAhead(*orphan, now, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(EngineWithCenter, ArmedAheadTheCentreHoldsTheComingStretchAndTimeBringsInTheRestAsBefore)
{
    // Reminders at every distance from the launch (10 March, 10:00): past, today, within the
    // horizon, split by its end, beyond it, across the change to summer time, far ahead.
    const char *dues[] = {"2026-03-01 14:00", "2026-03-09 20:00", "2026-03-10 00:00", "2026-03-10 10:30",
                          "2026-03-10 18:00", "2026-03-11 08:00", "2026-03-12 00:00", "2026-03-12 09:30",
                          "2026-03-12 23:00", "2026-03-13 14:00", "2026-03-20 00:00", "2026-03-25 08:00",
                          "2026-03-29 14:00", "2026-04-25 16:00"};
    StoreFixture store;
    QString movedKey;
    for (const char *due : dues) {
        auto task = note(at(due), QString::fromLatin1(due));
        movedKey = task->idText(); // the last one
        store.context().insert(task.release());
    }
    auto finished = note(at("2026-03-11 14:00"), QStringLiteral("finished"));
    finished->setIsCompleted(true);
    store.context().insert(finished.release());
    ASSERT_TRUE(store.context().save());

    // Reduces requests to pairs of identifier and moment, so the order of arming does not count.
    // The moment is needed because a moved note uses the same identifiers again for its new times.
    auto seen = [](const QList<NotificationRequest> &requests) {
        std::set<std::pair<QString, qint64>> out;
        for (const NotificationRequest &r : requests)
            out.insert({r.identifier, r.fireDate.toMSecsSinceEpoch()});
        return out;
    };
    // What a launch arms over every note, all at once.
    FakeUserNotificationCenter whole;
    // The reference: a second engine on the same clock with a centre of its own, which arms
    // everything at the start. The horizon is judged against its list.
    NotificationEngine before(
        &whole, [this] { return now; }, AppId::id(), [] { return calendar; });
    before.rescheduleAllNotes(NotificationEngine::notesWithRemindersAhead(store.context(), now));
    QList<NotificationRequest> armedBefore = whole.pending;
    // Counted by hand from the list: the first three notes give none, the two date-only ones ahead
    // give one each, those due later on 10 March two each, and the other seven three each.
    ASSERT_EQ(armedBefore.size(), 27);

    FakeTimers timers;
    // The engine asks for notes by a stretch of time and is not handed them, so each extension
    // sees the store as it is then, including the note moved below.
    engine.armAhead(
        [&store](const QDateTime &from, const QDateTime &until, QString *error) {
            return NotificationEngine::notesWithRemindersBetween(store.context(), from, until, error);
        },
        timers);
    // A copy, since now moves on in the loop.
    const QDateTime launch = now;
    QList<NotificationRequest> withinHorizon;
    for (const NotificationRequest &r : armedBefore)
        if (r.fireDate <= launch.addMSecs(NotificationEngine::horizonMs))
            withinHorizon.append(r);
    EXPECT_EQ(center.pending, withinHorizon); // the same requests, in the same order
    // Seven come from the notes due on 10 and 11 March, one from the date-only note of 12 March
    // and three from the one due at 09:30. The note due at 23:00 that day adds its 09:00 reminder
    // alone; its other two lie past the horizon.
    EXPECT_EQ(withinHorizon.size(), 12);

    // Time passes hour by hour; on 15 March the last note moves to 20 March, still beyond
    // the horizon; on 22 March the machine sleeps for three days, and wakes after the note
    // due on 25 March: its reminders are armed at the wake, to be shown at once as before.
    for (int hour = 1; hour <= 60 * 24; ++hour) {
        // The clock moves before the timers, so a callback that fires in this step already reads
        // the new time. Steps of one hour from 10:00 hit the two moments compared below exactly,
        // as both lie before the change to summer time.
        now = now.addSecs(3600);
        timers.advance(3600 * 1000);
        if (now == at("2026-03-15 10:00")) {
            Task *moved = store.context().fetchByKey<Task>(movedKey);
            ASSERT_NE(moved, nullptr);
            moved->setDueDate(at("2026-03-20 12:00"));
            engine.schedule(*moved);
            const auto movedReminders = NotificationEngine::remindersFor(moved->idText(), moved->text(),
                                                                         moved->dueDate(), false, false, now, calendar);
            // The reference follows the move: the three April reminders go, and those for 20 March
            // at 11:45, 12:00 and 09:00 come in. The April ones must then never be armed.
            armedBefore.removeIf([&](const NotificationRequest &r) { return r.identifier.startsWith(movedKey); });
            armedBefore.append(movedReminders);
            ASSERT_EQ(movedReminders.size(), 3);
        }
        if (now == at("2026-03-22 10:00")) {
            // The clock jumps without the timers being advanced, so no timer makes up for the
            // three days and the call to keepAhead has to.
            now = at("2026-03-25 10:00");
            engine.keepAhead();
        }
        // Every reminder is armed at least half a horizon before it fires.
        const auto added = seen(center.added);
        // Checked after every hour against all that was ever added, so a reminder armed too late
        // fails at that hour and not just at the end. Moments already past stay in the check.
        for (const NotificationRequest &r : armedBefore) {
            if (r.fireDate <= now.addMSecs(NotificationEngine::extendBeforeEndMs)) {
                ASSERT_TRUE(added.count({r.identifier, r.fireDate.toMSecsSinceEpoch()}))
                    << r.identifier.toStdString() << " at " << now.toString(Qt::ISODate).toStdString();
            }
        }
    }
    // In the end exactly what the launch armed before, with the moved note's new ones.
    EXPECT_EQ(seen(center.added), seen(armedBefore));
    // One removal of everything in the whole run: later extensions, the moved note and the wake
    // add to what is pending and do not start again from an empty centre.
    EXPECT_EQ(center.removeAllCalls, 1);
}
