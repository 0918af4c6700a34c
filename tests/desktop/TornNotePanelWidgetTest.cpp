/*
 * Drives torn-off note windows from the outside: mouse and key events, display modes and app
 * events go in, and window traits, geometry, opacity, stored text and a log of service calls are
 * checked. A test adds a note to the store, builds its panel through the fixture and shows it
 * before touching the native window. Sound, crush flight and panel closing are replaced by
 * recording lambdas, while defaults, events, pointer and ghost poll are shared between the fixture
 * and its panels. Pointer changes reach a ghost through ghost.tick().
 */
#include "desktop/CrushStage.h"
#include "desktop/DraggableHostingView.h"
#include "desktop/GhostController.h"
#include "desktop/HoverBridge.h"
#include "desktop/TornNotePanel.h"
#include "desktop/TornStickyNoteView.h"
#include "model/Events.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "platform/SystemMove.h"
#include "platform/WindowTraits.h"
#include "support/DesktopNoteEngines.h"
#include "support/FakePointerState.h"

#include <cmath>
#include "support/StoreFixture.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Each panel is a local of its test, so it is destroyed before the store, the engines and the log
// that its lambdas write to.
class TornNotePanelTest : public ::testing::Test {
protected:
    // Saves at once, so that hasChanges() in a test starts from a stored note and speaks about the
    // test's own edits. The torn-off flag is set before the insert, and the tests never delete the
    // returned pointer.
    Task *addNote(const QString &text)
    {
        auto *task = new Task(text, QStringLiteral("#FFE169"), std::nullopt, Recurrence::none);
        task->setIsTornOff(true);
        store.context().insert(task);
        store.context().save();
        return task;
    }
    // Starts from the engines' services and overrides those a crush uses. The replacements append
    // a word to log, so a test can check the order of calls as well as their presence: sound, then
    // flight, then redock.
    DesktopNoteServices services()
    {
        DesktopNoteServices s = engines.services();
        // Captures the fixture, not the flag, so a panel gets the value reduceMotion has at the
        // moment it asks.
        s.reduceMotion = [this] { return reduceMotion; };
        s.playCrush = [this] { log << "sound"; };
        s.play = [this](const QRectF &, const QColor &, const QImage &picture, bool, std::function<void()> done) {
            log << "flight";
            flightPicture = picture;
            // Stored, not called: the flight stays under way until the test runs this callback,
            // which leaves time to check the window in between.
            flights.push_back(std::move(done));
        };
        s.closePanel = [this](const QString &) { log << "closePanel"; };
        return s;
    }
    std::unique_ptr<TornNotePanel> panelFor(Task *task)
    {
        return std::make_unique<TornNotePanel>(
            task, &store.container(), [this] { log << "redock"; }, services());
    }
    // The signal carries no mode, so the value has to be in the defaults before it is emitted.
    void setMode(const char *mode)
    {
        defaults.setValue(QStringLiteral("noteDisplayMode"), QString::fromLatin1(mode));
        emit events.noteDisplayModeChanged();
    }

    StoreFixture store;
    // The references below bind to members of engines, so it has to stay declared before them: C++
    // initialises members in the order of declaration.
    DesktopNoteEngines engines;
    Defaults &defaults = engines.defaults;
    Events &events = engines.events;
    FakePointerState &pointer = engines.pointer;
    GhostController &ghost = engines.ghost;
    bool reduceMotion = false;
    QStringList log;
    std::vector<std::function<void()>> flights;
    QImage flightPicture;
};

TEST_F(TornNotePanelTest, SizeAndDisplayModes)
{
    auto panel = panelFor(addNote("Desk note"));
    EXPECT_EQ(panel->size(), QSize(250, 230));
    EXPECT_EQ(panel->windowTitle(), "Vastrelkin Note");
    panel->show();
    // Too small on both sides: 120 x 90 is raised to the minimum of 200 x 200.
    panel->resize(120, 90);
    EXPECT_EQ(panel->size(), QSize(200, 200));
    panel->resize(250, 230);
    QWindow *window = panel->windowHandle();

    struct Row {
        const char *mode;
        WindowLevel level;
        bool through;
        double alpha;
        bool poller;
    };
    // An unknown mode acts like alwaysOnTop. The ghost mode comes twice, first from the starting
    // state and then after other modes, so a trait left over from the row before would show up in
    // either direction.
    const Row rows[] = {
        {"mouseThrough", WindowLevel::floating, true, 0.6, true},
        {"desktop", WindowLevel::desktop, false, 1.0, false},
        {"something else", WindowLevel::floating, false, 1.0, false},
        {"mouseThrough", WindowLevel::floating, true, 0.6, true},
        {"alwaysOnTop", WindowLevel::floating, false, 1.0, false},
    };
    for (const Row &r : rows) {
        setMode(r.mode);
        EXPECT_EQ(WindowTraits::level(window), r.level) << r.mode;
        EXPECT_EQ(WindowTraits::clickThrough(window), r.through) << r.mode;
        EXPECT_TRUE(WindowTraits::allSpaces(window));
        EXPECT_TRUE(WindowTraits::skipTaskbarAndPager(window));
        EXPECT_NEAR(panel->windowOpacity(), r.alpha, 0.01) << r.mode;
        EXPECT_EQ(ghost.isRunning(), r.poller) << r.mode;
        EXPECT_EQ(panel->isGhost(), r.poller);
        EXPECT_EQ(WindowTraits::hiddenFromScreenCapture(window), r.poller); // a ghost is never captured
    }
    // The last ghost going away stops the poll.
    setMode("mouseThrough");
    EXPECT_TRUE(ghost.isRunning());
    panel.reset();
    EXPECT_FALSE(ghost.isRunning());
}

