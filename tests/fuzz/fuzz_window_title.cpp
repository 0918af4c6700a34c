// Other applications' window titles, searched for a document path.
#include "FuzzInput.h"
#include "platform/linux/WindowTitlePath.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = documentPathFromTitle(fuzzText(data, size), QStringLiteral("/home/user"));
    if (!path.isNull() && !path.startsWith(u'/'))
        std::abort();
    return 0;
}
