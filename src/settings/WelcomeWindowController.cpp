/*
 * Builds the welcome window on the first show() and brings the same one forward until its pages
 * are finished. show() gathers the finish steps in one closure, turns the controller's services
 * into those of the view, nests view in glass in window, then places and shows the result. The two
 * guarded pointers are set together and cleared together by the closure, so a show() after
 * finishing builds a new window.
 */
#include "settings/WelcomeWindowController.h"

#include "look/LiquidGlass.h"
#include "model/WelcomeFlag.h"
#include "platform/Accessibility.h"
#include "platform/Compositor.h"
#include "platform/Defaults.h"
#include "platform/Workspace.h"
#include "settings/WelcomeView.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <utility>

WelcomeWindowController::WelcomeWindowController(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    Q_ASSERT(m_services.defaults);
}

// The window has no parent widget, so the controller has to delete it. After a finish the pointer
// is null and the pending deleteLater() alone disposes of the window.
WelcomeWindowController::~WelcomeWindowController() { delete m_window.data(); }

WelcomeView *WelcomeWindowController::view() const { return m_view.data(); }

Defaults &WelcomeWindowController::defaults() const { return *m_services.defaults; }

Accessibility *WelcomeWindowController::accessibility() const { return m_services.accessibility; }

Workspace *WelcomeWindowController::workspace() const { return m_services.workspace; }

void WelcomeWindowController::show(std::function<void()> onFinish)
{
    if (m_window) {
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        return;
    }

    QPointer<WelcomeWindowController> self(this);
    // Runs once, even when a second press lands before the window is gone.
    auto finished = std::make_shared<bool>(false);
    // Captured by reference in the closure below, so the defaults must outlive the window.
    Defaults &defaults = this->defaults();
    auto finish = [self, finished, &defaults, onFinish = std::move(onFinish)] {
        if (std::exchange(*finished, true))
            return;
        WelcomeFlag::set(defaults);
        defaults.flush(); // on disk before the board drops
        if (self) {
            if (QWidget *window = self->m_window.data()) {
                window->hide();
                // Deleted once the button press that got here has returned.
                window->deleteLater();
            }
            // Cleared before `onFinish` runs: a show() called from there builds a new window
            // instead of raising one that awaits deletion.
            self->m_window.clear();
            self->m_view.clear();
        }
        if (onFinish)
            onFinish();
    };

    WelcomeView::Services viewServices;
    Accessibility *ax = accessibility();
    // With no accessibility service the view is told "trusted" and, below, "no such permission",
    // so its status row stays empty.
    viewServices.isTrusted = [ax] { return !ax || ax->isProcessTrusted(); };
    viewServices.requestTrust = [ax] {
        if (ax)
            ax->requestTrust();
    };
    viewServices.reduceMotion = m_services.reduceMotion;
    viewServices.hasPermission = [ax] { return ax && ax->hasTrustPermission(); };

    // Asked once, so that the window attribute, the glass and the blur request agree for the whole
    // life of this window.
    const bool translucent = m_services.translucent ? m_services.translucent() : compositorActive();
    auto *window =
        new QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("welcomeWindow"));
    window->setWindowTitle(windowTitleText);
    // Closing must leave the widget alive, or the branch at the top could not bring it back on the
    // page it was left at.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    if (translucent)
        window->setAttribute(Qt::WA_TranslucentBackground);
    window->setFixedSize(windowWidth, windowHeight);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *glass = new LiquidGlassBackground(
        0, GlassVariant::soft, [translucent] { return translucent; }, window);
    auto *glassLayout = new QVBoxLayout(glass);
    glassLayout->setContentsMargins(0, 0, 0, 0);
    auto *view = new WelcomeView(std::move(finish), std::move(viewServices), glass);
    glassLayout->addWidget(view);
    layout->addWidget(glass);

    // On a free area of 1920 by 1040 at the origin, center() is (959, 519), which puts the corner
    // at (739, 319).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - QPoint(windowWidth / 2, windowHeight / 2));

    delete m_window.data();
    m_window = window;
    m_view = view;

    if (Workspace *ws = workspace())
        ws->activateOwnApplication();
    window->show();
    // The translucent material is a dimming fill laid over the compositor's blur; without the
    // blur the windows behind would show through it sharp. Asked once the native window exists.
    if (translucent) {
        const QRegion blurred = LiquidGlass::continuousRoundedRegion(window->size(), glass->cornerRadius());
        if (m_services.requestBlur)
            m_services.requestBlur(window->windowHandle(), blurred);
        else
            requestBackdropBlur(window->windowHandle(), blurred);
    }
    window->raise();
    window->activateWindow();
}
