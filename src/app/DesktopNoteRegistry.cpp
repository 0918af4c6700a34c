/*
 * Keeps one window per torn-off note in a hash keyed by the note's id text, and ties each window
 * to the note's stored torn-off mark. Tearing off creates, places and shows the window, then sets
 * the mark and saves; redocking removes the window, clears the mark and saves. Closing a window
 * goes through forget() alone and leaves the mark as it was. The windows get callbacks into the
 * registry, guarded against its being gone.
 */
#include "app/DesktopNoteRegistry.h"

#include "app/PanelPlacement.h"
#include "app/WakeResurfaceController.h"
#include "desktop/TornNotePanel.h"
#include "model/Task.h"
#include "platform/ScreenCoordinates.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

DesktopNoteRegistry::DesktopNoteRegistry(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
}

DesktopNoteRegistry::~DesktopNoteRegistry()
{
    // The panels are created without this object as parent, so the hash is what owns them.
    qDeleteAll(m_tornPanels);
    m_tornPanels.clear();
}

void DesktopNoteRegistry::tearOffTask(Task &task, std::optional<QRectF> near)
{
    // A task outside any context is torn off with a null container.
    ModelContext *context = task.modelContext();
    tearOffTask(&task, context ? context->container() : nullptr, near);
}

void DesktopNoteRegistry::tearOffTask(Task *task, ModelContainer *container, std::optional<QRectF> near)
{
    if (!task)
        return;
    const QString key = task->idText();
    // A second tear-off of the same note only brings its window forward: `near` is ignored, and
    // nothing is saved or played.
    if (TornNotePanel *existing = m_tornPanels.value(key)) {
        existing->show();
        existing->raise();
        existing->activateWindow();
        return;
    }

    // The window's callbacks can run after the registry or the note has been deleted, so both are
    // held weakly and the key is kept as a copy.
    QPointer<DesktopNoteRegistry> self(this);
    QPointer<Task> note(task);
    DesktopNoteServices services = m_services.note;
    services.closePanel = [self](const QString &taskKey) {
        if (self)
            self->closePanel(taskKey);
    };
    auto *panel = new TornNotePanel(
        task, container,
        [self, note, key] {
            if (!self)
                return;
            // With the note gone there is no mark to clear, so the window is just removed by its
            // key.
            if (note)
                self->redockTask(*note);
            else
                self->closePanel(key);
        },
        std::move(services));

    // The screen under the mouse, else the main screen; with none, the board's own frame.
    QRectF vf = m_services.boardFrame ? m_services.boardFrame() : QRectF();
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<QRectF> frames;
    for (QScreen *screen : screens)
        frames.append(ScreenCoordinates::frame(screen));
    const QPointF mouse =
        ScreenCoordinates::fromQt(QPointF(m_services.cursorPosition ? m_services.cursorPosition() : QPoint()));
    // `frames` was filled in the order of `screens`, so one index serves both; a negative index
    // means no screen holds the mouse.
    const int index = ScreenCoordinates::indexOfFrameContaining(mouse, frames);
    if (index >= 0)
        vf = ScreenCoordinates::visibleFrame(screens.at(index));
    else if (QScreen *main = QGuiApplication::primaryScreen())
        vf = ScreenCoordinates::visibleFrame(main);

    const QSizeF size(panel->width(), panel->height());
    // The new panel is not yet in the hash, so the count is of the windows already open: the first
    // note cascades from step 0, the second from step 1.
    const QPointF origin = near ? PanelPlacement::besideOrigin(*near, vf, size)
                                : PanelPlacement::cascadeOrigin(vf, size, int(m_tornPanels.size()));
    panel->move(ScreenCoordinates::toQt(QRectF(origin, size)).topLeft().toPoint());
    panel->show();
    panel->raise();
    panel->activateWindow();

    m_tornPanels.insert(key, panel);
    task->setIsTornOff(true);
    if (ModelContext *context = task->modelContext())
        context->save();
    if (m_services.playTear)
        m_services.playTear();
}

void DesktopNoteRegistry::forget(const QString &taskKey)
{
    // The entry is taken out before the window is hidden, so a repeated call for the same key
    // finds nothing and returns.
    TornNotePanel *panel = m_tornPanels.take(taskKey);
    if (!panel)
        return;
    panel->hide();
    // The window may be asking for this from its own handler.
    panel->deleteLater();
}

void DesktopNoteRegistry::closePanel(const QString &taskKey) { forget(taskKey); }

void DesktopNoteRegistry::redockTask(Task &task)
{
    forget(task.idText());
    task.setIsTornOff(false);
    if (ModelContext *context = task.modelContext())
        context->save();
    if (m_services.playStick)
        m_services.playStick();
}

void DesktopNoteRegistry::closeAllTornPanels()
{
    // The keys are copied first because forget() changes the hash during the loop.
    const QStringList keys = m_tornPanels.keys();
    for (const QString &key : keys)
        forget(key);
}

void DesktopNoteRegistry::resurfaceTornNotes()
{
    WakeResurfaceController::Services services;
    services.windows = [this] {
        QList<WakeResurfaceController::DesktopWindow> windows;
        // A hash has no defined order, so the windows are listed in no particular sequence.
        for (TornNotePanel *panel : std::as_const(m_tornPanels))
            windows.append({panel, panel->pinnedBundleID(), panel->gitRepoPath()});
        return windows;
    };
    services.frontmostBundleID = m_services.frontmostBundleID;
    services.activateApplication = m_services.activateApplication;
    WakeResurfaceController::resurfaceDesktopWindows(services);
}
