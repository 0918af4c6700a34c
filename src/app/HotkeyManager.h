#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class HotKey;

// The global chord ⌘⇧T (Super+Shift+T here): drops or tucks the board from any
// application. start() grabs it; a failure writes one log line and nothing else.
class HotkeyManager : public QObject {
    Q_OBJECT
public:
    using Logger = std::function<void(const QString &line)>;

    static constexpr Qt::Key chordKey = Qt::Key_T;
    static constexpr Qt::KeyboardModifiers chordModifiers() { return Qt::MetaModifier | Qt::ShiftModifier; }

    // `hotKey` null: the desktop's own (HotKey backend of this platform).
    explicit HotkeyManager(std::function<void()> onToggleDesk, std::unique_ptr<HotKey> hotKey = nullptr,
                           Logger log = systemLog(), QObject *parent = nullptr);
    ~HotkeyManager() override;

    void start();
    void stop();

    // 0 after a successful start(), else the platform status of the failed grab; -1 before start().
    int status() const { return m_status; }
    HotKey *hotKey() const { return m_hotKey.get(); }

    // "Vastrelkin: Super+Shift+T hotkey registration failed (status 10). Another app may own this chord."
    static QString failureLine(int status);
    // Writes to the system log (qWarning, which reaches the journal or stderr).
    static Logger systemLog();

private:
    std::function<void()> m_onToggleDesk;
    std::unique_ptr<HotKey> m_hotKey;
    Logger m_log;
    int m_status = -1;
    bool m_started = false;
};
