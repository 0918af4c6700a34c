#pragma once

#include "platform/Haptics.h"

// Linux desktops have no haptic engine on their pointing devices: a tap does nothing.
class LinuxHaptics : public Haptics {
public:
    void perform(FeedbackPattern) override {}
};
