#pragma once

#include "editors/AppPinChip.h"
#include "editors/NoteEditorServices.h"
#include "editors/NoteFormState.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include "editors/DueDatePopover.h"
class OptionChip;
class PrivateChip;
class QMenu;

// The two rows of option chips under the swatches. Row 1: board, paper, stamp and (in
// the new-note form) checklist; row 2: due date, repeat, application pin and privacy.
// The chips write the form's state and call `changed`; nothing here stores anything.
class NoteOptionRows : public QWidget {
    Q_OBJECT
public:
    enum class Variant {
        add, // checklist button; the due chip opens the date popover
        edit // no checklist button; the due chip flips the due date on and off
    };

    NoteOptionRows(Variant variant, NoteFormState &state, AppPinChip::PinnedBundleID pinnedBundleID,
                   const NoteEditorServices &services, std::function<void()> changed, QWidget *parent = nullptr);

    // Shows the state again (after a change made elsewhere, such as typing).
    void refresh();

    OptionChip *boardChip() const { return m_board; }
    OptionChip *paperChip() const { return m_paper; }
    OptionChip *stampChip() const { return m_stamp; }
    OptionChip *checklistChip() const { return m_checklist; }
    OptionChip *dueChip() const { return m_due; }
    OptionChip *repeatChip() const { return m_repeat; }
    AppPinChip *pinChip() const { return m_pin; }
    PrivateChip *privateChip() const { return m_private; }
    DueDatePopover *datePopover() const { return m_popover; }

private:
    QMenu *menu(OptionChip *chip, const QStringList &items, std::function<void(int)> choose);
    void dueChipClicked();
    void edited();

    Variant m_variant;
    NoteFormState &m_state;
    std::function<void()> m_changed;
    OptionChip *m_board = nullptr;
    OptionChip *m_paper = nullptr;
    OptionChip *m_stamp = nullptr;
    OptionChip *m_checklist = nullptr;
    OptionChip *m_due = nullptr;
    OptionChip *m_repeat = nullptr;
    AppPinChip *m_pin = nullptr;
    PrivateChip *m_private = nullptr;
    QPointer<DueDatePopover> m_popover;
    bool m_syncing = false;
};
