/*
 * Looks for the trash tile of the dock and checks each source the search can fall back on. A frame
 * found through accessibility wins and is stored as text; failing that, a stored frame is used if
 * it is readable, wide enough and centred on the screen asked about; failing that, the place is
 * estimated from the dock's preferences and the strip the screen reserves. Frames have their y
 * axis pointing up, while the element tree reports y downwards, so the tree search turns its
 * result over. Fake services and elements replace the system in all tests.
 */
#include "desktop/DockTrashLocator.h"

#include <gtest/gtest.h>

namespace {

using Frames = DockTrashLocator::ScreenFrames;
using Prefs = DockTrashLocator::DockPreferences;

// A 1440 x 900 screen with a 70-point dock strip at the bottom and a 25-point bar on top.
const Frames bottomDock{QRectF(0, 0, 1440, 900), QRectF(0, 70, 1440, 805)};

// Five pinned applications but four ids, so the tile count has to come from persistentApps and the
// ids serve to tell which running applications are pinned. showRecents stays unset, which counts
// as shown.
Prefs examplePrefs()
{
    Prefs p;
    p.tileSize = 48;
    p.persistentApps = 5;
    p.pinnedBundleIDs = {"org.one", "org.two", "org.three", "org.four"}; // one entry without an id
    p.persistentOthers = 2;
    p.recentApps = 4;
    return p;
}

// Three running applications that are not pinned, and two that are.
const QStringList running{"org.one", "com.x", "org.two", "com.y", ""};

// Tiles are counted as n = P + O + E + 1, the last being the trash: 5 + 2 + 4 + 1 = 12. The width
// is 48 n + 21.6 s + 9.6 for s separators, centred on the screen. E is the larger of unpinned
// running applications and recents, or just the former when recents are hidden. The empty id in
// the running list counts as unpinned.
TEST(DockTrashLocatorTest, EstimateCountsTheDocksTiles)
{
    struct Case {
        const char *name;
        Frames screen;
        std::optional<Prefs> prefs;
        QRectF expected;
    };
    Prefs hidden = examplePrefs();
    hidden.showRecents = false;
    Prefs shownExplicitly = examplePrefs();
    shownExplicitly.showRecents = true;
    Prefs fewRecents = examplePrefs();
    fewRecents.recentApps = 1;
    // The same dock on a screen 600 wide would put the tile at 561.6, so it is held at 600 - 48 =
    // 552.
    const Frames narrow{QRectF(0, 0, 600, 900), QRectF(0, 70, 600, 805)};
    const Case cases[] = {
        // E = 4, n = 12, s = 2, W = 628.8: x = 720 + 314.4 - 52.8; y centres the tile in the strip.
        {"recents shown", bottomDock, examplePrefs(), QRectF(981.6, 11, 48, 48)},
        {"recents shown explicitly", bottomDock, shownExplicitly, QRectF(981.6, 11, 48, 48)},
        // E = 3, s = 1: n = 11, W = 528 + 21.6 + 9.6 = 559.2.
        {"recents hidden", bottomDock, hidden, QRectF(720 + 279.6 - 52.8, 11, 48, 48)},
        // E = max(R, recents) = 3, s = 2: W = 528 + 43.2 + 9.6 = 580.8.
        {"more running than recent", bottomDock, fewRecents, QRectF(720 + 290.4 - 52.8, 11, 48, 48)},
        // 300 + 314.4 - 52.8 passes the right edge minus a tile.
        {"kept on the screen", narrow, examplePrefs(), QRectF(552, 11, 48, 48)},
        // Preferences that list nothing: P = O = 0, E = R = 5 (every running application counts), s = 2.
        {"empty preferences", bottomDock, Prefs{}, QRectF(720 + (6 * 48 + 0.9 * 48 + 9.6) / 2 - 52.8, 11, 48, 48)},
        // No dock to read: a bottom strip is a panel, and the corner stays where it is
        // whatever runs.
        {"no preferences", bottomDock, std::nullopt, QRectF(1440 - 40 - 24, 36 - 24, 48, 48)},
        {"no preferences, side panel", Frames{QRectF(0, 0, 1440, 900), QRectF(60, 30, 1380, 870)}, std::nullopt,
         QRectF(1440 - 40 - 24, 36 - 24, 48, 48)},
    };
    for (const Case &c : cases) {
        const QRectF r = DockTrashLocator::estimatedFrame(c.screen, c.prefs, running);
        // Origins are sums of decimal fractions and need a tolerance; the size is passed through
        // and can be compared directly.
        EXPECT_NEAR(r.x(), c.expected.x(), 1e-9) << c.name;
        EXPECT_NEAR(r.y(), c.expected.y(), 1e-9) << c.name;
        EXPECT_EQ(r.size(), c.expected.size()) << c.name;
    }

    // Nothing running or listed: one tile and one separator.
    const QRectF lone = DockTrashLocator::estimatedFrame(bottomDock, Prefs{}, {});
    // 48 + 21.6 + 9.6 = 79.2. With no extra applications the second separator goes away as well.
    EXPECT_NEAR(lone.x(), 720 + 79.2 / 2 - 52.8, 1e-9);
    // Without preferences the list of running applications must not move the result, as there is
    // no tile count for it to feed.
    EXPECT_EQ(DockTrashLocator::estimatedFrame(bottomDock, std::nullopt, running),
              DockTrashLocator::estimatedFrame(bottomDock, std::nullopt, {}));
}

TEST(DockTrashLocatorTest, DockOnASideOrHiddenFallsBackToItsStrip)
{
    struct Case {
        const char *name;
        Frames screen;
        std::optional<double> tile;
        QRectF expected;
    };
    // A dock at the side is read from the gap between full and visible frame. On the right the gap
    // runs from 1370 to 1440, so the tile is centred at 1405; on the left it is 80 wide, centred
    // at 40. The height of the centre is 0.55 of the tile, 26.4 for 48 and 35.2 for 64. Without a
    // usable gap the centre lies 40 in from the right edge and 36 up. The last screen's 3-point
    // gap is too thin to count as a dock, and its offset gives 100 + 36 = 136.
    const Case cases[] = {
        {"right, no tile size",
         {QRectF(0, 0, 1440, 900), QRectF(0, 0, 1370, 875)},
         std::nullopt,
         QRectF(1405 - 24, 26.4 - 24, 48, 48)},
        {"right, tile 64",
         {QRectF(0, 0, 1440, 900), QRectF(0, 0, 1370, 875)},
         64.0,
         QRectF(1405 - 32, 0.55 * 64 - 32, 64, 64)},
        {"left", {QRectF(0, 0, 1440, 900), QRectF(80, 0, 1360, 875)}, std::nullopt, QRectF(40 - 24, 26.4 - 24, 48, 48)},
        {"hidden",
         {QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875)},
         std::nullopt,
         QRectF(1400 - 24, 36 - 24, 48, 48)},
        {"hidden, screen off the origin",
         {QRectF(-1280, 100, 1280, 1024), QRectF(-1280, 103, 1280, 1000)},
         std::nullopt,
         QRectF(-40 - 24, 136 - 24, 48, 48)},
    };
    for (const Case &c : cases) {
        Prefs prefs;
        prefs.tileSize = c.tile;
        const QRectF r = DockTrashLocator::estimatedFrame(c.screen, prefs, {});
        EXPECT_NEAR(r.x(), c.expected.x(), 1e-9) << c.name;
        EXPECT_NEAR(r.y(), c.expected.y(), 1e-9) << c.name;
        EXPECT_EQ(r.size(), c.expected.size()) << c.name;
    }
}

