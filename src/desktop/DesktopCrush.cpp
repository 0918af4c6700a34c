#include "desktop/DesktopCrush.h"

#include "model/ColorHex.h"
#include "model/CrushCommit.h"
#include "model/Events.h"
#include "model/PendingCrushes.h"
#include "model/SettingsKeys.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "platform/ScreenCoordinates.h"
#include "platform/store/ModelContext.h"

#include <QCursor>

DesktopCrush::Way DesktopCrush::way(const QString &completionEffect, bool reduceMotion)
{
    if (reduceMotion)
        return Way::still;
    return completionEffect == QLatin1String("shred") ? Way::shred : Way::flight;
}

int DesktopCrush::delayMs(Way way)
{
    switch (way) {
    case Way::still:
        return 150;
    case Way::shred:
        return 1000;
    case Way::flight:
        break;
    }
    // Reached for the flight, whose end is set by its completion; crush does not start the timer
    // for it.
    return 0;
}

DesktopCrush::DesktopCrush(DesktopNoteServices services, Hooks hooks, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_hooks(std::move(hooks))
{
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, &DesktopCrush::finishNow);
}

DesktopCrush::~DesktopCrush()
{
    // A delayed finish that can no longer run gives the note back to other crushes.
    if (m_delay.isActive())
        m_services.pending->abandon(m_key);
}

void DesktopCrush::setCrushing(bool crushing, bool springBack)
{
    if (m_crushing == crushing)
        return;
    // Set before the callback, so a listener that asks crushing() sees the new value.
    m_crushing = crushing;
    if (crushingChanged)
        crushingChanged(crushing, springBack);
}

void DesktopCrush::crush(Task &task)
{
    if (m_crushing) {
        // A second press cancels a delayed finish; a flight under way goes on.
        if (m_delay.isActive()) {
            m_delay.stop();
            m_services.pending->abandon(m_key);
        }
        setCrushing(false, true);
        return;
    }
    const QString key = task.idText();
    if (!m_services.pending->begin(key)) {
        // The board's card (or an earlier flight) is committing this note already.
        setCrushing(true, false);
        return;
    }
    m_key = key;
    m_context = task.modelContext();
    setCrushing(true, false);
    if (m_services.playCrush)
        m_services.playCrush();
    if (m_services.hapticTap)
        m_services.hapticTap();

    const QString effect =
        m_services.settings().stringValue(SettingsKeys::completionEffect).value_or(QStringLiteral("crush"));
    m_way = way(effect, m_services.reduceMotion && m_services.reduceMotion());
    if (m_way != Way::flight) {
        m_delay.start(delayMs(m_way));
        return;
    }

    QRectF from = m_hooks.windowFrame ? m_hooks.windowFrame() : QRectF();
    QImage picture;
    if (from.isEmpty()) {
        // No window of its own: a 200-point square under the pointer.
        const QPointF mouse = ScreenCoordinates::fromQt(QPointF(QCursor::pos()));
        from = QRectF(mouse - QPointF(100, 100), QSizeF(200, 200));
    } else {
        // The flight crumples the paper as it was on the screen, not a blank card of its colour.
        if (m_hooks.picture)
            picture = m_hooks.picture();
        if (m_hooks.hideForFlight)
            m_hooks.hideForFlight();
    }
    // Copied out: the flight may end after this window is gone.
    const DesktopNoteServices services = m_services;
    const QPointer<ModelContext> context = m_context;
    const std::function<void()> onRedock = m_hooks.onRedock;
    const QPointer<DesktopCrush> self(this);
    auto completion = [key, context, services, onRedock, self] {
        finish(key, context, services, onRedock);
        if (self && self->m_hooks.flightEnded)
            self->m_hooks.flightEnded();
    };
    if (m_services.play)
        m_services.play(from, colorFromHex(task.colorHex()), picture, false, std::move(completion));
    else
        completion();
}

void DesktopCrush::finishNow()
{
    // Needed when called ahead of the timer, which would otherwise fire a second time.
    m_delay.stop();
    finish(m_key, m_context, m_services, m_hooks.onRedock);
    if (m_hooks.flightEnded)
        m_hooks.flightEnded();
}

void DesktopCrush::finish(const QString &key, QPointer<ModelContext> context, const DesktopNoteServices &services,
                          const std::function<void()> &onRedock)
{
    CrushCommit::Services commit;
    commit.clock = services.clock;
    commit.defaults = &services.settings();
    commit.pending = services.pending;
    commit.cancelReminders = services.cancelReminders;
    commit.scheduleReminders = services.scheduleReminders;
    commit.storeSnapshot = services.storeSnapshot;
    Events &events = services.bus();
    commit.postCrushDidComplete = [&events] { emit events.crushDidComplete(); };
    // Read at the finish: the note may have changed during the shred's second.
    switch (CrushCommit::commit(key, context.data(), std::nullopt, commit)) {
    case CrushCommit::Outcome::none:
        break;
    case CrushCommit::Outcome::finished:
        if (onRedock)
            onRedock();
        break;
    case CrushCommit::Outcome::advanced:
        if (services.closePanel)
            services.closePanel(key);
        break;
    }
}
