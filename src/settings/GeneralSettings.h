#pragma once

#include "settings/SettingsForm.h"

#include <optional>

class Defaults;
class LoginItem;
class QLabel;
class SettingsSwitch;

// The General tab: the global chord, the morning plan nudge, the daily burn and launch
// at login. The login switch shows the login item's status as last read and changes
// only through an attempt to register or unregister; a failed attempt's message stays
// beneath it until a later attempt succeeds.
class GeneralSettings : public SettingsForm {
    Q_OBJECT
public:
    static constexpr int height = 340;

    GeneralSettings(Defaults &defaults, LoginItem &loginItem, QWidget *parent = nullptr);

    bool launchAtLogin() const { return m_launchAtLogin; }
    std::optional<QString> loginError() const { return m_loginError; }

    SettingsSwitch *planNudgeSwitch() const { return m_planNudge; }
    SettingsSwitch *dailyBurnSwitch() const { return m_dailyBurn; }
    SettingsSwitch *launchAtLoginSwitch() const { return m_launch; }
    QLabel *loginErrorLabel() const { return m_errorLabel; }

    static QString openBoardSubtitle();
    static QString planNudgeSubtitle();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void flipLaunchAtLogin(bool on);
    void readLoginStatus();
    void showLoginState();

    LoginItem &m_loginItem;
    bool m_launchAtLogin = false;
    std::optional<QString> m_loginError;
    SettingsSwitch *m_planNudge;
    SettingsSwitch *m_dailyBurn;
    SettingsSwitch *m_launch;
    QLabel *m_errorLabel;
};
