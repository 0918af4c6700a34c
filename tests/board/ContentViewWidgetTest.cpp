/*
 * Drives the whole board widget over a real store and checks what the user would see, what the
 * board state holds and what ends up stored. A test fills the store through addNote(), builds a
 * ContentView from services(), shows it, and calls settle() so that queued work is done before it
 * looks. Input comes as key and mouse events, as signals on the shared Events object or as direct
 * changes to the state. Time stands still at one morning unless a test supplies its own clock, and
 * animations are off unless it turns them on and ends them with completeAnimations().
 */
#include "board/AshesOverlay.h"
#include "board/BoardListView.h"
#include "board/ContentView.h"
#include "board/DeskTray.h"
#include "board/EmptyBoardView.h"
#include "board/MinuteTicker.h"
#include "board/strips/BoardHeader.h"
#include "board/strips/BoardStatsPopover.h"
#include "board/card/CardFacePainter.h"
#include "board/card/TaskStickyCard.h"
#include "look/ScreenFrameReader.h"
#include "board/strips/BoardSearchBar.h"
#include "model/Events.h"
#include "model/PendingCrushes.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "support/FakeBoardForms.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

namespace {

// The zone is given explicitly, so adding days or seconds to this time does not depend on the zone
// of the machine.
const QDateTime morning(QDate(2026, 12, 18), QTime(10, 0), QTimeZone("Europe/Berlin"));

class ContentViewWidgetTest : public ::testing::Test {
protected:
    // services() hands out pointers to these members. A board therefore has to be a local of the
    // test body, which is destroyed before the fixture is.
    StoreFixture store;
    Defaults defaults;
    Events events;
    PendingCrushes pending;
    // Takes one word per recorded effect, in the order of the calls. The tab, the actions and the
    // card flight write different words, so a test can tell which of them acted.
    QStringList log;

    ContentView::Services services()
    {
        ContentView::Services s;
        s.context = &store.context();
        s.defaults = &defaults;
        s.clock = fixedClock(morning);
        s.events = &events;
        // With reduced motion a view switch is over when setViewState() returns, so tests can look
        // at the widgets straight away. Tests of the animation itself replace this function before
        // they build the board.
        s.reduceMotion = [] { return true; };
        s.playStick = [this] { log << "tab stick"; };
        // The clock is copied here and again into the card services below. A test that replaces
        // only s.clock later leaves those two copies at the fixed morning.
        s.actions.clock = s.clock;
        s.actions.playStick = [this] { log << "stick"; };
        s.actions.playCrush = [this] { log << "crush"; };
        s.actions.undo = [](ModelContext &) { return false; };
        CardCrush::Services &c = s.cardServices;
        c = CardCrush::Services{};
        c.defaults = &defaults;
        c.events = &events;
        c.pending = &pending;
        c.clock = s.clock;
        // The cards' own sounds are left out of the log, so "stick" and "crush" in it come from
        // the board actions alone.
        c.playStick = [] {};
        c.playCrush = [] {};
        c.cancelReminders = [](const QString &) {};
        // Finishes at once by calling done(), which stands for the end of the flight; a
        // replacement has to call it too, or the crush would be left waiting for its end.
        c.play = [this](const QRectF &, const QColor &, bool, std::function<void()> done) {
            log << "flight";
            done();
        };
        // Closes the loop from card to board: the finished crush is announced on the same Events
        // object the board listens to, and that is what brings up the toast.
        c.postCrushDidComplete = [this] { emit events.crushDidComplete(); };
        c.reduceMotion = [] { return true; };
        // The tests move the day on themselves, through calendarDayChanged() or
        // incrementDayTick().
        s.followDayChange = false;
        useFakeBoardForms(s);
        return s;
    }

    // Inserts the note without saving it, so the caller decides when it reaches the store. The
    // long argument list is there to reach the creation time at its end, which sets the order on
    // the board: the newest note comes first, so one with minutesAgo 1 stands before one with 2.
    Task *addNote(const QString &text, int minutesAgo)
    {
        auto *t = new Task(text, QStringLiteral("#FFE169"), std::nullopt, Recurrence::none, TaskTag::none, std::nullopt,
                           std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none, Task::defaultBoard, false,
                           false, {}, 0, morning.addSecs(-60 * minutesAgo));
        store.context().insert(t);
        return t;
    }
    // Runs the events that are pending now. It does not wait for timers, and work queued in
    // several stages can need more than one call.
    static void settle() { QCoreApplication::processEvents(); }
};

} // namespace

