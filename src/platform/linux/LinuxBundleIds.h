#pragma once

#include <QString>
#include <QStringList>

// The one table between Linux application ids (desktop-entry ids, GTK application ids,
// window classes) and the bundle identifiers that the editor context knows.
namespace LinuxBundleIds {

// The bundle identifier for a Linux id (compared without regard to case); null when the
// table does not know it.
QString bundleIdentifierFor(const QString &linuxId);

// The Linux ids of a bundle identifier, most common first; empty when it is not in the table.
QStringList linuxIdsFor(const QString &bundleIdentifier);

} // namespace LinuxBundleIds
