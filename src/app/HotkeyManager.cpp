/*
 * Passes activations of the global chord to the toggle callback while started. start() registers
 * the chord and records the resulting status; a later failed renewal overwrites that status
 * through a signal. The destructor ends in stop(), which gives the chord back.
 */
#include "app/HotkeyManager.h"

#include "platform/HotKey.h"
#include "platform/KeyChordText.h"

#include <QDebug>

HotkeyManager::HotkeyManager(std::function<void()> onToggleDesk, std::unique_ptr<HotKey> hotKey, Logger log,
                             QObject *parent)
    : QObject(parent), m_onToggleDesk(std::move(onToggleDesk)), m_hotKey(hotKey ? std::move(hotKey) : HotKey::create()),
      m_log(std::move(log))
{
    connect(m_hotKey.get(), &HotKey::activated, this, [this] {
        // An activation that arrives before start() or after stop() is dropped here.
        if (m_started && m_onToggleDesk)
            m_onToggleDesk();
    });
    connect(m_hotKey.get(), &HotKey::renewalFailed, this, [this](int status) {
        // The chord worked until the keyboard changed; say once why it stopped.
        if (m_status == 0 && m_log)
            m_log(failureLine(status));
        // Stored after the test above, so a second failure in a row finds a nonzero status and
        // stays silent.
        m_status = status;
    });
}

HotkeyManager::~HotkeyManager() { stop(); }

void HotkeyManager::start()
{
    m_started = true;
    m_status = m_hotKey->registerChord(chordKey, chordModifiers());
    if (m_status != 0 && m_log)
        m_log(failureLine(m_status));
}

void HotkeyManager::stop()
{
    if (!m_started)
        return;
    m_started = false;
    m_hotKey->unregisterChord();
}

QString HotkeyManager::failureLine(int status)
{
    const QString line =
        QString::fromUtf8("Vastrelkin: ⌘⇧T hotkey registration failed (status %1). Another app may own this chord.")
            .arg(qint32(status));
    return KeyChordText::native(line);
}

HotkeyManager::Logger HotkeyManager::systemLog()
{
    return [](const QString &line) { qWarning().noquote() << line; };
}