TEST_F(ContentViewWidgetTest, DoubleClickOnTheEmptyAreaOpensTheNewNoteForm)
{
    Task *only = addNote(QStringLiteral("one note"), 1);
    ASSERT_TRUE(store.context().save());
    ContentView board(services());
    board.show();
    settle();
    BoardListView *list = board.listView();
    ASSERT_TRUE(list->hasFocus());
    auto *grid = list->findChild<QWidget *>(QStringLiteral("BoardGrid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(list->builtCards().size(), 1);
    // One note: the left column holds it, the right one stays empty.
    EXPECT_LT(list->cardGeometry(0).center().x(), BoardGeometry::boardSize / 2);

    // The point has to miss the only card, because a double click on a card edits its note, as the
    // end of this test shows.
    QTest::mouseDClick(grid, Qt::LeftButton, {}, QPoint(300, 80));
    EXPECT_TRUE(board.state().viewState().isAdd());
    ASSERT_NE(board.formView(), nullptr);
    EXPECT_FALSE(list->isVisible());

    // The form's back button returns to the list, which takes the keyboard focus again.
    auto *back = board.formView()->findChild<QPushButton *>(QStringLiteral("BoardFormBack"));
    ASSERT_NE(back, nullptr);
    back->click();
    settle();
    EXPECT_TRUE(board.state().viewState().isList());
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->hasFocus());

    // A double click on the card opens that note instead.
    TaskStickyCard *card = list->cardFor(only->idText());
    ASSERT_NE(card, nullptr);
    QTest::mouseDClick(card, Qt::LeftButton, {}, card->rect().center());
    // Comparing with edit(only) also checks which note was opened, not just that some edit form is
    // up.
    EXPECT_EQ(board.state().viewState(), AppViewState::edit(only));
}

TEST_F(ContentViewWidgetTest, EmptyBoardClickAndBoardEventsAndToast)
{
    ContentView board(services());
    board.show();
    settle();
    EmptyBoardView *empty = board.emptyState();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_GE(empty->height(), BoardListView::emptyMinHeight);
    QTest::mouseClick(empty, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(board.state().viewState().isAdd());
    // Goes back through the state and not through a button, so that the next click starts from the
    // list again.
    board.state().setViewState(AppViewState::list());
    settle();

    // The empty board takes clicks down to the bottom of the note area.
    QWidget *viewport = board.listView()->noteArea()->viewport();
    const QPoint nearBottom(viewport->width() / 2, viewport->height() - 4);
    // childAt() returns the innermost visible child, which may be a label inside the empty view.
    // That is why an ancestor check follows, and why the click point is mapped into the widget
    // that was hit.
    QWidget *hit = viewport->childAt(nearBottom);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == empty || empty->isAncestorOf(hit)) << hit->objectName().toStdString();
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(viewport, nearBottom));
    EXPECT_TRUE(board.state().viewState().isAdd());
    board.state().setViewState(AppViewState::list());

    emit events.showAddTask();
    EXPECT_TRUE(board.state().viewState().isAdd());

    // No card is crushed here; the signal alone has to be enough to show the toast.
    emit events.crushDidComplete();
    EXPECT_EQ(board.state().undoToast(), std::optional<QString>(QStringLiteral("Crushed — Ctrl+Z to undo")));
    QWidget *chip = board.toastChip();
    EXPECT_TRUE(chip->isVisible());
    // The chip lies over the board, so it must let clicks through to what is below it.
    EXPECT_TRUE(chip->testAttribute(Qt::WA_TransparentForMouseEvents));
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge: a
    // chip at y 10 with height 20 has bottom 29 and its edge at 30. The centre check allows one
    // pixel because center() works in whole numbers.
    EXPECT_EQ(chip->geometry().bottom() + 1, BoardGeometry::boardSize - ContentView::toastBottomInset);
    EXPECT_LE(std::abs(chip->geometry().center().x() - BoardGeometry::boardSize / 2), 1);
}

