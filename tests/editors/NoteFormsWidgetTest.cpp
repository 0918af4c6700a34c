/*
 * Drives the two note forms, AddTaskView and TaskNoteView, as real widgets through clicks, keys
 * and menu actions, and reads the outcome from the form's state, the chips, the store and the
 * recorded events. A form usually sits on a Board and gets its services from an EditorRecorder;
 * the recorder is declared first, so it is still there when the board deletes the form. Input is
 * sent once the window is exposed, and tests that depend on keyboard focus skip themselves where
 * no window becomes active. Two further tests cover the window dots and the rendered pictures.
 */
#include "look/LiquidGlass.h"
#include "editors/AddTaskView.h"
#include "editors/ColorSwatchRow.h"
#include "editors/DueDatePopover.h"
#include "editors/EditorRecorder.h"
#include "editors/FormButton.h"
#include "editors/NoteOptionRows.h"
#include "editors/NotePaperCard.h"
#include "editors/OptionChip.h"
#include "editors/PrivateChip.h"
#include "editors/TaskNoteView.h"
#include "editors/WindowTrafficLights.h"
#include "look/StampBadgeView.h"
#include "model/Task.h"
#include "support/Lightness.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The board's glass behind a hosted form, 390 by 390.
class Board : public QWidget {
public:
    Board() { resize(390, 390); }
    // The board becomes the form's parent and deletes it, which is why the tests create forms with
    // new and do not delete them. show() is needed because setParent() hides a widget.
    void host(QWidget *form)
    {
        form->setParent(this);
        form->setGeometry(rect());
        form->show();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        LiquidGlass::paintBackground(p, QRectF(rect()), BoardGeometry::cornerRadius, false);
        LiquidGlass::paintSheen(p, QRectF(rect()), BoardGeometry::cornerRadius);
    }
};

// The picture has dpr times as many pixels as the widget has points: a 390 x 390 board gives 780 x
// 780. Pixel lookups therefore have to multiply widget coordinates by two.
QImage snapshot(QWidget &widget, qreal dpr = 2)
{
    QImage img(widget.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    // A new QImage holds undefined pixels, so it is cleared before the widget paints over it.
    img.fill(Qt::transparent);
    widget.render(&img);
    return img;
}

// Without a point the click goes to the centre. QPoint(0, 0) is null as well, so it also means the
// centre and not the corner.
void click(QWidget *widget, QPoint at = QPoint())
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

// Finds an action by its full text, and gives null when the chip has no menu or no such item.
// Triggering the action directly spares the tests from opening the menu.
QAction *menuItem(OptionChip *chip, const QString &text)
{
    if (!chip->menu())
        return nullptr;
    for (QAction *a : chip->menu()->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

TEST(NoteFormsWidget, StickNoteFollowsTheTextAndMakesTheNote)
{
    EditorRecorder rec;
    int created = 0;
    Board board;
    auto *form = new AddTaskView([] {}, [&] { ++created; }, rec.services());
    board.host(form);
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));

    EXPECT_FALSE(form->stickButton()->isEnabled());
    EXPECT_EQ(form->paperCard()->textField()->placeholderText(), QStringLiteral("Write note on wall..."));
    QTest::keyClicks(form->paperCard()->textField(), QStringLiteral("   "));
    EXPECT_FALSE(form->stickButton()->isEnabled()); // blank, though no longer empty
    // Together with the three blanks typed above, the text has spaces at both ends; the note
    // stored at the end of the test has neither.
    QTest::keyClicks(form->paperCard()->textField(), QStringLiteral("water the plants "));
    EXPECT_TRUE(form->stickButton()->isEnabled());
    EXPECT_EQ(form->stickButton()->look().background, QColor("#FFE169"));

    // A swatch sets the colour (also the chosen one again) and plays the stick sound.
    ColorSwatchRow *swatches = form->swatches();
    // swatchRect() is in the row's own coordinates, so its centre can be passed straight to
    // click(). Index 3 is #06D6A0.
    click(swatches, swatches->swatchRect(3).center().toPoint());
    click(swatches, swatches->swatchRect(3).center().toPoint());
    EXPECT_EQ(form->state().color, QStringLiteral("#06D6A0"));
    EXPECT_EQ(swatches->selected(), QStringLiteral("#06D6A0"));
    EXPECT_EQ(form->stickButton()->look().background, QColor("#06D6A0"));
    EXPECT_EQ(rec.events, (QStringList{"stick", "stick"}));
    // Leaves the list empty before the note is made, now that the two swatch sounds have been
    // checked.
    rec.events.clear();

    // Takes the whole way from the button through the model to the store, with the colour chosen
    // above.
    click(form->stickButton());
    EXPECT_EQ(created, 1);
    const QList<Task *> notes = Task::fetchAll(rec.store.context());
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first()->text(), QStringLiteral("water the plants"));
    EXPECT_EQ(notes.first()->colorHex(), QStringLiteral("#06D6A0"));
}

