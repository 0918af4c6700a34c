#include "platform/HotKey.h"

HotKey::HotKey(QObject *parent) : QObject(parent) {}

HotKey::~HotKey() = default;

void HotKey::keyPressed(quint32 timestamp)
{
    if (m_down)
        return; // detectable auto-repeat: a press without a release in between
    m_down = true;
    // Plain auto-repeat: the server sends each repeat as a release and a press with one
    // timestamp. A person cannot lift and press a key again within a millisecond.
    if (m_hasRelease && timestamp - m_lastRelease <= 1)
        return;
    emit activated();
}

void HotKey::keyReleased(quint32 timestamp)
{
    m_down = false;
    m_hasRelease = true;
    m_lastRelease = timestamp;
}

void HotKey::resetKeyState()
{
    m_down = false;
    m_hasRelease = false;
    m_lastRelease = 0;
}
