/*
 * Drives a real card widget with mouse, hover and menu events and checks the note, the saved
 * store, the card's look and the order of its side effects. Each widget test builds a store, then
 * a Log whose services replace clock, sounds, windows, reminders and the crush flight with
 * recorders, then the card. By default a flight finishes at once and motion is reduced, so results
 * can be read right after the event. Tests about the time in between swap in a flight that is held
 * back, or turn motion on. The last test paints sheets of card faces without any widget.
 */
#include "board/BoardSurfaceView.h"
#include "board/card/CardFacePainter.h"
#include "look/PaperTextureView.h"
#include "board/card/TaskStickyCard.h"
#include "model/Events.h"
#include "model/PendingCrushes.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "model/Theme.h"
#include "support/FakeNoteWindows.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QVariantAnimation>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Collects side effects as strings in one list, so a test can check their order as well as their
// presence. The services hold pointers to its members and lambdas that capture it, so a Log has to
// outlive the cards using it; the tests get this by declaring it before the card.
struct Log {
    QStringList events;
    FakeNoteWindows windows{&events};
    Defaults defaults;
    Events bus;
    PendingCrushes pending;
    CardCrush::Services services()
    {
        CardCrush::Services s;
        s.defaults = &defaults;
        s.events = &bus;
        s.pending = &pending;
        // A fixed time keeps results independent of the day and zone the tests run in.
        s.clock = [] { return QDateTime(QDate(2026, 12, 18), QTime(10, 0), QTimeZone("Europe/Berlin")); };
        s.playStick = [this] { events << "stick"; };
        s.playCrush = [this] { events << "crush"; };
        s.noteWindows = windows.provider();
        s.cancelReminders = [this](const QString &) { events << "cancel"; };
        s.postTaskDidUpdate = [this](const QString &key) { events << "taskDidUpdate " + key; };
        // Calls the completion inside the call itself, so a crush is committed before the click or
        // method that started it returns. Tests that need the moment between start and landing
        // replace this function.
        s.play = [](const QRectF &, const QColor &, bool, std::function<void()> done) { done(); };
        // With reduced motion a look change lands at once, and no test has to wait for an
        // animation.
        s.reduceMotion = [] { return true; };
        return s;
    }
};

// A note whose card is tilted as far as cards go.
Task *tiltedNote(ModelContext &context, const QString &text)
{
    // The tilt follows from the id, which the test doesn't pick, so it keeps creating notes until
    // one leans more than 1.5 either way. A large tilt makes a click mapped without the rotation
    // miss its target.
    for (;;) {
        auto *task = new Task(text, QStringLiteral("#FFE169"), std::nullopt, Recurrence::none);
        if (std::abs(CardFace::naturalAngle(task->id())) > 1.5) {
            // Only the accepted note enters the context, and it is saved here, so changes seen
            // later come from the card.
            context.insert(task);
            context.save();
            return task;
        }
        // A rejected note was never inserted, so it is deleted here by hand.
        delete task;
    }
}

TEST(TaskStickyCardWidget, ClickOnABoxOfATiltedCardTogglesThatLine)
{
    StoreFixture store;
    Log log;
    // The blank line matters: box positions are line numbers in the whole text, so milk is 0, eggs
    // 2 and bread 3, although bread is the third box.
    const QString text = QStringLiteral("- [ ] milk\n\n- [x] eggs\n- [ ] bread");
    Task *task = tiltedNote(store.context(), text);
    TaskStickyCard card(task, {}, false, &store.context(), nullptr, log.services());
    card.resize(TaskStickyCard::sizeForCardWidth(164));
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));

    // The crush flies from the card's own rectangle, without the margin.
    EXPECT_EQ(card.screenFrame().size(), QSizeF(164, 148));

    const auto &layout = card.faceLayout();
    const auto &boxes = layout.bodyLayout.boxes;
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[2].position, 3);
    // Box rectangles are relative to the body, so the body's corner is added to get card
    // coordinates; mapFromCard then applies the margin and the tilt.
    const QPointF cardPoint = layout.body.topLeft() + boxes[2].rect.center();
    const QPoint widgetPoint = card.mapFromCard(cardPoint).toPoint();
    // The tilt moves the box away from where an untilted card would have it.
    const QPointF untilted = cardPoint + QPointF(CardFacePainter::margin, CardFacePainter::margin);
    // Guards the test itself: if both points fell together, a card that ignored its tilt on clicks
    // would pass as well.
    EXPECT_GT(QLineF(untilted, widgetPoint).length(), 1.0);

    QTest::mouseClick(&card, Qt::LeftButton, {}, widgetPoint);
    EXPECT_EQ(task->text(), QStringLiteral("- [ ] milk\n\n- [x] eggs\n- [x] bread"));
    // The click must also save; a toggle left pending in the context would fail here.
    EXPECT_FALSE(store.context().hasChanges());
    // The order counts: the update is announced before the sound plays.
    EXPECT_EQ(log.events, (QStringList{"taskDidUpdate " + task->idText(), "stick"}));

    // The ticked box next to it unticks its own line only.
    const auto &again = card.faceLayout();
    QTest::mouseClick(&card, Qt::LeftButton, {},
                      card.mapFromCard(again.body.topLeft() + again.bodyLayout.boxes[1].rect.center()).toPoint());
    EXPECT_EQ(task->text(), QStringLiteral("- [ ] milk\n\n- [ ] eggs\n- [x] bread"));
}

