#pragma once

#include <QObject>

// Tooltips never take the pointer: a tooltip shown over a button (the pin chip's over
// "Stick Note") lets the click through to what is under it.
class InputlessToolTips : public QObject {
    Q_OBJECT
public:
    // Watches every window the application shows; one per application.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
