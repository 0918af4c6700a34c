/*
 * Builds the edit form's widgets around a TaskNoteModel and passes the user's actions to it. The
 * card, swatches and option rows change the model's state, and the buttons call its ways out. A
 * change of colour or option comes back through refresh(), which shows the whole state again;
 * typing only updates the state's text.
 */
#include "editors/TaskNoteView.h"

#include "editors/ColorSwatchRow.h"
#include "editors/FormButton.h"
#include "editors/NoteFormContent.h"
#include "editors/NoteFormLayout.h"
#include "editors/NoteOptionRows.h"
#include "editors/NotePaperCard.h"
#include "editors/WindowTrafficLights.h"
#include "model/ColorHex.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TaskNoteView::TaskNoteView(Task *task, Action onClosed, NoteEditorServices services, QWidget *parent)
    : QWidget(parent), m_model(task, std::move(onClosed), std::move(services))
{
    setObjectName(QStringLiteral("taskNoteView"));
    // build() must come first, because refresh() uses the widgets it creates.
    build();
    refresh();
}

TaskNoteView::~TaskNoteView() = default;

void TaskNoteView::build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Created before the header, which takes the button as an argument.
    m_save = new FormButton(QStringLiteral("Save"), NoteFormLayout::saveLook(colorFromHex(m_model.state.color)));
    m_save->setObjectName(QStringLiteral("saveButton"));
    // Every way out may take this form away: nothing runs after the model's call.
    connect(m_save, &QAbstractButton::clicked, this, [this] { m_model.save(); });
    const NoteFormLayout::Header header =
        NoteFormLayout::makeHeader(NoteFormLayout::Form::edit, QStringLiteral("Edit Note"), m_save, this);
    m_dots = header.dots;
    m_back = header.back;
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_model.back(); });

    // Only the visible head is replaced as the user types; textBeyond stays as seeded and is
    // joined on again at saving. No refresh is needed, since the field already shows the text.
    m_card =
        new NotePaperCard(QStringLiteral("Note content"), [this](const QString &text) { m_model.state.text = text; });
    m_swatches = NoteFormLayout::makeSwatches(m_model.state, m_model.services(), [this] { refresh(); });
    // The rows keep a reference to the model's state, so the state object must stay in place while
    // they are in use. The pin is passed as a function, so it is read from the note at each call.
    m_rows = new NoteOptionRows(
        NoteOptionRows::Variant::edit, m_model.state, [this] { return m_model.pinnedBundleID(); }, m_model.services(),
        [this] { refresh(); });

    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("taskNoteFooter"));
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(8);
    m_tear = new FormButton(QStringLiteral("Tear to Desktop"), NoteFormLayout::tearLook(), footer);
    m_tear->setObjectName(QStringLiteral("tearToDesktopButton"));
    m_delete = new FormButton(QStringLiteral("Delete"), NoteFormLayout::deleteLook(), footer);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    row->addWidget(m_tear);
    row->addWidget(m_delete);
    connect(m_tear, &QAbstractButton::clicked, this, [this] { m_model.tearOff(); });
    connect(m_delete, &QAbstractButton::clicked, this, [this] { m_model.deleteTask(); });

    auto *content = new NoteFormContent(m_card, m_swatches, m_rows, footer, this);
    setFocusProxy(m_card->textField()); // the board focuses the form it shows: typing goes to the note
    column->addWidget(header.row);
    column->addWidget(content);
    // The stretch takes up spare height at the bottom, which keeps the header and content together
    // at the top.
    column->addStretch(1);
}

// Runs once after building and then after each change reported by the swatches or option rows. The
// Save button follows the chosen colour, so it previews the paper before anything is written.
void TaskNoteView::refresh()
{
    const NoteFormState &s = m_model.state;
    NoteFormLayout::showState(s, m_card, m_swatches, m_rows);
    const QColor note = colorFromHex(s.color);
    m_save->setColors(Qt::black, note);
}

void TaskNoteView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs on each show event, so a form that was hidden and shown again takes typing without a
    // click.
    m_card->textField()->setFocus(Qt::OtherFocusReason);
}
