#pragma once

#include <QString>

namespace FilePermissions {

// Takes group and other access away from `path` when it has any, and changes nothing else:
// a folder or file the user made read-only stays read-only. False when it cannot be read or
// changed.
bool removeGroupAndOtherAccess(const QString &path);

} // namespace FilePermissions
