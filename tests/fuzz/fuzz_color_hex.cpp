// Stored note colours: any text reads as an opaque colour.
#include "FuzzInput.h"
#include "model/ColorHex.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);
    if (colorFromHex(text).alpha() != 255 || !inkOnPaper(text).isValid())
        std::abort();
    return 0;
}
