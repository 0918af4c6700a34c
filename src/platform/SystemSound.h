#pragma once

#include <QString>

// The desktop's named sounds ("Tink", "Purr", "Pop"). Playing returns at once;
// a name the system has no sound for, or no sound server at all, is silence.
class SystemSound {
public:
    virtual ~SystemSound() = default;

    virtual void play(const QString &name) = 0;

    // The process-wide player (the desktop's sound theme unless one was installed).
    static SystemSound &shared();
    // Installs `sound` (not owned) as the shared player; null restores the desktop's.
    static void setShared(SystemSound *sound);
};
