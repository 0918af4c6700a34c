#include "board/UndoKeyMonitor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace {
// Counts the Z key presses that reach the field itself.
struct ZCounter : QObject {
    int presses = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Z)
            ++presses;
        return false;
    }
};
} // namespace

TEST(UndoKeyMonitorWidgetTest, CtrlZIsTakenFromEveryFieldAndCtrlShiftZPasses)
{
    int undos = 0;
    UndoKeyMonitor monitor([&] { ++undos; });

    // A field in a window of its own: the board need not be shown or focused.
    QLineEdit field;
    field.show();
    field.activateWindow();
    field.setFocus();
    ZCounter counter;
    field.installEventFilter(&counter);
    QTest::keyClicks(&field, QStringLiteral("abc"));

    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(field.text(), "abc"); // the field's own undo never ran
    EXPECT_EQ(counter.presses, 0);

    // Caps Lock gives an upper-case character; Alt held too still undoes.
    QKeyEvent caps(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("Z"));
    QApplication::sendEvent(&field, &caps);
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(undos, 3);
    EXPECT_EQ(counter.presses, 0);

    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(undos, 3);
    EXPECT_EQ(counter.presses, 1);

    QTest::keyClick(&field, Qt::Key_Z);
    EXPECT_EQ(field.text(), "abcz");
    EXPECT_EQ(undos, 3);

    // Without a callback the key is still consumed.
    monitor.setOnUndo({});
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field.text(), "abcz");
}
