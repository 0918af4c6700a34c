#include "board/BoardSurfaceView.h"
#include "board/card/CardFace.h"
#include "look/ChecklistRows.h"
#include "look/PaperTextureView.h"
#include "look/StampBadgeView.h"
#include "platform/SymbolIcon.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const Calendar berlin(QTimeZone("Europe/Berlin"), {Qt::Saturday, Qt::Sunday});

QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone("Europe/Berlin"));
}

// A fixed sequence of numbers in [0, 1], repeated.
UnitRandom sequence(std::vector<double> values)
{
    // The index sits behind a shared pointer because a UnitRandom may be copied: copies then carry
    // on one sequence instead of each starting over. It also lets the non-mutable lambda advance
    // the index. An empty list would make the modulo divide by zero.
    auto i = std::make_shared<size_t>(0);
    return [values, i] { return values[(*i)++ % values.size()]; };
}

TEST(CardFace, HoursUntilMidnightAndBurnWarningAtBoundaries)
{
    struct Case {
        QDateTime now;
        double hours;
        bool smoldering;
        int shown;
    };
    // The day is taken to end at 23:59:59, which explains the odd second in each row: 16:59:58
    // leaves 7 h 0 min 1 s, or 7 + 1/3600. The burn starts at exactly 7 hours, so that extra
    // second still keeps it off. The shown number rounds up: 7.0003 gives 8, 6.9997 would give 7,
    // and 0 stays 0.
    const Case cases[] = {
        {at(2026, 6, 10, 16, 59, 58), 7.0 + 1.0 / 3600, false, 8},
        {at(2026, 6, 10, 16, 59, 59), 7.0, true, 7},
        {at(2026, 6, 10, 17, 30, 0), 6.5 - 1.0 / 3600, true, 7},
        {at(2026, 6, 10, 23, 59, 59), 0.0, true, 0},
        {at(2026, 6, 10, 23, 59, 59, 600), 0.0, true, 0}, // past the end: never negative
        // Spring forward (02:00 -> 03:00): an hour fewer really passes before the day ends.
        {at(2026, 3, 29, 1, 0, 0), 22.0 - 1.0 / 3600, false, 22},
        // Fall back (03:00 -> 02:00): an hour more.
        {at(2026, 10, 25, 1, 0, 0), 24.0 - 1.0 / 3600, false, 24},
        {at(2026, 10, 25, 20, 0, 0), 4.0 - 1.0 / 3600, true, 4},
    };
    for (const Case &c : cases) {
        const double hours = CardFace::hoursUntilMidnight(c.now, berlin);
        EXPECT_NEAR(hours, c.hours, 1e-6) << c.now.toString(Qt::ISODateWithMs).toStdString();
        // The other arguments are held at values that allow the burn, so the hours alone decide
        // the outcome here.
        EXPECT_EQ(CardFace::isSmoldering(true, false, Recurrence::none, hours, false, std::nullopt), c.smoldering)
            << c.now.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(CardFace::burnHours(hours), c.shown) << c.now.toString(Qt::ISODate).toStdString();
    }
}

TEST(CardFace, BurnWarningNeedsEveryCondition)
{
    const double late = 3;
    // This is the baseline: each call below changes one argument from a burning state and expects
    // the burn to stop. The last argument has three states, where false and nullopt both let the
    // card burn and true stops it.
    EXPECT_TRUE(CardFace::isSmoldering(true, false, Recurrence::none, late, false, false));
    EXPECT_FALSE(CardFace::isSmoldering(false, false, Recurrence::none, late, false, std::nullopt));
    EXPECT_FALSE(CardFace::isSmoldering(true, true, Recurrence::none, late, false, std::nullopt));
    EXPECT_FALSE(CardFace::isSmoldering(true, false, Recurrence::daily, late, false, std::nullopt));
    EXPECT_FALSE(CardFace::isSmoldering(true, false, Recurrence::none, late, true, std::nullopt));
    EXPECT_FALSE(CardFace::isSmoldering(true, false, Recurrence::none, late, false, true));

    // Only a stored Boolean false turns the burn off.
    EXPECT_TRUE(CardFace::dailyBurnOn(QVariant()));
    EXPECT_TRUE(CardFace::dailyBurnOn(QVariant(true)));
    // QVariant would convert both this string and the 0 below to false, so a plain toBool() would
    // fail here. The stored type has to be checked before the value.
    EXPECT_TRUE(CardFace::dailyBurnOn(QVariant(QStringLiteral("false"))));
    EXPECT_TRUE(CardFace::dailyBurnOn(QVariant(0)));
    EXPECT_FALSE(CardFace::dailyBurnOn(QVariant(false)));
}

