#pragma once

#include "editors/AddTaskModel.h"
#include "editors/NoteEditorServices.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class ColorSwatchRow;
class FormButton;
class NoteOptionRows;
class NotePaperCard;
class QVariantAnimation;
class WindowTrafficLights;

// The new-note form the board shows in place of its cards: header with the window dots,
// "Wall" and "New Note"; the paper card with the text field; the colour swatches; the
// option rows; and "Stick Note", which makes the note. Its state starts fresh with every
// form. Callbacks may take the form away; the board deletes it later (deleteLater).
class AddTaskView : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    AddTaskView(Action onCancel, Action onCreated, NoteEditorServices services, QWidget *parent = nullptr);
    ~AddTaskView() override;

    AddTaskModel &model() { return m_model; }
    const NoteFormState &state() const { return m_model.state; }

    // "Stick Note": the note is made (when the text is not blank).
    void create();
    // Shows the state again after a change made through model().
    void refresh();

    NotePaperCard *paperCard() const { return m_card; }
    ColorSwatchRow *swatches() const { return m_swatches; }
    NoteOptionRows *optionRows() const { return m_rows; }
    FormButton *stickButton() const { return m_stick; }
    FormButton *backButton() const { return m_back; }
    WindowTrafficLights *trafficLights() const { return m_dots; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void textEdited(const QString &text);
    void updateFooter(bool animated);

    AddTaskModel m_model;
    NotePaperCard *m_card = nullptr;
    ColorSwatchRow *m_swatches = nullptr;
    NoteOptionRows *m_rows = nullptr;
    FormButton *m_stick = nullptr;
    FormButton *m_back = nullptr;
    WindowTrafficLights *m_dots = nullptr;
    qreal m_enabledLevel = 0; // 0: the disabled footer look, 1: the enabled one
    QPointer<QVariantAnimation> m_footerFade;
};
