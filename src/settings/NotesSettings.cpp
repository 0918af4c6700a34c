/*
 * Builds the Notes form and ties each control to a stored key through SettingBinding, which does
 * the reading and writing. The form itself listens to the store for two keys, the display mode and
 * the hiding from screen sharing, and turns their changes into application events. For that it
 * remembers the last value of each, so that a notification that changes nothing is told apart from
 * a real change. The values are read through the same fallbacks the controls use, which keeps the
 * events in step with what is on screen.
 */
#include "settings/NotesSettings.h"

#include "editors/NoteFormOptions.h"
#include "model/ColorHex.h"
#include "model/Events.h"
#include "model/NoteDisplayMode.h"
#include "model/PaperTheme.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/KeyChordText.h"
#include "platform/SymbolIcon.h"
#include "platform/WindowTraits.h"
#include "settings/SettingBinding.h"
#include "settings/SettingsSwitch.h"

#include <QComboBox>
#include <QLabel>

namespace {

// Serves as the fallback both for the binding of the choice and for shownMode; the two must agree,
// or an absent key would show one mode and be compared as another.
const QString alwaysOnTopRaw = QStringLiteral("alwaysOnTop");

QComboBox *makeChoice(const QString &objectName)
{
    auto *choice = new QComboBox;
    choice->setObjectName(objectName);
    choice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return choice;
}

SettingsSwitch *makeSwitch(const QString &objectName)
{
    auto *control = new SettingsSwitch;
    control->setObjectName(objectName);
    return control;
}

} // namespace

// The empty result hides the subtitle line when it is passed to the row. The last return is
// reached only by an enum value outside the listed cases.
QString NotesSettings::displayModeSubtitle(const QString &raw)
{
    const std::optional<NoteDisplayMode> mode = fromRawValue<NoteDisplayMode>(raw);
    if (!mode)
        return QString();
    switch (*mode) {
    case NoteDisplayMode::alwaysOnTop:
        return QStringLiteral("Floats above all apps");
    case NoteDisplayMode::desktop:
        return QStringLiteral("Sits on wallpaper, below other windows");
    case NoteDisplayMode::mouseThrough:
        return KeyChordText::native(QString::fromUtf8("See-through for you. Clicks pass through; hold ⌥ to grab."));
    }
    return QString();
}