TEST(NoteFormsWidget, KeyboardOnlyTypeTabSpaceSticks)
{
    EditorRecorder rec;
    int created = 0;
    Board board;
    auto *form = new AddTaskView([] {}, [&] { ++created; }, rec.services());
    board.host(form);
    board.show();
    // Key focus exists only in an active window. Without a window manager none may become active,
    // and then the test is skipped and not failed.
    QApplication::setActiveWindow(&board);
    if (!QTest::qWaitForWindowActive(&board))
        GTEST_SKIP() << "no window becomes active on this display (no window manager)";
    form->setFocus(); // what the board does with the form it shows
    QWidget *field = form->paperCard()->textField();
    // Focus given to the form has to end up in the text field, so that typing can begin at once.
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClicks(field, QStringLiteral("by keys"));
    // Tab must leave the field and not insert a tab character; the stored text "by keys" would
    // show one in the middle but not at its end, so the focus is checked directly.
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->stickButton());
    QTest::keyClick(form->stickButton(), Qt::Key_Space);
    EXPECT_EQ(created, 1);
    ASSERT_EQ(Task::fetchAll(rec.store.context()).size(), 1);
    EXPECT_EQ(Task::fetchAll(rec.store.context()).first()->text(), QStringLiteral("by keys"));
}

// The due time can be set from the keyboard: Tab from the calendar to the time field, Tab
// to its minutes, Up; Escape dismisses the popup and keeps the date on.
TEST(NoteFormsWidget, TheFormsPopupsAreAsDarkAsTheBoard)
{
    EditorRecorder rec;
    Board board;
    auto *form = new AddTaskView([] {}, [] {}, rec.services());
    board.host(form);
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    NoteOptionRows *rows = form->optionRows();
    // The popover is opened first, because its calendar and time field are part of the list
    // measured below.
    click(rows->dueChip());
    DueDatePopover *popover = rows->datePopover();
    ASSERT_NE(popover, nullptr);
    const QList<QWidget *> popups{popover,
                                  popover->calendar(),
                                  popover->timeEdit(),
                                  rows->boardChip()->menu(),
                                  rows->stampChip()->menu(),
                                  rows->paperChip()->menu()};
    // Checks both halves of the contrast: a surface darker than 80 on average, and a text colour
    // lighter than 180. Dark popups with dark text would fail the second.
    for (QWidget *popup : popups) {
        ASSERT_NE(popup, nullptr);
        EXPECT_LT(averageLightness(popup), 80) << popup->objectName().toStdString();
        EXPECT_GT(popup->palette().color(QPalette::WindowText).lightness(), 180) << popup->objectName().toStdString();
    }
    popover->hide();
}

TEST(NoteFormsWidget, DatePopupByKeyboard)
{
    EditorRecorder rec;
    // The odd 20 seconds are there on purpose: changing the time has to drop them, which a start
    // on a full minute could not show.
    rec.now = QDateTime(QDate(2026, 12, 18), QTime(17, 33, 20), QTimeZone("Europe/Berlin"));
    Board board;
    auto *form = new AddTaskView([] {}, [] {}, rec.services());
    board.host(form);
    board.show();
    QApplication::setActiveWindow(&board);
    if (!QTest::qWaitForWindowActive(&board))
        GTEST_SKIP() << "no window becomes active on this display (no window manager)";
    click(form->optionRows()->dueChip());
    DueDatePopover *popup = form->optionRows()->datePopover();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup));
    // Sends the key to whatever has the focus at that moment, as a keyboard would, so each press
    // depends on where the one before left it.
    const auto press = [](Qt::Key key) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    };
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), popup->timeEdit());
    // The time field stays focused; this Tab moves from its hours to its minutes. Up then turns
    // 17:33:20 into 17:34:00.
    press(Qt::Key_Tab);
    press(Qt::Key_Up);
    EXPECT_EQ(form->state().dueDate, QDateTime(QDate(2026, 12, 18), QTime(17, 34), QTimeZone("Europe/Berlin")));
    // Escape only closes the popup: the picker flag goes off, while the due date stays on.
    press(Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(form->state().showDatePicker);
    EXPECT_TRUE(form->state().dueEnabled);
}

