/*
 * Checks that a tooltip on screen lets mouse input pass to what lies under it once the watcher is
 * installed.
 */
#include "look/InputlessToolTips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWindow>

TEST(InputlessToolTipsWidgetTest, AShownToolTipLetsThePointerThrough)
{
    InputlessToolTips::install();
    InputlessToolTips::install(); // a second install adds no second watcher
    EXPECT_EQ(qApp->findChildren<InputlessToolTips *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);

    QPushButton button(QStringLiteral("Stick Note"));
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QToolTip::showText(button.mapToGlobal(QPoint(4, 4)), QStringLiteral("Switch to an app first"), &button);
    QWidget *tip = nullptr;
    // QToolTip gives no access to its popup, so the test looks for a visible top-level widget of
    // tooltip type.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->windowType() == Qt::ToolTip && w->isVisible())
            tip = w;
    }
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The widget attribute only steers delivery inside Qt; the flag on the native window is what
    // the window system sees.
    ASSERT_NE(tip->windowHandle(), nullptr);
    EXPECT_TRUE(tip->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    QToolTip::hideText();
}
