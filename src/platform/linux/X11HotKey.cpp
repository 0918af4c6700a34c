/*
 * Holds one global key chord through passive key grabs on the root windows, and reports its
 * presses and releases. Registering resolves the chord to keycodes and modifier bits of the
 * present keyboard, grabs it once per combination of lock keys, and keeps the result so that the
 * same grabs can be released later. The native event filter matches key events against that
 * result, and keyboard mapping changes schedule a renewal that resolves it anew. A wanted chord
 * may be unregistered after a failed grab; a later mapping change then tries again.
 */
#include "platform/linux/X11HotKey.h"

#include "platform/linux/XcbShell.h"

#include <QCoreApplication>
#include <QTimer>

#include <xcb/xcb_keysyms.h>
// xkb.h names a struct member "explicit".
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace {

// Key symbols (X11/keysymdef.h values).
constexpr quint32 keysymNumLock = 0xff7f;
constexpr quint32 keysymScrollLock = 0xff14;
constexpr quint32 keysymSuperL = 0xffeb;
constexpr quint32 keysymSuperR = 0xffec;
constexpr quint32 keysymAltL = 0xffe9;
constexpr quint32 keysymAltR = 0xffea;
constexpr quint32 keysymF1 = 0xffbe;

// The initial values are the usual places of Super and Alt, and stand when the mapping cannot be
// read or does not name the key. A lock mask of 0 means that no modifier carries that lock.
struct ModifierMasks {
    uint16_t super = XCB_MOD_MASK_4;
    uint16_t alt = XCB_MOD_MASK_1;
    uint16_t numLock = 0;
    uint16_t scrollLock = 0;
};

// Which of the eight modifier bits carry Super, Alt, Num Lock and Scroll Lock on this keyboard.
ModifierMasks readModifierMasks(xcb_connection_t *c, xcb_key_symbols_t *symbols)
{
    ModifierMasks masks;
    xcb_get_modifier_mapping_reply_t *reply = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    if (!reply)
        return masks;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    bool superFound = false;
    bool altFound = false;
    // The rows are Shift, Lock, Control and Mod1 to Mod5, each perModifier codes long. With 4
    // codes per row, Mod4 is row 6, its codes start at index 24 and its bit is 1 << 6, or 0x40.
    for (int mod = 0; mod < 8; ++mod) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[mod * perModifier + i];
            // Zero fills the unused places of a row.
            if (code == 0)
                continue;
            for (int column = 0; column < 4; ++column) {
                const quint32 sym = xcb_key_symbols_get_keysym(symbols, code, column);
                const uint16_t bit = uint16_t(1u << mod);
                if (sym == keysymNumLock)
                    masks.numLock = bit;
                else if (sym == keysymScrollLock)
                    masks.scrollLock = bit;
                else if ((sym == keysymSuperL || sym == keysymSuperR) && !superFound && mod >= 3) {
                    // Only Mod1 to Mod5 (rows 3 and up) may carry Super or Alt, and the first row
                    // found wins, so a second row holding the same key does not replace it.
                    masks.super = bit;
                    superFound = true;
                } else if ((sym == keysymAltL || sym == keysymAltR) && !altFound && mod >= 3) {
                    masks.alt = bit;
                    altFound = true;
                }
            }
        }
    }
    std::free(reply);
    return masks;
}

// Where no X server is there is nothing to grab.
class UnavailableHotKey : public HotKey {
public:
    using HotKey::HotKey;
    // Cannot be mistaken for an X error code, which is positive, nor for success, which is 0.
    int registerChord(Qt::Key, Qt::KeyboardModifiers) override { return -1; }
    void unregisterChord() override {}
    bool isRegistered() const override { return false; }
};

} // namespace

std::unique_ptr<HotKey> HotKey::create(QObject *parent)
{
    if (XcbShell::connection())
        return std::make_unique<X11HotKey>(parent);
    return std::make_unique<UnavailableHotKey>(parent);
}

