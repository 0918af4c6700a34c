/*
 * Toggles the search field of a ContentView with motion switched on and moves the fade by hand
 * instead of waiting for it. Both directions run on the same board, showing first, because hiding
 * needs the field the first pass left standing.
 */
#include "board/BoardListView.h"
#include "board/ContentView.h"
#include "model/Events.h"
#include "model/PendingCrushes.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "support/BoardServices.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

TEST(BoardFilterBarWidgetTest, TheSearchFieldComesAndGoesInAFade)
{
    StoreFixture store;
    Defaults defaults;
    Events events;
    PendingCrushes pending;
    store.context().insert(new Task(QStringLiteral("one"), QStringLiteral("#FFE169"), std::nullopt, Recurrence::none));
    ASSERT_TRUE(store.context().save());
    ContentView::Services s = boardTestServices(store.context(), defaults, events, pending, systemClock());
    s.cardServices.reduceMotion = [] { return false; };
    ContentView board(s);
    board.show();
    QCoreApplication::processEvents();
    QWidget *bar = board.listView()->filterBarWidget();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    for (const bool show : {true, false}) {
        board.state().setShowSearch(show);
        QCoreApplication::processEvents();
        EXPECT_TRUE(bar->isVisible()) << show; // shown while it fades, either way
        auto *fade = qobject_cast<QGraphicsOpacityEffect *>(bar->graphicsEffect());
        ASSERT_NE(fade, nullptr) << show;
        QVariantAnimation *ease = nullptr;
        for (QVariantAnimation *a : board.listView()->findChildren<QVariantAnimation *>()) {
            // The list may hold other animations, so the fade is picked as the one that is running
            // and lasts 180 ms.
            if (a->state() == QAbstractAnimation::Running && a->duration() == 180)
                ease = a;
        }
        ASSERT_NE(ease, nullptr) << show;
        // Half of 180 ms. The wide bounds below allow for an easing curve and hold for fading in
        // and out alike.
        ease->setCurrentTime(90);
        EXPECT_GT(fade->opacity(), 0.2) << show;
        EXPECT_LT(fade->opacity(), 0.8) << show;
        // Reaching the end time finishes the animation, and the events handled next give the
        // clean-up its turn.
        ease->setCurrentTime(180);
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->isVisible(), show);
        EXPECT_EQ(bar->graphicsEffect(), nullptr); // nothing left over the field once it stands
    }
}
