/*
 * Watches the application's events for the undo chord through the stages of a keystroke: the
 * shortcut override, the press and the release. The callback runs at the press, and returning true
 * ends delivery of the event.
 */
#include "board/UndoKeyMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>

UndoKeyMonitor::UndoKeyMonitor(std::function<void()> onUndo, QObject *parent)
    : QObject(parent), m_onUndo(std::move(onUndo))
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

UndoKeyMonitor::~UndoKeyMonitor()
{
    // At shutdown the application object may already be gone.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool UndoKeyMonitor::isUndoKey(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    return mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::ShiftModifier) && event.key() == Qt::Key_Z;
}

bool UndoKeyMonitor::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claim the chord so no shortcut of a text field or menu takes it first.
        if (isUndoKey(*static_cast<QKeyEvent *>(event))) {
            // Accepting the override makes Qt send the chord on as an ordinary KeyPress, which is
            // where the callback runs.
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (isUndoKey(*static_cast<QKeyEvent *>(event))) {
            // Consumed whether or not a callback runs; a held key undoes once.
            if (m_onUndo && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
                m_onUndo();
            return true;
        }
        break;
    case QEvent::KeyRelease:
        // Holds while Ctrl is still down; a Z released after Ctrl no longer matches and passes on.
        if (isUndoKey(*static_cast<QKeyEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
