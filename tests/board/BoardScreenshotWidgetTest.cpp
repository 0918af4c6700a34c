/*
 * Fills a store with a fixed set of notes at a fixed time, shows a ContentView on it and paints
 * the board into an image at twice the size. The services point at local objects, so those are
 * declared before the board and outlive it. The brightness of one pixel is checked in each run,
 * and the image is saved afterwards only if a folder is given.
 */
#include "board/ContentView.h"
#include "model/Events.h"
#include "model/PendingCrushes.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "support/FakeBoardForms.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTimeZone>

// Renders the board with a dozen notes. The picture goes to $VASTRELKIN_SCREENSHOT_DIR
// when that is set (docs/board.png is made this way), else only its pixels are checked.
TEST(BoardScreenshotWidgetTest, BoardWithADozenNotes)
{
    StoreFixture store;
    Defaults defaults;
    Events events;
    // A fixed time and zone keep the ages of the notes and the day's boundary the same in each
    // run.
    const QDateTime now(QDate(2026, 12, 18), QTime(16, 20), QTimeZone("Europe/Berlin"));
    struct Seed {
        const char *text;
        const char *color;
        PaperTheme theme;
        TaskStamp stamp;
        bool focus;
    };
    const Seed seeds[] = {
        {"Ship the release notes", "#FFE169", PaperTheme::plain, TaskStamp::none, true},
        {"- [x] Milk\n- [ ] Eggs\n- [ ] Coffee beans", "#9BE8A9", PaperTheme::lined, TaskStamp::none, false},
        {"Call the dentist back", "#FFB3C7", PaperTheme::plain, TaskStamp::urgent, false},
        {"Sketch the onboarding flow", "#A7D8FF", PaperTheme::graph, TaskStamp::none, false},
        {"Water the plants", "#FFD29B", PaperTheme::plain, TaskStamp::none, false},
        {"Review Ana's pull request", "#D7B8FF", PaperTheme::plain, TaskStamp::approved, true},
        {"Book train to Hamburg", "#FFE169", PaperTheme::parchment, TaskStamp::none, false},
        {"Renew passport", "#9BE8A9", PaperTheme::plain, TaskStamp::none, false},
        {"Draft the talk outline", "#A7D8FF", PaperTheme::lined, TaskStamp::none, false},
        {"Pay the electricity bill", "#FFB3C7", PaperTheme::plain, TaskStamp::none, false},
        {"Buy a birthday present", "#FFD29B", PaperTheme::plain, TaskStamp::none, false},
        {"Clean up the downloads folder", "#D7B8FF", PaperTheme::graph, TaskStamp::none, false},
    };
    int i = 0;
    for (const Seed &s : seeds) {
        // i is raised before it is used, so the first note is 600 seconds old and the twelfth
        // 7200, two hours.
        auto *t = new Task(QString::fromUtf8(s.text), QString::fromLatin1(s.color), std::nullopt, Recurrence::none,
                           TaskTag::none, std::nullopt, std::nullopt, std::nullopt, s.theme, s.stamp,
                           Task::defaultBoard, s.focus, false, {}, 0, now.addSecs(-600 * ++i));
        store.context().insert(t);
    }
    auto *burned = new Task(QStringLiteral("Old idea"), QStringLiteral("#FFE169"), std::nullopt, Recurrence::none);
    burned->setIsBurned(true);
    // 16 hours before 16:20 is 00:20 on the same day, so this note burned after midnight.
    burned->setBurnedAt(now.addSecs(-16 * 3600));
    store.context().insert(burned);
    ASSERT_TRUE(store.context().save());

    ContentView::Services s;
    s.context = &store.context();
    s.defaults = &defaults;
    s.clock = fixedClock(now);
    s.events = &events;
    s.reduceMotion = [] { return true; };
    s.followDayChange = false;
    useFakeBoardForms(s);
    s.actions = BoardActions::Services{};
    // This replaces the whole set of card services, so the fields below have to be filled after
    // it.
    s.cardServices = CardCrush::Services{};
    s.cardServices.defaults = &defaults;
    s.cardServices.events = &events;
    // Declared ahead of the board, which is destroyed first, so the address kept in the services
    // stays valid.
    PendingCrushes pending;
    s.cardServices.pending = &pending;
    s.cardServices.clock = s.clock;
    // Motion is reduced for the cards as well as for the board, so that the picture is not taken
    // halfway through an animation.
    s.cardServices.reduceMotion = [] { return true; };
    ContentView board(s);
    board.show();
    QCoreApplication::processEvents();
    // A second round gives work queued during the first its turn before the board is painted.
    QCoreApplication::processEvents();

    const int scale = 2;
    QImage shot(QSize(BoardGeometry::boardSize, BoardGeometry::boardSize) * scale, QImage::Format_ARGB32_Premultiplied);
    shot.setDevicePixelRatio(scale);
    shot.fill(QColor(0x2B, 0x30, 0x3A)); // a plain desktop behind the translucent board
    {
        // The block ends the painter before the image is read below.
        QPainter p(&shot);
        // DrawChildren alone leaves out the window background, so the desktop colour filled in
        // above stays visible where the board paints nothing.
        board.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // Something of the cards' paper shows: a bright pixel near the first card's centre.
    const QColor probe = shot.pixelColor(100 * scale, 170 * scale);
    // pixelColor() counts pixels, so the point (100, 170) is read at (200, 340). The desktop
    // colour has a lightness of about 50, so a value over 120 can't come from the bare fill.
    EXPECT_GT(probe.lightness(), 120) << probe.name().toStdString();

    const QString dir = qEnvironmentVariable("VASTRELKIN_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        ASSERT_TRUE(shot.save(QDir(dir).filePath(QStringLiteral("board.png"))));
    }
}
