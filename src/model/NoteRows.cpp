#include "model/NoteRows.h"

#include "model/RawEnum.h"
#include "model/Recurrence.h"
#include "model/Task.h"
#include "platform/store/ModelContext.h"
#include "platform/store/RowFields.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace {

using F = Task::Field;

// What a row reads of a note, in the order of the visit's fields.
enum Column { completed, burned, recurrence, daily3, due, burnedAt, createdAt, tag, board, repo };

const QList<int> &rowFields()
{
    // The order of Column.
    static const QList<int> fields{int(F::isCompleted), int(F::isBurned),   int(F::recurrence), int(F::isDaily3),
                                   int(F::dueDate),     int(F::burnedAt),   int(F::createdAt),  int(F::tag),
                                   int(F::boardRaw),    int(F::gitRepoPath)};
    return fields;
}

const QList<int> &textField()
{
    static const QList<int> fields{int(F::text)};
    return fields;
}

} // namespace

quint32 NoteRows::intern(const QString &text)
{
    const qsizetype at = textPlace(text);
    if (at >= 0)
        return quint32(at);
    m_texts.append(text);
    return quint32(m_texts.size() - 1);
}

NoteKey NoteRows::keyAt(qsizetype index) const
{
    const NoteRow &row = m_rows.at(index);
    NoteKey key;
    key.uuid = row.id;
    if (row.oddKey != NoteRow::none)
        key.text = m_oddKeys.at(row.oddKey);
    return key;
}

NoteRow NoteRows::read(const RowFields &f, const NoteRow *again)
{
    NoteRow row;
    if (again) {
        row.id = again->id;
        row.oddKey = again->oddKey;
        row.folded = again->folded;
    } else {
        const NoteKey key = NoteKey::of(f.key());
        row.id = key.uuid;
        if (!key.text.isNull()) {
            row.oddKey = quint32(m_oddKeys.size());
            m_oddKeys.append(key.text);
        }
    }
    // The same readings as the note's own accessors.
    if (f.number(completed).value_or(0) != 0)
        row.flags |= NoteRow::completed;
    if (f.number(burned).value_or(0) != 0)
        row.flags |= NoteRow::burned;
    if (fromRawValue<Recurrence>(f.text(recurrence), Recurrence::none) != Recurrence::none)
        row.flags |= NoteRow::repeats;
    if (f.number(daily3).value_or(0) != 0)
        row.flags |= NoteRow::focus;
    row.dueMs = f.number(due).value_or(NoteRow::noDate);
    row.burnedAtMs = f.number(burnedAt).value_or(NoteRow::noDate);
    row.createdAtMs = f.number(createdAt).value_or(NoteRow::noDate);
    row.tag = fromRawValue<TaskTag>(f.text(tag), TaskTag::none);
    row.board = intern(f.text(board).value_or(Task::defaultBoard));
    if (const std::optional<QString> path = f.text(repo))
        row.repo = intern(*path);
    return row;
}

const QList<int> &NoteRows::fields() { return rowFields(); }

const NoteRow *NoteRows::add(const RowFields &f)
{
    // Only counted: two numbers read, no key, no text.
    if (f.number(completed).value_or(0) != 0 && f.number(burned).value_or(0) == 0) {
        ++m_finishedWithoutRow;
        m_visited.append(NoteRow::none);
        return nullptr;
    }
    m_visited.append(quint32(m_rows.size()));
    m_rows.append(read(f, nullptr));
    return &m_rows.last();
}

NoteRows NoteRows::joined(QList<NoteRows> parts)
{
    NoteRows out;
    qsizetype rows = 0;
    qsizetype visited = 0;
    for (const NoteRows &part : std::as_const(parts)) {
        rows += part.m_rows.size();
        visited += part.m_visited.size();
    }
    out.m_rows.reserve(rows);
    out.m_visited.reserve(visited);
    for (const NoteRows &part : std::as_const(parts)) {
        const quint32 base = quint32(out.m_rows.size());
        const quint32 oddBase = quint32(out.m_oddKeys.size());
        QList<quint32> textAt;
        textAt.reserve(part.m_texts.size());
        for (const QString &text : part.m_texts)
            textAt.append(out.intern(text));
        out.m_oddKeys.append(part.m_oddKeys);
        for (NoteRow row : part.m_rows) {
            if (row.board != NoteRow::none)
                row.board = textAt[row.board];
            if (row.repo != NoteRow::none)
                row.repo = textAt[row.repo];
            if (row.oddKey != NoteRow::none)
                row.oddKey += oddBase;
            out.m_rows.append(row);
        }
        for (quint32 place : part.m_visited)
            out.m_visited.append(place == NoteRow::none ? place : place + base);
        out.m_finishedWithoutRow += part.m_finishedWithoutRow;
    }
    out.sortNewestFirst();
    return out;
}

