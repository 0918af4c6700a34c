#include "model/FoldedTexts.h"

quint32 FoldedTexts::add(const QString &text)
{
    const QString f = text.toCaseFolded();
    m_spans.append({m_chars.size(), f.size()});
    m_chars += f;
    return quint32(m_spans.size() - 1);
}

void FoldedTexts::replace(quint32 place, const QString &text)
{
    const QString f = text.toCaseFolded();
    m_spans[place] = {m_chars.size(), f.size()};
    m_chars += f;
}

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
