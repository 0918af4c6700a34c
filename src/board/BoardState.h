#pragma once

#include "model/Task.h"
#include "board/NoteKey.h"
#include "model/TaskTag.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <limits>
#include <optional>

class Defaults;
class ModelContext;
class PersistentModel;

// What the board shows: the note list, the new-note form, or the edit form of one note.
// Edit states are equal when their notes have the same id.
class AppViewState {
public:
    enum class Kind { edit, list, add };

    AppViewState() = default; // list
    static AppViewState list() { return AppViewState(); }
    static AppViewState add() { return AppViewState(Kind::add, nullptr); }
    static AppViewState edit(Task *task);

    Kind kind() const { return m_kind; }
    bool isList() const { return m_kind == Kind::list; }
    bool isAdd() const { return m_kind == Kind::add; }
    bool isEdit() const { return m_kind == Kind::edit; }
    // The note of an edit state (the stored note itself); null otherwise or once it is gone.
    Task *task() const { return m_task.data(); }
    QString taskId() const { return m_taskId; } // the stored id text

    bool operator==(const AppViewState &other) const;
    bool operator!=(const AppViewState &other) const { return !(*this == other); }

private:
    AppViewState(Kind kind, Task *task);
    Kind m_kind = Kind::list;
    QPointer<Task> m_task;
    QString m_taskId;
};

// The board's view state (never saved) and the note lists derived from the store's notes.
// The holder (ContentView) hands in the store's context and the editor context's
// repository root; the lists are computed on every read from the notes' current fields.
// Settings (dailyBurn, boardMood, noteDisplayMode) are read through the given defaults.
class BoardState : public QObject {
    Q_OBJECT
public:
    static inline const QString allBoard = QStringLiteral("All");
    static inline const QString focusBoard = QStringLiteral("Focus");
    // One tab each, in this order.
    static const QStringList &boards();

    // The filters of activeTasks.
    struct Filter {
        QString selectedBoard = allBoard;
        QString search;
        TaskTag selectedTag = TaskTag::none;
        bool showTags = false;
    };

    // `defaults` null: the settings read their defaults. `clock`: the now of the lists.
    explicit BoardState(Defaults *defaults = nullptr, Clock clock = systemClock(), QObject *parent = nullptr);

    // The derivations on their own, over notes given newest first.
    static QList<Task *> activeTasks(const QList<Task *> &tasks, const Filter &filter, const QString &gitRoot,
                                     const QDateTime &now, const Calendar &calendar = Calendar::current());
    static int completedTasksCount(const QList<Task *> &tasks);
    static QList<Task *> burnedTasks(const QList<Task *> &tasks);
    static int burnableTonight(const QList<Task *> &tasks);
    static int ashesFromLastNight(const QList<Task *> &burned, const QDateTime &now,
                                  const Calendar &calendar = Calendar::current());

    // All five in one walk over the notes (what a redraw of the board reads).
    struct Lists {
        QList<Task *> activeTasks;
        int completedTasksCount = 0;
        QList<Task *> burnedTasks;
        int burnableTonight = 0;
        int ashesFromLastNight = 0;
    };
    static Lists derive(const QList<Task *> &tasks, const Filter &filter, const QString &gitRoot, const QDateTime &now,
                        const Calendar &calendar = Calendar::current());

    // The same five with the notes named by their place in the state's list (see taskAt):
    // nothing is fetched for a note the board does not show.
    struct Listing {
        QList<qsizetype> active;
        int completedTasksCount = 0;
        QList<qsizetype> burned;
        int burnableTonight = 0;
        int ashesFromLastNight = 0;
    };

    // Inputs.
    // Follows every note of the context, newest first: its inserts and deletions on
    // reloadTasks(), its field changes as they happen. Only what the lists read is kept of
    // each note; a note's object is fetched when taskAt() asks for it. Emits listChanged.
    void setContext(ModelContext *context);
    // Reads the context's notes again.
    void reloadTasks();
    // The same for notes outside a context, handed in newest first (a note destroyed
    // since drops out). Emits listChanged.
    void setTasks(const QList<Task *> &tasksNewestFirst);
    // Every live note, newest first (fetches each one when following a context).
    QList<Task *> tasks() const;
    qsizetype taskCount() const { return m_table.rows.size(); }
    // The note at a place of the list; null once it is gone.
    Task *taskAt(qsizetype index) const;
    NoteKey keyAt(qsizetype index) const;
    // The note with this key among those followed; null when there is none.
    Task *taskWithKey(const NoteKey &key) const;
    QString gitRoot() const { return m_gitRoot; }
    void setGitRoot(const QString &gitRoot);
    // The tasks' fields changed in place: the lists read differently now.
    void notifyTasksChanged();
    // A minute boundary passed (the plan prompt and the countdown read the time afresh).
    void notifyMinute();
    QDateTime now() const { return m_clock(); }
    const Clock &clock() const { return m_clock; }
    Defaults *defaults() const { return m_defaults; }

    // The lists, computed on every read. A list of notes fetches each of its notes.
    Filter filter() const;
    Listing listing() const;
    Lists lists() const;
    QList<Task *> activeTasks() const;
    int completedTasksCount() const;
    QList<Task *> burnedTasks() const;
    int burnableTonight() const;
    int ashesFromLastNight() const;