TEST(NoteFormsWidget, OptionRowsOfTheNewNoteForm)
{
    EditorRecorder rec;
    Board board;
    auto *form = new AddTaskView([] {}, [] {}, rec.services());
    board.host(form);
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    NoteOptionRows *rows = form->optionRows();

    // Checklist: an empty text becomes one open item; a further press adds one more.
    click(rows->checklistChip());
    // The blank after the brackets is part of the item and has to be kept, since typing goes on
    // right behind it.
    EXPECT_EQ(form->state().text, QStringLiteral("- [ ] "));
    EXPECT_EQ(form->paperCard()->text(), QStringLiteral("- [ ] "));
    EXPECT_EQ(rows->checklistChip()->look().title, QStringLiteral("Add item"));
    EXPECT_EQ(rows->checklistChip()->toolTip(), QStringLiteral("Turn lines into tap-to-check boxes"));

    // Menus set the state; the chips show it.
    menuItem(rows->stampChip(), QStringLiteral("URGENT"))->trigger();
    menuItem(rows->paperChip(), QStringLiteral("Graph Paper"))->trigger();
    menuItem(rows->boardChip(), QStringLiteral("Ideas"))->trigger();
    menuItem(rows->repeatChip(), QStringLiteral("Weekdays"))->trigger();
    EXPECT_EQ(form->state().stamp, TaskStamp::urgent);
    EXPECT_EQ(form->state().paperTheme, PaperTheme::graph);
    EXPECT_EQ(form->state().board, QStringLiteral("Ideas"));
    EXPECT_EQ(form->state().recurrence, Recurrence::weekdays);
    EXPECT_EQ(rows->stampChip()->look().title, QStringLiteral("URGENT"));
    // isVisibleTo(form) asks whether the badge itself is hidden within the form, whatever the
    // state of the window around it.
    EXPECT_TRUE(form->paperCard()->stampBadge()->isVisibleTo(form));
    EXPECT_EQ(rows->repeatChip()->look().title, QStringLiteral("Weekdays"));
    menuItem(rows->stampChip(), QStringLiteral("No Stamp"))->trigger();
    EXPECT_EQ(rows->stampChip()->look().title, QStringLiteral("Stamp"));
    EXPECT_FALSE(form->paperCard()->stampBadge()->isVisibleTo(form));

    // Due chip: turns the date on, opens the popup; a dismissal keeps the date on.
    const QDateTime opened = form->state().dueDate;
    click(rows->dueChip());
    EXPECT_TRUE(form->state().dueEnabled);
    EXPECT_TRUE(form->state().showDatePicker);
    ASSERT_NE(rows->datePopover(), nullptr);
    EXPECT_TRUE(rows->datePopover()->isVisible());
    EXPECT_EQ(rows->dueChip()->look().symbol, QStringLiteral("calendar.badge.clock"));
    // Hiding the popover directly stands for any dismissal, such as a click elsewhere. The form
    // has to notice it and reset showDatePicker, or its state would claim an open popup.
    rows->datePopover()->hide();
    EXPECT_FALSE(form->state().showDatePicker);
    EXPECT_TRUE(form->state().dueEnabled);
    EXPECT_EQ(form->state().dueDate, opened);

    // Picking a day keeps the time; picking a time drops the seconds.
    click(rows->dueChip());
    rows->datePopover()->calendar()->setSelectedDate(QDate(2026, 12, 24));
    // setSelectedDate() does not emit clicked(), so the signal is sent by hand to complete what a
    // mouse click on the day would do.
    emit rows->datePopover()->calendar()->clicked(QDate(2026, 12, 24));
    rows->datePopover()->timeEdit()->setTime(QTime(14, 30));
    EXPECT_EQ(form->state().dueDate.date(), QDate(2026, 12, 24));
    // Exactly 14:30, so seconds and milliseconds are zero as well.
    EXPECT_EQ(form->state().dueDate.time(), QTime(14, 30));

    // "Clear due date" turns it off and closes; the next press brings the picked date back.
    click(rows->datePopover()->clearButton());
    EXPECT_FALSE(form->state().dueEnabled);
    EXPECT_FALSE(form->state().showDatePicker);
    EXPECT_FALSE(rows->datePopover()->isVisible());
    EXPECT_EQ(rows->dueChip()->look().title, QStringLiteral("Due Date"));
    click(rows->dueChip());
    // Clearing switches only the flag off; the picked moment stays in the state and is what the
    // next press brings back.
    EXPECT_EQ(form->state().dueDate.time(), QTime(14, 30));
    rows->datePopover()->hide();

    // The pin chip offers the last other application, read when it changes.
    EXPECT_FALSE(rows->pinChip()->isEnabled());
    EXPECT_EQ(rows->pinChip()->currentLook().text, QStringLiteral("Pin to app"));
    rec.lastExternal = QStringLiteral("org.gnome.TextEditor");
    // Changing the recorder's field does not notify the chip; refresh() makes it ask the services
    // again.
    rows->pinChip()->refresh();
    EXPECT_TRUE(rows->pinChip()->isEnabled());
    click(rows->pinChip());
    EXPECT_TRUE(form->state().pinToApp);
    EXPECT_EQ(rows->pinChip()->currentLook().text, QStringLiteral("Only in Text Editor"));
    // Works here because the recorder says that windows can be hidden from capture.
    click(rows->privateChip());
    EXPECT_TRUE(form->state().isPrivate);
}

