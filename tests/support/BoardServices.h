#pragma once

#include "board/ContentView.h"
#include "model/PendingCrushes.h"
#include "support/FakeBoardForms.h"

// A board's services for tests: nothing reaches the desktop, sounds are silent, motion is
// reduced and the flight completes at once; callers change what they look at.
inline ContentView::Services boardTestServices(ModelContext &context, Defaults &defaults, Events &events,
                                               PendingCrushes &pending, Clock clock)
{
    ContentView::Services s;
    s.context = &context;
    s.defaults = &defaults;
    s.clock = clock;
    s.events = &events;
    s.reduceMotion = [] { return true; };
    s.playStick = [] {};
    s.followDayChange = false;
    useFakeBoardForms(s);
    s.actions.clock = clock;
    s.actions.playStick = [] {};
    s.actions.playCrush = [] {};
    s.actions.undo = [](ModelContext &) { return false; };
    CardCrush::Services &c = s.cardServices;
    c = CardCrush::Services{};
    c.defaults = &defaults;
    c.events = &events;
    c.pending = &pending;
    c.clock = clock;
    c.playStick = [] {};
    c.playCrush = [] {};
    c.cancelReminders = [](const QString &) {};
    c.play = [](const QRectF &, const QColor &, bool, std::function<void()> done) { done(); };
    c.postCrushDidComplete = [] {};
    c.reduceMotion = [] { return true; };
    return s;
}
