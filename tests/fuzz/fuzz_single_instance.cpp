// What a peer sends on the single-instance socket: only the one message is accepted.
#include "FuzzInput.h"
#include "platform/SingleInstance.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    if (SingleInstance::isReopenMessage(bytes) != (bytes == SingleInstance::reopenMessage))
        std::abort();
    return 0;
}
