#pragma once

#include <QString>

class Defaults;
class QAbstractButton;
class QComboBox;

// Two-way bindings of controls to user-defaults keys. A control shows the stored value,
// or `fallback` while the key is absent (or holds a value of another type); the user's
// change writes the key at once; a change of the key made elsewhere moves the control
// without writing anything back.
namespace SettingBinding {

bool shownBool(const Defaults &defaults, const QString &key, bool fallback);
// The raw text a choice shows; empty (no option) for a stored value that is not a text.
QString shownText(const Defaults &defaults, const QString &key, const QString &fallback);

// A checkable button: clicking writes true or false under `key`.
void bindSwitch(QAbstractButton *control, Defaults &defaults, const QString &key, bool fallback);
// A choice whose items carry their stored values as item data; a stored value that
// matches no item selects none.
void bindChoice(QComboBox *control, Defaults &defaults, const QString &key, const QString &fallback);

} // namespace SettingBinding
