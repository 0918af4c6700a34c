#pragma once

#include "services/UpdateChecker.h"

#include <QString>

// What the About tab's header row shows at its trailing end for an update status.
struct UpdateControl {
    enum class Kind {
        download, // "Get <version>": opens the release's page
        progress, // a small busy indicator while a check runs
        checkNow, // "Check Now", with an optional caption beneath
    };
    Kind kind = Kind::checkNow;
    QString buttonTitle;
    QString caption; // empty: none

    static UpdateControl forStatus(const UpdateChecker::Status &status);
    // Only an absolute https address with a host is ever offered for download.
    static bool isSafeDownload(const QUrl &url);

    bool operator==(const UpdateControl &) const = default;
};
