#pragma once

#include "model/PaperTheme.h"
#include "model/Recurrence.h"
#include "model/TaskStamp.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// What a note form holds while it is open: the new-note form's start values, or the
// edit form's seeds from its note. The controls write it; only create() and save() read
// it as a whole.
struct NoteFormState {
    static inline const QString defaultColor = QStringLiteral("#FFE169");
    static inline const QString defaultBoard = QStringLiteral("General");

    QString text;
    // The edit form of a long note holds only the note's head in `text`: the rest, never
    // shown, is kept here and saved after `text` as it was.
    QString textBeyond;
    QString color = defaultColor;
    PaperTheme paperTheme = PaperTheme::plain;
    TaskStamp stamp = TaskStamp::none;
    bool dueEnabled = false;
    QDateTime dueDate;
    Recurrence recurrence = Recurrence::none;
    bool pinToApp = false;
    bool isPrivate = false;
    QString board = defaultBoard;
    bool showDatePicker = false; // the new-note form's date popover is open

    // The text trimmed of white space and line breaks is empty.
    bool isEmpty() const;

    // The swatches, in the note palette's order.
    static const QStringList &colors();
    // The boards a note can go to, in menu order.
    static const QStringList &boards();
};