TEST_F(TornNotePanelTest, SharingFollowsThePrivateFlagOfThisNoteOnly)
{
    Task *task = addNote("Secret");
    auto panel = panelFor(task);
    panel->show();
    QWindow *window = panel->windowHandle();
    EXPECT_FALSE(WindowTraits::hiddenFromScreenCapture(window));
    // Setting the flag does not touch the window by itself; the panel acts on an update that
    // carries its own note's id. With the flag already set, a panel that listened to a foreign id
    // would hide the window and fail the next check.
    task->setIsPrivate(true);
    emit events.taskDidUpdate(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    EXPECT_FALSE(WindowTraits::hiddenFromScreenCapture(window)); // another note's update
    // An empty id is no broadcast: it leaves the window as it was.
    emit events.taskDidUpdate(QString());
    EXPECT_FALSE(WindowTraits::hiddenFromScreenCapture(window));
    emit events.taskDidUpdate(task->idText());
    EXPECT_TRUE(WindowTraits::hiddenFromScreenCapture(window));
    // The note's own flag is taken back before the app-wide setting is tried, since either one is
    // enough to hide the window.
    task->setIsPrivate(std::nullopt);
    emit events.taskDidUpdate(task->idText());
    defaults.setValue(QStringLiteral("hideFromScreenShare"), true);
    emit events.notePrivacyChanged();
    EXPECT_TRUE(WindowTraits::hiddenFromScreenCapture(window));
}

// The fade runs on the event loop: wait for it to arrive, however loaded the machine is.
static bool fadesTo(const QWidget &panel, qreal opacity)
{
    // Qt keeps a window's opacity in steps of 1/255, so 0.12 reads back as 30/255, about 0.118.
    // The tolerance of 0.01 covers that. The 5000 ms are an upper limit; the wait ends as soon as
    // the value is reached.
    return QTest::qWaitFor([&] { return std::abs(panel.windowOpacity() - opacity) < 0.01; }, 5000);
}

TEST_F(TornNotePanelTest, GhostFadesUnderThePointerAndTakesClicksWithAlt)
{
    auto panel = panelFor(addNote("Ghost"));
    panel->move(300, 200);
    panel->show();
    setMode("mouseThrough");
    QWindow *window = panel->windowHandle();

    // The fake position is in global coordinates, like frameGeometry(). It changes nothing until
    // the tick samples it.
    pointer.current.position = panel->frameGeometry().center();
    ghost.tick();
    EXPECT_TRUE(fadesTo(*panel, 0.12));
    EXPECT_TRUE(WindowTraits::clickThrough(window));

    // The pointer has not moved: a change of Alt alone is enough for the tick to post.
    pointer.current.altDown = true;
    ghost.tick();
    EXPECT_TRUE(fadesTo(*panel, 1.0));
    EXPECT_FALSE(WindowTraits::clickThrough(window));

    // Moves away and lets go of Alt in one sample. The point (5, 5) is outside a window placed at
    // (300, 200), so the note goes to its resting 0.6, not to the 0.12 it has under the pointer.
    pointer.current = {QPoint(5, 5), false, false};
    ghost.tick();
    EXPECT_TRUE(fadesTo(*panel, 0.6));
    EXPECT_TRUE(WindowTraits::clickThrough(window));
}

TEST_F(TornNotePanelTest, InvisibleForTheFlightUntilTheCrushEnds)
{
    auto panel = panelFor(addNote("Flying"));
    panel->show();
    QWindow *window = panel->windowHandle();
    // The crush does its first steps within this call: sound, flight and full transparency are
    // checked right after it, with no event processing in between.
    panel->noteView()->crush();
    EXPECT_EQ(log, (QStringList{"sound", "flight"}));
    EXPECT_TRUE(panel->isInTrashFlight());
    EXPECT_DOUBLE_EQ(panel->windowOpacity(), 0.0);
    EXPECT_TRUE(WindowTraits::clickThrough(window));

    // Nothing shows it again mid-flight: a mode change, the ghost fade, a second tear-off.
    setMode("mouseThrough");
    ghost.tick();
    setMode("alwaysOnTop");
    panel->show();
    panel->raise();
    EXPECT_DOUBLE_EQ(panel->windowOpacity(), 0.0);
    EXPECT_TRUE(WindowTraits::clickThrough(window));

    // Lands the flight. The panel asks to be taken back at this point and not earlier, so the log
    // from its third entry on holds redock alone.
    flights.at(0)();
    EXPECT_EQ(log.mid(2), (QStringList{"redock"}));
}

// The flight crumples the note as its window drew it, not a blank card of its colour.
// Before and after pictures of the first frames go into $VASTRELKIN_DOCS_DIR when set.
TEST_F(TornNotePanelTest, TheFlightCrumplesTheNoteAsItWasDrawn)
{
    Task *task = addNote("Call the plumber about the kitchen sink");
    task->setStamp(TaskStamp::urgent);
    auto panel = panelFor(task);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    TornStickyNoteView *view = panel->noteView();
    view->crush();
    ASSERT_EQ(log, (QStringList{"sound", "flight"}));
    const QImage picture = flightPicture;
    ASSERT_FALSE(picture.isNull());
    // The picture is in device pixels: at a ratio of 2, a 250 x 230 window gives 500 x 460. The
    // at() helper below applies the same factor, so the checks can be written in window points.
    EXPECT_EQ(picture.size(), panel->size() * picture.devicePixelRatio());
    const qreal dpr = picture.devicePixelRatio();
    const auto at = [&](QPointF p) { return picture.pixelColor((p * dpr).toPoint()); };
    // The margin around the paper stays clear; the paper carries its text.
    EXPECT_EQ(at(QPointF(1, 1)).alpha(), 0);
    // The paper is drawn through a transform, so the text area is mapped into window coordinates
    // and widened to whole points before it is scanned.
    const QRect body = view->paperTransform().mapRect(view->bodyRect()).toAlignedRect();
    // Takes one sample per point and counts those with a lightness under 90 of 255. Asking for
    // just over 20 of them keeps the check independent of the font and of how the text is
    // smoothed.
    int ink = 0;
    for (int y = body.top(); y <= body.bottom(); ++y) {
        for (int x = body.left(); x <= body.right(); ++x)
            ink += at(QPointF(x, y)).lightness() < 90 ? 1 : 0;
    }
    EXPECT_GT(ink, 20);

    if (const QString dir = qEnvironmentVariable("VASTRELKIN_DOCS_DIR"); !dir.isEmpty()) {
        const QRectF screen(0, 0, 1180, 330);
        const QRectF note(20, 60, panel->width(), panel->height());
        const CrushGeometry geometry =
            CrushGeometry::make(note, screen, QRectF(1100, 4, 56, 56), QColor(task->colorHex()));
        // The same geometry and the same moments are painted twice, first with a null image and
        // then with the captured picture, so the two sheets differ in nothing but what is
        // crumpled.
        for (const bool drawn : {false, true}) {
            const CrushStage stage(CrushTimeline(geometry, 0), dpr, drawn ? picture : QImage());
            // Allocated in device pixels and then given its ratio, so the painter below works in
            // points: at a ratio of 2, 1180 x 330 points become 2360 x 660 pixels.
            QImage sheet((screen.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
            sheet.setDevicePixelRatio(dpr);
            sheet.fill(QColor(58, 72, 96));
            QPainter painter(&sheet);
            // Four moments of the first third of a second, side by side.
            for (int i = 0; i < 4; ++i) {
                // The passes show 0, 0.09, 0.18 and 0.27 seconds, shifted right by 0, 280, 560 and
                // 840 points. Saving and restoring the painter keeps these shifts from adding up.
                painter.save();
                painter.translate(i * 280, 0);
                stage.paint(painter, stage.frameAt(i * 0.09));
                painter.restore();
            }
            // Painting has to end before the sheet is written, or the painter would still be
            // active on the image while it is saved.
            painter.end();
            QDir().mkpath(dir);
            EXPECT_TRUE(sheet.save(dir
                                   + (drawn ? QStringLiteral("/desktop-crush-start.png")
                                            : QStringLiteral("/desktop-crush-start-blank.png"))));
        }
    }
    flights.at(0)();
}

// Presses go to the window, as the platform delivers them.
struct Pointer {
    // Not owned. It comes from the panel's windowHandle(), so a Pointer is made after show() and
    // used while the panel lives.
    QWindow *window;
    // Points are in window coordinates. Because the target is the window, Qt itself finds the
    // child widget under the point; a press sent straight to a widget would skip that step.
    void press(QPoint p) { QTest::mousePress(window, Qt::LeftButton, {}, p); }
    void move(QPoint p) { QTest::mouseMove(window, p); }
    void release(QPoint p) { QTest::mouseRelease(window, Qt::LeftButton, {}, p); }
    void doubleClick(QPoint p) { QTest::mouseDClick(window, Qt::LeftButton, {}, p); }
};

TEST_F(TornNotePanelTest, ButtonsShadowAndShapeStayOnThePaperAtEverySize)
{
    auto panel = panelFor(addNote("Grown past the paper"));
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    TornStickyNoteView *view = panel->noteView();
    // A grown window is larger than its paper. The sizes cover the standard one, growth in both
    // directions, growth in height alone and growth mostly in width, so spare room appears below
    // the paper as well as beside it.
    for (const QSize size : {QSize(250, 230), QSize(500, 500), QSize(250, 520), QSize(560, 260)}) {
        panel->resize(size);
        // Without the hover there are no header buttons, so the mask read next is the outline of
        // the paper alone and serves as the reference for the hovered one.
        panel->hover()->setHovered(false);
        const QRegion paperOnly = panel->mask();
        const QRectF paper = view->paperRect();
        ASSERT_FALSE(paperOnly.isEmpty()) << size.width() << "x" << size.height();

        // The header buttons sit in the paper's top-right corner, and the shape without a
        // compositor keeps no circle beside it.
        panel->hover()->setHovered(true);
        ASSERT_TRUE(view->headerButtonsShown());
        const QList<QRectF> buttons = view->headerButtonRects();
        // The offset goes 8 to the left and 8 down: with the paper's top-right corner at (240,
        // 10), the last button's corner is at (232, 18).
        EXPECT_EQ(buttons.last().topRight(), paper.topRight() + QPointF(-8, 8)) << size.width() << "x" << size.height();
        // A point outside a window's mask is neither drawn nor given the mouse, so a button whose
        // centre fell there could not be used.
        for (const QRectF &b : buttons)
            EXPECT_TRUE(paperOnly.contains(b.center().toPoint())) << size.width() << "x" << size.height();
        EXPECT_EQ(panel->mask().boundingRect(), paperOnly.boundingRect()) << size.width() << "x" << size.height();

        // The contact shadow lies just under the paper, not at the window's bottom.
        panel->hover()->setHovered(false);
        // Painted into a clear image, so a pixel with any opacity comes from the note and not from
        // what is behind the window.
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view->render(&image);
        // Rows are scanned from the top and a later hit overwrites an earlier one, which leaves
        // the lowest row holding an alpha above 8. Fainter pixels at the soft end of the shadow
        // are passed over.
        int lowestShadow = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 8)
                    lowestShadow = y;
        // The two limits form a band: the shadow has to show below the paper, but by no more than
        // 24. With the paper ending at 220, a lowest row from 221 to 244 passes.
        EXPECT_LE(lowestShadow, paper.bottom() + 24) << size.width() << "x" << size.height();
        EXPECT_GT(lowestShadow, paper.bottom()) << size.width() << "x" << size.height();
    }
}

TEST_F(TornNotePanelTest, ResizeZonesFollowThePaintedPaperAndATabHasNone)
{
    auto panel = panelFor(addNote("Resized by its paper"));
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    TornStickyNoteView *view = panel->noteView();
    // Sends a hover move and reads back the cursor the panel chose, which reveals the resize zone
    // at that point without starting a resize.
    const auto cursorAt = [&](QPointF p) {
        QTest::mouseMove(panel->windowHandle(), p.toPoint());
        return panel->cursor().shape();
    };
    struct Zone {
        const char *name;
        QPointF onPaper; // fractions of the paper's size, then points in from it
        QPointF in;
        Qt::CursorShape shape;
    };
    const Zone zones[] = {
        {"lifted lower-right corner", {1, 1}, {-3, -15}, Qt::SizeFDiagCursor},
        {"upper-left corner", {0, 0}, {3, 3}, Qt::SizeFDiagCursor},
        {"lower-left corner", {0, 1}, {3, -6}, Qt::SizeBDiagCursor},
        {"bottom edge", {0.5, 1}, {0, -3}, Qt::SizeVerCursor},
        {"right edge", {1, 0.5}, {-4, 0}, Qt::SizeHorCursor},
        {"middle", {0.5, 0.5}, {0, 0}, Qt::ArrowCursor},
    };
    for (const QSize size : {QSize(250, 230), QSize(500, 500)}) {
        panel->resize(size);
        const QSizeF paper = view->paperRect().size();
        // The zones are described on flat paper. Mapping them through the paper's own transform
        // makes the test follow the paper as it is painted, not the straight edges of the window.
        const QTransform toView = view->paperTransform();
        for (const Zone &z : zones) {
            // For a paper of 230 x 210, the first row starts at the corner (230, 210) and moves in
            // by (-3, -15), which gives (227, 195) before the transform.
            const QPointF p(z.onPaper.x() * paper.width() + z.in.x(), z.onPaper.y() * paper.height() + z.in.y());
            EXPECT_EQ(cursorAt(toView.map(p)), z.shape) << z.name << " at " << size.width() << "x" << size.height();
        }
    }
    // Past the paper's margin a grown window's own edge resizes nothing.
    EXPECT_EQ(cursorAt(QPointF(250, 495)), Qt::ArrowCursor);
    // Both points are 5 in from an edge of the 500 x 500 window that the loop left behind.
    EXPECT_EQ(cursorAt(QPointF(495, 250)), Qt::ArrowCursor);

    // A tucked tab is dragged or opened, never resized.
    panel->resize(250, 230);
    panel->setTucked(true, false);
    ASSERT_EQ(panel->size(), QSize(210, 46));
    // The grid runs up to the tab's last row and column, where a resize band would lie: starting
    // at 1, steps of 4 reach y = 45 and steps of 8 reach x = 209.
    for (int y = 1; y < 46; y += 4)
        for (int x = 1; x < 210; x += 8)
            ASSERT_EQ(cursorAt(QPointF(x, y)), Qt::ArrowCursor) << x << "," << y;
}

TEST_F(TornNotePanelTest, AResizeStartsOnlyWithTheButtonDownAndEscapeEndsItBeforeTheEdit)
{
    auto panel = panelFor(addNote("Edited while resized"));
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    TornStickyNoteView *view = panel->noteView();
    DraggableHostingView *host = panel->hostingView();
    bool buttonDown = false;
    QList<Qt::Edges> resizes;
    int cancels = 0;
    // These hooks take the window system's part, so the test decides whether the button counts as
    // held and records which edges a resize was asked for and how often one was cancelled.
    SystemMove::Hooks hooks;
    hooks.buttonDown = [&] { return buttonDown; };
    hooks.start = [&](QWindow *, QPoint, Qt::Edges edges) {
        resizes << edges;
        return true;
    };
    hooks.cancel = [&](QWindow *) { ++cancels; };
    hooks.feedRelease = [](QWindow *) { return false; };
    host->setWindowOperationHooks(hooks);
    view->beginEditing();
    ASSERT_TRUE(view->editorField());
    // Lies 17 up from the window's bottom, because the paper ends above the window's edge. Halfway
    // across, it is clear of both corner zones, so the bottom edge alone is asked for.
    const QPoint bottomBand(panel->width() / 2, panel->height() - 17);
    Pointer mouse{panel->windowHandle()};

    // A tap: its release was already in when the press is read, and nothing starts.
    mouse.press(bottomBand);
    EXPECT_TRUE(resizes.isEmpty());
    EXPECT_FALSE(host->isResizingWindow());
    mouse.release(bottomBand);

    // Held: the window manager resizes; Escape ends that, and the edit stays open.
    buttonDown = true;
    mouse.press(bottomBand);
    EXPECT_EQ(resizes, QList<Qt::Edges>{Qt::BottomEdge});
    ASSERT_TRUE(host->isResizingWindow());
    // The key goes to the text field, where Escape would normally cancel the edit; the resize
    // under way has to take it first.
    QTest::keyClick(view->editorField(), Qt::Key_Escape);
    EXPECT_FALSE(host->isResizingWindow());
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(view->isEditing());
    // With no resize under way, Escape is the editor's Cancel again.
    QTest::keyClick(view->editorField(), Qt::Key_Escape);
    EXPECT_FALSE(view->isEditing());
}

TEST_F(TornNotePanelTest, EachParagraphOfTheInPlaceEditorRunsInItsOwnDirection)
{
    // The line break makes two text blocks, Hebrew first. One direction for the whole field would
    // start both on the same side and fail one of the checks.
    auto panel = panelFor(addNote(QString::fromUtf8("\u05e7\u05e0\u05d9\u05d5\u05ea \u05dc\u05e9\u05d1\u05ea\nMilk")));
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    TornStickyNoteView *view = panel->noteView();
    view->beginEditing();
    QTextEdit *field = view->editorField();
    ASSERT_TRUE(field);
    // Handles pending events first, so the field is laid out before its width and text positions
    // are read.
    QCoreApplication::processEvents();
    const qreal width = field->viewport()->width();
    // Where each paragraph's first character stands: at the right for Hebrew, the left for English.
    const auto startX = [&](int block) {
        QTextLayout *layout = field->document()->findBlockByNumber(block).layout();
        // A block without a laid-out line gives -1. That would pass as standing on the left, which
        // is why the English line is also checked to be at 0 or more.
        return layout && layout->lineCount() > 0 ? layout->lineAt(0).cursorToX(0) : -1.0;
    };
    EXPECT_GT(startX(0), width - 12);
    EXPECT_GE(startX(1), 0);
    EXPECT_LT(startX(1), width / 2);
}

TEST_F(TornNotePanelTest, ClickActsButADragMovesTheWindowAndPressesNothing)
{
    auto panel = panelFor(addNote("Drag me"));
    panel->move(400, 300);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    int dragEnds = 0;
    panel->dragEndHook = [&] { ++dragEnds; };
    panel->hover()->setHovered(true);
    TornStickyNoteView *view = panel->noteView();
    ASSERT_TRUE(view->headerButtonsShown());
    const QPoint returnButton = view->headerButtonRects().at(1).center().toPoint();
    Pointer mouse{panel->windowHandle()};

    // Dragged from the return button: the window follows, the button does not fire.
    mouse.press(returnButton);
    // Three points are still under the drag threshold, so the window stays put.
    mouse.move(returnButton + QPoint(3, 0));
    EXPECT_EQ(panel->pos(), QPoint(400, 300));
    // Once the threshold is passed, the window moves by the whole distance from the press, not
    // just by the part beyond it: (400, 300) plus (30, 12) is (430, 312).
    mouse.move(returnButton + QPoint(30, 12));
    EXPECT_EQ(panel->pos(), QPoint(430, 312));
    mouse.release(returnButton + QPoint(30, 12));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(dragEnds, 1);

    // Within the threshold it is a click.
    mouse.press(returnButton);
    mouse.move(returnButton + QPoint(2, 2));
    mouse.release(returnButton + QPoint(2, 2));
    EXPECT_EQ(log, QStringList{"redock"});
    EXPECT_EQ(panel->pos(), QPoint(430, 312));
    // Still the one from the drag before: a plain click reports no drag end.
    EXPECT_EQ(dragEnds, 1);

    // The header shows only while hovered.
    panel->hover()->setHovered(false);
    EXPECT_FALSE(view->headerButtonsShown());
}

TEST_F(TornNotePanelTest, TickingABoxSavesPostsAndRebuilds)
{
    Task *task = addNote("Groceries\n- [ ] bread\n- [ ] milk");
    auto panel = panelFor(task);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    TornStickyNoteView *view = panel->noteView();
    QSignalSpy updates(&events, &Events::taskDidUpdate);
    const int tick = view->renderTick();

    // The first box, through the paper's transform.
    const QRectF body = view->bodyRect();
    bool ticked = false;
    Pointer mouse{panel->windowHandle()};
    // The height of the first box depends on the font, so clicks go down the left side in steps of
    // 2 until the text changes. Stopping right there matters, because another click on the same
    // box would untick it.
    for (qreal y = body.top(); y < body.bottom() && !ticked; y += 2) {
        const QPoint p = view->paperTransform().map(QPointF(body.left() + 6, y)).toPoint();
        mouse.press(p);
        mouse.release(p);
        ticked = task->text() != "Groceries\n- [ ] bread\n- [ ] milk";
    }
    ASSERT_TRUE(ticked);
    EXPECT_EQ(task->text(), "Groceries\n- [x] bread\n- [ ] milk");
    // Nothing is left unsaved: the click itself wrote the tick to the store.
    EXPECT_FALSE(store.context().hasChanges());
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toString(), task->idText());
    EXPECT_EQ(view->renderTick(), tick + 1);
    // An update of some other note must not rebuild this view, so the counter stays where the tick
    // left it.
    emit events.taskDidUpdate(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(view->renderTick(), tick + 1);
}

TEST_F(TornNotePanelTest, AClickAfterAResizeWhoseReleaseWentToTheWindowManagerStillTicks)
{
    Task *task = addNote("Groceries\n- [ ] bread");
    auto panel = panelFor(task);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    TornStickyNoteView *view = panel->noteView();
    DraggableHostingView *host = panel->hostingView();
    bool buttonDown = false;
    SystemMove::Hooks hooks;
    hooks.buttonDown = [&] { return buttonDown; };
    hooks.start = [](QWindow *, QPoint, Qt::Edges) { return true; };
    hooks.cancel = [](QWindow *) {};
    hooks.feedRelease = [](QWindow *) { return false; };
    host->setWindowOperationHooks(hooks);
    Pointer mouse{panel->windowHandle()};
    const QRectF body = view->bodyRect();
    // A null point, (0, 0), means that no box has been found yet. The search leaves the box
    // ticked, so one more click that gets through will untick it.
    QPoint box;
    for (qreal y = body.top(); y < body.bottom() && box.isNull(); y += 2) {
        const QPoint p = view->paperTransform().map(QPointF(body.left() + 6, y)).toPoint();
        mouse.press(p);
        mouse.release(p);
        if (task->text() != "Groceries\n- [ ] bread")
            box = p;
    }
    ASSERT_FALSE(box.isNull());
    ASSERT_EQ(task->text(), "Groceries\n- [x] bread");

    // The window manager resized and kept the release; a click comes in before the button
    // is next read, and it is the click's own.
    buttonDown = true;
    // No release follows this press and buttonDown stays true, so nothing has told the host that
    // the resize is over.
    mouse.press(QPoint(panel->width() / 2, panel->height() - 17));
    ASSERT_TRUE(host->isResizingWindow());
    // This press has to end the stale resize and still count as a click. If it were swallowed, the
    // box would stay ticked.
    mouse.press(box);
    mouse.release(box);
    EXPECT_FALSE(host->isResizingWindow());
    EXPECT_EQ(task->text(), "Groceries\n- [ ] bread");
}

TEST_F(TornNotePanelTest, DoubleClickOnTheTextEditsInPlace)
{
    Task *task = addNote("Old text");
    auto panel = panelFor(task);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    TornStickyNoteView *view = panel->noteView();
    Pointer mouse{panel->windowHandle()};

    // The tape row is not the text.
    mouse.doubleClick(view->paperTransform().map(QPointF(view->paperRect().width() / 2, 18)).toPoint());
    EXPECT_FALSE(view->isEditing());
    mouse.doubleClick(view->paperTransform().map(view->bodyRect().topLeft() + QPointF(10, 8)).toPoint());
    ASSERT_TRUE(view->isEditing());
    ASSERT_TRUE(view->editorField());
    EXPECT_EQ(view->editorField()->toPlainText(), "Old text");
    EXPECT_FALSE(view->errorLabel()->isVisible());

    // Spaces and line breaks alone count as empty, so Save is disabled.
    view->editorField()->setPlainText("  \n ");
    EXPECT_FALSE(view->saveButton()->isEnabled());
    view->editorField()->setPlainText("Typed, then abandoned");
    QTest::keyClick(view->editorField(), Qt::Key_Escape);
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(task->text(), "Old text");

    // Opened again, the field starts from the stored text, not from the abandoned draft.
    view->beginEditing();
    EXPECT_EQ(view->editorField()->toPlainText(), "Old text");
    // A press dragged inside the text field selects text; the window stays.
    const QPoint before = panel->pos();
    // Mapped from the field to the panel, since the presses are given in window coordinates.
    const QPoint inField = view->editorField()->mapTo(panel.get(), QPoint(8, 8));
    mouse.press(inField);
    mouse.move(inField + QPoint(40, 0));
    mouse.release(inField + QPoint(40, 0));
    EXPECT_EQ(panel->pos(), before);
    // The line break at the end is dropped on saving, so "New text\n" is stored as "New text".
    view->editorField()->setPlainText("New text\n");
    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(task->text(), "New text");

    // A failing store keeps the editor open with its message.
    ASSERT_TRUE(store.execRaw("CREATE TRIGGER refuse BEFORE UPDATE ON Task BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    // The trigger aborts an update of the Task table, so the save fails inside the database and
    // the panel has to handle a real error.
    view->beginEditing();
    view->editorField()->setPlainText("Won't stick");
    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(view->isEditing());
    EXPECT_TRUE(view->errorLabel()->isVisible());
    EXPECT_EQ(view->errorLabel()->text(), QString::fromUtf8("Couldn’t save. Try again."));
    // The note object has to agree with the store again: the refused words must not remain in it.
    EXPECT_EQ(task->text(), "New text");
}

TEST_F(TornNotePanelTest, AnInPlaceEditKeepsEveryUntouchedCharacter)
{
    // Holds a no-break space and a narrow no-break space. QTextEdit's toPlainText() turns U+00A0
    // into an ordinary space, so saving its result would change text that the user never touched.
    Task *task = addNote(QStringLiteral("10\u00A0km run\n5\u202Fmin rest"));
    auto panel = panelFor(task);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    TornStickyNoteView *view = panel->noteView();
    view->beginEditing();
    QTextEdit *field = view->editorField();
    ASSERT_TRUE(field);
    // Return starts a paragraph, Shift+Return a line of the same paragraph: both are line breaks.
    QTest::keyClick(field, Qt::Key_Return);
    // No cursor key is sent: the editor opens with the cursor after the last character, so the
    // typed lines end up below the old ones.
    QTest::keyClicks(field, QStringLiteral("stretch"));
    // Qt keeps this break as a line separator inside the paragraph, and it has to be stored as a
    // normal line break.
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(field, QStringLiteral("done"));
    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    ASSERT_FALSE(view->isEditing());
    EXPECT_EQ(task->text(), QStringLiteral("10\u00A0km run\n5\u202Fmin rest\nstretch\ndone"));

    // The Checklist button reads the field the same way.
    view->beginEditing();
    auto *checklist = view->findChild<QPushButton *>(QStringLiteral("inPlaceChecklist"));
    ASSERT_TRUE(checklist);
    // Gives each of the four lines its own unticked box, including the one begun with
    // Shift+Return, and leaves the special spaces as they were.
    QTest::mouseClick(checklist, Qt::LeftButton);
    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    EXPECT_EQ(task->text(), QStringLiteral("- [ ] 10\u00A0km run\n- [ ] 5\u202Fmin rest\n- [ ] stretch\n- [ ] done"));
}

TEST_F(TornNotePanelTest, ACrushClosesTheInPlaceEditorAndDropsItsDraft)
{
    struct Way {
        const char *name;
        const char *effect;
        bool reduceMotion;
    };
    // The stored effect and the reduced-motion flag lead crush() along different ways, and the
    // editor has to go in each of them. The name labels a failed check with the way it belongs to.
    for (const Way &way :
         {Way{"shred", "shred", false}, Way{"reduced motion", "crush", true}, Way{"flight", "crush", false}}) {
        defaults.setValue(QStringLiteral("completionEffect"), QString::fromLatin1(way.effect));
        reduceMotion = way.reduceMotion;
        Task *task = addNote("Stored text");
        auto panel = panelFor(task);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get())) << way.name;
        TornStickyNoteView *view = panel->noteView();
        view->beginEditing();
        ASSERT_TRUE(view->editorField()) << way.name;
        view->editorField()->setPlainText("A draft nobody saved");
        // A QPointer turns null when its widget is destroyed, so the checks can tell a hidden box
        // from a deleted one.
        QPointer<QWidget> box = view->findChild<QWidget *>(QStringLiteral("inPlaceEditor"));
        ASSERT_TRUE(box) << way.name;

        view->crush();
        EXPECT_TRUE(view->isCrushing()) << way.name;
        EXPECT_FALSE(view->isEditing()) << way.name;
        // Off the screen at once: no box, field or Save button over the strips.
        EXPECT_TRUE(!box || !box->isVisible()) << way.name;
        EXPECT_EQ(view->editorField(), nullptr) << way.name;
        EXPECT_EQ(view->saveButton(), nullptr) << way.name;
        EXPECT_EQ(task->text(), "Stored text") << way.name;
        // A widget passed to deleteLater() lives until its deletion event is handled. This handles
        // such events now, so the box must be gone afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(box) << way.name;
        // Dropped without being called; the next pass starts with empty records.
        flights.clear();
        log.clear();
    }
}

TEST_F(TornNotePanelTest, TabFaceWhileTuckedAndNotHovered)
{
    Task *task = addNote("\nFirst line\nsecond");
    auto panel = panelFor(task);
    panel->show();
    TornStickyNoteView *view = panel->noteView();
    panel->setTucked(true, false);
    EXPECT_EQ(panel->size(), QSize(210, 46));
    EXPECT_EQ(view->currentFace(), DesktopNoteRules::Face::tab);
    // The tab is inset in its 210 x 46 window: 8 on the left and 6 on top, which leaves 210 - 8 -
    // 196 = 6 on the right and 46 - 6 - 30 = 10 below.
    EXPECT_EQ(view->tabRect(), QRectF(8, 6, 196, 30));
    // Two separate reasons bring up the full face although the test never calls setTucked(false):
    // the pointer over the note, and then an open editor.
    panel->hover()->setHovered(true);
    EXPECT_EQ(view->currentFace(), DesktopNoteRules::Face::full);
    panel->hover()->setHovered(false);
    view->beginEditing();
    EXPECT_EQ(view->currentFace(), DesktopNoteRules::Face::full);
    view->cancelEditing();

    // Ghost mode expands a tucked window at once.
    setMode("mouseThrough");
    EXPECT_FALSE(panel->isTucked());
    EXPECT_EQ(panel->size(), QSize(250, 230));
    EXPECT_EQ(view->currentFace(), DesktopNoteRules::Face::full);
}

TEST_F(TornNotePanelTest, RepositoryAndDeepWorkRules)
{
    Task *bound = addNote("Bound to a repository and an editor");
    bound->setGitRepoPath(QStringLiteral("/src/tide"));
    bound->setPinnedBundleID(QStringLiteral("org.gnome.TextEditor"));
    Task *focus = addNote("Focus note");
    focus->setIsDaily3(true);
    auto repo = panelFor(bound);
    auto daily = panelFor(focus);
    auto plain = panelFor(addNote("Plain"));
    for (auto *panel : {repo.get(), daily.get(), plain.get()})
        panel->show();

    struct Row {
        QString root, app;
        bool shown;
    };
    // Repository and application both have to match: the second row breaks the application, the
    // third the repository, and the fourth has neither. The last row repeats the first to show
    // that a hidden note comes back.
    const Row rows[] = {
        {"/src/tide", "org.gnome.TextEditor", true},   {"/src/tide", "org.mozilla.firefox", false},
        {"/src/other", "org.gnome.TextEditor", false}, {QString(), QString(), false},
        {"/src/tide", "org.gnome.TextEditor", true},
    };
    for (const Row &r : rows) {
        emit events.contextChanged(r.root, r.app);
        EXPECT_EQ(repo->isVisible(), r.shown) << r.root.toStdString() << " " << r.app.toStdString();
        EXPECT_TRUE(plain->isVisible()); // notes without a repository ignore it
    }

    // Deep work hides all but Focus notes; back to normal, only those visible before return.
    emit events.contextChanged(QStringLiteral("/src/other"), QString());
    // Hidden before deep work begins, so the return to normal has a note that must stay hidden.
    ASSERT_FALSE(repo->isVisible());
    emit events.workspaceModeChanged(QStringLiteral("deepWork"));
    EXPECT_FALSE(plain->isVisible());
    EXPECT_TRUE(daily->isVisible());
    emit events.workspaceModeChanged(QStringLiteral("normal"));
    EXPECT_TRUE(plain->isVisible());
    EXPECT_FALSE(repo->isVisible());
    EXPECT_TRUE(daily->isVisible());
    // Copied at creation: a later edit of the pin changes nothing.
    bound->setGitRepoPath(std::nullopt);
    EXPECT_EQ(repo->gitRepoPath(), std::optional<QString>(QStringLiteral("/src/tide")));
}

} // namespace
