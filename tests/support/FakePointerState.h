#pragma once

#include "platform/PointerState.h"

// A pointer the test moves by hand; counts the reads.
class FakePointerState : public PointerState {
public:
    PointerSample sample() const override
    {
        ++reads;
        return current;
    }
    PointerSample current;
    mutable int reads = 0;
};
