#pragma once

#include "settings/SettingsForm.h"

#include <functional>

class Defaults;
class QPushButton;
class SettingsSwitch;

// The Sound tab: the paper sounds on or off, and a preview of each. The preview row is
// disabled while the sounds are off.
class SoundSettings : public SettingsForm {
    Q_OBJECT
public:
    static constexpr int height = 170;

    struct Previews {
        std::function<void()> stick;
        std::function<void()> tear;
        std::function<void()> crush;
    };

    SoundSettings(Defaults &defaults, Previews previews, QWidget *parent = nullptr);

    SettingsSwitch *soundsSwitch() const { return m_sounds; }
    SettingsRow *previewRow() const { return m_previewRow; }
    QPushButton *stickButton() const { return m_stick; }
    QPushButton *tearButton() const { return m_tear; }
    QPushButton *crushButton() const { return m_crush; }

private:
    QPushButton *previewButton(const QString &title, std::function<void()> play);

    SettingsSwitch *m_sounds;
    SettingsRow *m_previewRow;
    QPushButton *m_stick;
    QPushButton *m_tear;
    QPushButton *m_crush;
};
