/*
 * Builds a settings form with one switch bound to a stored setting and a row of buttons that play
 * the callbacks handed in. The switch and the row are not wired to each other: both depend on the
 * same key in Defaults, so a change made elsewhere reaches the row too. The Defaults object has to
 * outlive the construction, as its later signals drive the row.
 */
#include "settings/SoundSettings.h"

#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "settings/SettingBinding.h"
#include "settings/SettingsSwitch.h"

#include <QHBoxLayout>
#include <QPushButton>

SoundSettings::SoundSettings(Defaults &defaults, Previews previews, QWidget *parent) : SettingsForm(height, parent)
{
    setObjectName(QStringLiteral("SoundSettings"));
    SettingsSection *section = addSection();
    m_sounds = new SettingsSwitch;
    m_sounds->setObjectName(QStringLiteral("paperSoundsSwitch"));
    section->addRow(QStringLiteral("Paper sounds"), QStringLiteral("Stick, tear and crush foley."), m_sounds);
    SettingBinding::bindSwitch(m_sounds, defaults, SettingsKeys::soundEffectsEnabled, true);

    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_stick = previewButton(QStringLiteral("Stick"), std::move(previews.stick));
    m_tear = previewButton(QStringLiteral("Tear"), std::move(previews.tear));
    m_crush = previewButton(QStringLiteral("Crush"), std::move(previews.crush));
    for (QPushButton *button : {m_stick, m_tear, m_crush})
        row->addWidget(button, 0, Qt::AlignVCenter);
    m_previewRow = section->addRow(QStringLiteral("Preview"), QString(), buttons);

    // The key and the true argument match those given to bindSwitch, so the row and the switch
    // read the setting alike.
    auto follow = [this, &defaults] {
        m_previewRow->setEnabled(SettingBinding::shownBool(defaults, SettingsKeys::soundEffectsEnabled, true));
    };
    // valueChanged reports later changes only, so the starting state needs this call.
    follow();
    connect(&defaults, &Defaults::valueChanged, this, [follow](const QString &key) {
        if (key == SettingsKeys::soundEffectsEnabled)
            follow();
    });
}

QPushButton *SoundSettings::previewButton(const QString &title, std::function<void()> play)
{
    auto *button = new QPushButton(title);
    // "Stick" gives the object name "stickPreviewButton".
    button->setObjectName(title.toLower() + QStringLiteral("PreviewButton"));
    button->setFont(subtitleFont()); // the small control size
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QPushButton::clicked, button, [play = std::move(play)] {
        if (play)
            play();
    });
    return button;
}
