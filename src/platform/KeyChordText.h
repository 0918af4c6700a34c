#pragma once

#include <QString>
#include <QStringList>

// The one formatter for key chords written in the system's texts ("⌘Z", "⌘⇧T", "⌘⌫",
// "↩", "⌥"): each chord inside a text is replaced by its native form on this desktop
// ("Ctrl+Z", "Super+Shift+T", "Ctrl+Backspace", "Return", "Alt") and every other
// character is left as it is. Command is Ctrl inside the application and Super on the
// global chord ⌘⇧T only; Option is Alt. Super is written "Super" (Qt prints "Meta").
namespace KeyChordText {

// The text with every chord in native form.
QString native(const QString &text);

// The keys of one chord in native form, in order ("⌘⇧T" -> Super, Shift, T); empty
// when `chord` is not exactly one chord.
QStringList nativeKeys(const QString &chord);

// The global chord (drops the board from any application), as the texts write it.
inline constexpr const char *globalChord = "⌘⇧T";

} // namespace KeyChordText