TEST_F(ContentViewWidgetTest, KeyboardCrushReachesACardBelowTheFold)
{
    QList<Task *> notes;
    for (int i = 0; i < 24; ++i)
        notes.append(addNote(QStringLiteral("note %1").arg(i), i + 1));
    ASSERT_TRUE(store.context().save());
    ContentView board(services());
    board.resize(BoardGeometry::boardSize, BoardGeometry::boardSize);
    board.show();
    settle();
    BoardListView *list = board.listView();
    EXPECT_LT(list->builtCards().size(), 24); // the grid builds what it shows

    // Select the last note (position 23) with the keys: down from nothing, then down by two.
    for (int i = 0; i < 13; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    // The first Down selects position 0 and the next eleven reach 22. The thirteenth would lead to
    // 24, past the end, and must stop at the last note, 23.
    ASSERT_EQ(board.state().selectedTaskID(), notes.last()->idText());
    TaskStickyCard *card = list->cardFor(notes.last()->idText());
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isSelected());
    // Card geometry is relative to the grid, so the scroll offset is taken off to get viewport
    // coordinates: a card at 950 with the bar at 900 stands at 50. The two checks below ask only
    // that the card touches the visible part, not that it fits in it.
    const QRect inView = card->geometry().translated(0, -list->noteArea()->verticalScrollBar()->value());
    EXPECT_GE(inView.bottom(), 0);
    EXPECT_LE(inView.top(), list->noteArea()->viewport()->height());

    // The fake flight ends inside this key press, so the crush is already complete when settle()
    // runs.
    QTest::keyClick(list, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_TRUE(log.contains("flight"));
    settle();
    EXPECT_TRUE(notes.last()->isCompleted());
    // The selection moved to the new last note and the crush toast shows.
    EXPECT_EQ(board.state().selectedTaskID(), notes.at(22)->idText());
    EXPECT_TRUE(board.state().undoToast().has_value());
}

TEST_F(ContentViewWidgetTest, StoredIdsThatAreNotCanonicalUuidsEachKeepTheirCard)
{
    // Two ids that are no UUID, and one UUID stored in lower and in upper case: as QUuid the
    // first two are both null and the last two equal, yet each row is a note of its own.
    const QStringList keys{QStringLiteral("note-a"), QStringLiteral("note-b"),
                           QStringLiteral("0a1b2c3d-0000-4000-8000-00000000abcd"),
                           QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCD")};
    for (int i = 0; i < keys.size(); ++i)
        addNote(QStringLiteral("note %1").arg(i), i + 1);
    ASSERT_TRUE(store.context().save());
    // Closed before the ids are rewritten, so that the context opened afterwards reads the new ids
    // and holds no note under an old one. The text serves as the handle in the UPDATE, since it is
    // unique per row.
    store.close();
    for (int i = 0; i < keys.size(); ++i)
        ASSERT_TRUE(
            store.execRaw(QStringLiteral("UPDATE Task SET id = '%1' WHERE text = 'note %2'").arg(keys[i]).arg(i)));
    store.reopen();

    ContentView board(services());
    board.resize(BoardGeometry::boardSize, BoardGeometry::boardSize);
    board.show();
    settle();
    BoardListView *list = board.listView();
    ASSERT_EQ(list->builtCards().size(), keys.size());
    for (const QString &key : keys) {
        TaskStickyCard *card = list->cardFor(key);
        ASSERT_NE(card, nullptr) << key.toStdString();
        ASSERT_NE(card->task(), nullptr);
        // The exact text is compared, upper and lower case included; otherwise the last two keys
        // could both be answered by the same card.
        EXPECT_EQ(card->task()->idText(), key);
    }

    // Crush every note from the keys: each crush reaches the selected note and is saved.
    QTest::keyClick(list, Qt::Key_Right);
    for (int i = 0; i < keys.size(); ++i) {
        // No arrow key is pressed between the crushes, so the selection has to pass to a remaining
        // note by itself each time.
        ASSERT_TRUE(board.state().selectedTaskID().has_value()) << i;
        QTest::keyClick(list, Qt::Key_Backspace, Qt::ControlModifier);
        settle();
    }
    store.reopen();
    for (const QString &key : keys) {
        // Looks each note up in the reopened store, so a crush that changed only the object in
        // memory would fail here.
        Task *stored = store.context().fetchByKey<Task>(key);
        ASSERT_NE(stored, nullptr) << key.toStdString();
        EXPECT_TRUE(stored->isCompleted()) << key.toStdString();
    }
}

TEST_F(ContentViewWidgetTest, ACrushAfterAScrollFliesFromWhereTheCardIsNow)
{
    QList<Task *> notes;
    for (int i = 0; i < 12; ++i)
        notes.append(addNote(QStringLiteral("note %1").arg(i), i + 1));
    ASSERT_TRUE(store.context().save());
    ContentView::Services s = services();
    // Declared before the board because the play function writes to it through a reference.
    QRectF flight;
    s.cardServices.play = [&flight](const QRectF &from, const QColor &, bool, std::function<void()> done) {
        flight = from;
        done();
    };
    ContentView board(s);
    board.resize(BoardGeometry::boardSize, BoardGeometry::boardSize);
    board.show();
    settle();
    TaskStickyCard *card = board.listView()->cardFor(notes.at(2)->idText());
    ASSERT_NE(card, nullptr);
    // Moves the card on the screen after it was built. A start position remembered from before the
    // scroll would be off by this distance.
    board.listView()->noteArea()->verticalScrollBar()->setValue(90);
    settle();

    const qreal m = CardFacePainter::margin;
    // Measured before the crush, while the card still stands in its place. The frame is drawn in
    // by the margin on each side, as the flight starts from the paper and not from the edge of the
    // widget.
    const QRectF now = ScreenFrameReader::screenFrame(card).adjusted(m, m, -m, -m);
    card->crush();
    EXPECT_EQ(flight, now);
}

TEST_F(ContentViewWidgetTest, EachTabOpensAtItsTop)
{
    for (int i = 0; i < 24; ++i)
        addNote(QStringLiteral("note %1").arg(i), i + 1);
    ASSERT_TRUE(store.context().save());
    ContentView board(services());
    board.resize(BoardGeometry::boardSize, BoardGeometry::boardSize);
    board.show();
    settle();
    QScrollBar *bar = board.listView()->noteArea()->verticalScrollBar();
    // Without a scroll range the value would be 0 in any case and the checks below would prove
    // nothing.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    for (const QString &tab : {QString(Task::defaultBoard), QStringLiteral("All")}) {
        board.state().setSelectedBoard(tab);
        settle();
        EXPECT_EQ(bar->value(), 0) << tab.toStdString();
        // Scrolls down again so that the next tab has a position to reset. Both tabs are long
        // enough for it, because addNote() puts all the notes on the default board.
        bar->setValue(bar->maximum());
    }
}

TEST_F(ContentViewWidgetTest, TheSearchFieldKeepsItsKeys)
{
    Task *first = addNote(QStringLiteral("milk"), 1);
    // All three texts contain the search word, so the filter hides none of them. An arrow key that
    // leaked to the list would have another note to move to, and the selection check would notice.
    addNote(QStringLiteral("more milk"), 2);
    addNote(QStringLiteral("milk again"), 3);
    ASSERT_TRUE(store.context().save());
    ContentView board(services());
    board.show();
    settle();
    QTest::keyClick(board.listView(), Qt::Key_Down);
    ASSERT_EQ(board.state().selectedTaskID(), first->idText());

    board.state().setShowSearch(true);
    settle();
    ASSERT_NE(board.searchBar(), nullptr);
    QLineEdit *field = board.searchBar()->field();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("milk"));
    // A leaked arrow would move the selection, and a leaked Return or Enter could leave the list,
    // so both are checked after each key.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(field, key);
        EXPECT_EQ(board.state().selectedTaskID(), first->idText()) << key;
        EXPECT_TRUE(board.state().viewState().isList()) << key;
    }
    EXPECT_EQ(board.state().search(), QStringLiteral("milk"));
    // Escape still reaches the board and clears the selection.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(board.state().selectedTaskID().has_value());
}

