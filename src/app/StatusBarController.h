#pragma once

#include "app/PanelPlacement.h"
#include "platform/StatusItem.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class Defaults;
class Events;

// The tray icon and its menu: a left click drops or tucks the board, the menu
// ("Open Board", "New Note", privacy, "Settings…", "Quit Vastrelkin") is built
// anew each time it opens. What the items do goes through injected actions, so the
// controller knows no board window.
class StatusBarController : public QObject {
    Q_OBJECT
public:
    // The icon's rectangle and the last click on it, read when the board is placed.
    // Same shape as FloatingPanel::AnchorButton.
    using AnchorButton = std::function<PanelPlacement::TrayIconHint()>;

    struct Actions {
        // Given once at construction: the board hangs from this button.
        std::function<void(AnchorButton)> setAnchor;
        // Left click: FloatingPanel::toggleVisible(relativeTo:).
        std::function<void(AnchorButton)> toggleRelativeTo;
        // "Open Board": FloatingPanel::toggleVisible().
        std::function<void()> toggleDesk;
        // "New Note": AppDelegate::showAddTask().
        std::function<void()> addTask;
        // "Settings…"; while null the item is shown disabled.
        std::function<void()> openSettings;
        // "Quit Vastrelkin": the orderly quit (termination steps run).
        std::function<void()> quit;
    };

    // `item` null: the desktop's tray (StatusItem::create()). `defaults` and `events`
    // null: the standard ones. `canHideFromCapture`: whether the privacy item can work.
    StatusBarController(Actions actions, std::unique_ptr<StatusItem> item = nullptr, Defaults *defaults = nullptr,
                        Events *events = nullptr, bool canHideFromCapture = false, QObject *parent = nullptr);
    ~StatusBarController() override;

    StatusItem *item() const { return m_item.get(); }
    AnchorButton anchorButton() const;

    // The menu as it is built now (title, chord, state of every item, in order).
    QList<StatusMenuEntry> menuEntries() const;
    static QString menuTitle() { return QStringLiteral("Vastrelkin"); }
    // "Vastrelkin — ⌘⇧T" with the chord in native form.
    static QString toolTipText();
    // The note shown with the privacy item where it cannot work here.
    static QString privacyUnavailableNote();

    // The menu's actions.
    void toggleDesk();
    void newNoteAction();
    void togglePrivacy();
    void openSettings();
    void quit();

private:
    void statusItemPressed();
    void refreshIcon();
    bool eventFilter(QObject *watched, QEvent *event) override;

    Actions m_actions;
    std::unique_ptr<StatusItem> m_item;
    Defaults *m_defaults;
    QPointer<Events> m_events;
    bool m_canHideFromCapture;
};
