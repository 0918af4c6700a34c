#pragma once

#include "platform/StatusItem.h"

#include <QSystemTrayIcon>

#include <memory>

class QMenu;

// The status item as a tray icon: XEmbed trays give it a geometry and show our own
// menu; StatusNotifierItem hosts draw the menu themselves and report no geometry.
class TrayStatusItem : public StatusItem {
    Q_OBJECT
public:
    explicit TrayStatusItem(QObject *parent = nullptr);
    ~TrayStatusItem() override;

    void setIcon(const QIcon &icon) override;
    void setToolTip(const QString &plainText) override;
    void setMenuTitle(const QString &title) override;
    void setMenuBuilder(MenuBuilder builder) override;
    void show() override;
    void hide() override;
    bool isAvailable() const override;
    QRect geometry() const override;
    std::optional<QPoint> lastClickPosition() const override { return m_lastClick; }
    // On an XEmbed tray Qt draws the icon in a window of its own: after its first paint
    // (at most a second later); with a StatusNotifierItem host or no tray, the next turn.
    void whenShown(std::function<void()> done) override;

    QMenu *menu() const { return m_menu.get(); }
    // Fills `menu` with `entries`. `hostDrawsMenu`: the tray host renders the menu from
    // its actions (and writes their shortcuts itself), so no shortcut text goes into titles.
    static void fillMenu(QMenu *menu, const QList<StatusMenuEntry> &entries, bool hostDrawsMenu);

    // A key press in the open menu: runs the enabled item whose shortcut it is. True when one ran.
    static bool runShortcut(QMenu *menu, const QKeySequence &pressed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildMenu();
    void checkForStatusNotifierHost();

    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon m_tray;
    MenuBuilder m_builder;
    bool m_hostDrawsMenu = false;
    std::optional<QPoint> m_lastClick;
};
