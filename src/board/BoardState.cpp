#include "board/BoardState.h"

#include "model/SettingsKeys.h"
#include "model/NoteDisplayMode.h"
#include "model/Task.h"
#include "model/TaskScheduler.h"
#include "model/Theme.h"
#include "platform/Defaults.h"
#include "platform/store/ModelContext.h"
#include "platform/store/UuidText.h"

#include <QStringMatcher>

#include <algorithm>

AppViewState::AppViewState(Kind kind, Task *task) : m_kind(kind), m_task(task)
{
    if (task)
        m_taskId = task->idText();
}

AppViewState AppViewState::edit(Task *task) { return AppViewState(Kind::edit, task); }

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

using F = Task::Field;

// What the lists read of a note, in the order visitRows is asked for them.
const QList<int> &rowFields()
{
    static const QList<int> fields{int(F::isCompleted), int(F::isBurned),   int(F::recurrence), int(F::isDaily3),
                                   int(F::dueDate),     int(F::burnedAt),   int(F::createdAt),  int(F::tag),
                                   int(F::boardRaw),    int(F::gitRepoPath)};
    return fields;
}

// A stored date as milliseconds since the epoch, read without the note's local-time view:
// a local-time conversion per note costs more than the whole walk.
std::optional<qint64> storedMs(const Task *task, Task::Field field)
{
    const QVariant v = task->value(int(field));
    if (!v.isValid())
        return std::nullopt;
    return v.toDateTime().toMSecsSinceEpoch();
}

bool hasStoredValue(const Task *task, Task::Field field) { return task->value(int(field)).isValid(); }

} // namespace

void BoardState::Table::Folded::set(qsizetype row, const QString &text)
{
    // A changed note's text goes to the end; the buffer is read afresh with every new search.
    const QString f = text.toCaseFolded();
    spans[row] = {chars.size(), f.size()};
    chars += f;
}

quint32 BoardState::Table::intern(const QString &text)
{
    const qsizetype at = find(text);
    if (at >= 0)
        return quint32(at);
    texts.append(text);
    return quint32(texts.size() - 1);
}

qsizetype BoardState::Table::find(const QString &text) const { return texts.indexOf(text); }

void BoardState::Table::setKey(Row &row, const NoteKey &key)
{
    row.id = key.uuid;
    if (!key.text.isNull()) {
        row.oddKey = quint32(oddKeys.size());
        oddKeys.append(key.text);
    }
}

bool BoardState::Table::hasKey(const Row &row, const NoteKey &key) const
{
    if (row.id != key.uuid || (row.oddKey == Row::noText) != key.text.isNull())
        return false;
    return key.text.isNull() || oddKeys.at(row.oddKey) == key.text;
}

NoteKey BoardState::Table::keyOf(const Row &row) const
{
    NoteKey key;
    key.uuid = row.id;
    if (row.oddKey != Row::noText)
        key.text = oddKeys.at(row.oddKey);
    return key;
}

BoardState::Row BoardState::Table::rowOf(const Task &task, const Row *again)
{
    Row row;
    if (again) { // the same key
        row.id = again->id;
        row.oddKey = again->oddKey;
    } else {
        setKey(row, NoteKey::of(task.key()));
    }
    if (task.isCompleted())
        row.flags |= Row::completed;
    if (task.isBurned().value_or(false))
        row.flags |= Row::burned;
    if (task.recurrence() != Recurrence::none)
        row.flags |= Row::repeats;
    if (task.isDaily3().value_or(false))
        row.flags |= Row::daily3;
    row.dueMs = storedMs(&task, F::dueDate).value_or(Row::noDate);
    row.burnedAtMs = storedMs(&task, F::burnedAt).value_or(Row::noDate);
    row.createdAtMs = storedMs(&task, F::createdAt).value_or(Row::noDate);
    row.tag = task.tag().value_or(TaskTag::none);
    row.board = intern(task.boardRaw().value_or(Task::defaultBoard));
    if (auto repo = task.gitRepoPath())
        row.repo = intern(repo->isNull() ? QStringLiteral("") : *repo);
    return row;
}

