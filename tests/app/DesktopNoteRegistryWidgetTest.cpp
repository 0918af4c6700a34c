/*
 * Drives the desktop note registry with real windows and a real store, while the cursor, board
 * frame, front application and sounds come from a recorder the tests can set and read. Most tests
 * tear notes off and then check three things separately: which windows are registered, whether
 * they are visible, and what the note has stored. Windows are looked up by the note's id as text,
 * and the last test shows why the text matters.
 */
#include "app/DesktopNoteRegistry.h"

#include "desktop/TornNotePanel.h"
#include "model/Events.h"
#include "model/Task.h"
#include "platform/ScreenCoordinates.h"
#include "platform/WindowTraits.h"
#include "support/DesktopNoteEngines.h"
#include "support/StoreFixture.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

struct Recorder {
    int tears = 0;
    int sticks = 0;
    int activations = 0;
    QString front;
    QPoint cursor{-5000, -5000}; // on no screen: the main screen is used
    QRectF boardFrame;
};

// The callbacks hold the recorder by reference: a test can change a value after the registry is
// built, and the recorder has to outlive the registry.
DesktopNoteRegistry::Services services(Recorder &r, DesktopNoteEngines &engines)
{
    DesktopNoteRegistry::Services s;
    s.note = engines.services();
    s.cursorPosition = [&r] { return r.cursor; };
    s.boardFrame = [&r] { return r.boardFrame; };
    s.frontmostBundleID = [&r] { return r.front; };
    s.playTear = [&r] { ++r.tears; };
    s.playStick = [&r] { ++r.sticks; };
    s.activateApplication = [&r] { ++r.activations; };
    return s;
}

// Saves at once, so that a later hasChanges() tells only of changes the registry made and did not
// save.
Task *newNote(ModelContext &context, const QString &text)
{
    auto *task = new Task(text, QStringLiteral("#FFE169"), std::nullopt, Recurrence::none);
    context.insert(task);
    context.save();
    return task;
}

class DesktopNoteRegistryWidgetTest : public ::testing::Test {
protected:
    QRect screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // The order of these members matters: the registry is built from the recorder and the engines,
    // so it comes last, and it is destroyed first.
    Recorder rec;
    StoreFixture store;
    DesktopNoteEngines engines;
    DesktopNoteRegistry panel{services(rec, engines)};
};

} // namespace

TEST_F(DesktopNoteRegistryWidgetTest, TearOffCascadesAndBringsAnExistingWindowForward)
{
    Task *first = newNote(store.context(), QStringLiteral("first"));
    Task *second = newNote(store.context(), QStringLiteral("second"));

    panel.tearOffTask(first, &store.container());
    ASSERT_EQ(panel.tornPanels().size(), 1);
    TornNotePanel *window = panel.tornPanels().value(first->idText());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vastrelkin Note"));
    EXPECT_EQ(window->size(), QSize(250, 230));
    const QRect s = screen();
    // right() + 1 is the edge just past the last pixel. On a free area 1920 wide that starts at
    // the origin, the 250 wide note with its margin of 100 lands at x = 1570, y = 20.
    EXPECT_EQ(window->pos(), QPoint(s.right() + 1 - 250 - 100, s.top() + 20));
    EXPECT_EQ(rec.tears, 1);
    EXPECT_FALSE(store.context().hasChanges()); // saved

    window->hide(); // hidden by its own display rules: still registered
    panel.tearOffTask(first, &store.container());
    EXPECT_EQ(panel.tornPanels().size(), 1);
    EXPECT_TRUE(window->isVisible());
    // Bringing a registered window forward is not a tear, so the sound is not played again.
    EXPECT_EQ(rec.tears, 1);

    panel.tearOffTask(second, &store.container());
    // Each further note steps 28 to the left and 28 down: after (1570, 20) comes (1542, 48).
    EXPECT_EQ(panel.tornPanels().value(second->idText())->pos(), window->pos() + QPoint(-28, 28));

    // Reads the notes back from the store, so the marks are known to be saved and not just set in
    // memory.
    store.reopen();
    const auto stored = Task::fetchAll(store.context());
    ASSERT_EQ(stored.size(), 2);
    for (Task *t : stored)
        EXPECT_EQ(t->isTornOff(), true);
}

