/*
 * Checks, with a table of window type lists, which windows stand for the front application.
 * Entries that are not standard types are skipped, and the first standard one decides. An empty
 * list counts as a normal window, whereas std::nullopt, a list that could not be read, does not
 * count.
 */
#include "platform/linux/FrontWindowRule.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *what;
    // Order matters: NORMAL then DOCK counts, DOCK then NORMAL does not.
    QList<QByteArray> types;
    bool counts;
};

TEST(FrontWindowRule, OnlyApplicationWindowsStandForTheFrontApplication)
{
    const QByteArray vendor = "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE";
    // Completes the atom name, so t("DOCK") gives _NET_WM_WINDOW_TYPE_DOCK.
    const auto t = [](const char *kind) { return QByteArray("_NET_WM_WINDOW_TYPE_") + kind; };
    const Case cases[] = {
        {"no type: a normal window", {}, true},
        {"normal", {t("NORMAL")}, true},
        {"dialog", {t("DIALOG")}, true},
        {"utility palette", {t("UTILITY")}, true},
        {"toolbar", {t("TOOLBAR")}, true},
        {"dock (a panel)", {t("DOCK")}, false},
        {"desktop", {t("DESKTOP")}, false},
        {"notification bubble", {t("NOTIFICATION")}, false},
        {"menu", {t("MENU")}, false},
        {"popup menu", {t("POPUP_MENU")}, false},
        {"dropdown menu", {t("DROPDOWN_MENU")}, false},
        {"tooltip", {t("TOOLTIP")}, false},
        {"splash", {t("SPLASH")}, false},
        {"combo list", {t("COMBO")}, false},
        {"drag icon", {t("DND")}, false},
        {"vendor type, then normal", {vendor, t("NORMAL")}, true},
        {"vendor type, then dock", {vendor, t("DOCK")}, false},
        {"unknown atom, then menu", {"?", t("MENU")}, false},
        {"first standard type decides", {t("NORMAL"), t("DOCK")}, true},
        {"first standard type decides, furniture first", {t("DOCK"), t("NORMAL")}, false},
        {"only vendor types", {vendor}, true},
    };
    for (const Case &c : cases) {
        // Adds the case's description to a failure message, as the loop runs one assertion for the
        // whole table.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FrontWindowRule::countsAsApplication(c.types), c.counts);
    }
    // Types that could not be read: unknown, so the window does not stand for an application.
    EXPECT_FALSE(FrontWindowRule::countsAsApplication(std::nullopt));
}

} // namespace
