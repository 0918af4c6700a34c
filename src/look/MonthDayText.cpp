#include "look/MonthDayText.h"

#include <QHash>
#include <QList>

namespace {

struct Token {
    QString text;
    QChar field; // the pattern letter; null for literal text
};

// Fields are runs of one unquoted letter; everything else, quoted text included, is literal.
QList<Token> tokens(const QString &format)
{
    QList<Token> out;
    const auto literal = [&out](const QString &piece) {
        if (!out.isEmpty() && out.last().field.isNull())
            out.last().text += piece;
        else
            out << Token{piece, QChar()};
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            const qsizetype end = format.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? format.size() : end + 1;
            literal(format.mid(i, stop - i));
            i = stop;
        } else if (c.isLetter() && c.unicode() < 0x80) {
            qsizetype j = i;
            while (j < format.size() && format[j] == c)
                ++j;
            out << Token{format.mid(i, j - i), c};
            i = j;
        } else {
            literal(QString(c));
            ++i;
        }
    }
    return out;
}

QString derive(const QLocale &locale)
{
    const QList<Token> all = tokens(locale.dateFormat(QLocale::LongFormat));
    QString out;
    bool day = false, month = false;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Token &t = all[i];
        const bool keep = (t.field == u'd' && t.text.size() <= 2) || t.field == u'M';
        if (!keep)
            continue;
        day |= t.field == u'd';
        month |= t.field == u'M';
        out += t.field == u'M' && t.text.size() == 4 ? QStringLiteral("MMM") : t.text;
        if (i + 1 >= all.size() || !all[i + 1].field.isNull())
            continue;
        const QString &after = all[i + 1].text;
        const bool nextKept = i + 2 < all.size()
            && ((all[i + 2].field == u'd' && all[i + 2].text.size() <= 2) || all[i + 2].field == u'M');
        if (nextKept) {
            out += after;
        } else {
            // Before a dropped year or weekday only what clings to the field stays: the
            // "日" of "d日", the dot of "d.", not the " de " that leads to the year.
            qsizetype n = 0;
            while (n < after.size() && !after[n].isSpace() && after[n] != u',' && after[n] != u'\'')
                ++n;
            out += after.left(n);
        }
    }
    while (!out.isEmpty() && (out.back().isSpace() || out.back() == u','))
        out.chop(1);
    if (day && month)
        return out;
    // A long form without both: the order of the short form.
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype d = shortFormat.indexOf(u'd');
    const qsizetype m = shortFormat.indexOf(u'M');
    return d >= 0 && m >= 0 && d < m ? QStringLiteral("d MMM") : QStringLiteral("MMM d");
}

} // namespace

QString MonthDayText::pattern(const QLocale &locale)
{
    // The faces ask at every refresh; locales are few.
    static QHash<QString, QString> known;
    const QString key = locale.bcp47Name() + u'|' + locale.name();
    auto found = known.constFind(key);
    if (found == known.constEnd())
        found = known.insert(key, derive(locale));
    return *found;
}

QString MonthDayText::text(const QDate &date, const QLocale &locale) { return locale.toString(date, pattern(locale)); }
