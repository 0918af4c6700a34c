#pragma once

#include "platform/SystemSound.h"

// Named sounds through libcanberra (in the sound module) and the freedesktop sound theme.
// The context is made on the audio thread at the first play; playback itself is
// asynchronous there too.
class CanberraSystemSound : public SystemSound {
public:
    // The sound theme's event id for a named sound; null for a name we have none for.
    static const char *themeEventId(const QString &name);

    void play(const QString &name) override;
};
