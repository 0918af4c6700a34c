/*
 * Tests a login item stored as a desktop entry in XDG autostart folders, with a temporary folder
 * standing in for both the user's config folder and the system one. The fixture hands out the
 * paths and builds login items over them, while the tests write and read the entry files directly.
 * A user entry takes precedence over a system entry of the same file name, and that rule drives
 * both status and what turning the item off has to do. The last test needs no folders: it checks
 * that a program path survives being turned into an Exec value and parsed back.
 */
#include "platform/linux/XdgAutostartLoginItem.h"

#include "platform/linux/DesktopEntryIndex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Status = LoginItem::Status;

// GoogleTest builds a new fixture for each test, so tests never see one another's entries; the
// folder is deleted with the fixture.
class Autostart : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString home() const { return dir.filePath(QStringLiteral("config")); }
    QString system() const { return dir.filePath(QStringLiteral("xdg")); }
    QString binary() const { return dir.filePath(QStringLiteral("bin/vastrelkin")); }

    // Opening for writing is enough to create the empty program file. A failed ASSERT here keeps
    // the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath(QStringLiteral("bin")));
        QFile exe(binary());
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    }

    XdgAutostartLoginItem item() const { return XdgAutostartLoginItem(home(), {system()}, binary()); }

    // Returns void because ASSERT_TRUE needs a plain return. A failure therefore leaves this
    // helper but not the calling test, which goes on.
    static void write(const QString &path, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString userEntry() const { return home() + QStringLiteral("/autostart/app.vastrelkin.Vastrelkin.desktop"); }
    QString systemEntry() const { return system() + QStringLiteral("/autostart/app.vastrelkin.Vastrelkin.desktop"); }
    // A missing file and an empty one both read as an empty array.
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(Autostart, StatusFollowsTheUserAndSystemEntries)
{
    const QByteArray ours = XdgAutostartLoginItem::entryText(binary(), false);
    const QByteArray hidden = XdgAutostartLoginItem::entryText(binary(), true);
    // A packaged entry names the program without a folder. It still counts as enabled, while a
    // user entry with a different full path does not.
    const QByteArray packaged = "[Desktop Entry]\nType=Application\nName=Vastrelkin\nExec=vastrelkin\n";
    const QByteArray other = XdgAutostartLoginItem::entryText(QStringLiteral("/opt/old/vastrelkin"), false);
    struct Case {
        const char *name;
        QByteArray user;   // empty: no user entry
        QByteArray system; // empty: no system entry
        Status expected;
    };
    const Case cases[] = {
        {"no entry", {}, {}, Status::notRegistered},
        {"user entry", ours, {}, Status::enabled},
        {"hidden user entry", hidden, {}, Status::notRegistered},
        {"system entry only", {}, packaged, Status::enabled},
        {"system entry hidden by the user", hidden, packaged, Status::notRegistered},
        {"entry for another binary", other, {}, Status::notRegistered},
        {"another binary over a system entry", other, packaged, Status::notRegistered},
        {"hidden system entry",
         {},
         "[Desktop Entry]\nType=Application\nExec=vastrelkin\nHidden=true\n",
         Status::notRegistered},
    };
    for (const Case &c : cases) {
        // The cases share one folder, so entries from the previous case must go first. Removing a
        // file that isn't there just returns false.
        QFile::remove(userEntry());
        QFile::remove(systemEntry());
        if (!c.user.isEmpty())
            write(userEntry(), c.user);
        if (!c.system.isEmpty())
            write(systemEntry(), c.system);
        // A new item for each case, so the result can come only from the files just written.
        EXPECT_EQ(item().status(), c.expected) << c.name;
    }
}

TEST_F(Autostart, TurningOnAndOffWritesAndRemovesTheUserEntry)
{
    // One object is kept through the whole test, so status has to follow the file changes made by
    // its own calls.
    XdgAutostartLoginItem login = item();
    EXPECT_EQ(login.registerItem(), std::nullopt);
    EXPECT_EQ(login.status(), Status::enabled);
    const auto entry = DesktopEntryIndex::parse(read(userEntry()));
    ASSERT_TRUE(entry);
    EXPECT_EQ(XdgAutostartLoginItem::execProgram(entry->exec), binary());

    EXPECT_EQ(login.unregisterItem(), std::nullopt);
    // With no system entry to override, turning off deletes the file instead of leaving a hidden
    // one.
    EXPECT_FALSE(QFile::exists(userEntry()));
    EXPECT_EQ(login.status(), Status::notRegistered);
    EXPECT_EQ(login.unregisterItem(), std::nullopt) << "already off";
}

TEST_F(Autostart, TurningOffASystemEntryHidesItForTheUser)
{
    write(systemEntry(), "[Desktop Entry]\nType=Application\nName=Vastrelkin\nExec=vastrelkin\n");
    XdgAutostartLoginItem login = item();
    ASSERT_EQ(login.status(), Status::enabled);
    EXPECT_EQ(login.unregisterItem(), std::nullopt);
    // The newlines on both sides make this match a whole line, not part of another key or value.
    EXPECT_TRUE(read(userEntry()).contains("\nHidden=true\n"));
    EXPECT_EQ(login.status(), Status::notRegistered);
    // Turning on again must replace the hiding entry, since a user entry left hidden would keep
    // winning over the system one.
    EXPECT_EQ(login.registerItem(), std::nullopt);
    EXPECT_FALSE(read(userEntry()).contains("Hidden"));
    EXPECT_EQ(login.status(), Status::enabled);
}

TEST_F(Autostart, AWriteThatFailsReportsTheSystemsTextAndChangesNothing)
{
    // A regular file where the folder should be: fails for root too.
    QDir().mkpath(home());
    write(home() + QStringLiteral("/autostart"), "not a folder");
    XdgAutostartLoginItem login = item();
    const std::optional<QString> error = login.registerItem();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->startsWith(home() + QStringLiteral("/autostart: "))) << error->toStdString();
    // "/autostart: " is 12 characters long, so a greater size means at least one character follows
    // the prefix.
    EXPECT_GT(error->size(), home().size() + 12) << "the system's own text follows the path";
    EXPECT_EQ(login.status(), Status::notRegistered);
    EXPECT_EQ(read(home() + QStringLiteral("/autostart")), QByteArray("not a folder"));
}