// Writing uses one fixed layout, while reading accepts spaces, tabs, signs, exponents and a
// missing digit on either side of the point. Still, the whole text has to match: two pairs in
// nested braces, each number finite.
TEST(DockTrashLocatorTest, FrameTextRoundTripsAndRejectsAnythingElse)
{
    const QRectF frame(1203.5, 4, 52.25, 60);
    EXPECT_EQ(DockTrashLocator::frameText(frame), "{{1203.5, 4}, {52.25, 60}}");
    EXPECT_EQ(DockTrashLocator::parseFrameText(DockTrashLocator::frameText(frame)), frame);
    EXPECT_EQ(DockTrashLocator::parseFrameText("{{-10,2e1},{ 30 , .5 }}"), QRectF(-10, 20, 30, 0.5));

    // Each entry breaks one thing: a missing number or brace, text before or after, a word or a
    // hex value in place of a decimal, an extra comma. 1e999 is spelled correctly but overflows a
    // double to infinity, so it is refused too.
    const char *malformed[] = {
        "",
        "garbage",
        "{{1, 2}, {3}}",
        "{{1, 2}, {3, 4}",
        "{{1, 2}, {3, 4}} trailing",
        "x{{1, 2}, {3, 4}}",
        "{{nan, 2}, {3, 4}}",
        "{{inf, 2}, {3, 4}}",
        "{{1e999, 2}, {30, 40}}",
        "{{1, 2, 3}, {30, 40}}",
        "{1, 2, 30, 40}",
        "{{0x10, 2}, {30, 40}}",
        "{{1,,2}, {30, 40}}",
    };
    for (const char *text : malformed)
        EXPECT_FALSE(DockTrashLocator::parseFrameText(QString::fromLatin1(text)).has_value()) << text;

    // Long stored values are refused at once: a well-formed frame drowned in spaces, and the
    // digit runs that once took a backtracking match minutes.
    const QString padded = QString(300, u' ') + QStringLiteral("{{1, 2}, {30, 40}}");
    EXPECT_FALSE(DockTrashLocator::parseFrameText(padded).has_value());
    const QString digits = QString(200000, u'1');
    for (const QString &text :
         {QStringLiteral("{{") + digits, QStringLiteral("{{1, 2}, {") + digits + QStringLiteral("}")})
        EXPECT_FALSE(DockTrashLocator::parseFrameText(text).has_value());
    // Under the cap, near-misses with long digit runs still fail fast (no nested quantifier).
    const QString run = QString(200, u'7');
    // The numbers can all be read, and 200 digits still fit a double; what makes the text
    // malformed is its missing last brace.
    EXPECT_FALSE(DockTrashLocator::parseFrameText(QStringLiteral("{{") + run + QStringLiteral(".")
                                                  + QStringLiteral(", 1}, {2, 3}"))
                     .has_value());
    EXPECT_EQ(DockTrashLocator::parseFrameText(QStringLiteral("{{ 7. ,\t-.5},{1e2,3E-1}}")), QRectF(7, -0.5, 100, 0.3));
}