TEST(NoteFormsWidget, TheChecklistButtonKeepsTheCaretOnTheLineBeingTyped)
{
    EditorRecorder rec;
    Board board;
    auto *form = new AddTaskView([] {}, [] {}, rec.services());
    board.host(form);
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    QTextEdit *field = form->paperCard()->textField();
    OptionChip *checklist = form->optionRows()->checklistChip();

    // Typing on the first of two lines: the lines become items, the caret ends the first.
    QTest::keyClicks(field, QStringLiteral("eggs"));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, QStringLiteral("milk"));
    field->moveCursor(QTextCursor::Up);
    click(checklist);
    // Turning the lines into items puts "- [ ] " in front of both. The typed text shows that the
    // caret moved along with its line and did not jump to the start or the end of the note.
    QTest::keyClicks(field, QStringLiteral(" x6"));
    EXPECT_EQ(form->state().text, QStringLiteral("- [ ] eggs x6\n- [ ] milk"));

    // A further press adds an item at the end: the caret goes into it.
    field->moveCursor(QTextCursor::Start);
    click(checklist);
    QTest::keyClicks(field, QStringLiteral("bread"));
    EXPECT_EQ(form->state().text, QStringLiteral("- [ ] eggs x6\n- [ ] milk\n- [ ] bread"));
}

TEST(NoteFormsWidget, PrivateChipIsDisabledWhereCaptureCannotBeRefused)
{
    EditorRecorder rec;
    NoteEditorServices services = rec.services();
    // Replaced in a copy of the services before the form is made, because the form is handed the
    // services when it is constructed.
    services.canHideFromScreenCapture = [] { return false; };
    Task *task = rec.storedNote(QStringLiteral("private one"));
    task->setIsPrivate(true);
    rec.store.context().save();
    TaskNoteView form(
        task, [] {}, services);
    PrivateChip *chip = form.optionRows()->privateChip();
    EXPECT_FALSE(chip->isEnabled());
    // Disabled but still checked: the chip shows the stored flag even where the user cannot change
    // it.
    EXPECT_TRUE(chip->isChecked());
    // The stored flag still travels through a save.
    form.model().save();
    // Read from the reopened store, to show that saving through a disabled chip did not clear the
    // flag.
    rec.store.reopen();
    EXPECT_EQ(Task::fetchAll(rec.store.context()).first()->isPrivate(), true);
}