TEST_F(ContentViewWidgetTest, AFailedSaveShowsWhyUntilASaveSucceeds)
{
    ContentView board(services());
    board.show();
    settle();
    QWidget *notice = board.saveProblemNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible());

    // The trigger makes SQLite refuse each insert with a message of its own, which can then be
    // looked for in the notice.
    ASSERT_TRUE(store.execRaw(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON Task BEGIN SELECT RAISE(ABORT, 'no space left'); END;")));
    addNote(QStringLiteral("not yet saved"), 1);
    EXPECT_FALSE(store.context().save());
    // There is no settle() in between: the notice has to follow within the save itself.
    EXPECT_TRUE(notice->isVisible());
    auto *label = qobject_cast<QLabel *>(notice);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(QStringLiteral("could not be saved")));
    EXPECT_TRUE(label->text().contains(QStringLiteral("no space left")));
    // The text carries a message from the database. As plain text, characters in it that look like
    // markup are shown as they are.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_GT(notice->height(), 0);

    ASSERT_TRUE(store.execRaw(QStringLiteral("DROP TRIGGER refuse")));
    // The note refused above is still pending in the context, so this save writes it without
    // another insert by the test.
    ASSERT_TRUE(store.context().save());
    EXPECT_FALSE(notice->isVisible());

    // The nightly burn's context, on the same store: its failed save shows here as well.
    auto burn = store.container().makeContext();
    ASSERT_TRUE(store.execRaw(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Task BEGIN SELECT RAISE(ABORT, 'read-only now'); END;")));
    // Changes a row that exists by now, which is why this trigger watches updates and not inserts.
    Task::fetchAll(*burn).first()->setIsBurned(true);
    EXPECT_FALSE(burn->save());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(label->text().contains(QStringLiteral("read-only now")));
    ASSERT_TRUE(store.execRaw(QStringLiteral("DROP TRIGGER refuse")));
    // The second context kept its change after the failure, so saving it again is enough to take
    // the notice away.
    ASSERT_TRUE(burn->save());
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(ContentViewWidgetTest, AshesOverlayRevivesAndSweeps)
{
    Task *ash = addNote(QStringLiteral("burned"), 5);
    ash->setIsBurned(true);
    ash->setBurnedAt(morning.addSecs(-3600));
    // This one gets no burn time and must still be listed, hence the two revive buttons expected
    // below.
    Task *other = addNote(QStringLiteral("also burned"), 6);
    other->setIsBurned(true);
    ASSERT_TRUE(store.context().save());
    ContentView board(services());
    board.show();
    settle();
    board.state().setShowBurned(true);
    AshesOverlay *overlay = board.ashesOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), board.rect());

    auto revives = overlay->findChildren<QPushButton *>(QStringLiteral("AshesRevive"));
    ASSERT_EQ(revives.size(), 2);
    // The first button is expected to belong to ash, the newer note and the only one with a burn
    // time.
    revives.first()->click();
    settle();
    EXPECT_EQ(ash->isBurned(), std::optional<bool>(false));
    EXPECT_EQ(ash->revivedAt(), morning);
    // The buttons are looked up again because the overlay changes with the revival, and pointers
    // from the earlier list may no longer be valid.
    EXPECT_EQ(overlay->findChildren<QPushButton *>(QStringLiteral("AshesRevive")).size(), 1);
    EXPECT_EQ(board.state().activeTasks().size(), 1);

    overlay->findChild<QPushButton *>(QStringLiteral("AshesSweep"))->click();
    settle();
    EXPECT_FALSE(board.state().showBurned());
    // The overlay exists only while it is open, so a closed one is null and not merely hidden.
    EXPECT_EQ(board.ashesOverlay(), nullptr);
    // One sound for the revival and one for the sweep. There is no "flight" between them, so swept
    // notes go without the card animation.
    EXPECT_EQ(log, (QStringList{"stick", "crush"}));
    store.reopen();
    EXPECT_EQ(Task::fetchAll(store.context()).size(), 1);
}

TEST_F(ContentViewWidgetTest, ViewSwitchRunsOnSnapshotsAndEndsOnTheForm)
{
    addNote(QStringLiteral("a note"), 1);
    ASSERT_TRUE(store.context().save());
    ContentView::Services s = services();
    // Turned on for the board only; the card services keep their own function, which still asks
    // for reduced motion.
    s.reduceMotion = [] { return false; };
    ContentView board(s);
    board.show();
    settle();
    board.state().setViewState(AppViewState::add());
    EXPECT_TRUE(board.isAnimating());
    ASSERT_NE(board.formView(), nullptr);
    EXPECT_FALSE(board.formView()->isVisible()); // the snapshots move, not the widgets
    EXPECT_FALSE(board.listView()->isVisible());
    // A second switch while the first runs ends the first at once.
    board.state().setViewState(AppViewState::list());
    board.completeAnimations();
    EXPECT_FALSE(board.isAnimating());
    // Going back to the list removes the form altogether, even though its slide in was cut short.
    EXPECT_EQ(board.formView(), nullptr);
    EXPECT_TRUE(board.listView()->isVisible());

    board.state().setShowBurned(true);
    board.completeAnimations();
    ASSERT_NE(board.ashesOverlay(), nullptr);
    EXPECT_TRUE(board.ashesOverlay()->isVisible());
    board.state().setShowBurned(false);
    // Closing is animated as well, and the overlay is gone only once that has ended.
    board.completeAnimations();
    EXPECT_EQ(board.ashesOverlay(), nullptr);
}

TEST_F(ContentViewWidgetTest, AClickDuringTheViewSwitchReachesTheIncomingView)
{
    ContentView::Services s = services();
    s.reduceMotion = [] { return false; };
    ContentView board(s);
    board.show();
    settle();
    board.state().setViewState(AppViewState::add());
    ASSERT_TRUE(board.isAnimating());
    auto *back = board.formView()->findChild<QPushButton *>(QStringLiteral("BoardFormBack"));
    ASSERT_NE(back, nullptr);
    // Through the window, as the pointer would: the slide covers the form, the click must
    // still reach its button.
    const QPoint at = back->mapTo(board.window(), back->rect().center());
    // Sent to the native window, so Qt itself works out which widget gets it. A click sent
    // straight to the button would skip whatever covers it and prove nothing.
    QTest::mouseClick(board.window()->windowHandle(), Qt::LeftButton, {}, at);
    settle();
    board.completeAnimations();
    EXPECT_TRUE(board.state().viewState().isList());
}

TEST_F(ContentViewWidgetTest, KeysTypedDuringTheViewSwitchReachTheIncomingForm)
{
    addNote(QStringLiteral("a note"), 1);
    ASSERT_TRUE(store.context().save());
    ContentView::Services s = services();
    s.reduceMotion = [] { return false; };
    // Filled by the form factory once the switch starts. QPointer turns null if the form is
    // deleted, so the assertion near the end also shows that the form is still there.
    QPointer<QLineEdit> field;
    s.makeAddTaskView = [&field](std::function<void()>, std::function<void()>, QWidget *parent) {
        auto *form = new QWidget(parent);
        field = new QLineEdit(form);
        // Giving focus to the form gives it to the field, so the board needs to know nothing about
        // the inside of the form.
        form->setFocusProxy(field);
        return form;
    };
    ContentView board(s);
    board.show();
    QApplication::setActiveWindow(&board);
    // Keys sent to a window go to its focus widget, which needs an active window. Where the
    // display grants none the test is skipped, not failed.
    if (!QTest::qWaitForWindowActive(&board))
        GTEST_SKIP() << "no window becomes active on this display";
    ASSERT_TRUE(board.listView()->hasFocus());

    board.state().setViewState(AppViewState::add());
    ASSERT_TRUE(board.isAnimating());
    // Through the window, as the keyboard would, while the form still slides in.
    for (char key : QByteArrayLiteral("Buy milk"))
        QTest::keyClick(board.windowHandle(), key);
    // The field must have had the focus from the first letter on. If the list had kept it for a
    // while, the start of the text would be missing.
    settle();
    board.completeAnimations();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), QStringLiteral("Buy milk"));
    EXPECT_EQ(board.state().search(), QString());
    EXPECT_FALSE(board.state().selectedTaskID().has_value());
}

