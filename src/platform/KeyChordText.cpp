/*
 * Rewrites key chords written with Mac symbols as key names joined by plus signs. chordAt() reads
 * one chord at a position and reports how many characters it spans, and keysOf() turns it into
 * names in a fixed order. native() does this throughout a running text and copies everything else,
 * while nativeKeys() accepts only a text that is one chord and nothing more.
 */
#include "platform/KeyChordText.h"

namespace {

// Single bits, so a chord's modifiers combine into one number whatever order they are written in.
enum Modifier : unsigned { command = 1, shift = 2, option = 4, control = 8 };

unsigned modifierOf(QChar c)
{
    switch (c.unicode()) {
    case 0x2318:
        return command; // ⌘
    case 0x21E7:
        return shift; // ⇧
    case 0x2325:
        return option; // ⌥
    case 0x2303:
        return control; // ⌃
    default:
        return 0;
    }
}

// Keys written as symbols; the arrows count as keys only after a modifier, since
// they also stand for themselves in ordinary text.
QString namedKey(QChar c, bool afterModifier)
{
    switch (c.unicode()) {
    case 0x232B:
        return QStringLiteral("Backspace"); // ⌫
    case 0x2326:
        return QStringLiteral("Del"); // ⌦
    case 0x21A9:                      // ↩
    case 0x23CE:
        return QStringLiteral("Return"); // ⏎
    case 0x238B:
        return QStringLiteral("Esc"); // ⎋
    case 0x21E5:
        return QStringLiteral("Tab"); // ⇥
    default:
        break;
    }
    if (!afterModifier)
        return {};
    switch (c.unicode()) {
    case 0x2190:
        return QStringLiteral("Left");
    case 0x2191:
        return QStringLiteral("Up");
    case 0x2192:
        return QStringLiteral("Right");
    case 0x2193:
        return QStringLiteral("Down");
    case 0x2423:
        return QStringLiteral("Space"); // ␣
    default:
        break;
    }
    // Hyphens and quotes next to a modifier belong to the sentence: "⌘-click" becomes
    // "Ctrl-click". Letters are raised to capitals, so ⌘n and ⌘N read the same.
    if (c.unicode() < 0x80 && (c.isLetterOrNumber() || (c.isPunct() && c != u'-' && c != u'"' && c != u'\'')))
        return c.toUpper();
    return {};
}

// Modifiers without a key still form a chord; only a length of 0 means that none was found.
struct Chord {
    unsigned modifiers = 0;
    QString key;
    qsizetype length = 0; // characters of the text it spans
};

// The chord starting at `from`, or one of length 0.
Chord chordAt(const QString &text, qsizetype from)
{
    Chord chord;
    qsizetype i = from;
    while (i < text.size()) {
        const unsigned m = modifierOf(text.at(i));
        if (!m)
            break;
        chord.modifiers |= m;
        ++i;
    }
    if (i < text.size()) {
        const QString key = namedKey(text.at(i), chord.modifiers != 0);
        if (!key.isEmpty()) {
            chord.key = key;
            ++i;
        }
    }
    chord.length = i - from;
    return chord;
}

QStringList keysOf(const Chord &chord)
{
    QStringList keys;
    // Command is Super only on the global chord; everywhere else it is Ctrl.
    const bool global = chord.modifiers == (command | shift) && chord.key == QLatin1String("T");
    // The match is exact: ⇧⌘T gives Super+Shift+T, but with ⌥ added it gives Ctrl+Alt+Shift+T.
    if (global)
        keys << QStringLiteral("Super");
    // Control and Command share one name, which is added once: ⌃⌘F gives Ctrl+F.
    if ((chord.modifiers & control) || ((chord.modifiers & command) && !global))
        keys << QStringLiteral("Ctrl");
    if (chord.modifiers & option)
        keys << QStringLiteral("Alt");
    if (chord.modifiers & shift)
        keys << QStringLiteral("Shift");
    if (!chord.key.isEmpty())
        keys << chord.key;
    return keys;
}

} // namespace

namespace KeyChordText {

QString native(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    qsizetype i = 0;
    while (i < text.size()) {
        const Chord chord = chordAt(text, i);
        // Copying one character and moving on guarantees progress; an arrow in plain text stays an
        // arrow this way.
        if (chord.length == 0) {
            out += text.at(i);
            ++i;
            continue;
        }
        out += keysOf(chord).join(u'+');
        i += chord.length;
    }
    return out;
}

QStringList nativeKeys(const QString &chord)
{
    const Chord parsed = chordAt(chord, 0);
    // The chord must span the whole text: "⌘N now" parses 2 of 6 characters and gives an empty
    // list, as does an empty text.
    if (parsed.length == 0 || parsed.length != chord.size())
        return {};
    return keysOf(parsed);
}

} // namespace KeyChordText