TEST(NoteFormsWidget, EditFormOpensAtTheFirstLine)
{
    EditorRecorder rec;
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("line %1").arg(i);
    Task *task = rec.storedNote(lines.join(QLatin1Char('\n')));
    Board board;
    auto *form = new TaskNoteView(
        task, [] {}, rec.services());
    board.host(form);
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    QTextEdit *field = form->paperCard()->textField();
    // Lets pending layout and scrolling finish, so the checks see the position where the field
    // comes to rest.
    QCoreApplication::processEvents();
    // Guards the next check: if all twelve lines fitted, a scroll value of 0 would prove nothing.
    EXPECT_GT(field->verticalScrollBar()->maximum(), 0); // more lines than the card shows
    EXPECT_EQ(field->verticalScrollBar()->value(), 0);
    EXPECT_EQ(field->textCursor().position(), 0);
    // Looks up the text just inside the top left corner, which has to be the first line.
    EXPECT_EQ(field->cursorForPosition(QPoint(2, 2)).block().text(), QStringLiteral("line 1"));
}

TEST(NoteFormsWidget, AnEditedTextKeepsEveryUntouchedCharacter)
{
    EditorRecorder rec;
    // Contains a no-break space (U+00A0) and a narrow one (U+202F). QTextDocument::toPlainText()
    // would turn the first into an ordinary space, so text read back that way would change a part
    // the user did not touch.
    Task *task = rec.storedNote(QStringLiteral("10\u00A0km run\n5\u202Fmin rest"));
    Board board;
    auto *form = new TaskNoteView(
        task, [] {}, rec.services());
    board.host(form);
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    QTextEdit *field = form->paperCard()->textField();
    field->moveCursor(QTextCursor::End);
    // Return starts a paragraph, Shift+Return a line of the same paragraph: both are line breaks.
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, QStringLiteral("stretch"));
    // Shift+Return puts a U+2028 into the document and no new paragraph; in the note it has to
    // become \n like the break before it.
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(field, QStringLiteral("done"));
    form->model().save();
    EXPECT_EQ(task->text(), QStringLiteral("10\u00A0km run\n5\u202Fmin rest\nstretch\ndone"));
}

TEST(NoteFormsWidget, RightToLeftParagraphsAlignToTheRight)
{
    EditorRecorder rec;
    const QString hebrew = QStringLiteral("\u05D7\u05DC\u05D1 \u05D5\u05D1\u05D9\u05E6\u05D9\u05DD");
    Task *task = rec.storedNote(QStringLiteral("milk\n") + hebrew);
    Board board;
    auto *form = new TaskNoteView(
        task, [] {}, rec.services());
    board.host(form);
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    QTextEdit *field = form->paperCard()->textField();
    QTextCursor cursor(field->document());
    const int half = field->viewport()->width() / 2;
    // The Latin paragraph starts at the left; the Hebrew one starts at the right.
    cursor.setPosition(0);
    EXPECT_LT(field->cursorRect(cursor).x(), half);
    // "milk" takes positions 0 to 3 and the paragraph break 4, so 5 is the start of the Hebrew
    // line. Its caret lies in the right half when the paragraph runs from the right.
    cursor.setPosition(5);
    EXPECT_GT(field->cursorRect(cursor).x(), half);
}

