/*
 * Tests only the form's visible text for blankness, leaving textBeyond out, and hands out shared
 * lists of swatch colours and board names.
 */
#include "editors/NoteFormState.h"

#include "model/NoteText.h"
#include "model/Theme.h"

bool NoteFormState::isEmpty() const { return NoteText::isBlank(text); }

const QStringList &NoteFormState::colors() { return notePalette(); }

const QStringList &NoteFormState::boards()
{
    static const QStringList list{QStringLiteral("General"), QStringLiteral("Work"), QStringLiteral("Personal"),
                                  QStringLiteral("Ideas")};
    return list;
}
