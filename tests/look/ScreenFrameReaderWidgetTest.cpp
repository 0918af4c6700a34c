/*
 * Checks the rectangle a widget reports for itself on screen, measured upwards from the bottom of
 * the primary screen. The reports arrive through a callback that appends to a list, and the tests
 * compare its last entry or its length after moving, hiding or detaching the widget. The static
 * screenFrame gives the same rectangle on request, or an empty one when there is none.
 */
#include "look/ScreenFrameReader.h"

#include "platform/ScreenCoordinates.h"

#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Reports {
    QList<QRectF> frames;
    ScreenFrameReader::OnChange action()
    {
        // The action keeps a pointer to this object, so a copy of Reports would not receive what
        // the original's action records.
        return [this](const QRectF &frame) { frames.append(frame); };
    }
};

TEST(ScreenFrameReaderWidgetTest, ReportsTheUntransformedRectangleInUpSpace)
{
    QWidget window;
    window.setGeometry(100, 200, 300, 200);
    auto *card = new QWidget(&window);
    card->setGeometry(10, 20, 60, 40);
    Reports reports;
    new ScreenFrameReader(card, reports.action());
    window.show();

    // Qt global (110, 220, 60 x 40), turned to the primary screen's bottom-left origin.
    const QRectF expected = ScreenCoordinates::fromQt(QRectF(110, 220, 60, 40));
    // The lower edge is 220 + 40 = 260 below the top of the screen, so measured upwards it lies at
    // the height less 260. In this space topLeft is the corner with the smallest y, the lower one.
    EXPECT_EQ(expected.topLeft(), QPointF(110, ScreenCoordinates::primaryGeometry().height() - 260));
    ASSERT_FALSE(reports.frames.isEmpty());
    EXPECT_EQ(reports.frames.last(), expected);
    EXPECT_EQ(ScreenFrameReader::screenFrame(card), expected);

    // A layout change reports again; repeated reports of the same rectangle are allowed.
    const qsizetype before = reports.frames.size();
    // The window is visible, so Qt delivers the move within this call and the report needs no
    // event loop. The new x is 100 + 30 = 130.
    card->setGeometry(30, 20, 60, 40);
    EXPECT_GT(reports.frames.size(), before);
    EXPECT_EQ(reports.frames.last(), ScreenCoordinates::fromQt(QRectF(130, 220, 60, 40)));
}

TEST(ScreenFrameReaderWidgetTest, NothingIsReportedWithoutAWindowOrASize)
{
    QWidget window;
    window.setGeometry(100, 200, 300, 200);
    auto *card = new QWidget(&window);
    Reports reports;
    auto *reader = new ScreenFrameReader(card, reports.action());

    // Not shown yet: not in a window.
    card->setGeometry(10, 20, 60, 40);
    reader->report();
    EXPECT_TRUE(reports.frames.isEmpty());
    EXPECT_EQ(ScreenFrameReader::screenFrame(card), QRectF());

    // Shown but not laid out (empty size).
    card->resize(0, 0);
    window.show();
    reader->report();
    EXPECT_TRUE(reports.frames.isEmpty());
    EXPECT_EQ(ScreenFrameReader::screenFrame(card), QRectF());
    EXPECT_EQ(ScreenFrameReader::screenFrame(nullptr), QRectF());

    // Taken out of its window: no report.
    card->resize(60, 40);
    // The resize alone has produced a report, since the window is already shown; the count below
    // starts from there.
    ASSERT_FALSE(reports.frames.isEmpty());
    const qsizetype before = reports.frames.size();
    // Without a parent the card is hidden and no longer belongs to the window, so the test has to
    // delete it itself.
    card->setParent(nullptr);
    reader->report();
    EXPECT_EQ(reports.frames.size(), before);
    delete card;
}

TEST(ScreenFrameReaderWidgetTest, UpdateReplacesTheActionBeforeReporting)
{
    QWidget window;
    window.setGeometry(100, 100, 200, 200);
    auto *card = new QWidget(&window);
    card->setGeometry(5, 5, 50, 50);
    Reports first;
    Reports second;
    auto *reader = new ScreenFrameReader(card, first.action());
    window.show();
    const qsizetype firstCount = first.frames.size();
    // The new action is called once straight away, although nothing moved, and the old one gets
    // nothing more.
    reader->update(second.action());
    EXPECT_EQ(first.frames.size(), firstCount);
    ASSERT_EQ(second.frames.size(), 1);
    EXPECT_EQ(second.frames.front(), ScreenCoordinates::fromQt(QRectF(105, 105, 50, 50)));
}

} // namespace
