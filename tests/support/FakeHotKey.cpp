/*
 * Registration returns nextStatus, counts as registered only when that is 0, and calls
 * resetKeyState either way.
 */
#include "support/FakeHotKey.h"

int FakeHotKey::registerChord(Qt::Key chordKey, Qt::KeyboardModifiers chordModifiers)
{
    ++registerCalls;
    key = chordKey;
    modifiers = chordModifiers;
    registered = nextStatus == 0;
    resetKeyState();
    return nextStatus;
}

void FakeHotKey::unregisterChord()
{
    ++unregisterCalls;
    registered = false;
}
