#pragma once

#include "platform/StatusItem.h"

// A tray that shows nothing: it keeps what it was given, and tests click it,
// open its menu and choose items by title.
class FakeStatusItem : public StatusItem {
    Q_OBJECT
public:
    using StatusItem::StatusItem;

    void setIcon(const QIcon &newIcon) override { icon = newIcon; }
    void setToolTip(const QString &plainText) override { toolTip = plainText; }
    void setMenuTitle(const QString &title) override { menuTitle = title; }
    void setMenuBuilder(MenuBuilder newBuilder) override { builder = std::move(newBuilder); }
    void show() override { visible = true; }
    void hide() override { visible = false; }
    bool isAvailable() const override { return available; }
    QRect geometry() const override { return rect; }
    std::optional<QPoint> lastClickPosition() const override { return clickPosition; }

    void click() { emit clicked(); }
    // A click with the pointer there (Qt global coordinates).
    void clickAt(const QPoint &position)
    {
        clickPosition = position;
        emit clicked();
    }
    // The menu as a right click would open it now.
    QList<StatusMenuEntry> openMenu() const { return builder ? builder() : QList<StatusMenuEntry>(); }
    // Chooses the enabled item of that title; false when there is none.
    bool choose(const QString &title) const;

    QIcon icon;
    QString toolTip;
    QString menuTitle;
    MenuBuilder builder;
    bool visible = false;
    bool available = true;
    QRect rect;
    std::optional<QPoint> clickPosition;
};