NotesSettings::NotesSettings(Defaults &defaults, Events &events, bool canHideFromCapture, QWidget *parent)
    : SettingsForm(height, parent), m_defaults(defaults), m_events(events)
{
    setObjectName(QStringLiteral("NotesSettings"));

    SettingsSection *modes = addSection();
    m_displayMode = makeChoice(QStringLiteral("displayModeChoice"));
    // The raw value goes in as item data, which is what the binding stores and matches; the title
    // is only for display. Items are added before the binding, so that the stored value has an
    // item to select.
    for (const NoteDisplayModes::Entry &entry : NoteDisplayModes::entries())
        m_displayMode->addItem(SymbolIcon::icon(entry.itemSymbol), entry.itemTitle, rawValue(entry.mode));
    m_displayModeRow = modes->addRow(QStringLiteral("Torn-off notes"), QString(), m_displayMode);
    SettingBinding::bindChoice(m_displayMode, defaults, SettingsKeys::noteDisplayMode, alwaysOnTopRaw);
    m_wakeResurface = makeSwitch(QStringLiteral("wakeResurfaceSwitch"));
    modes->addRow(QStringLiteral("Bring back after sleep"),
                  QStringLiteral("Notes float back above your apps after sleep."), m_wakeResurface);
    SettingBinding::bindSwitch(m_wakeResurface, defaults, SettingsKeys::wakeResurface, true);

    SettingsSection *appNotes = addSection(QStringLiteral("App Notes"));
    m_tuck = makeSwitch(QStringLiteral("tuckSwitch"));
    appNotes->addRow(QStringLiteral("Tuck into a tab"),
                     QStringLiteral("Notes pinned to an app dock to its window as a small tab. Hover to open."),
                     m_tuck);
    SettingBinding::bindSwitch(m_tuck, defaults, SettingsKeys::appNotesTuck, true);

    SettingsSection *privacy = addSection(QStringLiteral("Privacy"));
    m_privacy = makeSwitch(QStringLiteral("privacySwitch"));
    privacy->addRow(QStringLiteral("Hide all notes from screen sharing"),
                    canHideFromCapture ? QStringLiteral("You still see them; Zoom, Meet, screenshots and recordings "
                                                        "don't. Also in the tray menu.")
                                       : WindowTraits::screenCaptureUnavailableNote(),
                    m_privacy);
    // The switch is disabled when hiding is not available but bound to its key either way, so it
    // still shows the stored setting.
    m_privacy->setEnabled(canHideFromCapture);
    SettingBinding::bindSwitch(m_privacy, defaults, SettingsKeys::hideFromScreenShare, false);
    auto *lock = new QLabel;
    lock->setPixmap(SymbolIcon::pixmap(QStringLiteral("lock.fill"), 16, colorFromHex(QStringLiteral("#B79CFF")),
                                       SymbolIcon::Weight::regular, devicePixelRatioF()));
    privacy->addRow(QStringLiteral("Private notes"),
                    QStringLiteral("Tap the lock in a note's editor to hide just that note."), lock);

    SettingsSection *paper = addSection(QStringLiteral("Paper"));
    m_paperTheme = makeChoice(QStringLiteral("paperThemeChoice"));
    // Casting the index to the enum relies on its values running from 0 upwards without gaps.
    for (std::size_t i = 0; i < enumCount<PaperTheme>(); ++i) {
        const auto theme = static_cast<PaperTheme>(i);
        m_paperTheme->addItem(NoteFormOptions::displayText(theme), rawValue(theme));
    }
    paper->addRow(QStringLiteral("New note texture"), QString(), m_paperTheme);
    SettingBinding::bindChoice(m_paperTheme, defaults, SettingsKeys::defaultPaperTheme, rawValue(PaperTheme::plain));
    m_completion = makeChoice(QStringLiteral("completionChoice"));
    // The second text is the stored value. The fallback given to the binding below must equal one
    // of these, or an absent key would select no item.
    m_completion->addItem(QStringLiteral("Crush into Trash"), QStringLiteral("crush"));
    m_completion->addItem(QStringLiteral("Shred"), QStringLiteral("shred"));
    paper->addRow(QStringLiteral("When you complete a note"), QString(), m_completion);
    SettingBinding::bindChoice(m_completion, defaults, SettingsKeys::completionEffect, QStringLiteral("crush"));

    // The remembered values are set before the store is connected, so keyChanged never compares
    // against the empty initial mode. The row was made without a subtitle and gets its first one
    // here.
    m_lastMode = shownMode();
    m_lastPrivacy = shownPrivacy();
    m_displayModeRow->setSubtitle(displayModeSubtitle(m_lastMode));
    connect(&defaults, &Defaults::valueChanged, this, &NotesSettings::keyChanged);
}

// An absent key counts as "alwaysOnTop". Writing that same value for the first time is therefore
// no change and posts no event.
QString NotesSettings::shownMode() const
{
    return SettingBinding::shownText(m_defaults, SettingsKeys::noteDisplayMode, alwaysOnTopRaw);
}

bool NotesSettings::shownPrivacy() const
{
    return SettingBinding::shownBool(m_defaults, SettingsKeys::hideFromScreenShare, false);
}

void NotesSettings::showEvent(QShowEvent *event)
{
    SettingsForm::showEvent(event);
    // What it shows now is the starting point; showing it is no change.
    m_lastMode = shownMode();
    m_lastPrivacy = shownPrivacy();
}

// Runs for every key in the store and ignores all but two. The remembered value moves on even
// while the form is hidden: if the mode goes from desktop to mouseThrough then, nothing is posted,
// and a later notification with mouseThrough is no change either.
void NotesSettings::keyChanged(const QString &key)
{
    if (key == SettingsKeys::noteDisplayMode) {
        const QString mode = shownMode();
        // The subtitle is refreshed whether or not the form is visible, so it is right when the
        // form is next shown.
        m_displayModeRow->setSubtitle(displayModeSubtitle(mode));
        const bool changed = mode != m_lastMode;
        // Stored before the signal is emitted, so a slot that leads back here compares against the
        // new value and does not post it twice.
        m_lastMode = mode;
        if (changed && isVisible())
            emit m_events.noteDisplayModeChanged();
    } else if (key == SettingsKeys::hideFromScreenShare) {
        const bool hidden = shownPrivacy();
        const bool changed = hidden != m_lastPrivacy;
        m_lastPrivacy = hidden;
        // isVisible is false when another tab is in front as well as when the whole window is
        // hidden.
        if (changed && isVisible())
            emit m_events.notePrivacyChanged();
    }
}
