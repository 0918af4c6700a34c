#pragma once

#include <QObject>
#include <QString>

// The named events that parts holding no reference to each other exchange. Posting an
// event is emitting its signal on the main thread; receivers connect with a context
// object so they disconnect when they are destroyed. An absent text in a payload is a
// null QString.
class Events : public QObject {
    Q_OBJECT
public:
    // The one process-wide instance, living on the main thread.
    static Events &shared();

    explicit Events(QObject *parent = nullptr);

    // How receivers read workspaceModeChanged's mode: only the text "deepWork" is deep
    // work; any other value, or none, counts as "normal".
    static bool isDeepWork(const QString &mode) { return mode == QLatin1String("deepWork"); }

signals:
    // The new-note form is wanted on the board.
    void showAddTask();
    // A crush was applied, saved and its undo snapshot stored.
    void crushDidComplete();
    // A note's fields were written and saved.
    void taskDidUpdate(const QString &taskKey); // the stored id text
    // The board keyboard asks the card of this note to start its crush.
    void crushTaskRequested(const QString &taskKey); // the stored id text
    // The setting noteDisplayMode was written.
    void noteDisplayModeChanged();
    // "normal" or "deepWork"; null when the mode is missing.
    void workspaceModeChanged(const QString &mode);
    // After each refresh of the front editor's folder; null texts when there is none.
    void contextChanged(const QString &gitRoot, const QString &bundleID);
    // The setting hideFromScreenShare (or a note's private flag) changed.
    void notePrivacyChanged();
    // A tick of the ghost poll.
    void ghostTick();
};
