#pragma once

#include "editors/NoteEditorServices.h"
#include "editors/TaskNoteModel.h"

#include <QWidget>

#include <functional>

class ColorSwatchRow;
class FormButton;
class NoteOptionRows;
class NotePaperCard;
class Task;
class WindowTrafficLights;

// The edit form of one note, shown by the board in place of its cards: header with the
// window dots, "Wall", "Edit Note" and "Save"; the paper card; the swatches; the option
// rows (no checklist button, the due chip flips the date on and off); and "Tear to
// Desktop" and "Delete". Its state is seeded from the note once. Callbacks may take the
// form away; the board deletes it later (deleteLater).
class TaskNoteView : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    TaskNoteView(Task *task, Action onClosed, NoteEditorServices services, QWidget *parent = nullptr);
    ~TaskNoteView() override;

    TaskNoteModel &model() { return m_model; }
    const NoteFormState &state() const { return m_model.state; }
    void refresh();

    NotePaperCard *paperCard() const { return m_card; }
    ColorSwatchRow *swatches() const { return m_swatches; }
    NoteOptionRows *optionRows() const { return m_rows; }
    FormButton *saveButton() const { return m_save; }
    FormButton *tearButton() const { return m_tear; }
    FormButton *deleteButton() const { return m_delete; }
    FormButton *backButton() const { return m_back; }
    WindowTrafficLights *trafficLights() const { return m_dots; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();

    TaskNoteModel m_model;
    NotePaperCard *m_card = nullptr;
    ColorSwatchRow *m_swatches = nullptr;
    NoteOptionRows *m_rows = nullptr;
    FormButton *m_save = nullptr;
    FormButton *m_tear = nullptr;
    FormButton *m_delete = nullptr;
    FormButton *m_back = nullptr;
    WindowTrafficLights *m_dots = nullptr;
};