// One edit form is taken through a refused save, a good save and a deletion. The closed counter
// tells them apart: 0 after the blank text, 1 after the save, 2 after the deletion.
TEST(NoteFormsWidget, EditFormButtons)
{
    EditorRecorder rec;
    Task *task = rec.storedNote(QStringLiteral("edit me"), EditorRecorder::at(12), Recurrence::daily);
    int closed = 0;
    Board board;
    auto *form = new TaskNoteView(
        task, [&] { ++closed; }, rec.services());
    board.host(form);
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    NoteOptionRows *rows = form->optionRows();

    // The edit form has no checklist chip, so code shared between the forms has to expect null
    // here.
    EXPECT_EQ(rows->checklistChip(), nullptr);
    EXPECT_EQ(form->paperCard()->textField()->placeholderText(), QStringLiteral("Note content"));
    EXPECT_EQ(form->paperCard()->text(), QStringLiteral("edit me"));
    EXPECT_EQ(form->swatches()->selected(), QStringLiteral("#FF7597"));
    // The due chip only flips the date; there is no popup.
    click(rows->dueChip());
    EXPECT_FALSE(form->state().dueEnabled);
    EXPECT_EQ(rows->datePopover(), nullptr);
    click(rows->dueChip());
    EXPECT_TRUE(form->state().dueEnabled);
    // The third press leaves the date off: on from the stored note, then off, on and off. The save
    // further down therefore removes the due date.
    click(rows->dueChip());

    // Save follows the swatch colour; a blank text leaves the form open.
    click(form->swatches(), form->swatches()->swatchRect(6).center().toPoint());
    EXPECT_EQ(form->saveButton()->look().background, QColor("#C77DFF"));
    form->paperCard()->textField()->selectAll();
    QTest::keyClick(form->paperCard()->textField(), Qt::Key_Delete);
    // Removes what the steps above recorded, so an empty list after the click means that the
    // refused save had no effect at all.
    rec.events.clear();
    click(form->saveButton());
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(rec.events.isEmpty());
    QTest::keyClicks(form->paperCard()->textField(), QStringLiteral("edited"));
    click(form->saveButton());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(task->text(), QStringLiteral("edited"));
    EXPECT_EQ(task->colorHex(), QStringLiteral("#C77DFF"));
    // Repetition stays daily although the date is gone. Editing does not fill in 09:00 as creating
    // a repeating note without a date does.
    EXPECT_EQ(task->dueDate(), std::nullopt);
    EXPECT_EQ(task->recurrence(), Recurrence::daily);

    rec.events.clear();
    click(form->deleteButton());
    // The note's panel is closed and its reminders are cancelled before the deletion is saved, so
    // neither is left behind for a note that no longer exists. The sound comes last.
    EXPECT_EQ(rec.events, (QStringList{"closePanel", "cancel", "save", "crush"}));
    EXPECT_EQ(closed, 2);
}

TEST(NoteFormsWidget, WindowDots)
{
    QWidget *key = nullptr;
    // The callback reads key when a dot is triggered, so the test can switch windows by assigning
    // to it.
    WindowTrafficLights dots(nullptr, [&] { return key; });
    dots.resize(dots.sizeHint());
    EXPECT_EQ(dots.sizeHint().width(), 45);

    // A fixed size gives a window that cannot be zoomed, as the first one below; the other can be
    // resized.
    const auto window = [](Qt::WindowFlags flags, bool fixed) {
        auto w = std::make_unique<QWidget>(nullptr, flags);
        w->resize(200, 200);
        if (fixed)
            w->setFixedSize(200, 200);
        w->show();
        return w;
    };
    dots.trigger(WindowTrafficLights::Dot::close); // no key window: nothing happens

    auto board = window(Qt::Tool | Qt::FramelessWindowHint, true);
    key = board.get();
    // Zoom has to leave a window of fixed size alone: neither maximised nor hidden.
    dots.trigger(WindowTrafficLights::Dot::zoom);
    EXPECT_TRUE(board->isVisible());
    EXPECT_FALSE(board->isMaximized());
    dots.trigger(WindowTrafficLights::Dot::minimise);
    EXPECT_FALSE(board->isVisible()); // hidden, not iconified: the next toggle shows it
    EXPECT_FALSE(board->isMinimized());
    // Shown again, or the check after the close dot would pass on a window already hidden.
    board->show();
    // A real click this time, which also checks that dotRect() matches the place where the dot
    // reacts.
    click(&dots, dots.dotRect(WindowTrafficLights::Dot::close).center().toPoint());
    EXPECT_FALSE(board->isVisible());

    auto plain = window(Qt::Window, false);
    key = plain.get();
    dots.trigger(WindowTrafficLights::Dot::zoom);
    EXPECT_TRUE(plain->isMaximized());
    // The same dot undoes the zoom, so it depends on the window's current state.
    dots.trigger(WindowTrafficLights::Dot::zoom);
    EXPECT_FALSE(plain->isMaximized());

    // Glyphs show for the whole row while the pointer is over it.
    QEnterEvent enter(QPointF(20, 5), QPointF(20, 5), QPointF(20, 5));
    // Sent straight to the widget, so the result does not depend on where the real pointer is.
    QApplication::sendEvent(&dots, &enter);
    EXPECT_TRUE(dots.isHovering());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&dots, &leave);
    EXPECT_FALSE(dots.isHovering());
}

