#pragma once

#include "settings/SettingsForm.h"

class Defaults;
class Events;
class QComboBox;
class SettingsSwitch;

// The Notes tab: how torn-off notes live on the desktop, tucking, privacy, the new-note
// texture and the completion effect. While it is shown, every change of the display mode
// or of the capture setting it shows, whoever made it, is posted at once
// (noteDisplayModeChanged, notePrivacyChanged); nothing is posted when it is first shown.
class NotesSettings : public SettingsForm {
    Q_OBJECT
public:
    static constexpr int height = 540;

    // `canHideFromCapture` false: the privacy switch is shown disabled with a note why.
    NotesSettings(Defaults &defaults, Events &events, bool canHideFromCapture, QWidget *parent = nullptr);

    QComboBox *displayModeChoice() const { return m_displayMode; }
    SettingsSwitch *wakeResurfaceSwitch() const { return m_wakeResurface; }
    SettingsSwitch *tuckSwitch() const { return m_tuck; }
    SettingsSwitch *privacySwitch() const { return m_privacy; }
    QComboBox *paperThemeChoice() const { return m_paperTheme; }
    QComboBox *completionChoice() const { return m_completion; }
    SettingsRow *displayModeRow() const { return m_displayModeRow; }

    // The subtitle of the display mode stored as `raw`; empty for a value that is no mode.
    static QString displayModeSubtitle(const QString &raw);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void keyChanged(const QString &key);
    QString shownMode() const;
    bool shownPrivacy() const;

    Defaults &m_defaults;
    Events &m_events;
    QString m_lastMode;
    bool m_lastPrivacy = false;
    QComboBox *m_displayMode;
    SettingsRow *m_displayModeRow;
    SettingsSwitch *m_wakeResurface;
    SettingsSwitch *m_tuck;
    SettingsSwitch *m_privacy;
    QComboBox *m_paperTheme;
    QComboBox *m_completion;
};
