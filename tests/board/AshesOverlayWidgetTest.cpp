/*
 * Shows an AshesOverlay in a real window and measures the laid-out child widgets, which are looked
 * up by object name. The overlay takes plain Task pointers and callbacks, so the tests with notes
 * keep the owning vector declared ahead of the overlay: it is destroyed later and the pointers
 * stay valid throughout. One test runs several sets of texts through the same geometry checks, one
 * renders a picture on request, and one compares the flame with the title beside it.
 */
#include "board/AshesOverlay.h"

#include "model/Task.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

std::unique_ptr<Task> ash(const QString &text)
{
    auto task = std::make_unique<Task>(text, QStringLiteral("#FFE169"), std::nullopt, Recurrence::none);
    task->setIsBurned(true);
    return task;
}

} // namespace

TEST(AshesOverlayWidgetTest, EveryReviveShowsWhateverTheTexts)
{
    // 400 letters without a space offer no word boundary to wrap at, so a layout that breaks only
    // between words would grow far past the 390 point window and push the button out.
    const QString word(400, QLatin1Char('w'));
    const QString longText = QStringLiteral("milk eggs bread butter cheese apples pears flour sugar salt "
                                            "coffee tea rice beans lentils onions garlic");
    const struct {
        const char *name;
        QStringList texts;
    } cases[] = {
        {"one short", {QStringLiteral("burned")}},
        {"an unbreakable word", {QStringLiteral("short"), word, QStringLiteral("after")}},
        {"a long text", {longText, QStringLiteral("x")}},
        {"a word in a line", {QStringLiteral("see ") + word + QStringLiteral(" later")}},
    };
    for (const auto &c : cases) {
        std::vector<std::unique_ptr<Task>> notes;
        QList<Task *> burned;
        for (const QString &t : c.texts) {
            notes.push_back(ash(t));
            burned.append(notes.back().get());
        }
        int revived = 0;
        AshesOverlay overlay(
            burned, [] {}, [&revived](Task &) { ++revived; }, [] {});
        overlay.resize(390, 390);
        overlay.show();
        // Positions and scroll ranges are final only after the window is shown and laid out, so
        // nothing is measured before this.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay));
        auto *scroll = overlay.findChild<QScrollArea *>(QStringLiteral("AshesList"));
        ASSERT_NE(scroll, nullptr);
        QWidget *viewport = scroll->viewport();
        // A maximum of 0 means there is nothing to scroll sideways: the rows are no wider than the
        // viewport.
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << c.name;

        const auto revives = overlay.findChildren<QPushButton *>(QStringLiteral("AshesRevive"));
        ASSERT_EQ(revives.size(), c.texts.size()) << c.name;
        for (QPushButton *revive : revives) {
            // The button is mapped to the viewport because its own position is relative to its
            // parent. QRect::right() is x + width - 1, so a button flush with the edge of a 300
            // wide viewport ends at 299.
            const QRect inView(revive->mapTo(viewport, QPoint(0, 0)), revive->size());
            EXPECT_LE(inView.right(), viewport->width() - 1) << c.name;
            // A button could also stay in view by being squeezed, so it has to be at least as wide
            // as its label.
            EXPECT_GE(revive->width(), revive->fontMetrics().horizontalAdvance(revive->text())) << c.name;
        }
        // Texts wrap anywhere and stop at two lines.
        for (QWidget *text : overlay.findChildren<QWidget *>(QStringLiteral("AshesText"))) {
            const int line = text->fontMetrics().lineSpacing();
            // The 2 is slack for rounding: with a line spacing of 16 the limit is 34, well short
            // of a third line.
            EXPECT_LE(text->height(), 2 * line + 2) << c.name;
        }
        // The sweep button follows the list at the column's spacing: no empty band between.
        auto *sweep = overlay.findChild<QPushButton *>(QStringLiteral("AshesSweep"));
        ASSERT_NE(sweep, nullptr);
        // QRect::bottom() is top + height - 1, hence the extra 1: a list at 40 with height 100 has
        // its bottom at 139, and a button at 152 gives 152 - 139 - 1 = 12.
        EXPECT_EQ(sweep->geometry().top() - scroll->geometry().bottom() - 1, 12) << c.name;
        // All these rows fit in 180 points: the list is as tall as they are.
        const auto rows = overlay.findChildren<QWidget *>(QStringLiteral("AshesRow"));
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << c.name;
        // The lower edge of the last row falls on the lower edge of the viewport, so the row is
        // neither cut off nor followed by blank space.
        EXPECT_EQ(rows.last()->mapTo(viewport, QPoint(0, rows.last()->height())).y(), viewport->height()) << c.name;
        QTest::mouseClick(revives.last(), Qt::LeftButton);
        EXPECT_EQ(revived, 1) << c.name;
    }
}

// With $VASTRELKIN_DOCS_DIR set, the overlay with three ashes is kept there as ashes-overlay.png.
TEST(AshesOverlayWidgetTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("VASTRELKIN_DOCS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "VASTRELKIN_DOCS_DIR is not set";
    std::vector<std::unique_ptr<Task>> notes;
    QList<Task *> burned;
    for (const QString &t : {QStringLiteral("Reply to the landlord about the heating"),
                             QStringLiteral("https://example.org/a/very/long/link/that/never/breaks/anywhere/at/all"),
                             QStringLiteral("Water the plants")}) {
        notes.push_back(ash(t));
        burned.append(notes.back().get());
    }
    QWidget board;
    board.resize(390, 390);
    QPalette pal = board.palette();
    pal.setColor(QPalette::Window, QColor(0x26, 0x26, 0x2A));
    board.setPalette(pal);
    board.setAutoFillBackground(true);
    // The board is the parent and deletes the overlay, so there is no delete here.
    auto *overlay = new AshesOverlay(
        burned, [] {}, [](Task &) {}, [] {}, &board);
    overlay->resize(board.size());
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    // Two pixels per point: the 390 point board fills 780 pixels, and the ratio set below lets
    // render() keep working in points.
    QImage img(board.size() * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    board.render(&img);
    EXPECT_TRUE(img.save(dir + QStringLiteral("/ashes-overlay.png")));
}

TEST(AshesOverlayWidgetTest, TheFlameIsDrawnAtTheTitlesSize)
{
    AshesOverlay overlay(
        {}, [] {}, [](Task &) {}, [] {});
    overlay.resize(390, 390);
    overlay.show();
    auto *title = overlay.findChild<QLabel *>(QStringLiteral("AshesTitle"));
    auto *flame = overlay.findChild<QLabel *>(QStringLiteral("AshesFlame"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(flame, nullptr);
    EXPECT_TRUE(title->font().bold());
    // QFontInfo tells the size of the font really in use, where QFont would only repeat what was
    // asked for.
    EXPECT_EQ(QFontInfo(title->font()).pixelSize(), 13);
    // The size is taken in points: a 26 pixel pixmap with a ratio of 2 counts as 13.
    EXPECT_EQ(flame->pixmap().deviceIndependentSize().toSize(), QSize(13, 13));
}
