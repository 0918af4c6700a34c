#pragma once

#include <QObject>
#include <QtGlobal>

#include <memory>

// A system-wide hot key: one chord grabbed for the whole desktop, whatever window
// has the focus. Qt::MetaModifier is the Super key.
//
// Backends feed raw presses and releases of the chord's key into keyPressed() and
// keyReleased(); this base turns them into exactly one activated() per physical press,
// so holding the chord down (key auto-repeat) toggles once.
class HotKey : public QObject {
    Q_OBJECT
public:
    explicit HotKey(QObject *parent = nullptr);
    ~HotKey() override;

    // The desktop's own: X11 key grabs on xcb; elsewhere one whose registration fails.
    static std::unique_ptr<HotKey> create(QObject *parent = nullptr);

    // Grabs the chord; 0 on success, else the platform's status (on X11 the X error
    // code, 10 = BadAccess when another client holds the chord). Replaces an earlier grab.
    virtual int registerChord(Qt::Key key, Qt::KeyboardModifiers modifiers) = 0;
    // Releases the grab; harmless when nothing is grabbed.
    virtual void unregisterChord() = 0;
    virtual bool isRegistered() const = 0;

signals:
    // The chord was pressed (once per physical press).
    void activated();
    // A renewal of the grab (after a keyboard mapping change) failed with this status.
    void renewalFailed(int status);

protected:
    // Raw key events of the chord's key with the server's timestamps (milliseconds).
    // Auto-repeat comes either as release/press pairs with one timestamp, or (detectable
    // auto-repeat) as presses without releases; both are dropped here.
    void keyPressed(quint32 timestamp);
    void keyReleased(quint32 timestamp);
    // Forget the key state (the grab was renewed or released).
    void resetKeyState();

private:
    bool m_down = false;
    bool m_hasRelease = false;
    quint32 m_lastRelease = 0;
};