TEST(TaskStickyCardWidget, MenusListTheirItemsInOrder)
{
    StoreFixture store;
    Log log;
    Task *task = tiltedNote(store.context(), QStringLiteral("Menu note"));
    TaskStickyCard card(task, {}, false, &store.context(), nullptr, log.services());
    card.resize(TaskStickyCard::sizeForCardWidth(164));
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));

    // Separators become "--", so one list comparison covers the grouping as well as the titles.
    const auto titles = [](QMenu *menu) {
        QStringList out;
        for (QAction *a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("--") : a->text());
        return out;
    };
    const QPoint centre = card.mapFromCard(QPointF(80, 60)).toPoint();
    // The event is built and sent directly, so the test doesn't depend on which mouse action opens
    // a context menu on the platform.
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre, card.mapToGlobal(centre));
    QApplication::sendEvent(&card, &event);
    // The menu is looked up after sendEvent has returned, so it must be open without blocking and
    // must be a child of the card under this object name.
    auto *menu = card.findChild<QMenu *>(QStringLiteral("cardContextMenu"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(menu),
              (QStringList{"Commit to Focus", "Tear to desktop", "Open sticky note", "Crush", "--", "Delete"}));

    // Choosing the focus item flips the flag, and the next menu says so.
    menu->actions().first()->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(task->isDaily3(), true);
    menu->close();
    QCoreApplication::processEvents();

    const auto &layout = card.faceLayout();
    // A press without a release is enough: the ellipsis menu opens as the button goes down.
    QTest::mousePress(&card, Qt::LeftButton, {}, card.mapFromCard(layout.ellipsis.center()).toPoint());
    QMenu *ellipsis = card.findChild<QMenu *>(QStringLiteral("cardEllipsisMenu"));
    ASSERT_TRUE(ellipsis);
    // The first title has changed from "Commit to Focus" since the flag was set above. The rest
    // differs from the context menu: "Edit note" replaces "Open sticky note", "Cycle color" is
    // added and Crush moves below the separator.
    EXPECT_EQ(
        titles(ellipsis),
        (QStringList{"Remove from Focus", "Tear to desktop", "Edit note", "Cycle color", "--", "Crush", "Delete"}));
    ellipsis->close();
}

TEST(TaskStickyCardWidget, HoverAndCrushingLooks)
{
    StoreFixture store;
    Log log; // reduced motion: every look change lands at once
    std::vector<std::function<void()>> flights;
    CardCrush::Services services = log.services();
    // Keeps the completions instead of calling them, which leaves the card in its crushing state
    // until the test runs one.
    services.play = [&flights](const QRectF &, const QColor &, bool, std::function<void()> done) {
        flights.push_back(std::move(done));
    };
    Task *task = tiltedNote(store.context(), QStringLiteral("look"));
    const double natural = CardFace::naturalAngle(task->id());
    // The third argument starts the card selected, as the look confirms below.
    TaskStickyCard card(task, {}, true, &store.context(), nullptr, services);
    card.resize(TaskStickyCard::sizeForCardWidth(164));
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));

    auto look = card.look();
    EXPECT_DOUBLE_EQ(look.angle, natural);
    EXPECT_DOUBLE_EQ(look.scale, 1.0);
    EXPECT_TRUE(look.selected);

    // The margin around the card is not the card.
    QTest::mouseMove(&card, QPoint(2, 2));
    EXPECT_FALSE(card.isHovered());
    QTest::mouseMove(&card, card.mapFromCard(QPointF(80, 70)).toPoint());
    EXPECT_TRUE(card.isHovered());
    // The look is a value taken at one moment, so it has to be fetched again after each event.
    look = card.look();
    EXPECT_DOUBLE_EQ(look.scale, 1.02);
    EXPECT_DOUBLE_EQ(look.hover, 1.0);

    const QPoint button = card.mapFromCard(card.faceLayout().crushButton.center()).toPoint();
    QTest::mouseClick(&card, Qt::LeftButton, {}, button);
    EXPECT_TRUE(card.isCrushing());
    look = card.look();
    // These are the end values of the crush, reached in one step because motion is reduced: turned
    // to -12, shrunk to 0.15 and fully transparent.
    EXPECT_DOUBLE_EQ(look.angle, -12.0);
    EXPECT_DOUBLE_EQ(look.scale, 0.15);
    EXPECT_DOUBLE_EQ(look.opacity, 0.0);

    card.crush(); // the second press springs back; the flight still commits
    EXPECT_FALSE(card.isCrushing());
    EXPECT_DOUBLE_EQ(card.look().angle, natural);
    EXPECT_DOUBLE_EQ(card.look().opacity, 1.0);
    // Calling crush() a second time only undoes the look; it starts no second flight.
    ASSERT_EQ(flights.size(), 1u);
    // The flight launched by the first press still completes the note, although the card looks
    // normal again.
    flights[0]();
    EXPECT_TRUE(task->isCompleted());
}

