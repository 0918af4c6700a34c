/*
 * Lets the user change a note's options through chips bound to one shared state. Each control
 * follows the same path: it writes m_state and calls edited, which redraws the chips from the
 * state and then tells the owner. Because refresh also sets the two toggles from code, m_syncing
 * marks that time so that their signals are not taken for clicks. The state is held by reference
 * and has to outlive this widget.
 */
#include "editors/NoteOptionRows.h"

#include "look/BoardPopupLook.h"

#include "editors/DueDatePopover.h"
#include "editors/NoteFormOptions.h"
#include "editors/OptionChip.h"
#include "editors/PrivateChip.h"
#include "model/StickyChecklist.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

NoteOptionRows::NoteOptionRows(Variant variant, NoteFormState &state, AppPinChip::PinnedBundleID pinnedBundleID,
                               const NoteEditorServices &services, std::function<void()> changed, QWidget *parent)
    : QWidget(parent), m_variant(variant), m_state(state), m_changed(std::move(changed))
{
    setObjectName(QStringLiteral("noteOptionRows"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 2, 0, 0);
    column->setSpacing(6);
    auto *row1 = new QHBoxLayout;
    auto *row2 = new QHBoxLayout;
    for (QHBoxLayout *row : {row1, row2}) {
        row->setSpacing(6);
        row->setContentsMargins(0, 0, 0, 0);
        // Together with the stretch added at the end of the row, this centres the chips whatever
        // their total width.
        row->addStretch(1);
    }

    const auto makeChip = [this](const char *name) {
        auto *chip = new OptionChip(this);
        chip->setObjectName(QString::fromLatin1(name));
        return chip;
    };

    m_board = makeChip("boardChip");
    menu(m_board, NoteFormState::boards(), [this](int i) { m_state.board = NoteFormState::boards().at(i); });
    m_paper = makeChip("paperChip");
    QStringList papers;
    for (PaperTheme theme : allCases<PaperTheme>())
        papers << NoteFormOptions::displayText(theme);
    // The menu position is cast straight to the enum, so allCases must list the values in numeric
    // order from 0 without gaps: the entry at position 2 becomes PaperTheme(2) whatever its title
    // says. The stamp and repeat menus rely on the same.
    menu(m_paper, papers, [this](int i) { m_state.paperTheme = PaperTheme(i); });
    m_stamp = makeChip("stampChip");
    QStringList stamps;
    for (TaskStamp stamp : allCases<TaskStamp>())
        stamps << NoteFormOptions::displayText(stamp);
    menu(m_stamp, stamps, [this](int i) { m_state.stamp = TaskStamp(i); });
    row1->addWidget(m_board);
    row1->addWidget(m_paper);
    row1->addWidget(m_stamp);
    if (variant == Variant::add) {
        // In the edit form m_checklist stays null, so refresh tests it and callers of
        // checklistChip() must too.
        m_checklist = makeChip("checklistChip");
        m_checklist->setToolTip(QString::fromLatin1(NoteFormOptions::checklistToolTip));
        connect(m_checklist, &QAbstractButton::clicked, this, [this] {
            // The rows have no link to the card, so the new text reaches it only if the owner's
            // callback shows the state again.
            m_state.text = StickyChecklist::ensureChecklist(m_state.text);
            edited();
        });
        row1->addWidget(m_checklist);
    }

    m_due = makeChip("dueChip");
    connect(m_due, &QAbstractButton::clicked, this, &NoteOptionRows::dueChipClicked);
    m_repeat = makeChip("repeatChip");
    QStringList repeats;
    for (Recurrence recurrence : allCases<Recurrence>())
        repeats << NoteFormOptions::displayText(recurrence);
    menu(m_repeat, repeats, [this](int i) { m_state.recurrence = Recurrence(i); });
    m_pin = new AppPinChip(std::move(pinnedBundleID), services, this);
    connect(m_pin, &QAbstractButton::toggled, this, [this](bool on) {
        // Without this test, a value that refresh copies from the state would be reported as an
        // edit.
        if (m_syncing)
            return;
        m_state.pinToApp = on;
        edited();
    });
    // An unset callback counts as yes. The question is asked once, while the rows are built.
    m_private = new PrivateChip(!services.canHideFromScreenCapture || services.canHideFromScreenCapture(), this);
    connect(m_private, &QAbstractButton::toggled, this, [this](bool on) {
        if (m_syncing)
            return;
        m_state.isPrivate = on;
        edited();
    });
    row2->addWidget(m_due);
    row2->addWidget(m_repeat);
    row2->addWidget(m_pin);
    row2->addWidget(m_private);

    for (QHBoxLayout *row : {row1, row2}) {
        row->addStretch(1);
        column->addLayout(row);
    }
    // Gives the chips their first look. It calls refresh, not edited, so the owner is not called
    // back while still building its form.
    refresh();
}

// The menu belongs to its chip and goes with it. Each action copies choose and its own index, as
// both must outlive this call, and stores the choice before edited redraws the chips.
QMenu *NoteOptionRows::menu(OptionChip *chip, const QStringList &items, std::function<void(int)> choose)
{
    auto *m = new QMenu(chip);
    BoardPopupLook::apply(m);
    m->setObjectName(chip->objectName() + QStringLiteral("Menu"));
    for (int i = 0; i < items.size(); ++i) {
        QAction *action = m->addAction(items.at(i));
        connect(action, &QAction::triggered, this, [this, choose, i] {
            choose(i);
            edited();
        });
    }
    chip->setMenu(m);
    return m;
}

void NoteOptionRows::dueChipClicked()
{
    if (m_variant == Variant::edit) {
        // Only the flag flips. dueDate is kept, so switching it off and on again brings back the
        // same day.
        m_state.dueEnabled = !m_state.dueEnabled;
        edited();
        return;
    }
    // In the add form a click never switches the due date off; the popover's clear signal does
    // that.
    if (!m_state.dueEnabled)
        m_state.dueEnabled = true;
    m_state.showDatePicker = true;
    // Built on the first click and reused. The connections sit inside this block so that later
    // clicks don't add them again. The QPointer turns null if the popover is deleted, and the next
    // click then builds a new one.
    if (!m_popover) {
        m_popover = new DueDatePopover(this);
        connect(m_popover, &DueDatePopover::dateTimeEdited, this, [this](const QDateTime &dt) {
            m_state.dueDate = dt;
            edited();
        });
        connect(m_popover, &DueDatePopover::clearRequested, this, [this] {
            m_state.dueEnabled = false;
            // Cleared before closed can arrive, so the handler below returns at once and clearing
            // is reported a single time.
            m_state.showDatePicker = false;
            edited();
        });
        connect(m_popover, &DueDatePopover::closed, this, [this] {
            if (!m_state.showDatePicker)
                return;
            m_state.showDatePicker = false; // dismissed: the due date stays as it is
            edited();
        });
    }
    m_popover->setDateTime(m_state.dueDate);
    // The chip already shows the date by the time the popover opens.
    edited();
    m_popover->popup(m_due);
}

void NoteOptionRows::edited()
{
    // The callback may end up in refresh again, as showState does. That cannot loop, because
    // refresh doesn't call edited.
    refresh();
    if (m_changed)
        m_changed();
}

void NoteOptionRows::refresh()
{
    m_syncing = true;
    m_board->setLook(NoteFormOptions::boardChip(m_state.board));
    m_paper->setLook(NoteFormOptions::paperChip(m_state.paperTheme));
    m_stamp->setLook(NoteFormOptions::stampChip(m_state.stamp));
    if (m_checklist)
        m_checklist->setLook(NoteFormOptions::checklistChip(m_state.text));
    m_due->setLook(NoteFormOptions::dueChip(m_state.dueEnabled, m_state.dueDate));
    m_repeat->setLook(NoteFormOptions::repeatChip(m_state.recurrence));
    if (m_pin->isChecked() != m_state.pinToApp)
        m_pin->setChecked(m_state.pinToApp);
    if (m_private->isChecked() != m_state.isPrivate)
        m_private->setChecked(m_state.isPrivate);
    m_syncing = false;
}
