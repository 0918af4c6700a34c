#pragma once

#include <QAnyStringView>
#include <QList>
#include <QString>
#include <QStringView>

#include <utility>

// Notes' texts case-folded once, in one buffer, so a search walks memory in order and
// folds only its own words. A changed text is folded again at the end of the buffer; the
// holder drops the dead space (keepOnly) once it outweighs the live texts.
class FoldedTexts {
public:
    // Folds `text` and gives its place.
    quint32 add(const QString &text);
    quint32 add(QAnyStringView text);
    // Folds `text` again in place of the one at `place`.
    void replace(quint32 place, const QString &text);
    QStringView at(quint32 place) const
    {
        return QStringView(m_chars).mid(m_spans[place].first, m_spans[place].second);
    }
    // Keeps only the texts at `live`, renumbered in that order.
    void keepOnly(QList<quint32> &live);
    qsizetype length(quint32 place) const { return m_spans[place].second; }
    qsizetype size() const { return m_chars.size(); } // live and dead

private:
    QString m_chars;
    QList<std::pair<qsizetype, qsizetype>> m_spans; // start and length
};