TEST(AutostartExec, ProgramPathsSurviveQuotingAndTheFormatsEscapes)
{
    const QString paths[] = {
        QStringLiteral("/usr/bin/vastrelkin"),
        QStringLiteral("/home/a b/My Apps/vastrelkin"),
        QStringLiteral("/tmp/q\"uote/$HOME/`id`/back\\slash/100%/x"),
        QStringLiteral("/tmp/tab\there/new\nline/caf\u00e9"),
    };
    for (const QString &path : paths) {
        const QString value = XdgAutostartLoginItem::execValue(path);
        EXPECT_TRUE(value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) << value.toStdString();
        // A raw line break would end the Exec line early and lose the rest of the path.
        EXPECT_FALSE(value.contains(QLatin1Char('\n')));
        // Read back as a file reader does: string escapes first, then the argument.
        const QByteArray file = "[Desktop Entry]\nType=Application\nName=x\nExec=" + value.toUtf8() + "\n";
        const auto entry = DesktopEntryIndex::parse(file);
        ASSERT_TRUE(entry);
        EXPECT_EQ(XdgAutostartLoginItem::execProgram(entry->exec), path) << value.toStdString();
    }
    // Without quotes the program ends at the first space; an opening quote that is never closed
    // yields an empty string, not a partial path.
    EXPECT_EQ(XdgAutostartLoginItem::execProgram(QStringLiteral("vastrelkin --flag")), QStringLiteral("vastrelkin"));
    EXPECT_EQ(XdgAutostartLoginItem::execProgram(QStringLiteral("\"/no/closing quote")), QString());
}

} // namespace