    // View state.
    std::optional<QString> selectedTaskID() const { return m_selectedTaskID; }
    void setSelectedTaskID(const std::optional<QString> &id);
    QString selectedBoard() const { return m_selectedBoard; }
    void setSelectedBoard(const QString &board);
    // Every writer means the 0.22 s ease-in-out switch; the board animates it.
    AppViewState viewState() const { return m_viewState; }
    void setViewState(const AppViewState &state);
    bool showBurned() const { return m_showBurned; }
    // `animated` false: the overlay goes at once (the sweep).
    void setShowBurned(bool show, bool animated = true);
    bool showStats() const { return m_showStats; }
    void setShowStats(bool show);
    QString search() const { return m_search; }
    void setSearch(const QString &search);
    TaskTag selectedTag() const { return m_selectedTag; }
    void setSelectedTag(TaskTag tag);
    bool showTags() const { return m_showTags; }
    void setShowTags(bool show);
    bool showSearch() const { return m_showSearch; }
    void setShowSearch(bool show);
    std::optional<QString> undoToast() const { return m_undoToast; }
    void setUndoToast(const std::optional<QString> &text);
    int dayTick() const { return m_dayTick; }
    void incrementDayTick();

    // Settings.
    bool dailyBurn() const;             // absent or not a Boolean: on
    QString boardMoodRaw() const;       // absent: "obsidian"
    QString noteDisplayModeRaw() const; // absent: "alwaysOnTop"
    void setNoteDisplayModeRaw(const QString &raw);

signals:
    // Any of the below.
    void changed();
    // What activeTasks or the counters read changed (notes, board, search, tag, day, repository).
    void listChanged();
    // Another tab was chosen (listChanged follows).
    void selectedBoardChanged();
    void selectionChanged();
    void viewStateChanged(const AppViewState &from, const AppViewState &to);
    void showBurnedChanged(bool show, bool animated);
    void undoToastChanged();
    // showSearch, showTags, showStats.
    void stripsChanged();
    // dailyBurn, boardMood or noteDisplayMode was written.
    void settingsChanged();
    // At each minute boundary while the board lives.
    void minuteChanged();

private:
    // What the lists read of one note, in a few plain bytes: a walk over every note stays
    // in the cache. Texts are places in a table of the few distinct boards and repositories.
    struct Row {
        static constexpr qint64 noDate = std::numeric_limits<qint64>::min();
        static constexpr quint32 noText = std::numeric_limits<quint32>::max();
        enum Flag : quint8 { completed = 1, burned = 2, repeats = 4, daily3 = 8, gone = 16 };
        QUuid id;
        quint32 oddKey = noText; // a key that is no UUID text, in the table's odd keys
        qint64 dueMs = noDate;
        qint64 burnedAtMs = noDate;
        qint64 createdAtMs = noDate;
        quint32 board = noText; // "General" when the note has none
        quint32 repo = noText;  // none
        TaskTag tag = TaskTag::none;
        quint8 flags = 0;
        bool is(Flag f) const { return flags & f; }
    };
    struct Table {
        QList<Row> rows;
        QStringList texts;
        QStringList oddKeys;
        void setKey(Row &row, const NoteKey &key);
        bool hasKey(const Row &row, const NoteKey &key) const;
        NoteKey keyOf(const Row &row) const;
        // Every note's text case-folded, read only while a search needs it: one buffer in
        // the order of the rows, so a search walks memory in order.
        struct Folded {
            QString chars;
            QList<std::pair<qsizetype, qsizetype>> spans; // start and length, per row
            void set(qsizetype row, const QString &text);
            QStringView at(qsizetype row) const { return QStringView(chars).mid(spans[row].first, spans[row].second); }
        };
        Folded folded;
        bool foldedRead = false;
        quint32 intern(const QString &text);
        qsizetype find(const QString &text) const;
        // `again`: the note's row before, whose key it keeps.
        Row rowOf(const Task &task, const Row *again = nullptr);
    };
    static Listing derive(const Table &table, const Filter &filter, const QString &gitRoot, const QDateTime &now,
                          const Calendar &calendar);
    void readFolded() const;
    QList<Task *> tasksAt(const QList<qsizetype> &places) const;
    void taskChanged();
    void taskDestroyed(QObject *task);
    void noteFieldChanged(PersistentModel *object, int field);
    void sortNewestFirst();
    void emitList();

    ModelContext *m_context = nullptr;
    QList<Task *> m_tasks; // the notes handed in, outside a context
    QHash<const QObject *, qsizetype> m_rowIndex;
    mutable Table m_table;
    Defaults *m_defaults;
    Clock m_clock;
    QString m_gitRoot;

    std::optional<QString> m_selectedTaskID;
    QString m_selectedBoard = allBoard;
    AppViewState m_viewState;
    bool m_showBurned = false;
    bool m_showStats = false;
    QString m_search;
    TaskTag m_selectedTag = TaskTag::none;
    bool m_showTags = false;
    bool m_showSearch = false;
    std::optional<QString> m_undoToast;
    int m_dayTick = 0;
};