TEST_F(DesktopNoteRegistryWidgetTest, TearOffBesideTheBoardOpensToItsLeft)
{
    // A board-sized rectangle at the top right, in up space.
    const QRect s = screen();
    // On a free area 1920 wide the board's left edge is at 1920 - 390 - 28 = 1502.
    const QRect board(s.right() + 1 - 390 - 28, s.top() + 28, 390, 390);
    const QRectF upBoard = ScreenCoordinates::fromQt(QRectF(board));
    Task *note = newNote(store.context(), QStringLiteral("new"));
    panel.tearOffTask(*note, upBoard); // the registry interface, up-space rectangle
    TornNotePanel *window = panel.tornPanels().value(note->idText());
    ASSERT_NE(window, nullptr);
    // A gap of 16 is kept between the two: with the board at 1502 the note spans 1236 to 1486.
    EXPECT_EQ(window->frameGeometry().right() + 1, board.left() - 16);
    EXPECT_EQ(window->frameGeometry().center().y(), board.center().y());
}

TEST_F(DesktopNoteRegistryWidgetTest, CloseForgetsAndRedockClearsTheMarkEvenWithoutAWindow)
{
    Task *note = newNote(store.context(), QStringLiteral("n"));
    panel.tearOffTask(note, &store.container());
    // Guarded because closing may delete the window at once or later; the check below accepts
    // either.
    QPointer<TornNotePanel> window = panel.tornPanels().value(note->idText());
    panel.closePanel(note->idText());
    EXPECT_TRUE(panel.tornPanels().isEmpty());
    EXPECT_TRUE(!window || !window->isVisible());
    EXPECT_EQ(note->isTornOff(), true); // closing does not touch the note
    EXPECT_EQ(rec.sticks, 0);
    panel.closePanel(note->idText()); // nothing registered: nothing happens

    // The window is already gone, yet the mark is cleared and saved and the sound is played:
    // returning a note does not depend on a registered window.
    panel.redockTask(*note);
    EXPECT_EQ(note->isTornOff(), false);
    EXPECT_EQ(rec.sticks, 1);
    EXPECT_FALSE(store.context().hasChanges());
}

TEST_F(DesktopNoteRegistryWidgetTest, RedockFromTheWindowItselfReturnsTheNote)
{
    Task *note = newNote(store.context(), QStringLiteral("n"));
    panel.tearOffTask(note, &store.container());
    // Starts at the window instead of the registry and must end the same way: window forgotten,
    // mark cleared, one sound.
    panel.tornPanels().value(note->idText())->redock();
    EXPECT_TRUE(panel.tornPanels().isEmpty());
    EXPECT_EQ(note->isTornOff(), false);
    EXPECT_EQ(rec.sticks, 1);
}

TEST_F(DesktopNoteRegistryWidgetTest, ResurfaceKeepsWindowsPinnedToAnotherAppBack)
{
    panel.resurfaceTornNotes();
    EXPECT_EQ(rec.activations, 0); // nothing registered: no activation

    Task *plain = newNote(store.context(), QStringLiteral("plain"));
    Task *pinned = newNote(store.context(), QStringLiteral("pinned"));
    pinned->setPinnedBundleID(QStringLiteral("org.example.editor"));
    Task *repo = newNote(store.context(), QStringLiteral("repo"));
    repo->setPinnedBundleID(QStringLiteral("org.example.editor"));
    // Pinned to the same application as the note before, but with a repository path, which exempts
    // it from being held back below.
    repo->setGitRepoPath(QStringLiteral("/src/project"));
    for (Task *t : {plain, pinned, repo})
        panel.tearOffTask(t, &store.container());
    // Hidden first, so that a window seen afterwards was shown by the resurfacing.
    for (TornNotePanel *w : panel.tornPanels())
        w->hide();

    rec.front = QStringLiteral("org.example.browser");
    panel.resurfaceTornNotes();
    EXPECT_TRUE(panel.tornPanels().value(plain->idText())->isVisible());
    EXPECT_FALSE(panel.tornPanels().value(pinned->idText())->isVisible());
    EXPECT_TRUE(panel.tornPanels().value(repo->idText())->isVisible());
    // One activation for the whole call, not one for each window shown.
    EXPECT_EQ(rec.activations, 1);

    // Now the application it is pinned to is in front, so the held-back window comes up as well.
    rec.front = QStringLiteral("org.example.editor");
    panel.resurfaceTornNotes();
    EXPECT_TRUE(panel.tornPanels().value(pinned->idText())->isVisible());
}

