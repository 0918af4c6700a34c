/*
 * Keeps one process-wide PointerState: an installed override wins, otherwise the platform's own is
 * created at first use.
 */
#include "platform/PointerState.h"

namespace {
PointerState *&installed()
{
    static PointerState *state = nullptr;
    return state;
}
} // namespace

PointerState &PointerState::shared()
{
    if (installed())
        return *installed();
    static std::unique_ptr<PointerState> platform = create();
    return *platform;
}

void PointerState::setShared(PointerState *state) { installed() = state; }