TEST_F(ContentViewWidgetTest, ChangeOfDayWakesARepeatingNote)
{
    Task *tomorrow = addNote(QStringLiteral("daily standup"), 1);
    tomorrow->setRecurrence(Recurrence::daily);
    tomorrow->setDueDate(morning.addDays(1));
    ASSERT_TRUE(store.context().save());
    // The clock reads this variable by reference, so an assignment to it moves the board's time.
    QDateTime now = morning;
    ContentView::Services s = services();
    s.clock = [&now] { return now; };
    ContentView board(s);
    board.show();
    settle();
    EXPECT_TRUE(board.state().activeTasks().isEmpty());
    EXPECT_TRUE(board.emptyState()->isVisible());

    now = morning.addDays(1).addSecs(-9 * 3600 + 60); // 00:01 the next day
    // The due time of 10:00 is still hours away at this point: the note wakes with the day it is
    // due, not with the hour.
    board.calendarDayChanged();
    settle();
    EXPECT_EQ(board.state().dayTick(), 1);
    EXPECT_EQ(board.state().activeTasks(), QList<Task *>{tomorrow});
    EXPECT_NE(board.listView()->cardFor(tomorrow->idText()), nullptr);
    EXPECT_FALSE(board.emptyState()->isVisible());
}

TEST_F(ContentViewWidgetTest, OverManyNotesTheBoardFetchesOnlyTheNotesOfItsCards)
{
    // 40 open notes, 20 finished, 10 burned today, all saved and none held by the context.
    const QDateTime dayStart(morning.date(), QTime(0, 30), morning.timeZone());
    // Numbers 0 to 39 stay open, 40 to 59 are finished and 60 to 69 are burned. The youngest is 10
    // minutes old and the oldest 79, which leaves the needle, at 200, as the last note of all.
    for (int i = 0; i < 70; ++i) {
        Task *t = addNote(QStringLiteral("note %1").arg(i), i + 10);
        if (i >= 40 && i < 60)
            t->setIsCompleted(true);
        if (i >= 60) {
            t->setIsBurned(true);
            t->setBurnedAt(dayStart);
        }
    }
    Task *needle = addNote(QStringLiteral("Find the NEEDLE"), 200); // the oldest
    const QString needleId = needle->idText();
    ASSERT_TRUE(store.context().save());
    store.reopen();
    ModelContext &context = store.context();
    ASSERT_EQ(context.objectCount(), 0);

    ContentView board(services());
    board.resize(BoardGeometry::boardSize, BoardGeometry::boardSize);
    board.show();
    settle();
    BoardListView *list = board.listView();
    BoardState &state = board.state();
    const qsizetype built = list->builtCards().size();
    EXPECT_LT(built, 20);
    // One object per built card: neither listing nor counting the notes may load more of them.
    EXPECT_EQ(context.objectCount(), built);
    // Asks for a new listing at each call. The order is open, finished, burned, burned last night,
    // and due to burn tonight.
    auto counts = [&state] {
        const BoardState::Listing l = state.listing();
        return QList<int>{int(l.active.size()), l.completedTasksCount, int(l.burned.size()), l.ashesFromLastNight,
                          l.burnableTonight};
    };
    // The needle makes the open notes 41. None of them has a due date, so all 41 count for
    // tonight.
    EXPECT_EQ(counts(), (QList<int>{41, 20, 10, 10, 41}));
    EXPECT_EQ(board.header()->completedCount(), 20);
    EXPECT_EQ(board.deskTray()->burnedCount(), 10);

    // A search reads the stored texts, not only those of the notes held.
    state.setSearch(QStringLiteral("needle"));
    // The needle is the oldest note and so far from the top that it has no card. It must be found
    // all the same, and in spite of the different case.
    ASSERT_EQ(state.activeTasks().size(), 1);
    EXPECT_EQ(state.activeTasks().first()->idText(), needleId);

    // A change in place is seen at once, and still after a new read of the store while it
    // waits unsaved; a new creation time moves the note.
    Task *held = context.fetchByKey<Task>(needleId);
    ASSERT_NE(held, nullptr);
    held->setText(QStringLiteral("hay"));
    EXPECT_TRUE(state.activeTasks().isEmpty());
    state.setSearch(QString());
    held->setIsCompleted(true);
    EXPECT_EQ(counts(), (QList<int>{40, 21, 10, 10, 40}));
    held->setIsCompleted(false);
    held->setCreatedAt(morning);
    // The store still has the old text and creation time, so the fresh read must not win over the
    // unsaved change. Created at morning, the note is now newer than the others, the next being 10
    // minutes old, and comes first.
    board.reloadTasks();
    EXPECT_EQ(counts(), (QList<int>{41, 20, 10, 10, 41}));
    EXPECT_EQ(state.keyAt(state.listing().active.first()).toString(), needleId);
    state.setSearch(QStringLiteral("HAY"));
    EXPECT_EQ(state.activeTasks(), QList<Task *>{held});
    state.setSearch(QString());

    // An unsaved removal and insert show after the context says so.
    context.remove(held);
    Task *fresh = addNote(QStringLiteral("fresh"), 0);
    settle(); // the board reads the notes again
    settle(); // and the grid follows
    EXPECT_EQ(state.keyAt(state.listing().active.first()).toString(), fresh->idText());
    // One note out and one in leaves the totals as they were, so the checks around this line, by
    // id, are what show the exchange.
    EXPECT_EQ(counts(), (QList<int>{41, 20, 10, 10, 41}));
    EXPECT_NE(list->cardFor(fresh->idText()), nullptr);
    EXPECT_EQ(list->cardFor(needleId), nullptr);
}