// The resting frame is painted from layers without the hover's parts; hovered, the card
// must still show the check mark in its crush button.
TEST(TaskStickyCardWidget, AHoveredCardShowsTheCheckMarkInItsButton)
{
    StoreFixture store;
    Log log; // reduced motion: the hover lands at once
    Task *task = tiltedNote(store.context(), QStringLiteral("hover"));
    TaskStickyCard card(task, {}, false, &store.context(), nullptr, log.services());
    card.resize(TaskStickyCard::sizeForCardWidth(164));
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    // Taken in widget coordinates after the tilt, because the grabbed image shows the rotated
    // card.
    const QPointF centre = card.mapFromCard(card.faceLayout().crushButton.center());
    // The darkest pixel inside the button's ring: its light fill at rest, the mark hovered.
    const auto darkest = [&] {
        const QImage frame = card.grab().toImage();
        const qreal dpr = frame.devicePixelRatio();
        int gray = 255;
        // Samples a 7 by 7 grid around the centre. Offsets are added in widget units and scaled to
        // image pixels afterwards, so the same area is covered on screens of any density.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                gray = std::min(gray, qGray(frame.pixel(((centre + QPointF(dx, dy)) * dpr).toPoint())));
        return gray;
    };
    // Measured before the pointer moves, to give the hovered frame something to be compared with.
    const int resting = darkest();
    QTest::mouseMove(&card, card.mapFromCard(QPointF(80, 70)).toPoint());
    ASSERT_TRUE(card.isHovered());
    // A drop of more than 40 gray levels is required, so a resting value of 230 needs a pixel
    // below 190 and slight shading differences don't count.
    EXPECT_LT(darkest(), resting - 40);
}

TEST(TaskStickyCardWidget, TheSelectionRingEasesInAndOutOverATenthOfASecond)
{
    StoreFixture store;
    Log log;
    CardCrush::Services services = log.services();
    // Motion is switched on here, since with reduced motion there would be no running animation to
    // find.
    services.reduceMotion = [] { return false; };
    Task *task = tiltedNote(store.context(), QStringLiteral("ring"));
    TaskStickyCard card(task, {}, false, &store.context(), nullptr, services);
    card.resize(TaskStickyCard::sizeForCardWidth(164));
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    EXPECT_EQ(card.selectionRing(), 0.0);

    for (const bool on : {true, false}) {
        card.setSelected(on);
        EXPECT_EQ(card.isSelected(), on);
        // The card may own several animations; the running one is taken to be the ring's, as
        // nothing else was set off.
        QVariantAnimation *ease = nullptr;
        for (QVariantAnimation *a : card.findChildren<QVariantAnimation *>()) {
            if (a->state() == QAbstractAnimation::Running)
                ease = a;
        }
        ASSERT_NE(ease, nullptr) << on;
        EXPECT_EQ(ease->duration(), 120);
        // Setting the time by hand moves the ease without waiting, so the result doesn't depend on
        // how fast the machine is.
        ease->setCurrentTime(40); // an ease-out: well past a third of the way after a third of the time
        // Turns both directions into progress from 0 to 1. At 40 of 120 ms a linear ease would
        // give 0.33, which the lower bound of 0.4 rules out.
        const double third = on ? card.selectionRing() : 1.0 - card.selectionRing();
        EXPECT_GT(third, 0.4) << on;
        EXPECT_LT(third, 1.0) << on;
        // Holds in both rounds: while fading out, isSelected() is already false but the look must
        // still include the ring.
        EXPECT_EQ(card.look().selected, true); // still drawn while it fades
        QPixmap frame(card.size());
        frame.fill(Qt::transparent);
        card.render(&frame); // the fading ring paints through the slow path
        ease->setCurrentTime(120);
        EXPECT_DOUBLE_EQ(card.selectionRing(), on ? 1.0 : 0.0);
        // Once the fade has ended, the look agrees with the selection again.
        EXPECT_EQ(card.look().selected, on);
    }
}

