/*
 * Tests how a Linux window is traced to an application and a document, and how two desktop
 * settings are read. Window ids pass through the desktop entry index and the bundle id table to
 * one identifier, while a window title may yield a document path. Entries are written into
 * temporary data folders, and the XSETTINGS data is built byte by byte, so neither depends on the
 * installed desktop.
 */
#include "services/ContextEngine.h"
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/LinuxBundleIds.h"
#include "platform/linux/WindowTitlePath.h"
#include "platform/linux/X11Accessibility.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/XSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <sys/stat.h>

namespace {

// The ASSERT needs a void function and leaves only this helper, so a test goes on after a failed
// open. The file is flushed and closed when `file` goes out of scope, before the index reads it.
void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(LinuxBundleIds, EveryLinuxEditorTranslatesToAnEditorTheContextReads)
{
    const QStringList editors = {
        QStringLiteral("com.microsoft.VSCode"),
        QStringLiteral("com.todesktop.230313mzl4w4u92"),
        QStringLiteral("dev.zed.Zed"),
        QStringLiteral("com.sublimetext.4"),
        QStringLiteral("com.jetbrains.intellij.ce"),
    };
    for (const QString &bundle : editors) {
        SCOPED_TRACE(bundle.toStdString());
        // Each editor is checked in both directions: its Linux ids must lead back to the same
        // bundle id, also in upper case, because window classes vary in case.
        const QStringList ids = LinuxBundleIds::linuxIdsFor(bundle);
        ASSERT_FALSE(ids.isEmpty());
        EXPECT_TRUE(ContextEngine::isCodeEditor(bundle));
        for (const QString &id : ids) {
            EXPECT_EQ(LinuxBundleIds::bundleIdentifierFor(id), bundle);
            EXPECT_EQ(LinuxBundleIds::bundleIdentifierFor(id.toUpper()), bundle);
        }
    }
    // An unknown or null id gives a null string, which lets a caller tell "no translation" from a
    // found one.
    EXPECT_TRUE(LinuxBundleIds::bundleIdentifierFor(QStringLiteral("firefox")).isNull());
    EXPECT_TRUE(LinuxBundleIds::bundleIdentifierFor(QString()).isNull());
}

TEST(DesktopEntryIndex, ReadsTheInstalledEntries)
{
    QTemporaryDir home;
    QTemporaryDir system;
    writeFile(system.filePath(QStringLiteral("applications/org.example.Viewer.desktop")),
              "# comment\n[Desktop Entry]\nType=Application\nName=Viewer\nName[de]=Betrachter\n"
              "Name[de_AT]=Anschauer\nIcon=org.example.Viewer\nExec=viewer %U\nStartupWMClass=ViewerMain\n"
              "[Desktop Action New]\nName=Not this\n");
    // The subfolder becomes part of the id, so kde/tool.desktop is looked up as "kde-tool" and
    // does not collide with tool.desktop. The C++ literal puts \s in the file, which the parser
    // turns into a space.
    writeFile(system.filePath(QStringLiteral("applications/kde/tool.desktop")),
              "[Desktop Entry]\nName=Tool\\sBox\nIcon=/opt/tool/icon.png\nExec=tool\n");
    writeFile(system.filePath(QStringLiteral("applications/gone.desktop")), "[Desktop Entry]\nName=Gone\n");
    // The same id in both folders: the home entry, listed first in the index, hides the visible
    // system entry instead of falling back to it.
    writeFile(home.filePath(QStringLiteral("applications/gone.desktop")), "[Desktop Entry]\nName=Gone\nHidden=true\n");
    writeFile(home.filePath(QStringLiteral("applications/tool.desktop")), "[Desktop Action X]\nName=Broken\n");

    // Folder order is precedence, with the first one winning. With de_DE there is no exact
    // Name[de_DE], so the lookup falls back to Name[de]; Name[de_AT] belongs to another country
    // and is not used.
    DesktopEntryIndex index({home.path(), system.path()}, QStringLiteral("de_DE.UTF-8"));
    index.preload();
    const auto viewer = index.find(QStringLiteral("org.example.Viewer"));
    ASSERT_TRUE(viewer.has_value());
    EXPECT_EQ(viewer->name, QStringLiteral("Betrachter"));
    EXPECT_EQ(viewer->iconName, QStringLiteral("org.example.Viewer"));
    EXPECT_EQ(viewer->exec, QStringLiteral("viewer %U"));
    const auto tool = index.find(QStringLiteral("kde-tool"));
    ASSERT_TRUE(tool.has_value());
    EXPECT_EQ(tool->name, QStringLiteral("Tool Box"));
    EXPECT_FALSE(index.find(QStringLiteral("gone")).has_value()) << "hidden in the user's folder";
    EXPECT_FALSE(index.find(QStringLiteral("tool")).has_value()) << "no [Desktop Entry] group first";
    // The window class matches StartupWMClass without regard to case: "viewermain" finds
    // "ViewerMain".
    EXPECT_EQ(index.findByWindowClass(QStringLiteral("viewermain"))->id, QStringLiteral("org.example.Viewer"));
    EXPECT_FALSE(index.findByWindowClass(QStringLiteral("Other")).has_value());

    // The exact de_AT name wins even though the more general de name comes later, so the last
    // match must not simply overwrite a better one.
    EXPECT_EQ(
        DesktopEntryIndex::parse("[Desktop Entry]\nName=V\nName[de_AT]=A\nName[de]=B\n", QStringLiteral("de_AT"))->name,
        QStringLiteral("A"));
    // The C locale has no translation to look for and takes the plain Name.
    EXPECT_EQ(DesktopEntryIndex::parse("[Desktop Entry]\nName=V\nName[de]=B\n", QStringLiteral("C"))->name,
              QStringLiteral("V"));
}

// Entries that are not regular files (a link to a device, a FIFO) or too large are skipped
// without being read; the regular ones beside them still are.
TEST(DesktopEntryIndex, ReadsOnlyRegularFilesWithinTheLimit)
{
    QTemporaryDir data;
    const QString apps = data.filePath(QStringLiteral("applications"));
    writeFile(apps + QStringLiteral("/plain.desktop"), "[Desktop Entry]\nName=Plain\n");
    // The group and name are valid and 26 bytes long, so the file is 262170 bytes and only its
    // size can be the reason to skip it.
    writeFile(apps + QStringLiteral("/huge.desktop"), "[Desktop Entry]\nName=Huge\n" + QByteArray(256 * 1024, '#'));
    writeFile(apps + QStringLiteral("/target.txt"), "[Desktop Entry]\nName=Linked\n");
    // A link to a regular file counts as regular, so the check has to look at the target and not
    // at the link itself.
    ASSERT_TRUE(QFile::link(apps + QStringLiteral("/target.txt"), apps + QStringLiteral("/linked.desktop")));
    // Reading this device never reaches an end of file.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), apps + QStringLiteral("/zero.desktop")));
    // Opening a FIFO for reading normally blocks until a writer appears, and here none does.
    ASSERT_EQ(::mkfifo(QFile::encodeName(apps + QStringLiteral("/fifo.desktop")).constData(), 0600), 0);

    // Read on a thread of its own, bounded: the fault is an endless read or a blocked open.
    auto index = std::make_shared<DesktopEntryIndex>(QStringList{data.path()});
    // The index and promise are shared with the thread because it may outlive this test: if the
    // read hangs, the failed ASSERT below returns while the thread still uses both.
    auto found = std::make_shared<std::promise<QStringList>>();
    auto done = found->get_future();
    std::thread([index, found] {
        QStringList names;
        for (const char *id : {"plain", "huge", "linked", "zero", "fifo"}) {
            if (const auto entry = index->find(QString::fromLatin1(id)))
                names << entry->name;
        }
        found->set_value(names);
    }).detach();
    // The timed wait must come before get(), which would otherwise block for as long as the thread
    // does.
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the read did not end";
    // The names follow the order of the id list above, not the order of files in the folder.
    EXPECT_EQ(done.get(), (QStringList{QStringLiteral("Plain"), QStringLiteral("Linked")}));
}

TEST(X11Workspace, WindowIdsToBundleIdentifiers)
{
    QTemporaryDir data;
    writeFile(data.filePath(QStringLiteral("applications/firefox.desktop")), "[Desktop Entry]\nName=Firefox\n");
    writeFile(data.filePath(QStringLiteral("applications/org.example.Term.desktop")),
              "[Desktop Entry]\nName=Term\nStartupWMClass=xterm-ish\n");
    // The index holds only these two entries. The editor rows therefore have to resolve through
    // the bundle id table, without an installed entry.
    const DesktopEntryIndex index({data.path()});
    using Ids = X11Workspace::WindowIds;
    const struct {
        const char *name;
        // The rows fill the GTK id first, then the KDE desktop file hint, then the two parts of
        // the window class. The hint loses its ".desktop" suffix. Either class part can find an
        // entry: "Firefox" matches in the fourth place, "xterm-ish" in the third. If nothing
        // matches, the fourth is returned unchanged, so foo/Foo gives "Foo".
        Ids ids;
        const char *expected; // nullptr: none
    } cases[] = {
        {"VS Code window class", Ids{{}, {}, QStringLiteral("code"), QStringLiteral("Code")}, "com.microsoft.VSCode"},
        {"Cursor window class", Ids{{}, {}, QStringLiteral("cursor"), QStringLiteral("Cursor")},
         "com.todesktop.230313mzl4w4u92"},
        {"Zed GTK id", Ids{QStringLiteral("dev.zed.Zed"), {}, {}, {}}, "dev.zed.Zed"},
        {"Sublime Text", Ids{{}, {}, QStringLiteral("sublime_text"), QStringLiteral("Sublime_text")},
         "com.sublimetext.4"},
        {"IntelliJ IDEA Community",
         Ids{{}, {}, QStringLiteral("jetbrains-idea-ce"), QStringLiteral("jetbrains-idea-ce")},
         "com.jetbrains.intellij.ce"},
        {"KDE desktop file hint",
         Ids{{}, QStringLiteral("org.kde.dolphin.desktop"), QStringLiteral("dolphin"), QStringLiteral("dolphin")},
         "org.kde.dolphin"},
        {"GTK id wins over the class",
         Ids{QStringLiteral("org.gnome.Nautilus"), {}, QStringLiteral("nautilus"), QStringLiteral("Nautilus")},
         "org.gnome.Nautilus"},
        {"class matched to an entry without case", Ids{{}, {}, QStringLiteral("Navigator"), QStringLiteral("Firefox")},
         "firefox"},
        {"class matched through StartupWMClass", Ids{{}, {}, QStringLiteral("xterm-ish"), QStringLiteral("XTermish")},
         "org.example.Term"},
        {"unknown passes through", Ids{{}, {}, QStringLiteral("foo"), QStringLiteral("Foo")}, "Foo"},
        {"nothing", Ids{}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = X11Workspace::bundleIdentifierFor(c.ids, index);
        if (c.expected)
            EXPECT_EQ(id, QString::fromUtf8(c.expected));
        else
            EXPECT_TRUE(id.isNull());
    }
}

TEST(WindowTitlePath, FindsTheFirstAbsolutePath)
{
    const QString home = QStringLiteral("/home/ann");
    const struct {
        // A path must start at a word, quote or bracket, so the slashes in "3/10" and in a web
        // address do not count, nor does a lone "/". It may contain spaces, as in "my app/x.rs",
        // but ends before " - " or " (app)". A file URL is percent-decoded, so "a%20b" becomes "a
        // b".
        const char *title;
        const char *path; // nullptr: none
    } cases[] = {
        {"/home/ann/src/app/main.c - Visual Studio Code", "/home/ann/src/app/main.c"},
        {"~/src/app/main.c (app) - Sublime Text", "/home/ann/src/app/main.c"},
        {"\xe2\x80\xa2 ~/src/app/main.c - Sublime Text", "/home/ann/src/app/main.c"},
        {"app \xe2\x80\x94 /home/ann/src/my app/x.rs", "/home/ann/src/my app/x.rs"},
        {"main.c [/home/ann/src/app] \xe2\x80\x93 IntelliJ IDEA", "/home/ann/src/app"},
        {"Editing \"/srv/w/a.txt\" now", "/srv/w/a.txt"},
        {"file:///home/ann/a%20b/c.py - Code", "/home/ann/a b/c.py"},
        {"main.c - app - Visual Studio Code", nullptr},
        {"Read https://example.org/a/b - Browser", nullptr},
        {"Inbox (3/10) | Mail", nullptr},
        {"A / B", nullptr},
        {"/", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QString path = documentPathFromTitle(QString::fromUtf8(c.title), home);
        if (c.path)
            EXPECT_EQ(path, QString::fromUtf8(c.path));
        else
            EXPECT_TRUE(path.isNull()) << path.toStdString();
    }
    // Without a home folder "~" cannot be expanded, so there is no path rather than a relative
    // one.
    EXPECT_TRUE(documentPathFromTitle(QStringLiteral("~/a.c - Sublime Text"), QString()).isNull());
}

// An XSETTINGS blob: a string setting, then the integer one.
QByteArray xsettingsBlob(bool bigEndian, qint32 animations)
{
    QByteArray out;
    auto u16 = [&](quint16 v) {
        uchar b[2];
        bigEndian ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        out.append(reinterpret_cast<const char *>(b), 2);
    };
    auto u32 = [&](quint32 v) {
        uchar b[4];
        bigEndian ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        out.append(reinterpret_cast<const char *>(b), 4);
    };
    auto name = [&](const QByteArray &n) {
        u16(quint16(n.size()));
        out.append(n);
        // The outer remainder turns a padding of 4 into 0: the 13-byte "Net/ThemeName" gets 3 zero
        // bytes, the 20-byte "Gtk/EnableAnimations" none.
        out.append(QByteArray((4 - n.size() % 4) % 4, '\0'));
        u32(0);
    };
    // The first byte announces the byte order of all the numbers after it, so it has to agree with
    // what u16 and u32 write.
    out.append(char(bigEndian ? 1 : 0));
    out.append(QByteArray(3, '\0'));
    u32(7);
    // The count must equal the number of settings appended below.
    u32(2);
    out.append(char(1));
    out.append('\0');
    name("Net/ThemeName");
    u32(5);
    // The stated length is 5, padded to 8 bytes. The size is passed explicitly because the literal
    // contains zero bytes, at which a plain append would stop.
    out.append("Adw\0\0\0\0\0", 8);
    out.append(char(0));
    out.append('\0');
    name("Gtk/EnableAnimations");
    u32(quint32(animations));
    return out;
}

TEST(XSettings, ReadsAnIntegerSetting)
{
    const QString key = QStringLiteral("Gtk/EnableAnimations");
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big endian" : "little endian");
        EXPECT_EQ(xsettingsInteger(xsettingsBlob(big, 0), key), 0);
        EXPECT_EQ(xsettingsInteger(xsettingsBlob(big, 1), key), 1);
        // A setting that exists but holds a string gives no value, not its length or a zero.
        EXPECT_FALSE(xsettingsInteger(xsettingsBlob(big, 1), QStringLiteral("Net/ThemeName")).has_value());
        const QByteArray blob = xsettingsBlob(big, 0);
        // The cuts leave nothing, one byte less than the 12-byte header, and 79 of 80 bytes, where
        // only the last byte of the integer is absent. Each must end without a value instead of
        // reading past the end.
        for (qsizetype cut : {qsizetype(0), qsizetype(11), blob.size() - 1})
            EXPECT_FALSE(xsettingsInteger(blob.left(cut), key).has_value()) << "cut at " << cut;
    }
    QByteArray badOrder = xsettingsBlob(false, 0);
    // Only 0 and 1 name a byte order here; with any other mark the numbers cannot be interpreted.
    badOrder[0] = 2;
    EXPECT_FALSE(xsettingsInteger(badOrder, key).has_value());
}

TEST(X11Accessibility, ReduceMotionOverride)
{
    // The result is an optional, so these comparisons also fail when there is no value. Case and
    // surrounding spaces are ignored.
    EXPECT_EQ(X11Accessibility::reduceMotionOverride("1"), true);
    EXPECT_EQ(X11Accessibility::reduceMotionOverride("true"), true);
    EXPECT_EQ(X11Accessibility::reduceMotionOverride("0"), false);
    EXPECT_EQ(X11Accessibility::reduceMotionOverride(" FALSE "), false);
    // Empty or unrecognized text is "no override", which is distinct from an explicit false.
    EXPECT_FALSE(X11Accessibility::reduceMotionOverride("").has_value());
    EXPECT_FALSE(X11Accessibility::reduceMotionOverride("yes please").has_value());
}

} // namespace
