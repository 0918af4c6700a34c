/*
 * Gives the build's version text, read as Latin-1, as a QString.
 */
#include "app/AppVersion.h"

#include "app/BuildInfo.h"

namespace AppVersion {
QString current() { return QString::fromLatin1(BuildInfo::version); }
}
