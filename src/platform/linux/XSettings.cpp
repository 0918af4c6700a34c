/*
 * Looks up one integer in a binary settings blob by walking its records from the start. A
 * bounds-checked cursor takes the byte order from the header and hands out fields, and the lookup
 * steps over each record until the name matches. A record has no total length, so the value of
 * every one before the match must be parsed just to find the next. A read past the end gives up
 * the whole lookup.
 */
#include "platform/linux/XSettings.h"

#include <QtEndian>

namespace {

class Reader {
public:
    Reader(const QByteArray &data, bool bigEndian) : m_data(data), m_bigEndian(bigEndian) {}

    // Compares n with what is left instead of adding it to m_pos, so a huge n cannot overflow. A
    // failed read leaves the position where it was, here and in the readers below.
    bool skip(qsizetype n)
    {
        if (n < 0 || m_data.size() - m_pos < n)
            return false;
        m_pos += n;
        return true;
    }
    std::optional<quint8> u8()
    {
        if (m_data.size() - m_pos < 1)
            return std::nullopt;
        return quint8(m_data.at(m_pos++));
    }
    std::optional<quint16> u16()
    {
        if (m_data.size() - m_pos < 2)
            return std::nullopt;
        // The address may be unaligned, which the qFrom functions allow.
        const auto *p = reinterpret_cast<const uchar *>(m_data.constData() + m_pos);
        m_pos += 2;
        return m_bigEndian ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    }
    std::optional<quint32> u32()
    {
        if (m_data.size() - m_pos < 4)
            return std::nullopt;
        const auto *p = reinterpret_cast<const uchar *>(m_data.constData() + m_pos);
        m_pos += 4;
        return m_bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    }
    std::optional<QByteArray> bytes(qsizetype n)
    {
        if (n < 0 || m_data.size() - m_pos < n)
            return std::nullopt;
        QByteArray out = m_data.mid(m_pos, n);
        m_pos += n;
        return out;
    }

private:
    // Held by reference, so the blob must outlive the Reader.
    const QByteArray &m_data;
    bool m_bigEndian;
    qsizetype m_pos = 0;
};

// Rounds up to a multiple of 4, the alignment of the fields: 5 gives 8, and 8 stays 8.
qsizetype padded(qsizetype n) { return (n + 3) & ~qsizetype(3); }

} // namespace

std::optional<qint32> xsettingsInteger(const QByteArray &blob, const QString &name)
{
    // The header is 12 bytes: byte order with 3 bytes of padding, a serial and the number of
    // settings.
    if (blob.size() < 12)
        return std::nullopt;
    // Byte 0 is the byte order: 0 least significant first, 1 most significant first.
    const char order = blob.at(0);
    if (order != 0 && order != 1)
        return std::nullopt;
    Reader in(blob, order == 1);
    in.skip(4);
    if (!in.u32()) // serial
        return std::nullopt;
    const auto count = in.u32();
    if (!count)
        return std::nullopt;
    const QByteArray wanted = name.toUtf8();
    // A count larger than the data holds does no harm: each round uses up at least 12 bytes or
    // returns.
    for (quint32 i = 0; i < *count; ++i) {
        const auto type = in.u8();
        if (!type || !in.skip(1))
            return std::nullopt;
        const auto nameLength = in.u16();
        if (!nameLength)
            return std::nullopt;
        const auto settingName = in.bytes(*nameLength);
        // The name is padded to 4 bytes but its length field is not: "Xft/DPI" has length 7 and 1
        // byte to skip.
        if (!settingName || !in.skip(padded(*nameLength) - *nameLength) || !in.u32()) // last-change serial
            return std::nullopt;
        switch (*type) {
        case 0: { // integer
            const auto value = in.u32();
            if (!value)
                return std::nullopt;
            // The same bits read as signed, so 0xFFFFFFFF gives -1.
            if (*settingName == wanted)
                return qint32(*value);
            break;
        }
        case 1: { // string
            const auto length = in.u32();
            // The length is checked against the blob before it is padded, so the rounding cannot
            // overflow.
            if (!length || *length > quint32(blob.size()) || !in.skip(padded(qsizetype(*length))))
                return std::nullopt;
            if (*settingName == wanted)
                return std::nullopt;
            break;
        }
        case 2: // colour: four 16-bit values
            if (!in.skip(8))
                return std::nullopt;
            if (*settingName == wanted)
                return std::nullopt;
            break;
        default:
            // The size of an unknown type's value is not known, so the next record cannot be
            // found.
            return std::nullopt;
        }
    }
    return std::nullopt;
}
