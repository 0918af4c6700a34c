#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

// One entry of the status item's menu.
struct StatusMenuEntry {
    enum class Kind { action, separator };
    Kind kind = Kind::action;
    QString title;         // shown as plain text
    QString shortcutText;  // the key equivalent in native form ("Ctrl+N"); empty: none
    QKeySequence shortcut; // the same as keys; works while the menu is open
    QString symbol;        // system symbol name of the item's image; empty: none
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    QString note; // a short explanation shown with the item (why it is disabled)
    std::function<void()> trigger;

    static StatusMenuEntry separator()
    {
        StatusMenuEntry entry;
        entry.kind = Kind::separator;
        return entry;
    }
};

// The application's permanent presence in the desktop's tray: an icon with a tooltip,
// a left click, and a menu built anew each time it opens.
class StatusItem : public QObject {
    Q_OBJECT
public:
    using MenuBuilder = std::function<QList<StatusMenuEntry>()>;

    explicit StatusItem(QObject *parent = nullptr) : QObject(parent) {}
    ~StatusItem() override = default;

    // The tray backend of this desktop.
    static std::unique_ptr<StatusItem> create(QObject *parent = nullptr);

    virtual void setIcon(const QIcon &icon) = 0;
    virtual void setToolTip(const QString &plainText) = 0;
    virtual void setMenuTitle(const QString &title) = 0;
    // Called each time the menu is about to open; its entries replace the menu's.
    virtual void setMenuBuilder(MenuBuilder builder) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // False when the desktop has no tray host (no icon can be shown).
    virtual bool isAvailable() const = 0;
    // Calls `done` once, when the icon shown by show() is on screen; where the backend
    // cannot tell, on the next event-loop turn.
    virtual void whenShown(std::function<void()> done) { QTimer::singleShot(0, this, std::move(done)); }
    // The icon's rectangle in Qt global coordinates; empty when the tray reports none
    // (StatusNotifierItem trays), so callers use their fallback placement.
    virtual QRect geometry() const = 0;
    // Where the pointer was at the last left click on the icon (Qt global coordinates), so
    // the board can hang from an icon whose tray reports no geometry; none before any click.
    virtual std::optional<QPoint> lastClickPosition() const = 0;

signals:
    // A left click (primary activation) on the icon; the menu opens on its own.
    void clicked();
    // The icon was clicked with the middle button.
    void middleClicked();
};