BoardState::Lists BoardState::derive(const QList<Task *> &tasks, const Filter &filter, const QString &gitRoot,
                                     const QDateTime &now, const Calendar &calendar)
{
    Table table;
    QList<Task *> live;
    table.rows.reserve(tasks.size());
    live.reserve(tasks.size());
    for (Task *t : tasks) {
        if (!t)
            continue;
        table.rows.append(table.rowOf(*t));
        live.append(t);
    }
    if (!filter.search.isEmpty()) {
        table.folded.spans.resize(live.size());
        for (qsizetype i = 0; i < live.size(); ++i)
            table.folded.set(i, live[i]->text());
    }
    const Listing listing = derive(table, filter, gitRoot, now, calendar);
    Lists out;
    out.completedTasksCount = listing.completedTasksCount;
    out.burnableTonight = listing.burnableTonight;
    out.ashesFromLastNight = listing.ashesFromLastNight;
    out.activeTasks.reserve(listing.active.size());
    for (qsizetype i : listing.active)
        out.activeTasks.append(live.at(i));
    out.burnedTasks.reserve(listing.burned.size());
    for (qsizetype i : listing.burned)
        out.burnedTasks.append(live.at(i));
    return out;
}

BoardState::Listing BoardState::derive(const Table &table, const Filter &filter, const QString &gitRoot,
                                       const QDateTime &now, const Calendar &calendar)
{
    Listing out;
    const bool focus = filter.selectedBoard == focusBoard;
    const bool all = filter.selectedBoard == allBoard;
    // A board or repository no note names matches none of them.
    const qint64 board = all || focus ? -1 : table.find(filter.selectedBoard);
    const bool tagFilter = filter.showTags && filter.selectedTag != TaskTag::none;
    const bool byRepo = !gitRoot.isNull();
    const qint64 repo = byRepo ? table.find(gitRoot) : -1;
    // Sleeping is "due at or after the start of tomorrow"; today is [start of day, tomorrow).
    const qint64 tomorrowMs = calendar.startOfTomorrow(now).toMSecsSinceEpoch();
    const qint64 todayMs = calendar.startOfDay(now).toMSecsSinceEpoch();
    const bool searching = !filter.search.isEmpty();
    // Both sides folded once, then a plain match: the same result as a case-insensitive one.
    const QStringMatcher matcher(filter.search.toCaseFolded(), Qt::CaseSensitive);
    QList<qsizetype> others;
    const qsizetype count = table.rows.size();
    for (qsizetype i = 0; i < count; ++i) {
        const Row &row = table.rows[i];
        if (row.is(Row::gone))
            continue;
        const bool completed = row.is(Row::completed);
        const bool burned = row.is(Row::burned);
        if (completed)
            ++out.completedTasksCount;
        if (burned) {
            out.burned.append(i);
            if (row.burnedAtMs != Row::noDate && row.burnedAtMs >= todayMs && row.burnedAtMs < tomorrowMs)
                ++out.ashesFromLastNight;
        }
        if (completed || burned)
            continue;
        const bool repeats = row.is(Row::repeats);
        const bool dated = row.dueMs != Row::noDate;
        if (!repeats && !dated)
            ++out.burnableTonight;
        if (repeats && dated && row.dueMs >= tomorrowMs)
            continue; // sleeping until its day
        if (focus ? !row.is(Row::daily3) : (!all && qint64(row.board) != board))
            continue;
        if (searching && matcher.indexIn(table.folded.at(i)) < 0)
            continue;
        if (tagFilter && row.tag != filter.selectedTag)
            continue;
        // The stable partition: the repository's notes first, each group in the given order.
        if (byRepo && !(row.repo != Row::noText && qint64(row.repo) == repo)) {
            others.append(i);
            continue;
        }
        out.active.append(i);
    }
    out.active.append(others);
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

void BoardState::setContext(ModelContext *context)
{
    if (m_context)
        disconnect(m_context, nullptr, this, nullptr);
    for (Task *t : std::as_const(m_tasks))
        disconnect(t, nullptr, this, nullptr);
    m_tasks.clear();
    m_rowIndex.clear();
    m_context = context;
    // One connection for every note, where one per note would cost a connection each.
    if (m_context)
        connect(m_context, &ModelContext::objectFieldChanged, this, &BoardState::noteFieldChanged);
    reloadTasks();
}

void BoardState::reloadTasks()
{
    if (!m_context) {
        emitList();
        return;
    }
    m_table = Table();
    const QList<int> &fields = rowFields();
    Table &table = m_table;
    m_context->visitRows(Task::entitySchema(), fields, [&table](const RowFields &f) {
        Row row;
        table.setKey(row, NoteKey::of(f.key()));
        // The same readings as the note's own accessors.
        const std::optional<qint64> completed = f.number(0);
        const std::optional<qint64> burned = f.number(1);
        const std::optional<QString> recurrence = f.text(2);
        const std::optional<qint64> daily3 = f.number(3);
        if (completed.value_or(0) != 0)
            row.flags |= Row::completed;
        if (burned.value_or(0) != 0)
            row.flags |= Row::burned;
        if (fromRawValue<Recurrence>(recurrence, Recurrence::none) != Recurrence::none)
            row.flags |= Row::repeats;
        if (daily3.value_or(0) != 0)
            row.flags |= Row::daily3;
        row.dueMs = f.number(4).value_or(Row::noDate);
        row.burnedAtMs = f.number(5).value_or(Row::noDate);
        row.createdAtMs = f.number(6).value_or(Row::noDate);
        row.tag = fromRawValue<TaskTag>(f.text(7), TaskTag::none);
        row.board = table.intern(f.text(8).value_or(Task::defaultBoard));
        if (const std::optional<QString> repo = f.text(9))
            row.repo = table.intern(*repo);
        table.rows.append(row);
    });
    sortNewestFirst();
    emitList();
}

void BoardState::sortNewestFirst()
{
    // As the store's newest-first fetch: no date last, ties in the order read.
    std::stable_sort(m_table.rows.begin(), m_table.rows.end(),
                     [](const Row &a, const Row &b) { return a.createdAtMs > b.createdAtMs; });
    m_table.folded = {};
    m_table.foldedRead = false;
}

void BoardState::setTasks(const QList<Task *> &tasksNewestFirst)
{
    if (m_context)
        disconnect(m_context, nullptr, this, nullptr);
    m_context = nullptr;
    for (Task *t : std::as_const(m_tasks))
        disconnect(t, nullptr, this, nullptr);
    m_table = Table();
    m_tasks.clear();
    m_rowIndex.clear();
    m_table.rows.reserve(tasksNewestFirst.size());
    m_tasks.reserve(tasksNewestFirst.size());
    m_rowIndex.reserve(tasksNewestFirst.size());
    for (Task *t : tasksNewestFirst) {
        if (!t || m_rowIndex.contains(t))
            continue;
        m_rowIndex.insert(t, m_tasks.size());
        m_tasks.append(t);
        m_table.rows.append(m_table.rowOf(*t));
        // Every write to the note re-reads its row, so the lists never see stale fields.
        connect(t, &PersistentModel::changed, this, &BoardState::taskChanged);
        connect(t, &QObject::destroyed, this, &BoardState::taskDestroyed);
    }
    emitList();
}

QList<Task *> BoardState::tasks() const
{
    QList<Task *> live;
    live.reserve(m_table.rows.size());
    for (qsizetype i = 0; i < m_table.rows.size(); ++i) {
        if (Task *t = taskAt(i))
            live.append(t);
    }
    return live;
}

Task *BoardState::taskAt(qsizetype index) const
{
    if (index < 0 || index >= m_table.rows.size() || m_table.rows[index].is(Row::gone))
        return nullptr;
    if (!m_context)
        return m_tasks.at(index);
    return taskWithKey(keyAt(index));
}

NoteKey BoardState::keyAt(qsizetype index) const { return m_table.keyOf(m_table.rows.at(index)); }

Task *BoardState::taskWithKey(const NoteKey &key) const
{
    if (m_context) {
        Task *task = m_context->fetchByKey<Task>(key.toString());
        return task && !task->isDeleted() ? task : nullptr;
    }
    for (qsizetype i = 0; i < m_table.rows.size(); ++i) {
        if (m_table.hasKey(m_table.rows[i], key))
            return taskAt(i);
    }
    return nullptr;
}

void BoardState::readFolded() const
{
    if (m_table.foldedRead)
        return;
    m_table.foldedRead = true;
    const qsizetype count = m_table.rows.size();
    m_table.folded = {};
    m_table.folded.spans.resize(count);
    if (!m_context) {
        for (qsizetype i = 0; i < count; ++i) {
            if (!m_table.rows[i].is(Row::gone))
                m_table.folded.set(i, m_tasks[i]->text());
        }
        return;
    }
    // The store gives its rows in its own order: the texts are folded in the order of ours.
    QHash<QString, qsizetype> place;
    place.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        place.insert(keyAt(i).toString(), i);
    QList<QString> texts(count);
    m_context->visitRows(Task::entitySchema(), {int(F::text)}, [&texts, &place](const RowFields &f) {
        const auto it = place.constFind(f.key().toString());
        if (it != place.cend())
            texts[*it] = f.text(0).value_or(QString());
    });
    for (qsizetype i = 0; i < count; ++i)
        m_table.folded.set(i, texts[i]);
}

void BoardState::taskChanged()
{
    const auto it = m_rowIndex.constFind(sender());
    if (it == m_rowIndex.cend())
        return;
    Task *task = m_tasks.at(*it);
    m_table.rows[*it] = m_table.rowOf(*task, &m_table.rows[*it]);
    if (m_table.foldedRead)
        m_table.folded.set(*it, task->text());
    emitList();
}

void BoardState::taskDestroyed(QObject *task)
{
    const auto it = m_rowIndex.constFind(task);
    if (it == m_rowIndex.cend())
        return;
    m_table.rows[*it].flags |= Row::gone;
    m_tasks[*it] = nullptr;
    m_rowIndex.erase(it);
}

void BoardState::noteFieldChanged(PersistentModel *object, int field)
{
    if (&object->schema() != &Task::entitySchema() || object->isDeleted())
        return;
    const NoteKey key = NoteKey::of(object->key());
    // A change is rare beside the walks, so a search for its row beats keeping an index.
    for (qsizetype i = 0; i < m_table.rows.size(); ++i) {
        if (!m_table.hasKey(m_table.rows[i], key))
            continue;
        const Task &task = *static_cast<Task *>(object);
        m_table.rows[i] = m_table.rowOf(task, &m_table.rows[i]);
        if (field == int(F::createdAt)) {
            sortNewestFirst();
        } else if (m_table.foldedRead && field == int(F::text)) {
            m_table.folded.set(i, task.text());
        }
        emitList();
        return;
    }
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
    if (m_context) { // every write reached its row already
        emitList();
        return;
    }
    for (qsizetype i = 0; i < m_tasks.size(); ++i) {
        if (m_tasks[i])
            m_table.rows[i] = m_table.rowOf(*m_tasks[i], &m_table.rows[i]);
    }
    m_table.folded = {};
    m_table.foldedRead = false;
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

BoardState::Filter BoardState::filter() const { return Filter{m_selectedBoard, m_search, m_selectedTag, m_showTags}; }

BoardState::Listing BoardState::listing() const
{
    // Reading the day tick is what makes the lists follow a change of day: `now` is read afresh.
    (void)m_dayTick;
    if (!m_search.isEmpty())
        readFolded();
    return derive(m_table, filter(), m_gitRoot, m_clock(), Calendar::current());
}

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

BoardState::Lists BoardState::lists() const
{
    const Listing listing = this->listing();
    Lists out;
    out.completedTasksCount = listing.completedTasksCount;
    out.burnableTonight = listing.burnableTonight;
    out.ashesFromLastNight = listing.ashesFromLastNight;
    out.activeTasks = tasksAt(listing.active);
    out.burnedTasks = tasksAt(listing.burned);
    return out;
}

QList<Task *> BoardState::activeTasks() const { return tasksAt(listing().active); }

int BoardState::completedTasksCount() const { return listing().completedTasksCount; }

QList<Task *> BoardState::burnedTasks() const { return tasksAt(listing().burned); }

int BoardState::burnableTonight() const { return listing().burnableTonight; }

int BoardState::ashesFromLastNight() const { return listing().ashesFromLastNight; }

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
    if (m_search.isEmpty()) {
        // The folded texts are kept only while a search reads them.
        m_table.folded = {};
        m_table.foldedRead = false;
    }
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

void BoardState::setNoteDisplayModeRaw(const QString &raw)
{
    if (m_defaults)
        m_defaults->setValue(SettingsKeys::noteDisplayMode, raw);
}