struct Store {
    // Absent and present-but-empty are different states here, and the search has to cope with
    // both.
    std::optional<QString> text;
    QStringList writes;
    int accessibilityCalls = 0;
};

// The store is captured by reference and must outlive the services, while the accessibility answer
// is a copy. A stored frame goes both to the record of writes and to text, so a later search would
// read it back. Missing preferences and an empty list of running applications send the estimate to
// its fixed corner.
DockTrashLocator::Services servicesFor(Store &store, std::optional<QRectF> accessibility)
{
    DockTrashLocator::Services s;
    s.accessibilityFrame = [&store, accessibility] {
        ++store.accessibilityCalls;
        return accessibility;
    };
    s.storedFrameText = [&store] { return store.text; };
    s.storeFrameText = [&store](const QString &text) {
        store.writes.append(text);
        store.text = text;
    };
    s.dockPreferences = [] { return std::optional<Prefs>(); };
    s.runningApplications = [] { return QStringList(); };
    return s;
}

TEST(DockTrashLocatorTest, AccessibilityFrameWinsAndIsStored)
{
    // x = 3000 lies far beyond a screen 1440 wide. A frame from accessibility is not checked
    // against the screen, since the dock may be on another one.
    Store store;
    // Returned as found, even off this screen.
    const QRectF found(3000, 4, 52, 60);
    EXPECT_EQ(DockTrashLocator::trashFrame(bottomDock, servicesFor(store, found)), found);
    EXPECT_EQ(store.writes, QStringList{"{{3000, 4}, {52, 60}}"});

    // Later searches fail: the stored frame serves the screen that holds its centre only.
    store.text = "{{1200, 4}, {52, 60}}";
    // The centre, 1200 + 26 = 1226, is on this screen.
    EXPECT_EQ(DockTrashLocator::trashFrame(bottomDock, servicesFor(store, std::nullopt)), QRectF(1200, 4, 52, 60));
    // This screen starts at x = 1440 and so does not hold the centre at 1226; the stored frame is
    // skipped in favour of the estimate.
    const Frames other{QRectF(1440, 0, 1280, 1024), QRectF(1440, 0, 1280, 1000)};
    EXPECT_EQ(DockTrashLocator::trashFrame(other, servicesFor(store, std::nullopt)),
              DockTrashLocator::estimatedFrame(other, std::nullopt, {}));
    // The one write came from the accessibility hit. Stored and estimated frames are not written
    // back, so a guess can't pass for a found frame later.
    EXPECT_EQ(store.writes.size(), 1);
}