TEST_F(DesktopNoteRegistryWidgetTest, StoredIdsThatAreNotCanonicalUuidsEachKeepTheirOwnWindow)
{
    // Two ids that are no UUID, and one UUID stored in lower and in upper case: as QUuid the
    // first two are both null and the last two equal, yet each row is a note of its own.
    const QStringList keys{QStringLiteral("note-a"), QStringLiteral("note-b"),
                           QStringLiteral("0a1b2c3d-0000-4000-8000-00000000abcd"),
                           QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCD")};
    // The number in the text is what ties a row to its key: the raw update finds "note 0" by its
    // text and gives it keys[0].
    for (int i = 0; i < keys.size(); ++i)
        newNote(store.context(), QStringLiteral("note %1").arg(i));
    // The store is closed while the ids are rewritten underneath it, and the notes are then
    // fetched anew by their new keys.
    store.close();
    for (int i = 0; i < keys.size(); ++i)
        ASSERT_TRUE(
            store.execRaw(QStringLiteral("UPDATE Task SET id = '%1' WHERE text = 'note %2'").arg(keys[i]).arg(i)));
    store.reopen();
    QList<Task *> notes;
    for (const QString &key : keys) {
        notes.append(store.context().fetchByKey<Task>(key));
        ASSERT_NE(notes.last(), nullptr) << key.toStdString();
        panel.tearOffTask(notes.last(), &store.container());
    }
    ASSERT_EQ(panel.tornPanels().size(), keys.size());
    for (const QString &key : keys)
        EXPECT_EQ(panel.tornPanels().value(key)->task()->idText(), key);

    // An update of one note reaches its own window only.
    notes[1]->setIsPrivate(true);
    // Changes the notes only; their windows learn of it through the update event.
    notes[3]->setIsPrivate(true);
    // Compared as QUuid, keys[0] would match keys[1] and keys[2] would match keys[3], so these two
    // events would also refresh the windows of the private notes. None may change yet.
    emit engines.events.taskDidUpdate(keys[0]);
    emit engines.events.taskDidUpdate(keys[2]);
    for (const QString &key : keys)
        EXPECT_FALSE(WindowTraits::hiddenFromScreenCapture(panel.tornPanels().value(key)->windowHandle()));
    emit engines.events.taskDidUpdate(keys[1]);
    EXPECT_TRUE(WindowTraits::hiddenFromScreenCapture(panel.tornPanels().value(keys[1])->windowHandle()));
    EXPECT_FALSE(WindowTraits::hiddenFromScreenCapture(panel.tornPanels().value(keys[3])->windowHandle()));

    // Closing or returning one note leaves the others' windows.
    panel.closePanel(keys[0]);
    // Returns the lower-case id; the note with the same id in upper case keeps both its window and
    // its mark.
    panel.redockTask(*notes[2]);
    EXPECT_EQ(panel.tornPanels().size(), 2);
    EXPECT_TRUE(panel.tornPanels().contains(keys[1]));
    EXPECT_TRUE(panel.tornPanels().contains(keys[3]));
    EXPECT_EQ(notes[3]->isTornOff(), true);
}