bool NoteRows::reread(ModelContext &context, const QStringList &keys)
{
    if (keys.isEmpty())
        return true;
    QHash<NoteKey, qsizetype> places;
    places.reserve(m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        places.insert(keyAt(i), i);
    ObjectFields fields(rowFields());
    for (const QString &key : keys) {
        const Task *note = context.fetchByKey<Task>(key);
        if (!note)
            return false;
        fields.hold(note);
        const auto place = places.constFind(NoteKey::of(key));
        if (place == places.cend()) {
            // Without a row it was a finished note the read only counted; so it must stay.
            if (fields.number(completed).value_or(0) == 0 || fields.number(burned).value_or(0) != 0)
                return false;
            continue;
        }
        NoteRow &row = m_rows[*place];
        row = read(fields, &row);
    }
    sortNewestFirst();
    return true;
}

bool NoteRows::reload(ModelContext &context, QString *error)
{
    // Folded texts follow their notes across the reload. The walk mostly meets the notes
    // where it met them last time, so a note's key is compared with the one at its place
    // then, and the notes are looked up by key only where they differ.
    const QList<NoteRow> before = std::exchange(m_rows, {});
    const QStringList oddBefore = std::exchange(m_oddKeys, {});
    const QList<quint32> visitedBefore = std::exchange(m_visited, {});
    m_texts.clear();
    const bool anyFolded =
        std::any_of(before.cbegin(), before.cend(), [](const NoteRow &r) { return r.folded != NoteRow::none; });
    const auto keyOf = [](const NoteRow &row, const QStringList &odd) {
        NoteKey key;
        key.uuid = row.id;
        if (row.oddKey != NoteRow::none)
            key.text = odd.at(row.oddKey);
        return key;
    };
    QHash<NoteKey, quint32> foldedByKey;
    QList<quint32> live;
    m_finishedWithoutRow = 0;
    const bool ok = context.visitRows(
        Task::entitySchema(), rowFields(),
        [&](const RowFields &f) {
            const qsizetype visit = m_visited.size();
            const NoteRow *added = add(f);
            if (!added || !anyFolded)
                return;
            const NoteKey key = keyOf(*added, m_oddKeys);
            quint32 place = NoteRow::none;
            const quint32 was = visit < visitedBefore.size() ? visitedBefore[visit] : NoteRow::none;
            if (was != NoteRow::none && keyOf(before[was], oddBefore) == key) {
                place = before[was].folded;
            } else {
                if (foldedByKey.isEmpty()) {
                    for (const NoteRow &r : before) {
                        if (r.folded != NoteRow::none)
                            foldedByKey.insert(keyOf(r, oddBefore), r.folded);
                    }
                }
                place = foldedByKey.value(key, NoteRow::none);
            }
            if (place != NoteRow::none) {
                m_rows.last().folded = quint32(live.size());
                live.append(place);
            }
        },
        error);
    // A walk in progress starts again over the new rows, past the texts they keep.
    m_walkCursor.reset();
    m_walked = 0;
    m_byKey.clear();
    // The deleted notes' texts go; the kept ones are renumbered in row order.
    if (anyFolded)
        m_folded.keepOnly(live);
    else
        m_folded = {};
    sortNewestFirst();
    return ok;
}

qsizetype NoteRows::update(const PersistentModel &note, int field, bool *reread)
{
    const NoteKey key = NoteKey::of(note.key());
    // A change is rare beside the walks, so a search for its row beats keeping an index.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        NoteRow &row = m_rows[i];
        if (row.id != key.uuid || (row.oddKey == NoteRow::none) != key.text.isNull())
            continue;
        if (!key.text.isNull() && m_oddKeys.at(row.oddKey) != key.text)
            continue;
        ObjectFields fields(rowFields());
        fields.hold(&note);
        row = read(fields, &row);
        if (field == int(F::text) && row.folded != NoteRow::none) {
            ObjectFields text(textField());
            text.hold(&note);
            m_folded.replace(row.folded, text.text(0).value_or(QString()));
            qsizetype live = 0;
            for (const NoteRow &r : std::as_const(m_rows))
                live += r.folded == NoteRow::none ? 0 : m_folded.length(r.folded);
            if (m_folded.size() > 2 * live + 4096) {
                QList<quint32> places;
                for (NoteRow &r : m_rows) {
                    if (r.folded != NoteRow::none) {
                        places.append(r.folded);
                        r.folded = quint32(places.size() - 1);
                    }
                }
                m_folded.keepOnly(places);
            }
        }
        if (field == int(F::createdAt)) {
            sortNewestFirst();
            for (qsizetype j = 0; j < m_rows.size(); ++j) {
                if (keyAt(j) == key)
                    return j;
            }
        }
        return i;
    }
    // Only these two fields take a note out of the finished ones the reload only counted.
    if (reread && (field == int(F::isCompleted) || field == int(F::isBurned))) {
        ObjectFields fields(rowFields());
        fields.hold(&note);
        *reread = fields.number(completed).value_or(0) == 0 || fields.number(burned).value_or(0) != 0;
    }
    return -1;
}

