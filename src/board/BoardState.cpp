/*
 * Holds what the board shows and tells its readers when that changes. Lists are not stored:
 * listing computes them on each call from the note rows, the filter, the git root and the clock.
 * Setters return early on an equal value, otherwise store it and emit their own signal, then the
 * general changed; those that affect the lists go through emitList. A search typed while note
 * texts are still being folded waits in m_search, and m_listedSearch, which the filter uses,
 * follows when the last slice is done.
 */
#include "board/BoardState.h"

#include "model/SettingsKeys.h"
#include "model/NoteDisplayMode.h"
#include "model/Task.h"
#include "platform/Calendar.h"
#include "platform/Defaults.h"
#include "platform/store/ModelContext.h"

#include <QTimer>

AppViewState::AppViewState(Kind kind, Task *task) : m_kind(kind), m_task(task)
{
    if (task)
        m_taskId = task->idText();
}

AppViewState AppViewState::edit(Task *task) { return AppViewState(Kind::edit, task); }

// Compares by note id, not by object, and the id counts just for edit: two add states are equal,
// edits of two notes are not.
bool AppViewState::operator==(const AppViewState &other) const
{
    if (m_kind != other.m_kind)
        return false;
    return m_kind != Kind::edit || m_taskId == other.m_taskId;
}

BoardState::BoardState(Defaults *defaults, Clock clock, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_clock(clock ? std::move(clock) : systemClock())
{
    if (m_defaults) {
        connect(m_defaults, &Defaults::valueChanged, this, [this](const QString &key) {
            if (key == SettingsKeys::dailyBurn || key == SettingsKeys::boardMood
                || key == SettingsKeys::noteDisplayMode) {
                emit settingsChanged();
                emit changed();
            }
        });
    }
}

// --- Inputs ------------------------------------------------------------------------------

void BoardState::setContext(ModelContext *context, std::optional<NoteRows> rows)
{
    // Without this the old context would still report its field changes here, and setting the same
    // one again would connect it twice.
    if (m_context)
        disconnect(m_context, nullptr, this, nullptr);
    m_context = context;
    // One connection for every note, where one per note would cost a connection each.
    if (m_context)
        connect(m_context, &ModelContext::objectFieldChanged, this, &BoardState::noteFieldChanged);
    // Rows handed in were read beforehand and are taken over as they are, which saves a reload.
    // Without a context they are dropped and reloadTasks leaves the list empty.
    if (m_context && rows) {
        m_rows = std::move(*rows);
        emitList();
        return;
    }
    reloadTasks();
}

void BoardState::reloadTasks()
{
    if (m_context)
        m_rows.reload(*m_context);
    else
        m_rows = {};
    emitList();
}

Task *BoardState::taskAt(qsizetype index) const
{
    if (index < 0 || index >= m_rows.size())
        return nullptr;
    return taskWithKey(keyAt(index));
}

// Fetches the note by key on each call. Null without a context, for an unknown key and for a
// deleted note, so callers must check.
Task *BoardState::taskWithKey(const NoteKey &key) const
{
    if (!m_context)
        return nullptr;
    Task *task = m_context->fetchByKey<Task>(key.toString());
    return task && !task->isDeleted() ? task : nullptr;
}

// Keeps the rows in step with each write. A changed row emits the list; a note without a row can
// ask for a full reread instead. Objects of other types and deleted ones are passed over.
void BoardState::noteFieldChanged(PersistentModel *object, int field)
{
    if (&object->schema() != &Task::entitySchema() || object->isDeleted())
        return;
    bool reread = false;
    if (m_rows.update(*object, field, &reread) >= 0)
        emitList();
    else if (reread && m_context)
        reloadTasks(); // a finished note taken back (undo): it had no row
}

void BoardState::setGitRoot(const QString &gitRoot)
{
    // QString treats null and empty as equal, so isNull is compared too: going from no root to an
    // empty one counts as a change.
    if (gitRoot == m_gitRoot && gitRoot.isNull() == m_gitRoot.isNull())
        return;
    m_gitRoot = gitRoot;
    emitList();
}

void BoardState::notifyTasksChanged()
{
    // Every write reached its row already; only the readers need telling.
    emitList();
}

void BoardState::notifyMinute()
{
    emit minuteChanged();
    emit changed();
}

void BoardState::emitList()
{
    emit listChanged();
    emit changed();
}

BoardState::Filter BoardState::filter() const
{
    // Uses m_listedSearch, not m_search, so a search still waiting for its texts does not filter
    // yet.
    return Filter{m_selectedBoard, m_listedSearch, m_selectedTag, m_showTags};
}

BoardState::Listing BoardState::listing() const
{
    // Reading the day tick is what makes the lists follow a change of day: `now` is read afresh.
    (void)m_dayTick;
    // Matching a search needs all texts folded, so any remainder is read here; without a search
    // that cost is left out.
    if (!m_listedSearch.isEmpty() && m_context)
        m_rows.foldTexts(*m_context);
    return BoardListing::of(m_rows, filter(), m_gitRoot, m_clock(), Calendar::current());
}

// Notes that can no longer be fetched are skipped, so the result may be shorter than places and
// its indexes need not match them.
QList<Task *> BoardState::tasksAt(const QList<qsizetype> &places) const
{
    QList<Task *> out;
    out.reserve(places.size());
    for (qsizetype i : places) {
        if (Task *t = taskAt(i))
            out.append(t);
    }
    return out;
}

QList<Task *> BoardState::activeTasks() const { return tasksAt(listing().active); }

QList<Task *> BoardState::burnedTasks() const { return tasksAt(listing().burned); }

// --- View state --------------------------------------------------------------------------

void BoardState::setSelectedTaskID(const std::optional<QString> &id)
{
    if (id == m_selectedTaskID)
        return;
    m_selectedTaskID = id;
    emit selectionChanged();
    emit changed();
}

void BoardState::setSelectedBoard(const QString &board)
{
    if (board == m_selectedBoard)
        return;
    m_selectedBoard = board;
    // Before emitList, so a listener can prepare, as the list view does to scroll to the top,
    // before the new list is announced.
    emit selectedBoardChanged();
    emitList();
}

void BoardState::setViewState(const AppViewState &state)
{
    // An edit of another note is a different state even when the kind is the same.
    if (state == m_viewState && state.task() == m_viewState.task())
        return;
    const AppViewState from = m_viewState;
    m_viewState = state;
    emit viewStateChanged(from, state);
    emit changed();
}

void BoardState::setShowBurned(bool show, bool animated)
{
    if (show == m_showBurned)
        return;
    m_showBurned = show;
    emit showBurnedChanged(show, animated);
    emit changed();
}

void BoardState::setShowStats(bool show)
{
    if (show == m_showStats)
        return;
    m_showStats = show;
    emit stripsChanged();
    emit changed();
}

void BoardState::setSearch(const QString &search)
{
    if (search == m_search)
        return;
    m_search = search;
    // While the texts are still read in slices, the list keeps its last search until the
    // rest are read on the next turns, a larger slice each: no turn waits for all of them.
    if (!search.isEmpty() && m_rows.folding()) {
        queueFoldSlice();
        emit changed();
        return;
    }
    m_listedSearch = search;
    emitList();
}

void BoardState::setSelectedTag(TaskTag tag)
{
    if (tag == m_selectedTag)
        return;
    m_selectedTag = tag;
    emitList();
}

void BoardState::setShowTags(bool show)
{
    if (show == m_showTags)
        return;
    m_showTags = show;
    emit stripsChanged();
    emitList();
}

// The filter does not contain this flag, so opening or closing the field emits no list change,
// unlike setShowTags.
void BoardState::setShowSearch(bool show)
{
    if (show == m_showSearch)
        return;
    m_showSearch = show;
    emit stripsChanged();
    emit changed();
    // The notes' texts are folded in slices on the turns after the field opens, so neither
    // the opening frame nor any turn after it holds the board for long; they stay while the
    // board lives.
    if (show)
        queueFoldSlice();
}

// Keeps at most one slice queued and goes on, one per turn, until the texts are done. Closing the
// field stops the chain unless a typed search is still waiting for it.
void BoardState::queueFoldSlice()
{
    if (!m_context || m_foldQueued)
        return;
    m_foldQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, or the call below would return without queueing the next slice.
        m_foldQueued = false;
        if ((m_showSearch || m_listedSearch != m_search) && !foldSearchSlice())
            queueFoldSlice();
    });
}

