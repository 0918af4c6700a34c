#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads one integer setting from the XSETTINGS blob a settings manager publishes on its
// selection window (the property _XSETTINGS_SETTINGS). None when the blob is malformed or
// does not hold the setting as an integer.
std::optional<qint32> xsettingsInteger(const QByteArray &blob, const QString &name);
