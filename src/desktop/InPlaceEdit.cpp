/*
 * Keeps the draft apart from the note: begin() copies the text in, edits change the draft alone,
 * and save() writes it to the task.
 */
#include "desktop/InPlaceEdit.h"

#include "model/NoteText.h"
#include "model/Events.h"
#include "model/StickyChecklist.h"
#include "model/Task.h"
#include "platform/store/ModelContext.h"

void InPlaceEdit::begin(const QString &noteText)
{
    m_draft = noteText;
    m_saveError = false;
    m_editing = true;
}

void InPlaceEdit::makeChecklist() { m_draft = StickyChecklist::ensureChecklist(m_draft); }

bool InPlaceEdit::canSave() const { return !NoteText::isBlank(m_draft); }

InPlaceEdit::Result InPlaceEdit::save(Task &task, Events &events,
                                      const std::function<void(const Task &)> &rescheduleReminders)
{
    const QString text = NoteText::entered(m_draft);
    if (text.isEmpty())
        return Result::blank;
    const QString previous = task.text();
    task.setText(text);
    ModelContext *context = task.modelContext();
    // The text is already on the task here, as the context saves the task's current state; a task
    // without a context counts as a failed save.
    if (!context || !context->save()) {
        task.setText(previous);
        m_saveError = true;
        return Result::failed;
    }
    m_editing = false;
    if (rescheduleReminders)
        rescheduleReminders(task);
    // Comes last, so a slot finds the editor closed and the reminders already rescheduled.
    emit events.taskDidUpdate(task.idText());
    return Result::saved;
}
