/*
 * Writes each call as a line of text to the log and files the note's id by kind of call.
 */
#include "support/FakeNoteWindows.h"

#include "model/Task.h"

void FakeNoteWindows::tearOffTask(Task &task, std::optional<QRectF> near)
{
    log() << (near ? QStringLiteral("tearOff beside %1,%2").arg(near->x()).arg(near->y())
                   : QStringLiteral("tearOff cascade"));
    tornOff << task.idText();
    nears << near;
    // Runs last, so the hook finds the tear-off already recorded.
    if (onTearOff)
        onTearOff(task);
}

void FakeNoteWindows::closePanel(const QString &taskKey)
{
    log() << QStringLiteral("closePanel");
    closed << taskKey;
}

void FakeNoteWindows::redockTask(Task &task)
{
    log() << QStringLiteral("redock");
    redocked << task.idText();
}