TEST(CardFace, OverdueAndDueLabels)
{
    const QDateTime afternoon = at(2026, 12, 18, 15, 0, 0);
    // Non-repeating due at 00:00 today: overdue all day.
    EXPECT_TRUE(CardFace::isOverdue(at(2026, 12, 18, 0, 0, 0), Recurrence::none, afternoon, berlin));
    EXPECT_FALSE(CardFace::isOverdue(at(2026, 12, 18, 15, 0, 1), Recurrence::none, afternoon, berlin));
    // Repeating due at 09:00 today: not overdue today, overdue from the next midnight.
    EXPECT_FALSE(CardFace::isOverdue(at(2026, 12, 18, 9, 0, 0), Recurrence::daily, afternoon, berlin));
    EXPECT_TRUE(CardFace::isOverdue(at(2026, 12, 18, 9, 0, 0), Recurrence::daily, at(2026, 12, 19, 0, 0, 0), berlin));

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    struct Case {
        QDateTime due;
        QLocale locale;
        QString label;
    };
    const Case cases[] = {
        {at(2026, 12, 18, 0, 0, 0), us, "Today"},
        {at(2026, 12, 18, 23, 59, 59), us, "Today"},
        {at(2026, 12, 19, 0, 0, 0), us, "Tomorrow"},
        {at(2026, 12, 20, 9, 0, 0), us, "Dec 20"},
        {at(2027, 3, 5, 9, 0, 0), us, "Mar 5"},  // another year: no year
        {at(2025, 11, 2, 9, 0, 0), us, "Nov 2"}, // past
        {at(2027, 3, 5, 9, 0, 0), de, QStringLiteral("5. M\u00e4rz")},
        {at(2027, 3, 5, 9, 0, 0), QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("3\u67085\u65e5")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CardFace::dueLabel(c.due, afternoon, c.locale, berlin), c.label) << c.due.toString().toStdString();
}

// The nine values are the multiples of 0.4 from -1.6 to 1.6, that is steps -4 to 4. Ids are
// random, so seeing all nine is a matter of odds: with an even spread, 400 draws miss a value with
// a chance of far less than one in a billion.
TEST(CardFace, TiltIsOneOfNineStableValues)
{
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        const QUuid id = QUuid::createUuid();
        const double a = CardFace::naturalAngle(id);
        // Compared exactly, since the angle must depend on the id alone; otherwise a card would
        // shift between repaints.
        EXPECT_EQ(a, CardFace::naturalAngle(id));
        const double steps = a / 0.4;
        // 0.4 has no exact binary form, so the quotient is only close to a whole number and needs
        // a tolerance.
        EXPECT_NEAR(steps, std::round(steps), 1e-9);
        EXPECT_GE(a, -1.6 - 1e-9);
        EXPECT_LE(a, 1.6 + 1e-9);
        seen.insert(int(std::lround(steps)));
    }
    EXPECT_EQ(seen.size(), 9u);
}

TEST(CardFace, PaletteCycleAndFocusTitles)
{
    EXPECT_EQ(CardFace::nextColor("#FFE169"), "#FF7597");
    EXPECT_EQ(CardFace::nextColor("#4CC9F0"), "#3A86FF");
    EXPECT_EQ(CardFace::nextColor("#C77DFF"), "#FFE169");
    // An unknown colour gives the same result as the first one, #FFE169, so cycling from it
    // continues with the second entry. The lower-case and empty inputs below take this path too.
    EXPECT_EQ(CardFace::nextColor("#123456"), "#FF7597");
    EXPECT_EQ(CardFace::nextColor("#ffe169"), "#FF7597"); // case matters
    EXPECT_EQ(CardFace::nextColor(""), "#FF7597");
    EXPECT_EQ(CardFace::focusTitle(false), "Commit to Focus");
    EXPECT_EQ(CardFace::focusTitle(true), "Remove from Focus");
}

