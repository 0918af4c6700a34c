/*
 * Supplies the shared Haptics: the installed one, or a do-nothing default when null.
 */
#include "platform/linux/LinuxHaptics.h"

namespace {
Haptics *installed = nullptr;
}

Haptics &Haptics::shared()
{
    static LinuxHaptics platform;
    return installed ? *installed : platform;
}

void Haptics::setShared(Haptics *haptics) { installed = haptics; }