TEST_F(ContentViewWidgetTest, CardFacesFollowTheClockWithoutAHover)
{
    const QTimeZone berlin("Europe/Berlin");
    QDateTime now(QDate(2026, 12, 18), QTime(16, 58, 30), berlin);
    Task *dueTomorrow = addNote(QStringLiteral("dentist"), 3);
    dueTomorrow->setDueDate(QDateTime(QDate(2026, 12, 19), QTime(9, 0), berlin));
    Task *undated = addNote(QStringLiteral("- [ ] Tent\n- [ ] Stove\n- [ ] Map"), 2);
    ASSERT_TRUE(store.context().save());
    ContentView::Services s = services();
    s.clock = [&now] { return now; };
    // All three copies of the clock are replaced here, because the card faces have to follow the
    // time as well as the list.
    s.actions.clock = s.clock;
    s.cardServices.clock = s.clock;
    ContentView board(s);
    board.resize(BoardGeometry::boardSize, BoardGeometry::boardSize);
    board.show();
    settle();
    BoardListView *list = board.listView();
    TaskStickyCard *due = list->cardFor(dueTomorrow->idText());
    TaskStickyCard *list3 = list->cardFor(undated->idText());
    ASSERT_TRUE(due && list3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    settle();
    // What a face shows, laid out afresh if it is due for it (as a paint would).
    const auto shown = [](TaskStickyCard *card) {
        card->faceLayout();
        return card->faceState();
    };
    EXPECT_EQ(shown(due).dueLabel, QStringLiteral("Tomorrow"));
    EXPECT_FALSE(shown(list3).smoldering);

    // Moves the clock first and then runs the ticker by hand, so the tick sees the new time.
    const auto minute = [&](const QDateTime &to) {
        now = to;
        list->minuteTicker()->tick();
        settle();
    };
    // The minute the badge appears, and the hours it counts down, with the pointer far away.
    minute(QDateTime(QDate(2026, 12, 18), QTime(16, 59, 59, 500), berlin));
    EXPECT_TRUE(shown(list3).smoldering);
    // At half a second before 17:00 a little over seven hours remain until midnight, and the badge
    // must read 7, so a tick that comes slightly early counts as the full minute.
    EXPECT_EQ(shown(list3).burnHours, 7);
    EXPECT_FALSE(list3->faceLayout().burnBadge.isEmpty());
    // In the evening the badge leaves room for two of the three rows.
    EXPECT_GE(list3->faceLayout().bodyLayout.boxes.size(), 2);
    minute(QDateTime(QDate(2026, 12, 18), QTime(19, 30, 0, 20), berlin));
    // Four and a half hours are left at 19:30, shown as 5, so a started hour counts as a whole
    // one.
    EXPECT_EQ(shown(list3).burnHours, 5);
    EXPECT_FALSE(shown(due).smoldering); // a dated note never burns

    // After midnight the list follows the new day, and the cards kept from before do too.
    now = QDateTime(QDate(2026, 12, 19), QTime(0, 0, 0, 20), berlin);
    board.state().incrementDayTick();
    settle();
    // The same widget has to survive the change of day. A card built anew would show the right
    // label anyway and could not reveal a stale one.
    ASSERT_EQ(list->cardFor(dueTomorrow->idText()), due);
    EXPECT_EQ(shown(due).dueLabel, QStringLiteral("Today"));
    EXPECT_FALSE(shown(due).overdue);
    EXPECT_FALSE(shown(list3).smoldering); // a new day: seven hours and more to go
    // Twenty milliseconds past the due time of 9:00, the card must turn overdue from the tick
    // alone.
    minute(QDateTime(QDate(2026, 12, 19), QTime(9, 0, 0, 20), berlin));
    EXPECT_TRUE(shown(due).overdue);
}
