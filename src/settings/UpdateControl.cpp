/*
 * Turns an update checker's status into the button, busy indicator or caption to show, as a plain
 * value with no state behind it.
 */
#include "settings/UpdateControl.h"

bool UpdateControl::isSafeDownload(const QUrl &url)
{
    return url.isValid() && !url.isRelative() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

UpdateControl UpdateControl::forStatus(const UpdateChecker::Status &status)
{
    using Kind = UpdateChecker::Status::Kind;
    const QString checkNow = QStringLiteral("Check Now");
    const QString failed = QStringLiteral("Couldn't reach server");
    switch (status.kind) {
    case Kind::available:
        // A release that could not be opened safely is no release to offer.
        if (!isSafeDownload(status.release.url))
            return {UpdateControl::Kind::checkNow, checkNow, failed};
        return {UpdateControl::Kind::download, QStringLiteral("Get ") + status.release.version, {}};
    case Kind::checking:
        return {UpdateControl::Kind::progress, {}, {}};
    case Kind::upToDate:
        return {UpdateControl::Kind::checkNow, checkNow, QStringLiteral("Up to date")};
    case Kind::failed:
        return {UpdateControl::Kind::checkNow, checkNow, failed};
    case Kind::idle:
        // Idle shares the last return: "Check Now" without a caption.
        break;
    }
    return {UpdateControl::Kind::checkNow, checkNow, {}};
}
