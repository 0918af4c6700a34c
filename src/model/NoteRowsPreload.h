#pragma once

#include "model/NoteRows.h"

#include <QObject>
#include <QStringList>

#include <future>
#include <optional>
#include <thread>

class ModelContainer;
class ModelContext;

// The board's rows read at launch on threads of their own, each over a stretch of the store
// with a connection of its own, while the main thread goes on to the tray icon: at many
// thousand notes the read takes longer than the rest of the launch, and the board, which
// needs it, may be asked for the moment the icon shows. Saves made meanwhile are read again
// when the rows are taken.
class NoteRowsPreload : public QObject {
    Q_OBJECT
public:
    // Rows each thread reads at least: below twice that, one thread reads them all.
    static constexpr qint64 rowsPerThread = 16384;
    static int defaultThreads();

    // Starts reading at once, on at most `threads` threads; the container must be open and
    // outlive this object.
    explicit NoteRowsPreload(ModelContainer &container, int threads = defaultThreads(),
                             qint64 leastRowsPerThread = rowsPerThread);
    // Waits for the threads.
    ~NoteRowsPreload() override;

    // The rows as the context now has them, waiting for the read to end; no value when
    // they cannot stand in for a reload of the context (a read failed, the context holds
    // unsaved changes, notes were inserted or deleted since): reload then. Once only.
    std::optional<NoteRows> take(ModelContext &context);

private:
    std::thread m_reader;
    std::future<std::optional<NoteRows>> m_rows;
    QStringList m_saved;       // keys of the notes saved since the read began
    bool m_cameOrWent = false; // a note inserted or deleted since
    bool m_taken = false;
};
