#pragma once

#include <QString>

#include <functional>

class Events;
class Task;

// The state of a desktop note's in-place editor: the draft, whether it is open and
// whether the last save failed. The note is touched only by save().
class InPlaceEdit {
public:
    static inline const QString failureText = QString::fromUtf8("Couldn’t save. Try again.");

    bool isEditing() const { return m_editing; }
    const QString &draft() const { return m_draft; }
    bool saveError() const { return m_saveError; }

    void begin(const QString &noteText);
    void cancel() { m_editing = false; }
    void setDraft(const QString &draft) { m_draft = draft; }
    void makeChecklist();
    bool canSave() const;

    enum class Result { blank, failed, saved };
    // Writes the draft (line endings normalised, trimmed) to the note and saves it through
    // the note's own context. A failed save puts the old text back and keeps the editor open;
    // a saved one closes it, re-schedules the note's reminders and posts taskDidUpdate.
    Result save(Task &task, Events &events, const std::function<void(const Task &)> &rescheduleReminders);

private:
    bool m_editing = false;
    QString m_draft;
    bool m_saveError = false;
};