namespace {

// Only open notes are searched.
bool searchable(const NoteRow &row) { return !row.is(NoteRow::completed) && !row.is(NoteRow::burned); }

constexpr qsizetype fewNotes = 64;

} // namespace

bool NoteRows::foldSome(ModelContext &context, qsizetype rows)
{
    if (!m_walkCursor) {
        qsizetype missing = 0;
        for (const NoteRow &row : std::as_const(m_rows)) {
            if (row.folded == NoteRow::none && searchable(row) && ++missing > fewNotes)
                break;
        }
        if (missing == 0)
            return true;
        // A few new notes since the last search are fetched alone; a walk reads every text.
        if (missing <= fewNotes) {
            fetchUnfolded(context);
            return true;
        }
        m_walkCursor = 0;
        m_walked = 0;
    }
    bool done = false;
    const bool ok = context.visitRowsFrom(Task::entitySchema(), textField(), *m_walkCursor, rows, done,
                                          [this](const RowFields &f) { foldVisited(f); });
    if (ok && !done)
        return false;
    m_walkCursor.reset();
    m_walked = 0;
    m_byKey.clear();
    // What the walk did not give: notes read after it passed them, or gone from the store.
    fetchUnfolded(context);
    return true;
}

void NoteRows::foldVisited(const RowFields &f)
{
    const qsizetype visit = m_walked++;
    qsizetype i = -1;
    if (visit < m_visited.size()) {
        // A finished note the reload only counted is never searched; a searchable note the
        // walk meets there after a change of the store is fetched once the walk is over.
        if (m_visited[visit] == NoteRow::none)
            return;
        i = qsizetype(m_visited[visit]);
    }
    if (i < 0 || !keyAt(i).isText(f.key())) {
        // The store changed since the reload: find the row by its key from here on.
        if (m_byKey.isEmpty()) {
            m_byKey.reserve(m_rows.size());
            for (qsizetype j = 0; j < m_rows.size(); ++j)
                m_byKey.insert(keyAt(j), j);
        }
        i = m_byKey.value(NoteKey::of(f.key()), -1);
        if (i < 0)
            return;
    }
    NoteRow &row = m_rows[i];
    if (row.folded == NoteRow::none && searchable(row))
        row.folded = m_folded.add(f.textView(0).value_or(QAnyStringView()));
}

void NoteRows::fetchUnfolded(ModelContext &context)
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        NoteRow &row = m_rows[i];
        if (row.folded != NoteRow::none || !searchable(row))
            continue;
        // A note the store no longer gives searches as an empty text.
        const Task *note = context.fetchByKey<Task>(keyAt(i).toString());
        row.folded = m_folded.add(note ? note->text() : QString());
    }
}

void NoteRows::sortNewestFirst()
{
    // As the store's newest-first fetch: no date last, ties in the order read.
    QList<quint32> order(m_rows.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = quint32(i);
    std::stable_sort(order.begin(), order.end(),
                     [this](quint32 a, quint32 b) { return m_rows[a].createdAtMs > m_rows[b].createdAtMs; });
    QList<NoteRow> sorted;
    sorted.reserve(m_rows.size());
    QList<quint32> placeOf(m_rows.size());
    for (qsizetype i = 0; i < order.size(); ++i) {
        sorted.append(m_rows[order[i]]);
        placeOf[order[i]] = quint32(i);
    }
    m_rows = std::move(sorted);
    for (quint32 &place : m_visited) {
        if (place != NoteRow::none)
            place = placeOf[place];
    }
    m_byKey.clear();
}
