#pragma once

#include "platform/HotKey.h"

#include <QAbstractNativeEventFilter>
#include <QList>

#include <xcb/xcb.h>

// The global chord as passive key grabs on every root window, one for each combination
// of the lock modifiers (Caps, Num, Scroll) so the chord works whatever lock is on.
// The grabs are renewed when the keyboard mapping changes (the key or a modifier may
// have moved to another keycode).
class X11HotKey : public HotKey, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11HotKey(QObject *parent = nullptr);
    ~X11HotKey() override;

    int registerChord(Qt::Key key, Qt::KeyboardModifiers modifiers) override;
    void unregisterChord() override;
    bool isRegistered() const override { return m_registered; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The X key symbol of a Qt key (letters, digits, function keys); 0 when not known.
    static quint32 keysymOf(Qt::Key key);

private:
    struct Grab {
        QList<xcb_keycode_t> keycodes;
        uint16_t modifiers = 0;
        QList<uint16_t> lockVariants; // every combination of the lock masks, 0 included
        uint16_t lockMask = 0;        // all lock bits together
    };
    Grab resolve() const;
    int grab(const Grab &grab);
    void ungrab(const Grab &grab);
    void scheduleRenewal();
    void renew();

    Qt::Key m_key = Qt::Key_unknown;
    Qt::KeyboardModifiers m_modifiers;
    bool m_wanted = false;
    bool m_registered = false;
    bool m_renewalPending = false;
    Grab m_grab;
    QList<xcb_window_t> m_roots;
    uint8_t m_xkbFirstEvent = 0;
};
