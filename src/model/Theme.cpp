/*
 * Supplies the paper colours, stamp inks and two appearance settings. The settings are read from
 * the given Defaults on each call, and nothing read is cached here.
 */
#include "model/Theme.h"

#include "model/SettingsKeys.h"
#include "model/ColorHex.h"
#include "platform/Defaults.h"

const QStringList &notePalette()
{
    // Built once, on the first call; the returned reference stays valid until static destruction.
    static const QStringList palette{
        QStringLiteral("#FFE169"), QStringLiteral("#FF7597"), QStringLiteral("#FFA647"), QStringLiteral("#06D6A0"),
        QStringLiteral("#4CC9F0"), QStringLiteral("#3A86FF"), QStringLiteral("#C77DFF"),
    };
    return palette;
}

QString tintHex(TaskStamp stamp)
{
    switch (stamp) {
    case TaskStamp::none:
        return QString();
    case TaskStamp::urgent:
        return QStringLiteral("#B91C1C");
    case TaskStamp::focus:
        return QStringLiteral("#1E3A8A");
    case TaskStamp::priority:
        return QStringLiteral("#92400E");
    case TaskStamp::star:
        return QStringLiteral("#6B21A8");
    case TaskStamp::idea:
        return QStringLiteral("#7C2D12");
    case TaskStamp::approved:
        return QStringLiteral("#14532D");
    }
    // Reached only by a value outside the enumerators, such as an integer 7 cast to TaskStamp.
    return QString();
}

QColor tintColor(TaskStamp stamp)
{
    // `none` has no hex text to parse, so it is answered here; `urgent` goes on as #B91C1C.
    if (stamp == TaskStamp::none)
        return QColor(Qt::transparent);
    return colorFromHex(tintHex(stamp));
}

BoardMood currentBoardMood(const Defaults &defaults)
{
    return fromRawValue<BoardMood>(defaults.stringValue(SettingsKeys::boardMood), BoardMood::obsidian);
}

NoteDisplayMode currentNoteDisplayMode(const Defaults &defaults)
{
    return fromRawValue<NoteDisplayMode>(defaults.stringValue(SettingsKeys::noteDisplayMode),
                                         NoteDisplayMode::alwaysOnTop);
}