TEST(PaperTexture, LinesPerTheme)
{
    // Picks the lines of one direction and reduces each to its single fixed coordinate: x for
    // vertical lines, y for the others.
    const auto xs = [](const QList<QLineF> &lines, bool vertical) {
        QList<qreal> out;
        for (const QLineF &l : lines) {
            if ((l.x1() == l.x2()) == vertical)
                out << (vertical ? l.x1() : l.y1());
        }
        return out;
    };
    EXPECT_EQ(xs(PaperTexture::graphLines(QSizeF(40, 40)), true), (QList<qreal>{16, 32}));
    EXPECT_EQ(xs(PaperTexture::graphLines(QSizeF(40, 40)), false), (QList<qreal>{16, 32}));
    // A line that would fall exactly on the far edge is left out, so a width of 16 has no vertical
    // line. The rules below behave alike: they start at 26 and step by 20, and a height of 26 has
    // none.
    EXPECT_TRUE(xs(PaperTexture::graphLines(QSizeF(16, 40)), true).isEmpty());
    EXPECT_EQ(xs(PaperTexture::linedRules(QSizeF(50, 100)), false), (QList<qreal>{26, 46, 66, 86}));
    EXPECT_TRUE(PaperTexture::linedRules(QSizeF(50, 26)).isEmpty());
    EXPECT_EQ(PaperTexture::linedMargin(QSizeF(50, 26)), QLineF(20, 0, 20, 26));

    const QList<QLineF> drafting = BoardSurface::draftingLines(QSizeF(390, 390));
    // Twenty lines ending at 380 fit a grid that starts at 0 with a step of 20. Unlike the paper
    // lines, this grid keeps a line on the far edge, as the width of 400 shows.
    EXPECT_EQ(xs(drafting, true).size(), 20);
    EXPECT_EQ(xs(drafting, true).last(), 380);
    EXPECT_EQ(xs(drafting, false).size(), 20);
    EXPECT_EQ(xs(BoardSurface::draftingLines(QSizeF(400, 390)), true).last(), 400);
}

TEST(PaperTexture, SpecksFromTheInjectedSource)
{
    // Extremes of the source land on the bounds, all included.
    const auto specks = PaperTexture::parchmentSpecks(QSizeF(100, 50), sequence({0.0, 1.0, 1.0, 1.0, 0.0, 0.0}));
    ASSERT_EQ(specks.size(), 60);
    EXPECT_EQ(specks[0], QRectF(0, 50, 1.6, 1.6));
    EXPECT_EQ(specks[1], QRectF(100, 0, 0.5, 0.5));

    const auto cork = BoardSurface::corkSpecks(QSizeF(200, 100), sequence({0.5, 0.25, 1.0, 0.2, 1.0, 0.0, 0.0, 0.9}));
    ASSERT_EQ(cork.size(), 180);
    EXPECT_EQ(cork[0].rect, QRectF(100, 25, 3, 2.1));
    EXPECT_TRUE(cork[0].dark);
    EXPECT_EQ(cork[1].rect, QRectF(200, 0, 1, 0.7));
    EXPECT_FALSE(cork[1].dark);

    // A cached texture does not change between paints: specks are drawn once per key.
    int calls = 0;
    PaperTexture::setRandomSource([&calls] {
        ++calls;
        return 0.5;
    });
    const QImage first = PaperTexture::pixmap(QSize(80, 60), PaperTheme::parchment, Qt::yellow, 1).toImage();
    const int afterFirst = calls;
    const QImage second = PaperTexture::pixmap(QSize(80, 60), PaperTheme::parchment, Qt::yellow, 1).toImage();
    EXPECT_EQ(afterFirst, 180);
    EXPECT_EQ(calls, afterFirst);
    EXPECT_EQ(first, second);
    PaperTexture::pixmap(QSize(80, 60), PaperTheme::parchment, Qt::green, 1);
    EXPECT_EQ(calls, 2 * afterFirst); // another colour is another texture
    PaperTexture::setRandomSource({});
}

