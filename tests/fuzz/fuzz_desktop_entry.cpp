// Installed .desktop files, read as they are found.
#include "FuzzInput.h"
#include "platform/linux/DesktopEntryIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    DesktopEntryIndex::parse(bytes);
    DesktopEntryIndex::parse(bytes, QStringLiteral("de_DE@euro"));
    return 0;
}
