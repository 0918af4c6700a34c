#pragma once

#include "board/ContentView.h"
#include "model/Task.h"

// The board's two note forms for tests that look at the board, not the editors: a plain
// form with a back button ("BoardFormBack") that calls the form's close.
QWidget *fakeBoardForm(const QString &title, std::function<void()> back, QWidget *parent);

inline void useFakeBoardForms(ContentView::Services &s)
{
    s.makeAddTaskView = [](std::function<void()> onCancel, std::function<void()>, QWidget *parent) {
        return fakeBoardForm(QStringLiteral("New note"), std::move(onCancel), parent);
    };
    s.makeTaskNoteView = [](Task *task, std::function<void()> onClosed, QWidget *parent) {
        return fakeBoardForm(task ? task->text() : QString(), std::move(onClosed), parent);
    };
}
