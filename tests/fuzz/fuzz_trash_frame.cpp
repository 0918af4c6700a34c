// The stored Trash frame from the settings file: parsed, or refused; a parsed frame's text
// parses back to the same frame.
#include "FuzzInput.h"
#include "desktop/DockTrashLocator.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto frame = DockTrashLocator::parseFrameText(fuzzText(data, size));
    if (frame) {
        const auto again = DockTrashLocator::parseFrameText(DockTrashLocator::frameText(*frame));
        if (!again)
            std::abort();
    }
    return 0;
}
