#include "model/FoldedTexts.h"

#include <type_traits>

namespace {

// Appends `text` case-folded. Most notes are ASCII, whose folding is A-Z to a-z: those are
// folded straight into the buffer, with no copy of their own.
std::pair<qsizetype, qsizetype> appendFolded(QString &chars, const QString &text)
{
    const qsizetype start = chars.size();
    const char16_t *in = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (in[i] >= 0x80) {
            const QString f = text.toCaseFolded();
            chars += f;
            return {start, f.size()};
        }
    }
    chars.resize(start + n);
    char16_t *out = reinterpret_cast<char16_t *>(chars.data()) + start;
    for (qsizetype i = 0; i < n; ++i)
        out[i] = in[i] >= u'A' && in[i] <= u'Z' ? char16_t(in[i] + 32) : in[i];
    return {start, n};
}

// The same for a text read in place: an ASCII one (UTF-8 or Latin-1) is folded from its
// bytes, with no string made for it.
std::pair<qsizetype, qsizetype> appendFolded(QString &chars, QAnyStringView text)
{
    return text.visit([&chars, text](auto view) -> std::pair<qsizetype, qsizetype> {
        if constexpr (std::is_same_v<decltype(view), QStringView>) {
            return appendFolded(chars, view.toString());
        } else {
            const auto *in = view.data();
            const qsizetype n = view.size();
            for (qsizetype i = 0; i < n; ++i) {
                if (uchar(in[i]) >= 0x80)
                    return appendFolded(chars, text.toString());
            }
            const qsizetype start = chars.size();
            chars.resize(start + n);
            char16_t *out = reinterpret_cast<char16_t *>(chars.data()) + start;
            for (qsizetype i = 0; i < n; ++i) {
                const char16_t c = uchar(in[i]);
                out[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
            }
            return {start, n};
        }
    });
}

} // namespace

quint32 FoldedTexts::add(const QString &text)
{
    m_spans.append(appendFolded(m_chars, text));
    return quint32(m_spans.size() - 1);
}

quint32 FoldedTexts::add(QAnyStringView text)
{
    m_spans.append(appendFolded(m_chars, text));
    return quint32(m_spans.size() - 1);
}

void FoldedTexts::replace(quint32 place, const QString &text) { m_spans[place] = appendFolded(m_chars, text); }

void FoldedTexts::keepOnly(QList<quint32> &live)
{
    FoldedTexts kept;
    kept.m_spans.reserve(live.size());
    for (quint32 &place : live) {
        const QStringView text = at(place);
        kept.m_spans.append({kept.m_chars.size(), text.size()});
        kept.m_chars += text;
        place = quint32(kept.m_spans.size() - 1);
    }
    *this = std::move(kept);
}
