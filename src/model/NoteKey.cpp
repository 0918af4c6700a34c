#include "model/NoteKey.h"

#include "platform/store/UuidText.h"

#include <QHashFunctions>

#include <array>

namespace {

char16_t unit(QChar c) { return c.unicode(); }
char16_t unit(char c) { return char16_t(uchar(c)); }

// Exactly what uuidText writes, 8-4-4-4-12 upper-case hexadecimal digits, into its 16
// bytes; false for anything else. Read by hand: a board reads one key per note.
bool readUuidText(QAnyStringView key, std::array<uchar, 16> &bytes)
{
    if (key.size() != 36)
        return false;
    return key.visit([&bytes](auto view) {
        const auto *data = view.data();
        int nibble = 0;
        for (qsizetype i = 0; i < 36; ++i) {
            const char16_t c = unit(data[i]);
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                if (c != u'-')
                    return false;
                continue;
            }
            int v;
            if (c >= u'0' && c <= u'9')
                v = c - u'0';
            else if (c >= u'A' && c <= u'F')
                v = c - u'A' + 10;
            else
                return false;
            uchar &b = bytes[size_t(nibble / 2)];
            b = nibble % 2 == 0 ? uchar(v << 4) : uchar(b | v);
            ++nibble;
        }
        return true;
    });
}

} // namespace

NoteKey NoteKey::of(QAnyStringView key)
{
    NoteKey out;
    std::array<uchar, 16> b{};
    if (readUuidText(key, b)) {
        out.uuid = QUuid(uint(b[0]) << 24 | uint(b[1]) << 16 | uint(b[2]) << 8 | b[3], ushort(b[4] << 8 | b[5]),
                         ushort(b[6] << 8 | b[7]), b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    } else {
        out.text = key.isEmpty() ? QStringLiteral("") : key.toString(); // never null: null means a UUID
    }
    return out;
}

QString NoteKey::toString() const { return text.isNull() ? uuidText(uuid) : text; }

size_t qHash(const NoteKey &key, size_t seed) noexcept { return qHashMulti(seed, key.uuid, key.text); }
