#pragma once

#include <QIcon>
#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>

class AboutSettings;
class Defaults;
class Events;
class GeneralSettings;
class LoginItem;
class NotesSettings;
class QTabBar;
class SettingsForm;
class SoundSettings;
class UpdateChecker;

// The settings window: a tab bar over the General, Notes, Sound and About tabs, 500 wide,
// its height following the selected tab's form. Made once by the shell and brought to
// the front on each later request; it opens on the first tab.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    static inline const QString windowTitleText = QStringLiteral("Vastrelkin Settings");
    static constexpr int windowWidth = 500;

    struct Services {
        Defaults *defaults = nullptr;     // required
        Events *events = nullptr;         // required
        LoginItem *loginItem = nullptr;   // required
        UpdateChecker *updates = nullptr; // required
        std::function<void()> playStick;
        std::function<void()> playTear;
        std::function<void()> playCrush;
        std::function<void(const QUrl &)> openUrl; // the site link
        bool canHideFromCapture = false;
        QString siteHost; // empty: the build's site host
        QIcon appIcon;    // null: the application's icon
    };

    explicit SettingsView(Services services, QWidget *parent = nullptr);

    // Shows the window, or brings it to the front when it is open.
    void present();

    int currentTab() const;
    void setCurrentTab(int index);
    QTabBar *tabBar() const { return m_tabs; }
    GeneralSettings *general() const { return m_general; }
    NotesSettings *notes() const { return m_notes; }
    SoundSettings *sound() const { return m_sound; }
    AboutSettings *about() const { return m_about; }

private:
    void showTab(int index);

    Services m_services;
    bool m_placed = false;
    QTabBar *m_tabs;
    QList<SettingsForm *> m_forms;
    GeneralSettings *m_general;
    NotesSettings *m_notes;
    SoundSettings *m_sound;
    AboutSettings *m_about;
};
