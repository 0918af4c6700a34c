// The board's crush on a real display under a window manager, run by
// tests/e2e/test_board_crush_scroll.sh. Skipped elsewhere.
#include "board/BoardListView.h"
#include "board/ContentView.h"
#include "board/card/CardFacePainter.h"
#include "board/card/TaskStickyCard.h"
#include "model/Events.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "platform/ScreenCoordinates.h"
#include "model/PendingCrushes.h"
#include "support/BoardServices.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

// The play service is replaced by a recorder, so the test can compare the rectangle the crush
// hands over with the place of the card on the screen after scrolling.
TEST(BoardCrushLiveWidgetTest, AfterAScrollTheFlightStartsAtTheCard)
{
    if (qgetenv("VASTRELKIN_BOARD_LIVE").isEmpty())
        GTEST_SKIP() << "runs on a display with a window manager";
    StoreFixture store;
    Defaults defaults;
    Events events;
    PendingCrushes pending;
    const QDateTime now = QDateTime::currentDateTime();
    QList<Task *> notes;
    for (int i = 0; i < 12; ++i) {
        // Each note is a minute older than the one before, from one to twelve minutes, so no two
        // share a creation time.
        auto *t = new Task(QStringLiteral("note %1").arg(i), QStringLiteral("#FFE169"), std::nullopt, Recurrence::none,
                           TaskTag::none, std::nullopt, std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none,
                           Task::defaultBoard, false, false, {}, 0, now.addSecs(-60 * (i + 1)));
        store.context().insert(t);
        notes << t;
    }
    ASSERT_TRUE(store.context().save());

    ContentView::Services s = boardTestServices(store.context(), defaults, events, pending, fixedClock(now));
    s.cardServices.reduceMotion = [] { return false; };
    QRectF flight;
    // Keeps the start rectangle and calls done at once, so no animation has to run out before the
    // result is read.
    s.cardServices.play = [&flight](const QRectF &from, const QColor &, bool, std::function<void()> done) {
        flight = from;
        done();
    };

    ContentView board(s);
    board.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    board.resize(BoardGeometry::boardSize, BoardGeometry::boardSize);
    // Away from the screen's origin, window and screen coordinates differ by far more than the
    // tolerance of 2 below, so mixing them up shows.
    board.move(300, 120);
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    BoardListView *list = board.listView();
    TaskStickyCard *card = list->cardFor(notes.at(4)->idText());
    ASSERT_NE(card, nullptr);
    // The pointer rests on the card, then the wheel scrolls the note area under it. The window
    // manager has placed the window once it has activated it; the board hears the pointer come.
    board.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&board));
    // Taken once, before the scroll: the point stays fixed on the screen while the card moves away
    // under it.
    const QPoint over = card->mapToGlobal(card->rect().center());
    QCursor::setPos(over);
    // The pointer's arrival comes through the event loop, so it is waited for rather than assumed
    // after setPos().
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.underMouse(); }, 5000))
        << "the pointer never reached the board at " << over.x() << "," << over.y() << " (board at " << board.x() << ","
        << board.y() << ")";
    QWidget *viewport = list->noteArea()->viewport();
    QScrollBar *bar = list->noteArea()->verticalScrollBar();
    for (int i = 0; i < 3; ++i) {
        const QPointF at = viewport->mapFromGlobal(QPointF(over));
        // An angle delta of -120 is one wheel notch downwards. The event carries the position both
        // in the viewport and on the screen.
        QWheelEvent wheel(at, QPointF(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(viewport, &wheel);
    }
    // The list must have moved by much more than the tolerance of 2, or a start rectangle left
    // over from before the scroll would pass as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() > 40; }, 5000)) << "the wheel did not scroll the note area";

    const qreal m = CardFacePainter::margin;
    // Measured after the scroll and right before the crush.
    const QPoint topLeft = card->mapToGlobal(QPoint(0, 0));
    // The expected rectangle is the card widget less the painter's margin on each side, so it is 2
    // * m narrower and lower than the widget, in the coordinates ScreenCoordinates::fromQt gives.
    const QRectF there = ScreenCoordinates::fromQt(QRectF(topLeft, QSizeF(card->size()))).adjusted(m, m, -m, -m);
    card->crush();
    ASSERT_FALSE(flight.isEmpty());
    EXPECT_LE(std::abs(flight.x() - there.x()), 2.0);
    EXPECT_LE(std::abs(flight.y() - there.y()), 2.0);
    EXPECT_LE(std::abs(flight.width() - there.width()), 2.0);
}
