/*
 * Builds the NoteEditorServices that the editor tests hand to a form or model, with each effect
 * noted in one shared list so that tests can check the order. Store and reminder engine are real,
 * while the notification centre and the note windows are fakes. Tests steer it through the plain
 * fields now, lastExternal and boardFrame, which the services read when they are called and not
 * when they are made.
 */
#pragma once

#include "editors/NoteEditorServices.h"
#include "model/NotificationEngine.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "platform/store/ModelContext.h"
#include "support/FakeNoteWindows.h"
#include "support/FakeUserNotificationCenter.h"
#include "support/StoreFixture.h"

#include <QDateTime>
#include <QObject>
#include <QRectF>
#include <QStringList>
#include <QTimeZone>

#include <optional>

// Services for the note forms that write every effect into `events` in the order it
// happened, over a real store and a real reminder engine on a fake centre.
struct EditorRecorder {
    // The zone is fixed, so results do not depend on the machine's own. The day comes last: at(15,
    // 30, 21) is 21 December 2026, 15:30.
    static QDateTime at(int hour, int minute = 0, int day = 18)
    {
        return QDateTime(QDate(2026, 12, day), QTime(hour, minute), QTimeZone("Europe/Berlin"));
    }

    // Declaration order matters here: reminders is handed center and a clock reading now, and
    // windows is handed events, so those stand above them.
    StoreFixture store;
    Defaults defaults;
    FakeUserNotificationCenter center;
    QDateTime now = at(10, 0);
    NotificationEngine reminders{&center, [this] { return now; }, QStringLiteral("app.vastrelkin.Vastrelkin")};
    QStringList events;
    FakeNoteWindows windows{&events};
    std::optional<QString> lastExternal;
    std::optional<QRectF> boardFrame = QRectF(1200, 600, 390, 390);
    // Context object of the didSave connection. As the last member it is destroyed first, which
    // cuts the connection before events and store go away.
    QObject guard;

    EditorRecorder()
    {
        QObject::connect(&store.context(), &ModelContext::didSave, &guard, [this] { events << "save"; });
        // Stands in for the board's tear-off: marks the note and saves.
        windows.onTearOff = [this](Task &task) {
            // The save in here is the second "save" that tests see right after "tearOff".
            task.setIsTornOff(true);
            store.context().save();
        };
    }

    // The functions capture this, so the recorder has to outlive each form that uses them and must
    // stay where it is.
    NoteEditorServices services()
    {
        NoteEditorServices s;
        s.clock = [this] { return now; };
        s.defaults = &defaults;
        s.context = [this] { return &store.context(); };
        s.lastExternalBundleID = [this] { return lastExternal; };
        s.scheduleReminders = [this](const Task &task) {
            events << "schedule";
            reminders.schedule(task);
        };
        s.cancelReminders = [this](const QString &key) {
            events << "cancel";
            reminders.cancel(key);
        };
        s.playStick = [this] { events << "stick"; };
        s.playCrush = [this] { events << "crush"; };
        s.hapticTap = [this] { events << "haptic"; };
        s.boardFrame = [this] { return boardFrame; };
        s.noteWindows = windows.provider();
        s.hideBoard = [this] { events << "hideBoard"; };
        s.postTaskDidUpdate = [this](const QString &) { events << "taskDidUpdate"; };
        s.appName = [](const std::optional<QString> &id) -> std::optional<QString> {
            if (id == QStringLiteral("org.gnome.TextEditor"))
                return QStringLiteral("Text Editor");
            return std::nullopt;
        };
        s.appIcon = [](const std::optional<QString> &) { return std::optional<QIcon>(); };
        s.canHideFromScreenCapture = [] { return true; };
        s.reduceMotion = [] { return true; };
        return s;
    }

    // A stored note, as the board would hand it to the edit form.
    Task *storedNote(const QString &text, std::optional<QDateTime> due = std::nullopt,
                     Recurrence recurrence = Recurrence::none)
    {
        auto *task = new Task(text, QStringLiteral("#FF7597"), due, recurrence, TaskTag::none, std::nullopt,
                              std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none, QStringLiteral("General"),
                              false, false, {}, 0, now);
        store.context().insert(task);
        store.context().save();
        // Drops the "save" of this setup, so a test's event list starts with what the form does.
        events.clear();
        return task;
    }

    // Keeps the part of the identifier after its last hyphen and adds day and time in Berlin, as
    // in "due 18 15:30". Sorting makes the result independent of the order of scheduling.
    QStringList pendingReminders() const
    {
        QStringList out;
        for (const NotificationRequest &r : center.pending)
            out << r.identifier.section(u'-', -1) + u' '
                    + r.fireDate.toTimeZone(QTimeZone("Europe/Berlin")).toString(QStringLiteral("dd HH:mm"));
        out.sort();
        return out;
    }
};
