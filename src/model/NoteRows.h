#pragma once

#include "model/FoldedTexts.h"
#include "model/NoteKey.h"
#include "model/TaskTag.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <limits>
#include <optional>

class ModelContext;
class PersistentModel;
class RowFields;

// What the board's lists read of one note, in a few plain bytes: a walk over every note
// stays in the cache. Texts are places in the rows' table of the few distinct boards and
// repositories.
struct NoteRow {
    static constexpr qint64 noDate = std::numeric_limits<qint64>::min();
    static constexpr quint32 none = std::numeric_limits<quint32>::max();
    enum Flag : quint8 { completed = 1, burned = 2, repeats = 4, focus = 8 };
    QUuid id;
    quint32 oddKey = none; // a key that is no UUID text, in the rows' odd keys
    qint64 dueMs = noDate;
    qint64 burnedAtMs = noDate;
    qint64 createdAtMs = noDate;
    quint32 board = none;  // "General" when the note has none
    quint32 repo = none;   // none
    quint32 folded = none; // its case-folded text in FoldedTexts, once a search read it
    TaskTag tag = TaskTag::none;
    quint8 flags = 0;
    bool is(Flag f) const { return flags & f; }
};

// The rows of the notes of a context, newest first: what the board keeps of its notes.
// Every row is built by one reader of the stored fields, whether the whole store is
// walked or one note changed. Finished notes pile up over the years and the board only
// counts them, so a reload keeps no row of a completed note that is not burned, only
// their number; a note finished since keeps its row until the next reload.
class NoteRows {
public:
    // Reads every note of the context again (its unsaved changes included). Folded texts
    // already read stay with their notes. False with `error` set when the store fails.
    bool reload(ModelContext &context, QString *error = nullptr);
    // What a row reads of a note after its key, in the order a visit of the store gives them.
    static const QList<int> &fields();
    // Adds the row of one more note a visit of the store gives (the key, then fields()), in
    // the visit's order, as a reload reads it; null when the note is only counted. Rows read
    // this way on another thread, over parts of the store, are joined by joined().
    const NoteRow *add(const RowFields &fields);
    // The rows of parts read with add() over consecutive stretches of the store, in that
    // order: the rows a reload of the whole store would give.
    static NoteRows joined(QList<NoteRows> parts);
    // Reads the rows of these notes again from the context's objects (notes saved since the
    // rows were read). False when one of them has to gain or lose its row: reload then.
    bool reread(ModelContext &context, const QStringList &keys);
    // Reads one note's row again from the object after a write to `field`. The place of
    // its row, or -1 when no row has its key; `reread`, when given, is set when a note
    // without a row may have come back from the finished ones (reload to list it).
    qsizetype update(const PersistentModel &note, int field, bool *reread = nullptr);
    // Gives every row a search can find (open, not burned) its case-folded text, reading only
    // the notes that have none yet.
    void foldTexts(ModelContext &context) { foldSome(context, -1); }
    // The same in slices: reads at most `rows` more of the store's rows (-1: all that are
    // left). True once every row a search can find has its text.
    bool foldSome(ModelContext &context, qsizetype rows);
    // Whether a walk over the texts is under way (slices left).
    bool folding() const { return m_walkCursor.has_value(); }

    const QList<NoteRow> &rows() const { return m_rows; }
    qsizetype size() const { return m_rows.size(); }
    // The completed, unburned notes the last reload counted without a row.
    int finishedWithoutRow() const { return m_finishedWithoutRow; }
    NoteKey keyAt(qsizetype index) const;
    QStringView foldedAt(qsizetype index) const { return m_folded.at(m_rows[index].folded); }
    // The place of a board or repository text among the rows' texts; -1 when no row names it.
    qsizetype textPlace(const QString &text) const { return m_texts.indexOf(text); }

private:
    // `again`: the note's row before, whose key it keeps.
    NoteRow read(const RowFields &fields, const NoteRow *again);
    quint32 intern(const QString &text);
    void sortNewestFirst();
    void foldVisited(const RowFields &fields);
    void fetchUnfolded(ModelContext &context);

    QList<NoteRow> m_rows;
    QStringList m_texts;
    QStringList m_oddKeys;
    FoldedTexts m_folded;
    // The row of each note in the order the last reload visited them (none for a finished
    // note it only counted): a walk over the texts meets them in that order, so it finds a
    // row without reading its key.
    QList<quint32> m_visited;
    int m_finishedWithoutRow = 0;
    // A walk over the texts in slices: where the store's rows resume, how many it visited.
    std::optional<qint64> m_walkCursor;
    qsizetype m_walked = 0;
    // Rows by key, for a walk whose order no longer matches (built only then).
    QHash<NoteKey, qsizetype> m_byKey;
};