TEST(ChecklistRows, RowsPositionsAndCounter)
{
    using Row = ChecklistRows::Row;
    const QString text = QStringLiteral("Plan\n- [ ] open\n- [X] shouted\n\n  \t \n  indented\n- [x] done");
    EXPECT_TRUE(ChecklistRows::isChecklistFace(text));
    const QList<Row> rows = ChecklistRows::rows(text);
    const QList<Row> expected = {
        {Row::Kind::text, 0, "Plan", false},   {Row::Kind::item, 1, "open", false},
        {Row::Kind::item, 2, "shouted", true}, {Row::Kind::text, 5, "  indented", false},
        {Row::Kind::item, 6, "done", true},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(ChecklistRows::counterText(*StickyChecklist::progress(text)), "2/3");
    // Toggling the position a row carries flips exactly that line.
    EXPECT_EQ(StickyChecklist::toggle(text, rows[4].position),
              QStringLiteral("Plan\n- [ ] open\n- [X] shouted\n\n  \t \n  indented\n- [ ] done"));

    const QString gaps = QStringLiteral("- [ ] a\n\n   \n- [ ] b");
    const QList<Row> two = ChecklistRows::rows(gaps);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[1].position, 3);

    EXPECT_FALSE(ChecklistRows::isChecklistFace(QStringLiteral("just a note")));
    EXPECT_EQ(ChecklistRows::plainLineLimit(2), 5);
    EXPECT_EQ(ChecklistRows::plainLineLimit(4), 7);
}

TEST(FaceSymbols, EverySymbolTheFacesNameIsDrawn)
{
    const QStringList used = {"pin.fill",
                              "gearshape",
                              "flame.fill",
                              "checkmark",
                              "ellipsis",
                              "star.fill",
                              "scope",
                              "calendar",
                              "repeat",
                              "exclamationmark.triangle.fill",
                              "flag.fill",
                              "lightbulb.fill",
                              "checkmark.seal.fill",
                              "checkmark.square.fill",
                              "square",
                              "xmark",
                              "chevron.left",
                              "trash",
                              "lock.fill",
                              "lock.open",
                              "note.text",
                              "checklist",
                              "seal",
                              "pencil"};
    for (const QString &name : used) {
        EXPECT_TRUE(SymbolIcon::has(name)) << name.toStdString();
        const QRectF bounds = SymbolIcon::path(name).boundingRect();
        EXPECT_TRUE(QRectF(0, 0, 24, 24).adjusted(-1, -1, 1, 1).contains(bounds)) << name.toStdString();
        EXPECT_GT(bounds.width(), 4) << name.toStdString();
    }
    EXPECT_FALSE(SymbolIcon::has("no.such.symbol"));
    EXPECT_TRUE(SymbolIcon::pixmap("no.such.symbol", 16, Qt::black).isNull());
    // Cut-outs stay clear: the middle of the ticked box is the tick's gap, not ink.
    const QPainterPath tick = SymbolIcon::path("checkmark.circle.fill");
    EXPECT_TRUE(tick.contains(QPointF(4, 12)));
    EXPECT_FALSE(tick.contains(QPointF(10.3, 15.9)));
    for (TaskStamp stamp : allCases<TaskStamp>()) {
        const auto style = StampBadge::style(stamp);
        EXPECT_EQ(style.label.isEmpty(), stamp == TaskStamp::none);
        if (stamp != TaskStamp::none) {
            EXPECT_TRUE(SymbolIcon::has(style.symbol)) << style.symbol.toStdString();
        }
        EXPECT_EQ(StampBadge::size(stamp).isEmpty(), stamp == TaskStamp::none);
    }
    EXPECT_EQ(StampBadge::style(TaskStamp::priority).label, "PRIORITY");
}

} // namespace
