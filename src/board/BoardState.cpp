#include "board/BoardState.h"

#include "model/SettingsKeys.h"
#include "model/NoteDisplayMode.h"
#include "model/Task.h"
#include "model/TaskScheduler.h"
#include "model/Theme.h"
#include "platform/Defaults.h"
#include "platform/store/ModelContext.h"

#include <QStringMatcher>

#include <algorithm>

AppViewState::AppViewState(Kind kind, Task *task) : m_kind(kind), m_task(task)
{
    if (task)
        m_taskId = task->idText();
}

AppViewState AppViewState::edit(Task *task)
{
    return AppViewState(Kind::edit, task);
}

bool AppViewState::operator==(const AppViewState &other) const
{
    if (m_kind != other.m_kind)
        return false;
    return m_kind != Kind::edit || m_taskId == other.m_taskId;
}

const QStringList &BoardState::boards()
{
    static const QStringList list{allBoard,
                                  focusBoard,
                                  QStringLiteral("Work"),
                                  QStringLiteral("Personal"),
                                  QStringLiteral("Ideas"),
                                  QStringLiteral("General")};
    return list;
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

// --- The derivations ---------------------------------------------------------------------

namespace {

// A stored date as milliseconds since the epoch, read without the note's local-time view:
// the lists walk every note on every read, and a local-time conversion per note costs more
// than the whole walk.
std::optional<qint64> storedMs(const Task *task, Task::Field field)
{
    const QVariant v = task->value(int(field));
    if (!v.isValid())
        return std::nullopt;
    return v.toDateTime().toMSecsSinceEpoch();
}

bool hasStoredValue(const Task *task, Task::Field field)
{
    return task->value(int(field)).isValid();
}

} // namespace

BoardState::Row BoardState::rowOf(Task *task)
{
    Row row;
    row.task = task;
    if (!task)
        return row;
    row.completed = task->isCompleted();
    row.burned = task->isBurned().value_or(false);
    row.repeats = task->recurrence() != Recurrence::none;
    row.daily3 = task->isDaily3().value_or(false);
    row.dueMs = storedMs(task, Task::Field::dueDate);
    row.burnedAtMs = storedMs(task, Task::Field::burnedAt);
    row.tag = task->tag().value_or(TaskTag::none);
    row.board = task->boardRaw().value_or(Task::defaultBoard);
    row.foldedText = task->text().toCaseFolded();
    if (auto repo = task->gitRepoPath())
        row.repo = repo->isNull() ? QStringLiteral("") : *repo;
    return row;
}

BoardState::Lists BoardState::derive(const QList<Task *> &tasks, const Filter &filter, const QString &gitRoot,
                                     const QDateTime &now, const Calendar &calendar)
{
    QList<Row> rows;
    rows.reserve(tasks.size());
    for (Task *t : tasks)
        rows.append(rowOf(t));
    return derive(rows, filter, gitRoot, now, calendar);
}

BoardState::Lists BoardState::derive(const QList<Row> &rows, const Filter &filter, const QString &gitRoot,
                                     const QDateTime &now, const Calendar &calendar)
{
    Lists out;
    const bool focus = filter.selectedBoard == focusBoard;
    const bool all = filter.selectedBoard == allBoard;
    const bool tagFilter = filter.showTags && filter.selectedTag != TaskTag::none;
    const bool byRepo = !gitRoot.isNull();
    // Sleeping is "due at or after the start of tomorrow"; today is [start of day, tomorrow).
    const qint64 tomorrowMs = calendar.startOfTomorrow(now).toMSecsSinceEpoch();
    const qint64 todayMs = calendar.startOfDay(now).toMSecsSinceEpoch();
    const bool searching = !filter.search.isEmpty();
    // Both sides folded once, then a plain match: the same result as a case-insensitive one.
    const QStringMatcher matcher(filter.search.toCaseFolded(), Qt::CaseSensitive);
    QList<Task *> others;
    for (const Row &row : rows) {
        Task *task = row.task.data();
        if (!task)
            continue;
        if (row.completed)
            ++out.completedTasksCount;
        if (row.burned) {
            out.burnedTasks.append(task);
            if (row.burnedAtMs && *row.burnedAtMs >= todayMs && *row.burnedAtMs < tomorrowMs)
                ++out.ashesFromLastNight;
        }
        if (row.completed || row.burned)
            continue;
        if (!row.repeats && !row.dueMs)
            ++out.burnableTonight;
        if (row.repeats && row.dueMs && *row.dueMs >= tomorrowMs)
            continue; // sleeping until its day
        if (focus ? !row.daily3 : (!all && row.board != filter.selectedBoard))
            continue;
        if (searching && matcher.indexIn(row.foldedText) < 0)
            continue;
        if (tagFilter && row.tag != filter.selectedTag)
            continue;
        // The stable partition: the repository's notes first, each group in the given order.
        if (byRepo && !(!row.repo.isNull() && row.repo == gitRoot)) {
            others.append(task);
            continue;
        }
        out.activeTasks.append(task);
    }
    out.activeTasks.append(others);
    return out;
}

QList<Task *> BoardState::activeTasks(const QList<Task *> &tasks, const Filter &filter, const QString &gitRoot,
                                      const QDateTime &now, const Calendar &calendar)
{
    return derive(tasks, filter, gitRoot, now, calendar).activeTasks;
}

int BoardState::completedTasksCount(const QList<Task *> &tasks)
{
    return int(std::count_if(tasks.begin(), tasks.end(), [](Task *t) { return t && t->isCompleted(); }));
}

QList<Task *> BoardState::burnedTasks(const QList<Task *> &tasks)
{
    QList<Task *> burned;
    for (Task *t : tasks) {
        if (t && t->isBurned().value_or(false))
            burned.append(t);
    }
    return burned;
}

int BoardState::burnableTonight(const QList<Task *> &tasks)
{
    return int(std::count_if(tasks.begin(), tasks.end(), [](Task *t) {
        return t && !t->isCompleted() && !t->isBurned().value_or(false) && t->recurrence() == Recurrence::none
               && !hasStoredValue(t, Task::Field::dueDate);
    }));
}

int BoardState::ashesFromLastNight(const QList<Task *> &burned, const QDateTime &now, const Calendar &calendar)
{
    const qint64 startMs = calendar.startOfDay(now).toMSecsSinceEpoch();
    const qint64 endMs = calendar.startOfTomorrow(now).toMSecsSinceEpoch();
    return int(std::count_if(burned.begin(), burned.end(), [&](Task *t) {
        const auto at = t ? storedMs(t, Task::Field::burnedAt) : std::nullopt;
        return at && *at >= startMs && *at < endMs;
    }));
}

// --- Inputs ------------------------------------------------------------------------------

QList<Task *> BoardState::tasks() const
{
    QList<Task *> live;
    live.reserve(m_rows.size());
    for (const Row &row : m_rows) {
        if (row.task)
            live.append(row.task.data());
    }
    return live;
}

void BoardState::setTasks(const QList<Task *> &tasksNewestFirst)
{
    m_rows.clear();
    m_rowIndex.clear();
    m_rows.reserve(tasksNewestFirst.size());
    m_rowIndex.reserve(tasksNewestFirst.size());
    for (Task *t : tasksNewestFirst) {
        if (!t)
            continue;
        m_rowIndex.insert(t, m_rows.size());
        m_rows.append(rowOf(t));
        // Every write to the note re-reads its row, so the lists never see stale fields: one
        // connection to the note's context, or to the note itself while it belongs to none.
        if (ModelContext *context = t->modelContext())
            connect(context, &ModelContext::objectChanged, this, &BoardState::objectChanged, Qt::UniqueConnection);
        else
            connect(t, &PersistentModel::changed, this, &BoardState::taskChanged, Qt::UniqueConnection);
    }
    emitList();
}

void BoardState::taskChanged() { rowChanged(sender()); }

void BoardState::objectChanged(PersistentModel *object) { rowChanged(object); }

void BoardState::rowChanged(const QObject *source)
{
    const auto it = m_rowIndex.constFind(source);
    if (it == m_rowIndex.cend() || *it >= m_rows.size())
        return;
    Row &row = m_rows[*it];
    if (row.task.data() != source)
        return;
    row = rowOf(row.task.data());
    emitList();
}

void BoardState::setGitRoot(const QString &gitRoot)
{
    if (gitRoot == m_gitRoot && gitRoot.isNull() == m_gitRoot.isNull())
        return;
    m_gitRoot = gitRoot;
    emitList();
}

void BoardState::notifyTasksChanged()
{
    for (Row &row : m_rows)
        row = rowOf(row.task.data());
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
    return Filter{m_selectedBoard, m_search, m_selectedTag, m_showTags};
}

BoardState::Lists BoardState::lists() const
{
    // Reading the day tick is what makes the lists follow a change of day: `now` is read afresh.
    (void)m_dayTick;
    return derive(m_rows, filter(), m_gitRoot, m_clock());
}

QList<Task *> BoardState::activeTasks() const
{
    return lists().activeTasks;
}

int BoardState::completedTasksCount() const
{
    return lists().completedTasksCount;
}

QList<Task *> BoardState::burnedTasks() const
{
    return lists().burnedTasks;
}

int BoardState::burnableTonight() const
{
    return lists().burnableTonight;
}

int BoardState::ashesFromLastNight() const
{
    return lists().ashesFromLastNight;
}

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

void BoardState::setShowSearch(bool show)
{
    if (show == m_showSearch)
        return;
    m_showSearch = show;
    emit stripsChanged();
    emit changed();
}

void BoardState::setUndoToast(const std::optional<QString> &text)
{
    if (text == m_undoToast)
        return;
    m_undoToast = text;
    emit undoToastChanged();
    emit changed();
}

void BoardState::incrementDayTick()
{
    ++m_dayTick;
    emitList();
}

// --- Settings ----------------------------------------------------------------------------

bool BoardState::dailyBurn() const
{
    return m_defaults ? m_defaults->boolOr(SettingsKeys::dailyBurn, true) : true;
}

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

void BoardState::setNoteDisplayModeRaw(const QString &raw)
{
    if (m_defaults)
        m_defaults->setValue(SettingsKeys::noteDisplayMode, raw);
}
