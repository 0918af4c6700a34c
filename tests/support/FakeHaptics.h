#pragma once

#include "platform/Haptics.h"

#include <vector>

// Records the haptic taps performed.
class FakeHaptics : public Haptics {
public:
    void perform(FeedbackPattern pattern) override { performed.push_back(pattern); }
    std::vector<FeedbackPattern> performed;
};
