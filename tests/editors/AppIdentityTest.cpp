/*
 * Checks how AppIdentity turns an application id into a display name and an icon, using a fake
 * workspace and a fake window list that each test fills. A name comes from the running application
 * first and from the installed entry second; an icon comes from the entry first and from a window
 * of the running application second. AppIdentity gets the fakes by pointer, so they are declared
 * before it and can be changed between lookups. Names once found are cached, so such a change may
 * show only after clearCache().
 */
#include "desktop/AppIdentity.h"

#include "support/FakeWindowList.h"
#include "support/FakeWorkspace.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Leaving out the icon gives an entry with a null iconName, as the "blank" case below needs.
DesktopEntry entry(const QString &id, const QString &name, const QString &icon = QString())
{
    DesktopEntry e;
    e.id = id;
    e.name = name;
    e.iconName = icon;
    return e;
}

TEST(AppIdentity, NameOfRunningThenInstalledApplication)
{
    FakeWorkspace ws;
    ws.running = {RunningApplication{QStringLiteral("org.gnome.TextEditor"), 41, QStringLiteral("Text Editor")},
                  RunningApplication{QStringLiteral("org.gnome.TextEditor"), 42, QStringLiteral("Second")},
                  RunningApplication{QStringLiteral("xterm"), 43, QString()}};
    // The entry's name differs from the running one on purpose, so the result tells which source
    // answered.
    ws.entries.insert(QStringLiteral("org.gnome.TextEditor"),
                      entry(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Editor (entry)")));
    ws.entries.insert(QStringLiteral("gimp"), entry(QStringLiteral("gimp"), QStringLiteral("GNU Image Manipulation")));
    ws.entries.insert(QStringLiteral("xterm"), entry(QStringLiteral("xterm"), QStringLiteral("XTerm")));
    // An entry with an empty name counts as no name: the lookup gives none, not an empty string.
    ws.entries.insert(QStringLiteral("nameless"), entry(QStringLiteral("nameless"), QString()));
    AppIdentity identity(&ws);
    const struct {
        std::optional<QString> id;
        std::optional<QString> name;
    } cases[] = {
        {QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor")}, // the first running one
        {QStringLiteral("gimp"), QStringLiteral("GNU Image Manipulation")},      // installed, not running
        {QStringLiteral("xterm"), QStringLiteral("XTerm")},                      // running without a name
        {QStringLiteral("nameless"), std::nullopt},
        {QStringLiteral("nowhere"), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(identity.name(c.id), c.name) << c.id.value_or(QStringLiteral("<none>")).toStdString();

    // Found names are kept; names not found are asked again.
    ws.running.clear();
    // "nowhere" was already looked up above without success. Installing it now shows that a miss
    // is not cached.
    ws.entries.insert(QStringLiteral("nowhere"), entry(QStringLiteral("nowhere"), QStringLiteral("Now Here")));
    // Nothing is running any more, so this name can only come from the cache.
    EXPECT_EQ(identity.name(QStringLiteral("org.gnome.TextEditor")), QStringLiteral("Text Editor"));
    EXPECT_EQ(identity.name(QStringLiteral("nowhere")), QStringLiteral("Now Here"));
    identity.clearCache();
    // With the cache cleared and no running application left, the same id falls through to its
    // installed entry.
    EXPECT_EQ(identity.name(QStringLiteral("org.gnome.TextEditor")), QStringLiteral("Editor (entry)"));
}

TEST(AppIdentity, IconFromTheEntrysAbsolutePathOrThemeName)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("app.png"));
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::red);
    // Stops the test here if the picture cannot be written, since the "painted" lookup below
    // depends on it.
    ASSERT_TRUE(img.save(png));

    FakeWorkspace ws;
    ws.entries.insert(QStringLiteral("painted"), entry(QStringLiteral("painted"), QStringLiteral("P"), png));
    // The path lies in the temporary directory but no file is written there, so an absolute path
    // alone is not enough for an icon.
    ws.entries.insert(QStringLiteral("missing"),
                      entry(QStringLiteral("missing"), QStringLiteral("M"), dir.filePath(QStringLiteral("gone.png"))));
    ws.entries.insert(QStringLiteral("themed"),
                      entry(QStringLiteral("themed"), QStringLiteral("T"), QStringLiteral("no-such-theme-icon-xyz")));
    ws.entries.insert(QStringLiteral("blank"), entry(QStringLiteral("blank"), QStringLiteral("B")));
    // No window list is passed, so a window's own icon cannot stand in and only the entries are
    // tested.
    AppIdentity identity(&ws);

    const auto icon = identity.icon(QStringLiteral("painted"));
    ASSERT_TRUE(icon.has_value());
    // The whole 32 x 32 picture is red, so the middle of the 16 pixel version has to be red as
    // well, however it is scaled.
    EXPECT_EQ(icon->pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(identity.icon(QStringLiteral("missing")), std::nullopt);
    EXPECT_EQ(identity.icon(QStringLiteral("themed")), std::nullopt);
    EXPECT_EQ(identity.icon(QStringLiteral("blank")), std::nullopt);
    EXPECT_EQ(identity.icon(QStringLiteral("not-installed")), std::nullopt);
    EXPECT_EQ(identity.icon(std::nullopt), std::nullopt);
    // Running applications do not count for the icon: only the installed entry does.
    ws.running = {RunningApplication{QStringLiteral("only-running"), 7, QStringLiteral("Only")}};
    EXPECT_EQ(identity.icon(QStringLiteral("only-running")), std::nullopt);
}

TEST(AppIdentity, WithoutAWorkspaceEverythingIsNone)
{
    // Built without a workspace, it must answer none to any lookup and not reach through the null
    // pointer.
    AppIdentity identity;
    EXPECT_EQ(identity.name(QStringLiteral("gimp")), std::nullopt);
    EXPECT_EQ(identity.icon(QStringLiteral("gimp")), std::nullopt);
}

} // namespace

// The steps of the fallback: the entry's icon cannot be found, the id leads to the running
// application's pid, and the pid leads to its windows in the window list.
TEST(AppIdentity, WithoutAnEntryIconTheRunningWindowsOwnIcon)
{
    FakeWorkspace ws;
    FakeWindowList windows;
    ws.running = {RunningApplication{QStringLiteral("org.example.Plain"), 61, QStringLiteral("Plain")},
                  RunningApplication{QStringLiteral("org.example.Themed"), 62, QStringLiteral("Themed")}};
    // Has an entry, but with a theme icon that does not resolve; Themed below has no entry at all.
    // Both have to go on to the windows.
    ws.entries.insert(
        QStringLiteral("org.example.Plain"),
        entry(QStringLiteral("org.example.Plain"), QStringLiteral("Plain"), QStringLiteral("no-such-icon")));
    QImage own(16, 16, QImage::Format_ARGB32);
    own.fill(QColor(0x20, 0x80, 0xE0));
    // Its front window carries none; the one behind it does.
    const auto window = [](WindowRef id, qint64 pid) {
        ListedWindow w;
        w.window = id;
        w.pid = pid;
        return w;
    };
    // Pid 61 owns 0x601 and 0x602, pid 62 owns 0x701. Only 0x602 gets an icon, so the search for
    // Plain has to go on past its first window, and Themed must not be given a picture that
    // belongs to another pid.
    windows.listed = {window(0x601, 61), window(0x602, 61), window(0x701, 62)};
    windows.icons.insert(0x602, own);
    AppIdentity identity(&ws, &windows);

    const auto icon = identity.icon(QStringLiteral("org.example.Plain"));
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->pixmap(16).toImage().pixelColor(8, 8), QColor(0x20, 0x80, 0xE0));
    // Neither the entry nor any window of it has one; nor has an application not running.
    EXPECT_FALSE(identity.icon(QStringLiteral("org.example.Themed")).has_value());
    // Not running means no pid, so there is no window to ask either.
    EXPECT_FALSE(identity.icon(QStringLiteral("org.example.Gone")).has_value());
}
