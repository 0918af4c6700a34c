#pragma once

#include "platform/HotKey.h"

#include <QList>

// A hot key that grabs nothing: registration answers `nextStatus`, and tests feed
// raw presses and releases of the chord's key with their timestamps.
class FakeHotKey : public HotKey {
    Q_OBJECT
public:
    using HotKey::HotKey;

    int registerChord(Qt::Key key, Qt::KeyboardModifiers modifiers) override;
    void unregisterChord() override;
    bool isRegistered() const override { return registered; }

    void press(quint32 timestamp) { keyPressed(timestamp); }
    void release(quint32 timestamp) { keyReleased(timestamp); }
    // A renewal after a keyboard mapping change that failed.
    void failRenewal(int status)
    {
        registered = false;
        emit renewalFailed(status);
    }

    int nextStatus = 0;
    bool registered = false;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    int registerCalls = 0;
    int unregisterCalls = 0;
};
