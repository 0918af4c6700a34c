#pragma once

#include <QByteArray>
#include <QString>

// The program's entry: a tray-only QApplication on the xcb platform, the single
// instance, the standard defaults, the orderly quit on signals and the session
// manager's requests, and the application delegate's launch.
class VastrelkinApp {
public:
    // Runs the application; the process's exit status.
    static int run(int argc, char **argv);

    // The platform to force: xcb unless the user chose one (`current`, QT_QPA_PLATFORM).
    static QByteArray platformToUse(const QByteArray &current);

    // The texts of the dialog shown when the store cannot be opened.
    static QString storeErrorTitle();
    static QString storeErrorText(const QString &path, const QString &reason);
    // The note shown while another program holds the store's lock at launch.
    static QString storeWaitText(const QString &path);
    // How long the launch waits for a locked store before it reports it.
    static constexpr int storeWaitLimitMs = 60000;
};
