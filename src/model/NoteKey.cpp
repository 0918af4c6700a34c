/*
 * Holds a note's stored id text compactly: as a QUuid when the text is in the exact form uuidText
 * writes, otherwise as the text itself. A null text marks the UUID form, and comparing, printing
 * and hashing all rely on that. Since a lower-case UUID stays text, toString gives back the
 * spelling that came in.
 */
#include "model/NoteKey.h"

#include "platform/store/UuidText.h"

#include <QHashFunctions>

#include <array>

namespace {

char16_t unit(QChar c) { return c.unicode(); }
// Without the step through uchar, a signed char of 0xE9 would widen to 0xFFE9 instead of 0x00E9.
char16_t unit(char c) { return char16_t(uchar(c)); }

// Exactly what uuidText writes, 8-4-4-4-12 upper-case hexadecimal digits, into its 16
// bytes; false for anything else. Read by hand: a board reads one key per note.
bool readUuidText(QAnyStringView key, std::array<uchar, 16> &bytes)
{
    // Also the bounds check for the loop below, which reads 36 units without looking at the size
    // again.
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
            // Two digits share a byte, high half first: for "4F" the 4 stores 0x40, then the F
            // makes it 0x4F. Dashes skip the count, so the 32 digits fill exactly 16 bytes.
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
        // The text's bytes run from most to least significant, so 12, 34, 56, 78 become data1
        // 0x12345678 on any machine.
        out.uuid = QUuid(uint(b[0]) << 24 | uint(b[1]) << 16 | uint(b[2]) << 8 | b[3], ushort(b[4] << 8 | b[5]),
                         ushort(b[6] << 8 | b[7]), b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    } else {
        out.text = key.isEmpty() ? QStringLiteral("") : key.toString(); // never null: null means a UUID
    }
    return out;
}

bool NoteKey::isText(QAnyStringView key) const
{
    if (!text.isNull())
        return QAnyStringView::equal(key, text);
    if (key.size() != 36)
        return false;
    // The digits uuidText writes, compared where a read would convert them.
    static constexpr char digits[] = "0123456789ABCDEF";
    // The reverse of the split in of(): shifting takes the bytes out in text order, whatever the
    // machine's byte order.
    const uchar bytes[16] = {
        uchar(uuid.data1 >> 24), uchar(uuid.data1 >> 16), uchar(uuid.data1 >> 8), uchar(uuid.data1),
        uchar(uuid.data2 >> 8),  uchar(uuid.data2),       uchar(uuid.data3 >> 8), uchar(uuid.data3),
        uuid.data4[0],           uuid.data4[1],           uuid.data4[2],          uuid.data4[3],
        uuid.data4[4],           uuid.data4[5],           uuid.data4[6],          uuid.data4[7]};
    std::array<char16_t, 36> want{};
    qsizetype at = 0;
    for (int b = 0; b < 16; ++b) {
        // Dashes go before bytes 4, 6, 8 and 10, which puts them at text positions 8, 13, 18 and
        // 23.
        if (b == 4 || b == 6 || b == 8 || b == 10)
            want[size_t(at++)] = u'-';
        want[size_t(at++)] = char16_t(digits[bytes[b] >> 4]);
        want[size_t(at++)] = char16_t(digits[bytes[b] & 15]);
    }
    return key.visit([&want](auto view) {
        const auto *data = view.data();
        for (size_t i = 0; i < 36; ++i) {
            if (unit(data[i]) != want[i])
                return false;
        }
        return true;
    });
}

QString NoteKey::toString() const { return text.isNull() ? uuidText(uuid) : text; }

// Both members go in, since a text key leaves uuid null and would otherwise share one hash with
// every other text key.
size_t qHash(const NoteKey &key, size_t seed) noexcept { return qHashMulti(seed, key.uuid, key.text); }
