#pragma once

#include <QString>

// The application's identity: one reverse-DNS id from which the data folder,
// the settings file, the autostart entry and the single-instance socket derive.
namespace AppId {
inline constexpr const char *bundleIdentifier = "app.vastrelkin.Vastrelkin";
inline constexpr const char *applicationName = "vastrelkin";
inline constexpr const char *displayName = "Vastrelkin";
inline QString id() { return QString::fromLatin1(bundleIdentifier); }
} // namespace AppId