X11HotKey::X11HotKey(QObject *parent) : HotKey(parent)
{
    if (xcb_connection_t *c = XcbShell::connection()) {
        // The server assigns extension event numbers at run time, so the number has to be asked
        // for; the event filter takes 0 as no XKB.
        const xcb_query_extension_reply_t *xkb = xcb_get_extension_data(c, &xcb_xkb_id);
        if (xkb && xkb->present)
            m_xkbFirstEvent = xkb->first_event;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotKey::~X11HotKey()
{
    // The application object may already be gone when this runs.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    unregisterChord();
}

// Letters map to their lower-case symbols, so Key_C gives 'c' (0x63), and F5 gives 0xffbe + 4 =
// 0xffc2. Any key outside these ranges gives 0, which resolve turns into an empty grab and
// registerChord into -1.
quint32 X11HotKey::keysymOf(Qt::Key key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint32('a' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return quint32('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return keysymF1 + quint32(key - Qt::Key_F1);
    if (key == Qt::Key_Space)
        return 0x20;
    return 0;
}

X11HotKey::Grab X11HotKey::resolve() const
{
    Grab result;
    xcb_connection_t *c = XcbShell::connection();
    const quint32 keysym = keysymOf(m_key);
    if (!c || keysym == 0)
        return result;
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(c);
    if (!symbols)
        return result;
    // One symbol can sit on several keys, and each of them should work, so all distinct codes are
    // kept.
    if (xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, keysym)) {
        for (xcb_keycode_t *code = codes; *code != XCB_NO_SYMBOL; ++code) {
            if (!result.keycodes.contains(*code))
                result.keycodes.append(*code);
        }
        std::free(codes);
    }
    const ModifierMasks masks = readModifierMasks(c, symbols);
    xcb_key_symbols_free(symbols);

    if (m_modifiers & Qt::ShiftModifier)
        result.modifiers |= XCB_MOD_MASK_SHIFT;
    if (m_modifiers & Qt::ControlModifier)
        result.modifiers |= XCB_MOD_MASK_CONTROL;
    if (m_modifiers & Qt::AltModifier)
        result.modifiers |= masks.alt;
    if (m_modifiers & Qt::MetaModifier)
        result.modifiers |= masks.super;

    // A grab matches the modifier state exactly, so with Num Lock on a plain grab would not fire.
    // Locks that are absent, or whose bit the chord itself uses, are left out.
    QList<uint16_t> locks;
    for (uint16_t lock : {uint16_t(XCB_MOD_MASK_LOCK), masks.numLock, masks.scrollLock}) {
        if (lock != 0 && !(lock & result.modifiers) && !locks.contains(lock))
            locks.append(lock);
    }
    for (uint16_t lock : locks)
        result.lockMask |= lock;
    // Each bit of the counter picks one lock. Caps Lock 0x02 and Num Lock 0x10 give four variants:
    // 0, 0x02, 0x10 and 0x12.
    for (int subset = 0; subset < (1 << locks.size()); ++subset) {
        uint16_t variant = 0;
        for (int i = 0; i < locks.size(); ++i) {
            if (subset & (1 << i))
                variant |= locks.at(i);
        }
        result.lockVariants.append(variant);
    }
    return result;
}

// Gives 0 on success, -1 when there is nothing to grab with, and otherwise the first X error code.
int X11HotKey::grab(const Grab &grab)
{
    xcb_connection_t *c = XcbShell::connection();
    if (!c || grab.keycodes.isEmpty())
        return -1;
    // All requests go out before the first check, which saves a wait for the server at every grab.
    QList<xcb_void_cookie_t> cookies;
    for (xcb_window_t root : std::as_const(m_roots)) {
        for (xcb_keycode_t code : grab.keycodes) {
            for (uint16_t variant : grab.lockVariants) {
                // Not owner events: every event of the grab goes to the root, where only
                // this filter looks for it.
                cookies.append(xcb_grab_key_checked(c, 0, root, grab.modifiers | variant, code, XCB_GRAB_MODE_ASYNC,
                                                    XCB_GRAB_MODE_ASYNC));
            }
        }
    }
    int status = 0;
    // The loop goes on after a failure so that every cookie is checked and every error freed.
    for (const xcb_void_cookie_t &cookie : std::as_const(cookies)) {
        if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
            if (status == 0)
                status = error->error_code; // 10: BadAccess, another client holds the chord
            std::free(error);
        }
    }
    if (status != 0)
        ungrab(grab); // all or nothing: a half-grabbed chord would work only with some locks on
    return status;
}

void X11HotKey::ungrab(const Grab &grab)
{
    xcb_connection_t *c = XcbShell::connection();
    if (!c)
        return;
    for (xcb_window_t root : std::as_const(m_roots)) {
        for (xcb_keycode_t code : grab.keycodes) {
            for (uint16_t variant : grab.lockVariants)
                xcb_ungrab_key(c, code, root, grab.modifiers | variant);
        }
    }
    // No reply is awaited here, so the requests are flushed lest they sit in the output buffer.
    xcb_flush(c);
}

int X11HotKey::registerChord(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Must come first: releasing the old chord needs the old roots and grab, which are overwritten
    // below.
    unregisterChord();
    m_key = key;
    m_modifiers = modifiers;
    // Set whatever the grab brings, so a refused chord is tried again when the keyboard mapping
    // changes.
    m_wanted = true;
    m_roots = XcbShell::roots();
    m_grab = resolve();
    const int status = grab(m_grab);
    m_registered = status == 0;
    resetKeyState();
    return status;
}

void X11HotKey::unregisterChord()
{
    // A failed grab has already been undone, so only a held one is released.
    if (m_registered)
        ungrab(m_grab);
    m_registered = false;
    // Also stops a renewal that is already queued: it runs, finds nothing wanted and returns.
    m_wanted = false;
    m_grab = Grab();
    resetKeyState();
}

void X11HotKey::scheduleRenewal()
{
    // A mapping change comes as a burst of events; renew once after it.
    if (!m_wanted || m_renewalPending)
        return;
    m_renewalPending = true;
    QTimer::singleShot(0, this, [this] { renew(); });
}

void X11HotKey::renew()
{
    m_renewalPending = false;
    if (!m_wanted)
        return;
    const Grab fresh = resolve();
    // An unchanged result keeps the grab and the key state as they are. The lock mask needs no
    // comparison, since it is the union of the variants.
    if (m_registered && fresh.keycodes == m_grab.keycodes && fresh.modifiers == m_grab.modifiers
        && fresh.lockVariants == m_grab.lockVariants)
        return;
    // Released with the old codes before they are replaced; afterwards nothing would know which
    // grabs to undo.
    if (m_registered)
        ungrab(m_grab);
    m_grab = fresh;
    const int status = grab(m_grab);
    m_registered = status == 0;
    resetKeyState();
    if (status != 0)
        emit renewalFailed(status);
}

bool X11HotKey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
        const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
        // A grab made without owner events reports the root as the event window, so key events of
        // ordinary windows do not pass.
        if (!m_registered || !m_roots.contains(key->event) || !m_grab.keycodes.contains(key->detail))
            return false;
        // Left to Qt as well: it takes the event's time as the application's time, which
        // the window manager wants to see when the board then asks for activation. Qt
        // itself ignores key events on the root window.
        if (type == XCB_KEY_RELEASE) {
            // Modifiers are not checked on release, because they may be let go before the key.
            keyReleased(key->time);
            return false;
        }
        constexpr uint16_t modifierBits = 0xff;
        // Bits above 0xff are mouse buttons and the keyboard group. For Ctrl+Alt (0x0c), a state
        // of 0x1c with Num Lock on loses 0x10 and matches.
        const uint16_t held = key->state & modifierBits & ~m_grab.lockMask;
        if (held == m_grab.modifiers)
            keyPressed(key->time);
        return false;
    }
    if (type == XCB_MAPPING_NOTIFY) {
        const auto *mapping = reinterpret_cast<const xcb_mapping_notify_event_t *>(event);
        // A new order of mouse buttons does not touch the keys.
        if (mapping->request != XCB_MAPPING_POINTER)
            scheduleRenewal();
        return false;
    }
    if (m_xkbFirstEvent != 0 && type == m_xkbFirstEvent) {
        // Every XKB event starts with the same header; its second byte is the XKB type.
        const uint8_t xkbType = reinterpret_cast<const uint8_t *>(event)[1];
        // Both a replaced keyboard and a changed map can move the chord to other keycodes or
        // modifier bits.
        if (xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY)
            scheduleRenewal();
    }
    return false;
}
