#pragma once

#include "platform/linux/SoundModuleEntries.h"

// The sound module, loaded at the first sound rather than with the program: until a
// sound plays, neither its libraries nor their relocations cost the launch anything.
// Looked for beside the object holding this code, beside the program, and in the
// installed library folder.
namespace SoundModule {

struct Entries {
    SoundModuleMakePlayer makePlayer = nullptr;
    SoundModulePlayEvent playEvent = nullptr;
    SoundModuleCloseEvents closeEvents = nullptr;
};

// Loads the module on the first call (from any thread) and keeps it; null when it is
// missing or lacks an entry, and then every sound is silence.
const Entries *entries();

} // namespace SoundModule
