/*
 * Checks that Mac key symbols in UI text become Linux key names while the surrounding text stays
 * as it was. A table of input and expected pairs drives one parameterized test, and helpers print
 * and name each pair. A separate test splits a single chord into a list of keys.
 */
#include "platform/KeyChordText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Case {
    const char *text;
    const char *native;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case; a
// failure then shows both strings.
void PrintTo(const Case &c, std::ostream *os) { *os << '"' << c.text << "\" -> \"" << c.native << '"'; }

// The case's place and what it turns into, in the letters a test name may hold.
std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    // The index keeps names unique when two cases share a result, as ⌘⇧T and ⇧⌘T do.
    std::string name = std::to_string(info.index);
    // Starting inside a gap puts an underscore after the index: case 0, "Ctrl+Z", becomes
    // "0_Ctrl_Z". An empty result leaves just the index.
    bool gap = true;
    for (const char *c = info.param.native; *c && name.size() < 40; ++c) {
        const bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (letter) {
            if (gap)
                name += '_';
            name += *c;
        }
        // A run of other bytes, including the UTF-8 bytes of a dash or arrow, collapses into one
        // underscore: "A → B" ends in "_A_B".
        gap = !letter;
    }
    return name;
}

class KeyChordTextNative : public ::testing::TestWithParam<Case> {};

TEST_P(KeyChordTextNative, ReplacesChordsAndKeepsEverythingElse)
{
    EXPECT_EQ(KeyChordText::native(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().native));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KeyChordTextNative,
    ::testing::Values(Case{"⌘Z", "Ctrl+Z"}, Case{"⌘⇧T", "Super+Shift+T"}, Case{"⇧⌘T", "Super+Shift+T"},
                      Case{"⌘⌫", "Ctrl+Backspace"}, Case{"↩", "Return"}, Case{"⌥", "Alt"}, Case{"⌘", "Ctrl"},
                      Case{"⌘n", "Ctrl+N"}, Case{"⌘,", "Ctrl+,"}, Case{"⌘⇧Z", "Ctrl+Shift+Z"},
                      Case{"⌘⌥I", "Ctrl+Alt+I"}, Case{"⌘→", "Ctrl+Right"},
                      // Chords inside texts; quotes, dashes, arrows and punctuation around them stay.
                      Case{"Crushed — ⌘Z to undo", "Crushed — Ctrl+Z to undo"},
                      Case{"Vastrelkin — ⌘⇧T", "Vastrelkin — Super+Shift+T"},
                      Case{"arrow keys to pick a note, ⌘⌫ to crush. ⌘Z undoes.",
                           "arrow keys to pick a note, Ctrl+Backspace to crush. Ctrl+Z undoes."},
                      Case{"Clicks pass through; hold ⌥ to grab.", "Clicks pass through; hold Alt to grab."},
                      Case{"Vastrelkin: ⌘⇧T hotkey registration failed (status %d).",
                           "Vastrelkin: Super+Shift+T hotkey registration failed (status %d)."},
                      Case{"\"⌘Z\"", "\"Ctrl+Z\""}, Case{"⌥-drag", "Alt-drag"}, Case{"A → B", "A → B"},
                      Case{"plain text, no keys", "plain text, no keys"}, Case{"", ""}),
    caseName);

TEST(KeyChordTextKeys, SplitsOneChordIntoItsKeys)
{
    EXPECT_EQ(KeyChordText::nativeKeys(QString::fromUtf8(KeyChordText::globalChord)),
              (QStringList{"Super", "Shift", "T"}));
    EXPECT_EQ(KeyChordText::nativeKeys(QString::fromUtf8("⌘⌫")), (QStringList{"Ctrl", "Backspace"}));
    // A chord followed by words is not one chord, and neither is a bare letter; both give an empty
    // list.
    EXPECT_TRUE(KeyChordText::nativeKeys(QString::fromUtf8("⌘Z to undo")).isEmpty());
    EXPECT_TRUE(KeyChordText::nativeKeys(QStringLiteral("T")).isEmpty());
}

} // namespace
