// The update server's manifest body, and version texts compared with each other.
#include "FuzzInput.h"
#include "services/UpdateChecker.h"

#include <cstdlib>

namespace {
int sign(int v) { return (v > 0) - (v < 0); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    if (const auto release = UpdateChecker::decodeRelease(bytes)) {
        if (release->version.isEmpty() && !release->url.isValid())
            std::abort();
    }
    // Two versions split at the first zero byte: the order is antisymmetric and reflexive.
    const qsizetype cut = bytes.indexOf('\0');
    const QString a = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString b = cut < 0 ? QString() : QString::fromUtf8(bytes.mid(cut + 1));
    if (sign(UpdateChecker::compareVersions(a, b)) != -sign(UpdateChecker::compareVersions(b, a)))
        std::abort();
    if (UpdateChecker::compareVersions(a, a) != 0)
        std::abort();
    return 0;
}
