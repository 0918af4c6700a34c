#pragma once

#include "model/NoteWindowRegistry.h"
#include "platform/Clock.h"

#include <QIcon>
#include <QMetaObject>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class Defaults;
class ModelContext;
class QObject;
class Task;

// Everything the note forms ask of the rest of the application. The shell wires the
// shared instances (store, editor context, reminders, sounds, haptics, board window);
// tests install recorders.
struct NoteEditorServices {
    Clock clock;
    Defaults *defaults = nullptr; // required: a deleted note's docked offset goes with it
    // The store's main context; null while there is no store.
    std::function<ModelContext *()> context;
    // The bundle identifier of the last other application that was in front, read now.
    std::function<std::optional<QString>()> lastExternalBundleID;
    // Calls `changed` (with `receiver` as the connection's context) whenever the last
    // other application changes.
    std::function<QMetaObject::Connection(QObject *receiver, std::function<void()> changed)> observeLastExternalApp;
    std::function<void(const Task &)> scheduleReminders;  // replaces the note's reminders
    std::function<void(const QString &)> cancelReminders; // by the stored id text
    std::function<void()> playStick;
    std::function<void()> playCrush;
    std::function<void()> hapticTap;
    // The board window's frame in up space; none without the shared delegate or its board.
    std::function<std::optional<QRectF>()> boardFrame;
    // The desktop note windows (tear-off, close); null before the board window exists.
    NoteWindowRegistryProvider noteWindows;
    // Hides the board at once, the plain way (no tuck, dismiss state untouched).
    std::function<void()> hideBoard;
    std::function<void(const QString &)> postTaskDidUpdate; // the stored id text
    // The display name and icon of an application by bundle identifier.
    std::function<std::optional<QString>(const std::optional<QString> &)> appName;
    std::function<std::optional<QIcon>(const std::optional<QString> &)> appIcon;
    // Whether this desktop can keep a window out of screen capture.
    std::function<bool()> canHideFromScreenCapture;
    std::function<bool()> reduceMotion;
};
