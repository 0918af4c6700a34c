/*
 * Puts an icon in the tray and routes its clicks and menu choices to the callbacks in Actions. The
 * constructor gives the StatusItem its icon, texts and menu builder before showing it, then passes
 * an anchor to setAnchor. Menu triggers come back to the controller's own methods, which test a
 * callback before calling it. The privacy entry works on stored preferences instead, so its check
 * mark is read again from Defaults at each build of the menu.
 */
#include "app/StatusBarController.h"

#include "platform/WindowTraits.h"
#include "app/TrayIconArt.h"
#include "model/AppNotesPrefs.h"
#include "model/Events.h"
#include "platform/Defaults.h"
#include "platform/KeyChordText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

namespace {

// The chord is the text shown and the shortcut is the key sequence; nothing derives one from the
// other, so change both together. A null chord leaves shortcutText unset.
StatusMenuEntry entry(const QString &title, const char *chord, QKeySequence shortcut, const QString &symbol,
                      std::function<void()> trigger)
{
    StatusMenuEntry item;
    item.title = title;
    if (chord)
        item.shortcutText = KeyChordText::native(QString::fromUtf8(chord));
    item.shortcut = shortcut;
    item.symbol = symbol;
    item.trigger = std::move(trigger);
    return item;
}

} // namespace

StatusBarController::StatusBarController(Actions actions, std::unique_ptr<StatusItem> item, Defaults *defaults,
                                         Events *events, bool canHideFromCapture, QObject *parent)
    : QObject(parent), m_actions(std::move(actions)), m_item(item ? std::move(item) : StatusItem::create()),
      m_defaults(defaults), m_events(events ? events : &Events::shared()), m_canHideFromCapture(canHideFromCapture)
{
    refreshIcon();
    m_item->setToolTip(toolTipText());
    m_item->setMenuTitle(menuTitle());
    // The builder captures this bare because the controller owns the item, so the item does not
    // outlive it.
    m_item->setMenuBuilder([this] { return menuEntries(); });
    connect(m_item.get(), &StatusItem::clicked, this, &StatusBarController::statusItemPressed);
    // The glyph follows the desktop's light or dark scheme.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    m_item->show();
    if (m_actions.setAnchor)
        m_actions.setAnchor(anchorButton());
}

StatusBarController::~StatusBarController()
{
    // instance() is null once the application object is gone, so a late teardown skips the
    // removal.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

StatusBarController::AnchorButton StatusBarController::anchorButton() const
{
    // The board may keep this closure longer than the icon lives. The QPointer then reads null and
    // the hint comes back empty.
    QPointer<StatusItem> item = m_item.get();
    return [item]() -> PanelPlacement::TrayIconHint {
        if (!item)
            return {};
        return {item->geometry(), item->lastClickPosition()};
    };
}

QString StatusBarController::toolTipText() { return KeyChordText::native(QString::fromUtf8("Vastrelkin — ⌘⇧T")); }

QString StatusBarController::privacyUnavailableNote() { return WindowTraits::screenCaptureUnavailableNote(); }

QList<StatusMenuEntry> StatusBarController::menuEntries() const
{
    // Building the menu changes nothing here, but the triggers run later and call non-const
    // methods. The guard turns a trigger that fires after the controller is destroyed into a
    // no-op.
    auto *self = const_cast<StatusBarController *>(this);
    QPointer<StatusBarController> guard = self;
    auto call = [guard](void (StatusBarController::*action)()) {
        return [guard, action] {
            if (guard)
                (guard.data()->*action)();
        };
    };
    const Defaults &defaults = m_defaults ? *m_defaults : Defaults::standard();

    QList<StatusMenuEntry> entries;
    entries << entry(QStringLiteral("Open Board"), "⌘⇧T", QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_T),
                     QStringLiteral("macwindow.on.rectangle"), call(&StatusBarController::toggleDesk));
    entries << entry(QStringLiteral("New Note"), "⌘N", QKeySequence(Qt::CTRL | Qt::Key_N),
                     QStringLiteral("plus.circle.fill"), call(&StatusBarController::newNoteAction));
    entries << StatusMenuEntry::separator();

    StatusMenuEntry privacy = entry(QStringLiteral("Hide Notes from Screen Sharing"), nullptr, QKeySequence(),
                                    QStringLiteral("eye.slash"), call(&StatusBarController::togglePrivacy));
    privacy.checkable = true;
    privacy.checked = AppNotesPrefs::hideFromCapture(defaults);
    // This desktop cannot keep windows out of capture: the item says so instead of promising it.
    privacy.enabled = m_canHideFromCapture;
    if (!m_canHideFromCapture)
        privacy.note = privacyUnavailableNote();
    entries << privacy;

    StatusMenuEntry settings = entry(QString::fromUtf8("Settings…"), "⌘,", QKeySequence(Qt::CTRL | Qt::Key_Comma),
                                     QStringLiteral("gearshape"), call(&StatusBarController::openSettings));
    settings.enabled = bool(m_actions.openSettings);
    entries << settings;

    entries << entry(QStringLiteral("Quit Vastrelkin"), "⌘Q", QKeySequence(Qt::CTRL | Qt::Key_Q), QString(),
                     call(&StatusBarController::quit));
    return entries;
}

void StatusBarController::statusItemPressed()
{
    // A left click; the menu of a right click is opened by the tray itself.
    if (m_actions.toggleRelativeTo)
        m_actions.toggleRelativeTo(anchorButton());
}

void StatusBarController::toggleDesk()
{
    if (m_actions.toggleDesk)
        m_actions.toggleDesk();
}

void StatusBarController::newNoteAction()
{
    if (m_actions.addTask)
        m_actions.addTask();
}

void StatusBarController::togglePrivacy()
{
    Defaults &defaults = m_defaults ? *m_defaults : Defaults::standard();
    // Flips the stored value, not the check mark of the menu: if another place has set it to true
    // since the menu was built, this click writes false.
    AppNotesPrefs::setHideFromCapture(!AppNotesPrefs::hideFromCapture(defaults), defaults, m_events.data());
}

void StatusBarController::openSettings()
{
    if (m_actions.openSettings)
        m_actions.openSettings();
}

void StatusBarController::quit()
{
    // Without an injected action this falls back on Qt's quit(), which a window that refuses to
    // close can stop.
    if (m_actions.quit)
        m_actions.quit();
    else
        QCoreApplication::quit();
}

void StatusBarController::refreshIcon() { m_item->setIcon(TrayIconArt::icon(QGuiApplication::palette())); }

bool StatusBarController::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application object sees the events of other objects too, so the test on
    // watched keeps one palette change from redrawing the icon once per receiver. The event itself
    // is passed on.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        refreshIcon();
    return QObject::eventFilter(watched, event);
}
