#include "board/BoardState.h"

#include "model/NoteDisplayMode.h"
#include "model/Task.h"
#include "platform/Defaults.h"

#include <algorithm>

AppViewState::AppViewState(Kind kind, Task *task) : m_kind(kind), m_task(task)
{
    if (task)
        m_taskId = task->id();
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
            if (key == QLatin1String(dailyBurnKey) || key == QLatin1String(boardMoodKey)
                || key == QLatin1String(noteDisplayModeKey)) {
                emit settingsChanged();
                emit changed();
            }
        });
    }
}

// --- The derivations ---------------------------------------------------------------------

QList<Task *> BoardState::activeTasks(const QList<Task *> &tasks, const Filter &filter, const QString &gitRoot,
                                      const QDateTime &now, const Calendar &calendar)
{
    const bool focus = filter.selectedBoard == focusBoard;
    const bool all = filter.selectedBoard == allBoard;
    const bool tagFilter = filter.showTags && filter.selectedTag != TaskTag::none;
    // isSleeping compares against the start of tomorrow; take it once for the whole walk.
    const QDateTime tomorrow = Task::startOfTomorrow(now, calendar);

    QList<Task *> kept;
    QList<Task *> others; // with a repository: the notes that do not match it
    const bool byRepo = !gitRoot.isNull();
    for (Task *task : tasks) {
        if (!task || task->isCompleted() || task->isBurned().value_or(false))
            continue;
        if (task->recurrence() != Recurrence::none) {
            const auto due = task->dueDate();
            if (due && *due >= tomorrow)
                continue;
        }
        if (focus) {
            if (!task->isDaily3().value_or(false))
                continue;
        } else if (!all) {
            if (task->boardRaw().value_or(Task::defaultBoard) != filter.selectedBoard)
                continue;
        }
        if (!filter.search.isEmpty() && !task->text().contains(filter.search, Qt::CaseInsensitive))
            continue;
        if (tagFilter && task->tag().value_or(TaskTag::none) != filter.selectedTag)
            continue;
        if (byRepo) {
            const auto repo = task->gitRepoPath();
            if (!(repo && *repo == gitRoot)) {
                others.append(task);
                continue;
            }
        }
        kept.append(task);
    }
    // The stable partition: the repository's notes first, each group in the given order.
    kept.append(others);
    return kept;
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
               && !t->dueDate();
    }));
}

int BoardState::ashesFromLastNight(const QList<Task *> &burned, const QDateTime &now, const Calendar &calendar)
{
    return int(std::count_if(burned.begin(), burned.end(), [&](Task *t) {
        const auto at = t ? t->burnedAt() : std::nullopt;
        return at && calendar.isInToday(*at, now);
    }));
}

// --- Inputs ------------------------------------------------------------------------------

QList<Task *> BoardState::tasks() const
{
    QList<Task *> live;
    live.reserve(m_tasks.size());
    for (const QPointer<Task> &t : m_tasks) {
        if (t)
            live.append(t.data());
    }
    return live;
}

void BoardState::setTasks(const QList<Task *> &tasksNewestFirst)
{
    m_tasks.clear();
    m_tasks.reserve(tasksNewestFirst.size());
    for (Task *t : tasksNewestFirst)
        m_tasks.append(t);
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

QList<Task *> BoardState::activeTasks() const
{
    // Reading the day tick is what makes the list follow a change of day: `now` is read afresh.
    (void)m_dayTick;
    return activeTasks(tasks(), filter(), m_gitRoot, m_clock());
}

int BoardState::completedTasksCount() const
{
    return completedTasksCount(tasks());
}

QList<Task *> BoardState::burnedTasks() const
{
    return burnedTasks(tasks());
}

int BoardState::burnableTonight() const
{
    return burnableTonight(tasks());
}

int BoardState::ashesFromLastNight() const
{
    return ashesFromLastNight(burnedTasks(), m_clock());
}

// --- View state --------------------------------------------------------------------------

void BoardState::setSelectedTaskID(const std::optional<QUuid> &id)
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
    return m_defaults ? m_defaults->boolOr(QLatin1String(dailyBurnKey), true) : true;
}

QString BoardState::boardMoodRaw() const
{
    if (m_defaults) {
        if (auto raw = m_defaults->stringValue(QLatin1String(boardMoodKey)))
            return *raw;
    }
    return QStringLiteral("obsidian");
}

QString BoardState::noteDisplayModeRaw() const
{
    if (m_defaults) {
        if (auto raw = m_defaults->stringValue(QLatin1String(noteDisplayModeKey)))
            return *raw;
    }
    return rawValue(NoteDisplayMode::alwaysOnTop);
}

void BoardState::setNoteDisplayModeRaw(const QString &raw)
{
    if (m_defaults)
        m_defaults->setValue(QLatin1String(noteDisplayModeKey), raw);
}