TEST(TaskStickyCardWidget, ClickInTheMarginReachesTheNeighbourCardBelow)
{
    StoreFixture store;
    Log log;
    Task *left = tiltedNote(store.context(), QStringLiteral("- [ ] left"));
    Task *right = tiltedNote(store.context(), QStringLiteral("- [ ] right"));
    QWidget board;
    board.resize(400, 220);
    // Both cards are children of one board, so they can overlap, and the one created later lies on
    // top.
    TaskStickyCard a(left, {}, false, &store.context(), &board, log.services());
    TaskStickyCard b(right, {}, false, &store.context(), &board, log.services());
    const QSize size = TaskStickyCard::sizeForCardWidth(164);
    a.setGeometry(QRect(QPoint(0, 0), size));
    // b's left margin lies over a's right edge; b is on top.
    b.setGeometry(QRect(QPoint(164 + 10, 0), size));
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));

    const auto &layout = a.faceLayout();
    // The box is mapped into a's own coordinates, which stay valid when a is moved afterwards.
    const QPointF boxInA = a.mapFromCard(layout.body.topLeft() + layout.bodyLayout.boxes[0].rect.center());
    // Put a's box under b's margin by moving a's card rightwards against b.
    a.move(b.x() - qRound(boxInA.x()) + 6, 0);
    // The move puts the box 6 pixels inside b's left edge. With b at 174 and the box at 40 within
    // a, a moves to 140 and the box lands at 180 on the board.
    const QPoint onBoard = a.mapToParent(boxInA.toPoint());
    // Confirms that b really covers the point; otherwise the click would prove nothing about
    // passing events on.
    ASSERT_EQ(board.childAt(onBoard), &b);
    // The click is delivered to b, yet the left note must change: b has to hand a press in its
    // margin to the card underneath.
    QTest::mouseClick(&b, Qt::LeftButton, {}, b.mapFromParent(onBoard));
    EXPECT_EQ(left->text(), QStringLiteral("- [x] left"));
    EXPECT_EQ(right->text(), QStringLiteral("- [ ] right"));
}

TEST(TaskStickyCardWidget, CrushRequestStartsOnlyTheMatchingCard)
{
    StoreFixture store;
    Log log;
    std::vector<std::function<void()>> flights;
    CardCrush::Services services = log.services();
    services.play = [&flights](const QRectF &, const QColor &, bool, std::function<void()> done) {
        flights.push_back(std::move(done));
    };
    Task *first = tiltedNote(store.context(), QStringLiteral("one"));
    Task *second = tiltedNote(store.context(), QStringLiteral("two"));
    TaskStickyCard a(first, {}, false, &store.context(), nullptr, services);
    TaskStickyCard b(second, {}, false, &store.context(), nullptr, services);

    // Both cards listen to the same bus, so each has to compare the id with its own note before
    // reacting.
    emit log.bus.crushTaskRequested(first->idText());
    EXPECT_TRUE(a.isCrushing());
    EXPECT_FALSE(b.isCrushing());
    emit log.bus.crushTaskRequested(first->idText()); // already crushing: ignored
    EXPECT_TRUE(a.isCrushing());
    // An id that belongs to neither card must start nothing; the single flight counted below
    // confirms it for both.
    emit log.bus.crushTaskRequested(QStringLiteral("not-a-listed-note"));
    EXPECT_FALSE(b.isCrushing());
    ASSERT_EQ(flights.size(), 1u);
    flights[0]();
    EXPECT_TRUE(first->isCompleted());
    EXPECT_FALSE(second->isCompleted());
}

TEST(TaskStickyCardWidget, DeleteClosesTheWindowCancelsRemindersAndRemovesTheNote)
{
    StoreFixture store;
    Log log;
    Task *task = tiltedNote(store.context(), QStringLiteral("gone"));
    // The id is copied first, because the note must not be read once it has been deleted.
    const QUuid id = task->id();
    TaskStickyCard card(task, {}, false, &store.context(), nullptr, log.services());
    card.deleteTask();
    // The note's window is closed before the reminders are cancelled, and the sound comes last. No
    // "taskDidUpdate" is expected for a deletion.
    EXPECT_EQ(log.events, (QStringList{"closePanel", "cancel", "crush"}));
    EXPECT_EQ(Task::fetch(store.context(), id), nullptr);
    // Reopening reads the store afresh, which shows that the deletion was saved and not just made
    // in memory.
    store.reopen();
    EXPECT_EQ(Task::fetch(store.context(), id), nullptr);
}

