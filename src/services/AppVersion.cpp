#include "services/AppVersion.h"

#include "services/BuildInfo.h"

namespace AppVersion {
QString current() { return QString::fromLatin1(BuildInfo::version); }
} // namespace AppVersion