TEST(DockTrashLocatorTest, StoredFrameMustBeWiderThanEightPointsAndReadable)
{
    const QRectF estimate = DockTrashLocator::estimatedFrame(bottomDock, std::nullopt, {});
    struct Case {
        std::optional<QString> text;
        std::optional<QRectF> expected;
    };
    // The width has to be more than 8: exactly 8 is refused and 8.5 accepted. A negative width,
    // unreadable text, a null string and an absent value all end at the same estimate.
    const Case cases[] = {
        {QString("{{700, 10}, {8, 40}}"), std::nullopt},
        {QString("{{700, 10}, {8.5, 40}}"), QRectF(700, 10, 8.5, 40)},
        {QString("{{700, 10}, {-40, 40}}"), std::nullopt},
        {QString("{{nan, 10}, {40, 40}}"), std::nullopt},
        {QString("{{700, 10}, {40, 40}"), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        Store store;
        store.text = c.text;
        EXPECT_EQ(DockTrashLocator::trashFrame(bottomDock, servicesFor(store, std::nullopt)),
                  c.expected.value_or(estimate))
            << c.text.value_or("(absent)").toStdString();
        // Accessibility is asked once before the stored text counts, even when that text is
        // usable.
        EXPECT_EQ(store.accessibilityCalls, 1);
    }
}

// A tree node whose answers a test sets directly. Reading the title counts as a visit, which lets
// a test prove that a node was not looked at. An empty list of children means a readable leaf,
// whereas no list at all means the children could not be read.
class FakeElement : public DockTrashLocator::Element {
public:
    QString titleText, roleText, subroleText, descriptionText;
    std::optional<QRectF> frameRect;
    std::optional<std::vector<std::shared_ptr<const Element>>> kids = std::vector<std::shared_ptr<const Element>>{};
    mutable int visits = 0;

    QString title() const override
    {
        ++visits;
        return titleText;
    }
    QString role() const override { return roleText; }
    QString subrole() const override { return subroleText; }
    QString description() const override { return descriptionText; }
    std::optional<QRectF> frame() const override { return frameRect; }
    std::optional<std::vector<std::shared_ptr<const Element>>> children() const override { return kids; }
};

std::shared_ptr<FakeElement> element(QString title, std::optional<QRectF> frame = std::nullopt, QString role = {})
{
    auto e = std::make_shared<FakeElement>();
    e->titleText = std::move(title);
    e->frameRect = frame;
    e->roleText = std::move(role);
    return e;
}

// Its height of 900 is what turns y over: the new y is 900 minus the old y minus the frame's
// height.
const QRectF primary(0, 0, 1440, 900);

TEST(DockTrashLocatorTest, TreeSearchFindsTheTrashItemAndTurnsItsFrameUp)
{
    struct Case {
        const char *name;
        std::shared_ptr<FakeElement> item;
        bool found;
    };
    const auto make = [](const char *title, const char *subrole, const char *description, QRectF frame) {
        auto e = element(QString::fromUtf8(title), frame);
        e->subroleText = QString::fromUtf8(subrole);
        e->descriptionText = QString::fromUtf8(description);
        return e;
    };
    // One matching trait is enough: the subrole, a title equal to trash or bin after trimming and
    // ignoring case, or a description that contains either word. "Papierkorb" itself does not
    // match; its description does. A match also needs both sides of its frame above 8 points.
    const Case cases[] = {
        {"subrole", make("", "AXTrashDockItem", "", QRectF(1200, 840, 52, 60)), true},
        {"title in lower case with spaces", make("  trash \n", "", "", QRectF(1200, 840, 52, 60)), true},
        {"title bin", make("BIN", "", "", QRectF(1200, 840, 52, 60)), true},
        {"description with Bin", make("Papierkorb", "", "Recycle BiN item", QRectF(1200, 840, 52, 60)), true},
        {"description with trash", make("", "", "the Trash", QRectF(1200, 840, 52, 60)), true},
        {"not a candidate", make("Files", "", "file manager", QRectF(1200, 840, 52, 60)), false},
        {"eight points high", make("Trash", "", "", QRectF(1200, 840, 52, 8)), false},
        {"eight points wide", make("Trash", "", "", QRectF(1200, 840, 8, 60)), false},
    };
    for (const Case &c : cases) {
        const auto found = DockTrashLocator::findTrash({c.item}, primary);
        EXPECT_EQ(found.has_value(), c.found) << c.name;
        // Guards the dereference, so that a wrong result fails the check above instead of reading
        // an empty optional.
        if (found && c.found) {
            EXPECT_EQ(*found, QRectF(1200, 0, 52, 60)) << c.name; // 900 - 840 - 60
        }
    }
}

TEST(DockTrashLocatorTest, TreeSearchOrderAndDepth)
{
    // A candidate whose frame is too small is passed over; its children are searched.
    auto flat = element("Trash", QRectF(0, 0, 52, 8));
    flat->kids->push_back(element("Trash", QRectF(10, 800, 40, 40)));
    // The child is returned with y = 900 - 800 - 40 = 60.
    EXPECT_EQ(DockTrashLocator::findTrash({flat}, primary), QRectF(10, 60, 40, 40));

    // A list is searched from its last child; other roles from the first.
    for (const char *role : {"AXList", "AXGroup", "MyDockRole"}) {
        auto list = element("", std::nullopt, QString::fromLatin1(role));
        list->kids->push_back(element("Trash", QRectF(100, 800, 40, 40)));
        list->kids->push_back(element("Trash", QRectF(200, 800, 40, 40)));
        EXPECT_EQ(DockTrashLocator::findTrash({list}, primary)->x(), 200) << role;
    }
    auto plain = element("", std::nullopt, "AXApplication");
    plain->kids->push_back(element("Trash", QRectF(100, 800, 40, 40)));
    plain->kids->push_back(element("Trash", QRectF(200, 800, 40, 40)));
    EXPECT_EQ(DockTrashLocator::findTrash({plain}, primary)->x(), 100);

    // The top level is searched from the first child; unreadable children end a branch.
    auto unreadable = element("");
    unreadable->kids.reset();
    // The node without readable children comes first and must end just its own branch, so the
    // search still reaches the next root.
    EXPECT_EQ(DockTrashLocator::findTrash({unreadable, plain}, primary)->x(), 100);

    // Depth 0 to 7 are examined; a Trash at depth 8 never is.
    const auto chain = [](int trashDepth) {
        auto trash = element("Trash", QRectF(300, 800, 40, 40));
        std::shared_ptr<FakeElement> node = trash;
        for (int depth = trashDepth - 1; depth >= 0; --depth) {
            auto parent = element("");
            parent->kids->push_back(node);
            node = parent;
        }
        return std::make_pair(node, trash);
    };
    auto [reachable, deep7] = chain(7);
    EXPECT_TRUE(DockTrashLocator::findTrash({reachable}, primary).has_value());
    auto [tooDeep, deep8] = chain(8);
    EXPECT_FALSE(DockTrashLocator::findTrash({tooDeep}, primary).has_value());
    // Zero visits shows that the search stops before depth 8, rather than reading the node and
    // then rejecting it.
    EXPECT_EQ(deep8->visits, 0);
}

} // namespace