// Renders every paper theme and every stamp on cards. Written into $VASTRELKIN_DOCS_DIR
// when set (the images under docs/), else only checked for content.
TEST(TaskStickyCardWidget, ScreenshotsOfThemesAndStamps)
{
    // Faces are rendered at twice the size, and the sheet gets the same ratio so that one face
    // pixel matches one sheet pixel.
    const qreal dpr = 2;
    const QSizeF cardSize(164, 148);
    // Lays out the faces in cells of 196 by 184, which leaves room around the 164 by 148 card for
    // its tilt. Five faces share one row, any other count uses rows of three, and rows are rounded
    // up: seven faces give (7 + 2) / 3 = 3 rows.
    const auto sheet = [&](int count, const std::function<CardFace::State(int)> &stateFor) {
        const int cols = count == 5 ? 5 : 3;
        const int rows = (count + cols - 1) / cols;
        const QSize size(cols * 196 + 12, rows * 184 + 12);
        QImage img(size * dpr, QImage::Format_ARGB32_Premultiplied);
        // Lets the painter work in logical units: a row of five is 992 by 196 units but 1984 by
        // 392 pixels.
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::black);
        QPainter p(&img);
        BoardSurface::paint(p, QRectF(QPointF(0, 0), QSizeF(size)), BoardMood::corkboard);
        for (int i = 0; i < count; ++i) {
            const CardFace::State state = stateFor(i);
            const auto layout = CardFacePainter::layout(state, cardSize);
            const QPixmap face = CardFacePainter::renderFace(state, layout, dpr);
            CardFacePainter::Look look;
            look.angle = state.angle;
            // Column and row come from the index: in rows of three, face 4 is in column 1 of row
            // 1, so its corner is at (218, 204).
            CardFacePainter::paintCard(p, QPointF(22 + (i % cols) * 196, 20 + (i / cols) * 184), layout, face, look);
        }
        // Painting is finished explicitly, so no painter is active on the image when it is handed
        // back.
        p.end();
        return img;
    };
    const QStringList &palette = notePalette();
    const QString texts[] = {QStringLiteral("Call the plumber about the kitchen sink"),
                             QStringLiteral("Groceries\n- [x] milk\n- [ ] eggs"),
                             QStringLiteral("<b>not bold</b> & plain"), QStringLiteral("Ship the release notes"),
                             QStringLiteral("Sketch the onboarding")};
    // The index picks the theme and also spreads the badges over the sheet: 0 smolders, 1 is in
    // focus, 2 is overdue today, later ones carry a future date and 4 repeats as well.
    const QImage themes = sheet(int(enumCount<PaperTheme>()), [&](int i) {
        auto s = CardFace::state(QUuid::createUuid(), texts[i % 5], palette[i % palette.size()], PaperTheme(i),
                                 TaskStamp::none);
        s.focus = i == 1;
        s.smoldering = i == 0;
        s.burnHours = 5;
        if (i >= 2) {
            s.dueLabel = i == 2 ? QStringLiteral("Today") : QStringLiteral("Dec 24");
            s.overdue = i == 2;
        }
        s.repeats = i == 4;
        return s;
    });
    // Value 0 is skipped, so there is one face fewer than there are stamps and index i shows stamp
    // i + 1.
    const QImage stamps = sheet(int(enumCount<TaskStamp>()) - 1, [&](int i) {
        auto s = CardFace::state(QUuid::createUuid(), texts[(i + 3) % 5], palette[(i + 2) % palette.size()],
                                 PaperTheme::plain, TaskStamp(i + 1));
        return s;
    });
    // Compares a point expected inside the first card with the bare board near the corner. Pixels
    // are counted at double density: on a 1984 by 392 sheet, (248, 98) is the logical point (124,
    // 49).
    EXPECT_NE(themes.pixel(themes.width() / 8, themes.height() / 4), themes.pixel(2, 2));
    // Without the variable nothing is written, so a normal run leaves no files behind.
    const QString dir = qEnvironmentVariable("VASTRELKIN_DOCS_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(themes.save(dir + QStringLiteral("/cards-themes.png")));
        EXPECT_TRUE(stamps.save(dir + QStringLiteral("/cards-stamps.png")));
    }
}

} // namespace
