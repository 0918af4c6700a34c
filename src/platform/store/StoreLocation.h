#pragma once

#include <QString>

// Where the note store lives: "Vastrelkin.store" in a folder named by the
// application id under the user's data folder (~/.local/share), or under a
// per-user fallback when the system reports none; never a shared temporary folder.
namespace StoreLocation {

inline constexpr const char *fileName = "Vastrelkin.store";

// The store file's path; creates its folder (0700) as a side effect. A folder
// that cannot be created is not reported here: opening the store then fails.
QString storeFilePath();

// The same from explicit base folders (for tests): `dataLocation` is the data
// folder the system reports (may be empty), `homePath` the user's home.
QString storeFilePath(const QString &dataLocation, const QString &homePath);

// The folder that holds the store, without creating it.
QString storeFolder(const QString &dataLocation, const QString &homePath);

} // namespace StoreLocation
