/*
 * Checks the functions that decide what the note forms' chips show, without building a widget.
 * Most tests go through a table of inputs and expected looks, so a change of wording, symbol,
 * colour or enabled state appears as one named row. The last test fixes the menu texts and their
 * order for the three enums behind the paper, stamp and repeat menus.
 */
#include "board/card/CardFace.h"
#include "editors/AppPinChip.h"
#include "editors/NoteFormOptions.h"
#include "editors/PrivateChip.h"
#include "model/Theme.h"

#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// The tooltip for as long as no application name is known, even when a target exists.
const QString help = QStringLiteral("Switch to an app first, then pin a note to it");

// Each input decides its own part of the look. isOn picks "Only in" or "Pin to" and 1.0 or 0.2;
// the name fills the text and the tooltip, with "app" and the help text in its place when unknown;
// the target alone decides whether the chip is enabled. So a target without a name still gives an
// enabled chip reading "Only in app".
TEST(NoteChipLook, PinChipTable)
{
    const std::optional<QString> none;
    const struct {
        const char *name;
        bool isOn;
        std::optional<QString> target;
        std::optional<QString> appName;
        bool hasIcon;
        AppPinChip::Look look;
    } cases[] = {
        {"no application at all", false, none, none, false, {"Pin to app", false, 0.2, help, false}},
        {"off, known",
         false,
         QStringLiteral("org.gnome.TextEditor"),
         QStringLiteral("Text Editor"),
         true,
         {"Pin to Text Editor", true, 0.2, "Show this note only while Text Editor is in front, docked to its window",
          true}},
        {"on, known",
         true,
         QStringLiteral("org.gnome.TextEditor"),
         QStringLiteral("Text Editor"),
         true,
         {"Only in Text Editor", true, 1.0, "Show this note only while Text Editor is in front, docked to its window",
          true}},
        {"on, name unknown but a target exists",
         true,
         QStringLiteral("gone.app"),
         none,
         false,
         {"Only in app", false, 1.0, help, true}},
        {"known name without an icon",
         false,
         QStringLiteral("firefox"),
         QStringLiteral("Firefox"),
         false,
         {"Pin to Firefox", false, 0.2, "Show this note only while Firefox is in front, docked to its window", true}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppPinChip::look(c.isOn, c.target, c.appName, c.hasIcon), c.look) << c.name;
}

// The pin stored with a note wins over the application last used, so editing a note does not
// quietly move its pin to another application.
TEST(NoteChipLook, PinTargetIsTheStoredPinElseTheLastOtherApplication)
{
    const auto gimp = std::optional<QString>(QStringLiteral("gimp"));
    const auto zed = std::optional<QString>(QStringLiteral("dev.zed.Zed"));
    EXPECT_EQ(AppPinChip::targetBundleID(gimp, zed), gimp);
    EXPECT_EQ(AppPinChip::targetBundleID(std::nullopt, zed), zed);
    // A null id inside a filled optional is turned into none, so callers need to test only the
    // optional.
    EXPECT_EQ(AppPinChip::targetBundleID(std::nullopt, QString()), std::nullopt);
    EXPECT_EQ(AppPinChip::targetBundleID(std::nullopt, std::nullopt), std::nullopt);
}

TEST(NoteChipLook, PrivateChipTable)
{
    const auto on = PrivateChip::look(true, true);
    EXPECT_EQ(on.symbol, QStringLiteral("lock.fill"));
    EXPECT_EQ(on.toolTip, QStringLiteral("Private: hidden from screen sharing, screenshots and recordings"));
    EXPECT_TRUE(on.enabled);
    const auto off = PrivateChip::look(false, true);
    EXPECT_EQ(off.symbol, QStringLiteral("lock.open"));
    EXPECT_EQ(off.toolTip, QStringLiteral("Make private: hide from screen sharing, screenshots and recordings"));
    // A desktop that cannot keep windows out of capture: disabled, and nothing promises it.
    for (const bool isOn : {true, false}) {
        // The second argument says whether the desktop can keep windows out of a capture. Without
        // that the chip is disabled, but its lock still follows isOn, so a flag already stored
        // stays visible.
        const auto x11 = PrivateChip::look(isOn, false);
        EXPECT_FALSE(x11.enabled);
        EXPECT_EQ(x11.symbol, isOn ? QStringLiteral("lock.fill") : QStringLiteral("lock.open"));
        EXPECT_TRUE(x11.toolTip.contains(QStringLiteral("not available on this desktop")));
        // "hidden from" is the promise made by the normal tooltip of a private note, so it must
        // not turn up here.
        EXPECT_FALSE(x11.toolTip.contains(QStringLiteral("hidden from")));
    }
}

// Inactive chips share the idle colour and a clear background; active ones take their own colour
// with the same colour at 20% behind it. The stamp is the exception: it uses its own tint and
// keeps the background clear. One "- [ ] " line among plain ones is enough to make the checklist
// chip active and change its title to "Add item".
TEST(NoteChipLook, OptionChipTable)
{
    using NoteFormOptions::ChipLook;
    // White at an alpha of 217 out of 255, about 85%.
    const QColor idle(255, 255, 255, 217);
    const QColor clear(Qt::transparent);
    const auto at20 = [](const char *hex) {
        QColor c(QString::fromLatin1(hex));
        c.setAlphaF(0.2f);
        return c;
    };
    const QDateTime due(QDate(2026, 12, 24), QTime(15, 0), QTimeZone("Europe/Berlin"));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct {
        const char *name;
        ChipLook look;
        ChipLook expected;
    } cases[] = {
        {"board", NoteFormOptions::boardChip(QStringLiteral("Work")), {"square.grid.2x2", "Work", false, idle, clear}},
        {"paper",
         NoteFormOptions::paperChip(PaperTheme::construction),
         {"doc.plaintext", "Dark Craft", false, idle, clear}},
        {"no stamp", NoteFormOptions::stampChip(TaskStamp::none), {"seal", "Stamp", false, idle, clear}},
        {"stamp",
         NoteFormOptions::stampChip(TaskStamp::priority),
         {"seal", "PRIORITY", true, tintColor(TaskStamp::priority), clear}},
        {"checklist off", NoteFormOptions::checklistChip(QString()), {"checklist", "Checklist", false, idle, clear}},
        {"checklist on",
         NoteFormOptions::checklistChip(QStringLiteral("milk\n- [ ] eggs")),
         {"checklist", "Add item", true, QColor("#FFE169"), at20("#FFE169")}},
        {"due off", NoteFormOptions::dueChip(false, due, english), {"calendar", "Due Date", false, idle, clear}},
        {"due on",
         NoteFormOptions::dueChip(true, due, english),
         {"calendar.badge.clock", "Dec 24", true, QColor("#FFE169"), at20("#FFE169")}},
        {"repeat off", NoteFormOptions::repeatChip(Recurrence::none), {"repeat", "Repeat", false, idle, clear}},
        {"repeat on",
         NoteFormOptions::repeatChip(Recurrence::every3Days),
         {"repeat", "Every 3 days", true, QColor("#4CC9F0"), at20("#4CC9F0")}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.look.symbol, c.expected.symbol) << c.name;
        EXPECT_EQ(c.look.title, c.expected.title) << c.name;
        EXPECT_EQ(c.look.active, c.expected.active) << c.name;
        EXPECT_EQ(c.look.foreground.rgba(), c.expected.foreground.rgba()) << c.name;
        // Colours with alpha 0 look the same whatever their red, green and blue are, so they are
        // all compared as 0.
        EXPECT_EQ(c.look.background.alpha() == 0 ? 0u : c.look.background.rgba(),
                  c.expected.background.alpha() == 0 ? 0u : c.expected.background.rgba())
            << c.name;
    }
    // The chip and the card write a day alike, in the locale's own form.
    const QLocale de(QLocale::German, QLocale::Germany);
    // Checks that the date follows the locale: German puts the day first, "5. März", while the
    // English row above gives "Dec 24".
    const QDateTime march5(QDate(2026, 3, 5), QTime(9, 0));
    EXPECT_EQ(NoteFormOptions::dueChip(true, march5, de).title, QStringLiteral("5. März"));
    // The card's label also depends on the current moment, here thirty days earlier, 3 February.
    // It has to come out as the plain day, the same text as on the chip.
    EXPECT_EQ(NoteFormOptions::dueChip(true, march5, de).title,
              CardFace::dueLabel(march5, march5.addDays(-30), de, Calendar::current()));
}

// The lists follow allCases, so adding, removing or moving an enum case changes them and fails
// here. The texts for "none" differ from the chip titles: the menu says "No Stamp" and "Does not
// repeat" where the chips say "Stamp" and "Repeat".
TEST(NoteChipLook, MenuTextsInCaseOrder)
{
    QStringList papers, stamps, repeats;
    for (PaperTheme t : allCases<PaperTheme>())
        papers << NoteFormOptions::displayText(t);
    for (TaskStamp s : allCases<TaskStamp>())
        stamps << NoteFormOptions::displayText(s);
    for (Recurrence r : allCases<Recurrence>())
        repeats << NoteFormOptions::displayText(r);
    EXPECT_EQ(papers, (QStringList{"Plain Paper", "Graph Paper", "Lined Notebook", "Parchment", "Dark Craft"}));
    EXPECT_EQ(stamps, (QStringList{"No Stamp", "URGENT", "FOCUS", "PRIORITY", "STAR", "IDEA", "APPROVED"}));
    EXPECT_EQ(repeats,
              (QStringList{"Does not repeat", "Every day", "Weekdays", "Every week", "Every 3 days", "Every month"}));
}

} // namespace
