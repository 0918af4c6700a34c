/*
 * Looks up the installed font families on the first call and keeps the ordered list from then on,
 * so a font installed later is not picked up.
 */
#include "look/CardFaceFonts.h"

#include <QFontDatabase>

namespace CardFaceFonts {

QStringList faceFamilies()
{
    static const QStringList families = [] {
        QStringList out;
        const QString inter = QStringLiteral("Inter");
        if (QFontDatabase::hasFamily(inter))
            out << inter;
        else
            out << QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        const QString emoji = QStringLiteral("Noto Color Emoji");
        if (QFontDatabase::hasFamily(emoji))
            out << emoji;
        return out;
    }();
    return families;
}

} // namespace CardFaceFonts
