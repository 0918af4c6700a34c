#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;

// Ctrl+Z, application-wide: an event filter on the application that takes the undo key
// before any window or text field sees it, also while the board is hidden, and calls
// onUndo. Ctrl+Shift+Z and everything else pass on untouched. Alt or Super held as well
// still undo. Installed at construction, removed at destruction.
class UndoKeyMonitor : public QObject {
    Q_OBJECT
public:
    explicit UndoKeyMonitor(std::function<void()> onUndo = {}, QObject *parent = nullptr);
    ~UndoKeyMonitor() override;

    void setOnUndo(std::function<void()> onUndo) { m_onUndo = std::move(onUndo); }

    // Whether this key press is the undo key (by the key the layout produces, so Caps
    // Lock does not matter).
    static bool isUndoKey(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onUndo;
};
