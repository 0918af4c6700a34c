#pragma once

#include "model/BoardListing.h"
#include "model/NoteKey.h"
#include "model/NoteRows.h"
#include "model/Task.h"
#include "model/TaskTag.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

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

// The board's view state (never saved), over the rows of the store's notes. The holder
// (ContentView) hands in the store's context and the editor context's repository root;
// the lists are computed on every read from the rows (NoteRows, BoardListing).
// Settings (dailyBurn, boardMood, noteDisplayMode) are read through the given defaults.
class BoardState : public QObject {
    Q_OBJECT
public:
    static inline const QString &allBoard = NoteBoards::all;
    static inline const QString &focusBoard = NoteBoards::focus;
    static const QStringList &boards() { return NoteBoards::tabs(); }
    using Filter = BoardListing::Filter;
    using Listing = BoardListing;

    // `defaults` null: the settings read their defaults. `clock`: the now of the lists.
    explicit BoardState(Defaults *defaults = nullptr, Clock clock = systemClock(), QObject *parent = nullptr);

    // Inputs.
    // Follows every note of the context, newest first: its inserts and deletions on
    // reloadTasks(), its field changes as they happen. Only what the lists read is kept of
    // each note; a note's object is fetched when taskAt() asks for it. Emits listChanged.
    // `rows`, when given, are the context's rows already read (at launch, off the main thread).
    void setContext(ModelContext *context, std::optional<NoteRows> rows = std::nullopt);
    // Reads the context's notes again.
    void reloadTasks();
    qsizetype taskCount() const { return m_rows.size(); }
    // The note at a place of the list; null once it is gone.
    Task *taskAt(qsizetype index) const;
    NoteKey keyAt(qsizetype index) const { return m_rows.keyAt(index); }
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
    QList<Task *> activeTasks() const;
    QList<Task *> burnedTasks() const;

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
    // As typed; the lists follow it once the texts it reads are folded.
    QString search() const { return m_search; }
    void setSearch(const QString &search);
    TaskTag selectedTag() const { return m_selectedTag; }
    void setSelectedTag(TaskTag tag);
    bool showTags() const { return m_showTags; }
    void setShowTags(bool show);
    bool showSearch() const { return m_showSearch; }
    // Opening the field starts folding the notes' texts for the search, a slice per idle
    // turn; a search typed before the last slice is listed once the rest are folded.
    void setShowSearch(bool show);
    // One idle turn's slice of that fold, of `foldSliceRows` notes (four times as many while
    // a search waits for it); true once it is complete.
    bool foldSearchSlice();
    // Whether a slice waits for its turn.
    bool searchFoldPending() const { return m_foldQueued; }
    static constexpr qsizetype defaultFoldSliceRows = 8192;
    void setFoldSliceRows(qsizetype rows) { m_foldSliceRows = rows; }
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
    QList<Task *> tasksAt(const QList<qsizetype> &places) const;
    void noteFieldChanged(PersistentModel *object, int field);
    void emitList();
    void queueFoldSlice();

    ModelContext *m_context = nullptr;
    mutable NoteRows m_rows;
    Defaults *m_defaults;
    Clock m_clock;
    QString m_gitRoot;

    std::optional<QString> m_selectedTaskID;
    QString m_selectedBoard = allBoard;
    AppViewState m_viewState;
    bool m_showBurned = false;
    bool m_showStats = false;
    QString m_search;
    QString m_listedSearch; // what the lists filter by
    TaskTag m_selectedTag = TaskTag::none;
    bool m_showTags = false;
    bool m_showSearch = false;
    qsizetype m_foldSliceRows = defaultFoldSliceRows;
    bool m_foldQueued = false;
    std::optional<QString> m_undoToast;
    int m_dayTick = 0;
};
