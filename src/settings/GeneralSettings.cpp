/*
 * Builds the page's rows and connects them in two different ways. The plan nudge and daily burn
 * switches are bound straight to stored settings, while the login switch goes through the login
 * item and has no stored key here. For it, readLoginStatus copies the current status into
 * m_launchAtLogin and showLoginState moves that copy and the last error to the widgets, so the two
 * are called in that order.
 */
#include "settings/GeneralSettings.h"

#include "model/SettingsKeys.h"
#include "platform/KeyChordText.h"
#include "platform/LoginItem.h"
#include "settings/KeyCaps.h"
#include "settings/SettingBinding.h"
#include "settings/SettingsSwitch.h"

#include <QLabel>

GeneralSettings::GeneralSettings(Defaults &defaults, LoginItem &loginItem, QWidget *parent)
    : SettingsForm(height, parent), m_loginItem(loginItem)
{
    setObjectName(QStringLiteral("GeneralSettings"));
    SettingsSection *chords = addSection();
    chords->addRow(QStringLiteral("Open the board"), openBoardSubtitle(),
                   new KeyCaps(QString::fromUtf8(KeyChordText::globalChord)));
    m_planNudge = new SettingsSwitch;
    m_planNudge->setObjectName(QStringLiteral("planNudgeSwitch"));
    chords->addRow(QStringLiteral("Morning plan nudge"), planNudgeSubtitle(), m_planNudge);
    SettingBinding::bindSwitch(m_planNudge, defaults, SettingsKeys::planNudge, true);

    SettingsSection *burn = addSection();
    m_dailyBurn = new SettingsSwitch;
    m_dailyBurn->setObjectName(QStringLiteral("dailyBurnSwitch"));
    burn->addRow(QStringLiteral("Daily Burn"),
                 QStringLiteral("At midnight, uncrushed notes without a date turn to ash. Revive them anytime."),
                 m_dailyBurn);
    SettingBinding::bindSwitch(m_dailyBurn, defaults, SettingsKeys::dailyBurn, true);

    SettingsSection *login = addSection();
    m_launch = new SettingsSwitch;
    m_launch->setObjectName(QStringLiteral("launchAtLoginSwitch"));
    login->addRow(QStringLiteral("Launch at login"), QString(), m_launch);
    m_errorLabel = makeLabel(QString(), captionFont(), nullptr);
    m_errorLabel->setObjectName(QStringLiteral("loginErrorLabel"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setContentsMargins(12, 4, 12, 6);
    // A label draws its text in the WindowText role, so the red goes there.
    QPalette red = m_errorLabel->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0x3B, 0x30));
    m_errorLabel->setPalette(red);
    login->addWidget(m_errorLabel);
    // `clicked` comes from the user, not from setChecked, so showLoginState can correct the switch
    // without starting another attempt.
    connect(m_launch, &QAbstractButton::clicked, this, &GeneralSettings::flipLaunchAtLogin);

    readLoginStatus();
    showLoginState();
}

QString GeneralSettings::openBoardSubtitle() { return QStringLiteral("The tray icon always works."); }

QString GeneralSettings::planNudgeSubtitle()
{
    return QStringLiteral("Once a day the board drops from the tray asking for today's plan.");
}

// Reads the status again each time the page appears, because the login item may have been changed
// elsewhere while the page was hidden.
void GeneralSettings::showEvent(QShowEvent *event)
{
    SettingsForm::showEvent(event);
    readLoginStatus(); // the message stays as it is
    showLoginState();
}

// The click has already flipped the button when this runs. If registering fails and the item is
// still not enabled, `on` is true but readLoginStatus yields false, and showLoginState turns the
// switch back off with the message beneath it.
void GeneralSettings::flipLaunchAtLogin(bool on)
{
    // The switch never takes the flipped value itself: it shows what the desktop holds after the attempt.
    const std::optional<QString> failure = on ? m_loginItem.registerItem() : m_loginItem.unregisterItem();
    // Assigned on success too: an empty optional is what clears the message of an earlier failure.
    m_loginError = failure;
    readLoginStatus();
    showLoginState();
}

// Any status other than `enabled` counts as off.
void GeneralSettings::readLoginStatus() { m_launchAtLogin = m_loginItem.status() == LoginItem::Status::enabled; }

void GeneralSettings::showLoginState()
{
    m_launch->setChecked(m_launchAtLogin);
    m_errorLabel->setText(m_loginError.value_or(QString()));
    m_errorLabel->setVisible(m_loginError.has_value());
}
