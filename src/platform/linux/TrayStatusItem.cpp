#include "platform/linux/TrayStatusItem.h"

#include "platform/SymbolIcon.h"

#include <QAction>
#include <QCursor>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>

namespace {

// Qt's own window for an icon in an XEmbed tray.
QWidget *embeddedIconWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->inherits("QSystemTrayIconSys"))
            return window;
    }
    return nullptr;
}

// Calls back once, on the turn after `window`'s first paint (so after its flush), or
// when the time is up.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget *window, std::function<void()> done, int limitMs) : m_window(window), m_done(std::move(done))
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(limitMs, this, [this] { finish(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == m_window)
            QTimer::singleShot(0, this, [this] { finish(); });
        return false;
    }

private:
    void finish()
    {
        if (!m_done)
            return;
        qApp->removeEventFilter(this);
        auto done = std::move(m_done);
        m_done = nullptr;
        deleteLater();
        done();
    }

    QPointer<QWidget> m_window;
    std::function<void()> m_done;
};

} // namespace

std::unique_ptr<StatusItem> StatusItem::create(QObject *parent) { return std::make_unique<TrayStatusItem>(parent); }

TrayStatusItem::TrayStatusItem(QObject *parent) : StatusItem(parent), m_menu(std::make_unique<QMenu>())
{
    m_menu->setObjectName(QStringLiteral("statusMenu"));
    m_menu->setToolTipsVisible(true);
    // Qt matches no action shortcut inside a menu that hangs from no widget; the menu's
    // key equivalents are matched here instead, and only while it is open.
    m_menu->installEventFilter(this);
    m_tray.setContextMenu(m_menu.get());
    // Built anew each time it opens, so it shows the settings of that moment.
    connect(m_menu.get(), &QMenu::aboutToShow, this, &TrayStatusItem::rebuildMenu);
    connect(&m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) {
            // The activation comes straight from the click, so the pointer is still on the icon.
            m_lastClick = QCursor::pos();
            emit clicked();
        } else if (reason == QSystemTrayIcon::MiddleClick)
            emit middleClicked();
    });
    checkForStatusNotifierHost();
}

TrayStatusItem::~TrayStatusItem() { m_tray.setContextMenu(nullptr); }

void TrayStatusItem::checkForStatusNotifierHost()
{
    // Qt hands the icon to a StatusNotifierItem host when one is registered; asked
    // without waiting, since the bus may be slow.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage ask =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask << QStringLiteral("org.kde.StatusNotifierWatcher");
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        QDBusPendingReply<bool> reply = *call;
        const bool hostDraws = !reply.isError() && reply.value();
        call->deleteLater();
        if (hostDraws != m_hostDrawsMenu) {
            m_hostDrawsMenu = hostDraws;
            rebuildMenu();
        }
    });
}

void TrayStatusItem::setIcon(const QIcon &icon) { m_tray.setIcon(icon); }

void TrayStatusItem::setToolTip(const QString &plainText) { m_tray.setToolTip(plainText); }

void TrayStatusItem::setMenuTitle(const QString &title) { m_menu->setTitle(title); }

void TrayStatusItem::setMenuBuilder(MenuBuilder builder)
{
    m_builder = std::move(builder);
    rebuildMenu();
}

void TrayStatusItem::show() { m_tray.show(); }

void TrayStatusItem::hide() { m_tray.hide(); }

void TrayStatusItem::whenShown(std::function<void()> done)
{
    QWidget *window = m_tray.isVisible() ? embeddedIconWindow() : nullptr;
    if (!window) {
        QTimer::singleShot(0, this, std::move(done));
        return;
    }
    new FirstPaint(window, std::move(done), 1000);
}

bool TrayStatusItem::isAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

QRect TrayStatusItem::geometry() const { return m_tray.geometry(); }

bool TrayStatusItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_menu.get() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (runShortcut(m_menu.get(), QKeySequence(key->keyCombination())))
            return true;
    }
    return StatusItem::eventFilter(watched, event);
}

bool TrayStatusItem::runShortcut(QMenu *menu, const QKeySequence &pressed)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed && action->isEnabled()) {
            menu->hide();
            action->trigger();
            return true;
        }
    }
    return false;
}

void TrayStatusItem::rebuildMenu()
{
    if (m_builder)
        fillMenu(m_menu.get(), m_builder(), m_hostDrawsMenu);
}

void TrayStatusItem::fillMenu(QMenu *menu, const QList<StatusMenuEntry> &entries, bool hostDrawsMenu)
{
    menu->clear();
    const QColor ink = menu->palette().color(QPalette::Active, QPalette::WindowText);
    for (const StatusMenuEntry &entry : entries) {
        if (entry.kind == StatusMenuEntry::Kind::separator) {
            menu->addSeparator();
            continue;
        }
        // Our own menu writes the shortcut after a tab (Qt would print Super as "Meta");
        // a tray host gets the keys and writes them itself.
        QString text = entry.title;
        text.replace(u'&', QStringLiteral("&&"));
        if (!hostDrawsMenu && !entry.shortcutText.isEmpty())
            text += u'\t' + entry.shortcutText;
        QAction *action = menu->addAction(text);
        if (!entry.symbol.isEmpty() && SymbolIcon::has(entry.symbol))
            action->setIcon(SymbolIcon::icon(entry.symbol, ink));
        action->setShortcut(entry.shortcut);
        action->setCheckable(entry.checkable);
        action->setChecked(entry.checked);
        action->setEnabled(entry.enabled);
        action->setToolTip(entry.note.isEmpty() ? entry.title : entry.note);
        if (entry.trigger) {
            auto trigger = entry.trigger;
            QObject::connect(action, &QAction::triggered, menu, [trigger] { trigger(); });
        }
        if (!entry.note.isEmpty()) {
            // The reason an item is disabled, as a quiet line under it.
            QAction *note = menu->addAction(entry.note);
            note->setEnabled(false);
            QFont small = note->font();
            small.setPointSizeF(small.pointSizeF() * 0.85);
            note->setFont(small);
        }
    }
}