// Folds one slice and returns true when none remain. A waiting search gets slices four times as
// large, so if the usual one were 50 rows it would read 200. The call that completes the texts
// also puts the waiting search into effect.
bool BoardState::foldSearchSlice()
{
    const bool waiting = m_listedSearch != m_search;
    const bool done = !m_context || m_rows.foldSome(*m_context, waiting ? 4 * m_foldSliceRows : m_foldSliceRows);
    if (done && waiting) {
        m_listedSearch = m_search;
        emitList();
    }
    return done;
}

void BoardState::setUndoToast(const std::optional<QString> &text)
{
    if (text == m_undoToast)
        return;
    m_undoToast = text;
    emit undoToastChanged();
    emit changed();
}

// Emitting the list is what counts here: readers call listing again, and it reads the clock
// afresh.
void BoardState::incrementDayTick()
{
    ++m_dayTick;
    emitList();
}

// --- Settings ----------------------------------------------------------------------------

bool BoardState::dailyBurn() const { return m_defaults ? m_defaults->boolOr(SettingsKeys::dailyBurn, true) : true; }

QString BoardState::boardMoodRaw() const
{
    if (m_defaults) {
        if (auto raw = m_defaults->stringValue(SettingsKeys::boardMood))
            return *raw;
    }
    return QStringLiteral("obsidian");
}

QString BoardState::noteDisplayModeRaw() const
{
    if (m_defaults) {
        if (auto raw = m_defaults->stringValue(SettingsKeys::noteDisplayMode))
            return *raw;
    }
    return rawValue(NoteDisplayMode::alwaysOnTop);
}

// Emits nothing itself; settingsChanged comes from the connection to the defaults made in the
// constructor. Without defaults the call does nothing.
void BoardState::setNoteDisplayModeRaw(const QString &raw)
{
    if (m_defaults)
        m_defaults->setValue(SettingsKeys::noteDisplayMode, raw);
}
