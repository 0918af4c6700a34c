#pragma once

#include "desktop/DesktopNoteServices.h"
#include "model/NoteWindowRegistry.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class ModelContainer;
class Task;
class TornNotePanel;

// The desktop note windows, one per note, beside the board window: tear-off, close,
// return to the board and the wake return. It owns the windows.
class DesktopNoteRegistry : public QObject, public NoteWindowRegistry {
    Q_OBJECT
public:
    struct Services {
        std::function<QPoint()> cursorPosition;     // Qt global coordinates
        std::function<QRectF()> boardFrame;         // up space; the placement's last resort
        std::function<QString()> frontmostBundleID; // null when unknown
        std::function<void()> playTear;
        std::function<void()> playStick;
        std::function<void()> activateApplication;
        DesktopNoteServices note; // each window's engines; the registry adds its close
    };

    explicit DesktopNoteRegistry(Services services, QObject *parent = nullptr);
    ~DesktopNoteRegistry() override;

    // By the notes' stored id texts.
    const QHash<QString, TornNotePanel *> &tornPanels() const { return m_tornPanels; }
    // `near` is a rectangle in up space (the board's frame for a new note); without it the
    // window cascades from the top right of the screen under the mouse.
    void tearOffTask(Task *task, ModelContainer *container, std::optional<QRectF> near = std::nullopt);
    // NoteWindowRegistry: the note's own context's container.
    void tearOffTask(Task &task, std::optional<QRectF> near = std::nullopt) override;
    void closePanel(const QString &taskKey) override;
    void redockTask(Task &task) override;
    void closeAllTornPanels();
    // After a wake: the windows come forward by the wake rule, then the application.
    void resurfaceTornNotes();

private:
    void forget(const QString &taskKey);

    Services m_services;
    QHash<QString, TornNotePanel *> m_tornPanels;
};