// Both forms on the board's glass. Written into $VASTRELKIN_DOCS_DIR when set (the images
// under docs/), else only checked for content.
TEST(NoteFormsWidget, Screenshots)
{
    EditorRecorder rec;
    rec.lastExternal = QStringLiteral("org.gnome.TextEditor");
    NoteEditorServices services = rec.services();
    services.canHideFromScreenCapture = [] { return false; }; // as on X11: the private chip is disabled

    Board addBoard;
    auto *add = new AddTaskView([] {}, [] {}, services);
    add->model().state.text = QStringLiteral("Call the plumber about\nthe kitchen sink");
    add->model().state.stamp = TaskStamp::urgent;
    add->model().state.dueEnabled = true;
    add->model().state.dueDate = EditorRecorder::at(16, 30, 21);
    add->model().state.recurrence = Recurrence::weekly;
    // The state was written directly, past the widgets, so the form has to be told to show it.
    add->refresh();
    addBoard.host(add);
    addBoard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&addBoard));
    QApplication::processEvents();
    const QImage addImage = snapshot(addBoard);

    Task *task = rec.storedNote(QStringLiteral("Groceries\n- [x] milk\n- [ ] eggs\n- [ ] bread"));
    task->setPaperTheme(PaperTheme::lined);
    task->setColorHex(QStringLiteral("#4CC9F0"));
    task->setPinnedBundleID(QStringLiteral("org.gnome.TextEditor"));
    task->setIsPrivate(true);
    // Saved before the edit form is built from the note.
    rec.store.context().save();
    Board editBoard;
    auto *edit = new TaskNoteView(
        task, [] {}, services);
    editBoard.host(edit);
    editBoard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editBoard));
    QApplication::processEvents();
    const QImage editImage = snapshot(editBoard);

    // The paper card is painted in the note colour where the card lies.
    const QPoint inAddCard = add->paperCard()->mapTo(&addBoard, QPoint(150, 130)) * 2;
    // The default note colour #FFE169 has red at 255, so more than 240 means paper and not the
    // dark glass. The point is doubled because the picture has two pixels per point.
    EXPECT_GT(addImage.pixelColor(inAddCard).red(), 240);
    const QPoint inEditCard = edit->paperCard()->mapTo(&editBoard, QPoint(280, 140)) * 2;
    // The blue of #4CC9F0 is 240; the limit of 200 leaves room for shading on the paper.
    EXPECT_GT(editImage.pixelColor(inEditCard).blue(), 200);

    const QString dir = qEnvironmentVariable("VASTRELKIN_DOCS_DIR");
    // Without the variable only the two pixel checks above run, and no file is written.
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(addImage.save(dir + QStringLiteral("/editor-add.png")));
        EXPECT_TRUE(editImage.save(dir + QStringLiteral("/editor-edit.png")));

        // The form's popups: the date popover, and the board and stamp menus side by side.
        click(add->optionRows()->dueChip());
        DueDatePopover *popover = add->optionRows()->datePopover();
        ASSERT_NE(popover, nullptr);
        QApplication::processEvents();
        EXPECT_TRUE(snapshot(*popover).save(dir + QStringLiteral("/date-popover.png")));
        popover->hide();
        QList<QImage> menus;
        for (OptionChip *chip : {add->optionRows()->boardChip(), add->optionRows()->stampChip()}) {
            QMenu *menu = chip->menu();
            // These menus are not opened here, so they are styled and given their size by hand
            // before they are rendered.
            menu->ensurePolished();
            menu->resize(menu->sizeHint());
            menus << snapshot(*menu);
        }
        QImage both(menus[0].width() + 24 + menus[1].width(), std::max(menus[0].height(), menus[1].height()),
                    QImage::Format_ARGB32_Premultiplied);
        both.fill(QColor(0x2A, 0x2A, 0x2E));
        QPainter painter(&both);
        painter.drawImage(0, 0, menus[0]);
        painter.drawImage(menus[0].width() + 24, 0, menus[1]);
        // Painting has to be finished before the picture is saved.
        painter.end();
        EXPECT_TRUE(both.save(dir + QStringLiteral("/menus.png")));
    }
}

} // namespace
