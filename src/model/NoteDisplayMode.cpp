/*
 * Keeps the display modes' labels in one table and turns stored text into a mode and back. Both
 * lookups fall back to alwaysOnTop, so callers get a usable mode or row whatever the settings
 * hold.
 */
#include "model/NoteDisplayMode.h"

#include "model/Events.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"

const QList<NoteDisplayModes::Entry> &NoteDisplayModes::entries()
{
    // Menu texts are computed labels: shown as they are, not translated.
    static const QList<Entry> list{
        {NoteDisplayMode::alwaysOnTop, QStringLiteral("Always on Top"), QStringLiteral("pin.fill"),
         QStringLiteral("Pinned"), QStringLiteral("pin.fill")},
        {NoteDisplayMode::desktop, QStringLiteral("Desktop"), QStringLiteral("desktopcomputer"),
         QStringLiteral("Desktop"), QStringLiteral("desktopcomputer")},
        {NoteDisplayMode::mouseThrough, QStringLiteral("Ghost"), QStringLiteral("cursorarrow.slash"),
         QStringLiteral("Ghost"), QStringLiteral("cursorarrow.slash")},
    };
    return list;
}

const NoteDisplayModes::Entry &NoteDisplayModes::entryFor(NoteDisplayMode mode)
{
    for (const Entry &entry : entries()) {
        if (entry.mode == mode)
            return entry;
    }
    // The fallback is the first row, so the list must stay non-empty and alwaysOnTop must stay at
    // its head to agree with fromRaw.
    return entries().first();
}

NoteDisplayMode NoteDisplayModes::fromRaw(const QString &raw)
{
    return fromRawValue<NoteDisplayMode>(raw).value_or(NoteDisplayMode::alwaysOnTop);
}

void NoteDisplayModes::choose(NoteDisplayMode mode, Defaults &defaults, Events &events)
{
    // Stored before the signal, so a receiver that rereads the setting sees the new mode.
    defaults.setValue(SettingsKeys::noteDisplayMode, rawValue(mode));
    emit events.noteDisplayModeChanged();
}
