/*
 * Builds the new-note form around an AddTaskModel and keeps the widgets in step with its state.
 * Typing enters through textEdited(), which writes the text into the model, while swatch and
 * option changes enter through refresh(), which shows the whole state again. Both end in
 * updateFooter(), which enables the stick button and either fades its colours or sets them at
 * once. build() must run before refresh(), which uses the widgets it creates.
 */
#include "editors/AddTaskView.h"

#include "look/Animation.h"
#include "editors/ColorSwatchRow.h"
#include "editors/FormButton.h"
#include "editors/NoteFormContent.h"
#include "editors/NoteFormLayout.h"
#include "editors/NoteFormOptions.h"
#include "editors/NoteOptionRows.h"
#include "editors/NotePaperCard.h"
#include "editors/WindowTrafficLights.h"
#include "model/ColorHex.h"

#include <QVariantAnimation>
#include <QVBoxLayout>

AddTaskView::AddTaskView(Action onCancel, Action onCreated, NoteEditorServices services, QWidget *parent)
    : QWidget(parent), m_model(std::move(onCancel), std::move(onCreated), std::move(services))
{
    setObjectName(QStringLiteral("addTaskView"));
    build();
    refresh();
}

AddTaskView::~AddTaskView() = default;

void AddTaskView::build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *spacer = new QWidget;
    spacer->setFixedSize(70, 20);
    const NoteFormLayout::Header header =
        NoteFormLayout::makeHeader(NoteFormLayout::Form::add, QStringLiteral("New Note"), spacer, this);
    m_dots = header.dots;
    m_back = header.back;
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_model.cancel(); });

    m_card =
        new NotePaperCard(QStringLiteral("Write note on wall..."), [this](const QString &text) { textEdited(text); });
    m_swatches = NoteFormLayout::makeSwatches(m_model.state, m_model.services(), [this] { refresh(); });
    m_rows =
        new NoteOptionRows(NoteOptionRows::Variant::add, m_model.state, {}, m_model.services(), [this] { refresh(); });

    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("addTaskFooter"));
    auto *footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(0, 4, 0, 0);
    m_stick = new FormButton(QStringLiteral("Stick Note"),
                             NoteFormLayout::stickLook(colorFromHex(m_model.state.color), 0), footer);
    m_stick->setObjectName(QStringLiteral("stickNoteButton"));
    footerLayout->addWidget(m_stick);
    connect(m_stick, &QAbstractButton::clicked, this, &AddTaskView::create);

    auto *content = new NoteFormContent(m_card, m_swatches, m_rows, footer, this);
    setFocusProxy(m_card->textField()); // the board focuses the form it shows: typing goes to the note
    column->addStretch(1);
    column->addWidget(header.row);
    column->addWidget(content);
    column->addStretch(1);
}

void AddTaskView::create()
{
    // The board may take this form away inside create(): touch nothing afterwards.
    m_model.create();
}

void AddTaskView::textEdited(const QString &text)
{
    m_model.state.text = text;
    // The card is left alone here because it already shows the typed text; only the option rows
    // and the footer have to follow it.
    m_rows->refresh();
    updateFooter(true);
}

void AddTaskView::refresh()
{
    // The checklist button rewrites the text: the caret stays on the line being typed.
    QTextEdit *field = m_card->textField();
    // The old text and caret must be read before showState(), which may replace the field's
    // content and move the caret.
    const QString shown = m_card->text();
    const int caret = field->textCursor().position();
    NoteFormLayout::showState(m_model.state, m_card, m_swatches, m_rows);
    // The caret is placed again only when the text really changed, so picking a colour or another
    // option does not go through this step.
    if (shown != m_model.state.text) {
        QTextCursor cursor = field->textCursor();
        cursor.setPosition(int(NoteFormOptions::caretAfterChecklist(shown, caret, m_card->text())));
        field->setTextCursor(cursor);
    }
    updateFooter(false);
}

void AddTaskView::updateFooter(bool animated)
{
    const bool enabled = !m_model.isEmpty();
    m_stick->setEnabled(enabled);
    const qreal target = enabled ? 1.0 : 0.0;
    const auto apply = [this](qreal level) {
        // The level is stored on every frame, so a fade that is cut short continues from what is
        // on screen. If the text is cleared when the level has reached 0.4, the next fade runs
        // from 0.4 to 0 instead of jumping to 1 first.
        m_enabledLevel = level;
        const QColor note = colorFromHex(m_model.state.color);
        m_stick->setColors(NoteFormLayout::stickForeground(level), NoteFormLayout::stickBackground(note, level));
    };
    // m_footerFade is a QPointer and becomes null once the finished animation deletes itself, so
    // this test never reads a dead object.
    const bool fading = m_footerFade && m_footerFade->state() == QAbstractAnimation::Running;
    if (fading && m_footerFade->endValue().toReal() == target)
        return; // already on its way there; the colour is read on every frame
    if (fading)
        m_footerFade->stop(); // deletes itself
    // A refresh at an unchanged level also ends here: the target equals the level, yet apply()
    // must still run so that the button takes on a newly picked note colour.
    if (!animated || m_enabledLevel == target) {
        apply(target);
        return;
    }
    const bool reduceMotion = m_model.services().reduceMotion && m_model.services().reduceMotion();
    m_footerFade = Animation::eased(
        this, m_enabledLevel, target, 150, Animation::easeOut(), [apply](const QVariant &v) { apply(v.toReal()); }, {},
        reduceMotion);
}

void AddTaskView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Taking the focus on every show lets the user type without clicking the card first.
    m_card->textField()->setFocus(Qt::OtherFocusReason);
}
