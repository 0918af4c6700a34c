# A torn-off note's window in each display mode, read from the X server: above all and
# desktop level carry their EWMH state, all desktops and no taskbar entry; the ghost is
# see-through (opacity 0.6) and the pointer falls through it to the window beneath unless
# Alt is held.
seed_settings
make_store
id=7D2E4F60-1A2B-4C3D-8E9F-0A1B2C3D4E5F
insert_note "$id" "Desk note" "$(epoch_ms now)" NULL 1

note_window() { xdotool search --onlyvisible --name '^Vastrelkin Note$' 2>/dev/null | head -n1 || true; }
note_mapped() { [ -n "$(note_window)" ]; }
state_has() { xprop -id "$note" _NET_WM_STATE 2>/dev/null | grep -q "$1"; }
state_lacks() { ! state_has "$1"; }

for mode in alwaysOnTop desktop mouseThrough; do
    seed_settings "{\"hasSeenWelcome\": true, \"planNudge\": false, \"v1SellableDefaultsApplied\": true, \"noteDisplayMode\": \"$mode\"}"
    start_app
    wait_socket
    wait_for 10 note_mapped || fail "$mode: the torn-off note did not map"
    note=$(note_window)
    wait_for 5 state_has _NET_WM_STATE_SKIP_TASKBAR || fail "$mode: the note shows in the taskbar"
    state_has _NET_WM_STATE_SKIP_PAGER || fail "$mode: the note shows in the pager"
    wait_for 5 sh -c "xprop -id $note _NET_WM_DESKTOP | grep -qi '= 4294967295'" \
        || fail "$mode: the note is not on every desktop ($(xprop -id "$note" _NET_WM_DESKTOP))"
    case $mode in
    desktop)
        wait_for 5 state_has _NET_WM_STATE_BELOW || fail "desktop: no BELOW state ($(xprop -id "$note" _NET_WM_STATE))"
        state_lacks _NET_WM_STATE_ABOVE || fail "desktop: the note is above all"
        ;;
    *)
        wait_for 5 state_has _NET_WM_STATE_ABOVE || fail "$mode: no ABOVE state ($(xprop -id "$note" _NET_WM_STATE))"
        state_lacks _NET_WM_STATE_BELOW || fail "$mode: the note is at desktop level"
        ;;
    esac
    if [ "$mode" = mouseThrough ]; then
        # 0.6 of 0xFFFFFFFF.
        wait_for 5 sh -c "xprop -id $note _NET_WM_WINDOW_OPACITY | grep -q '= 25769803[0-9][0-9]'" \
            || fail "ghost: opacity is not 0.6 ($(xprop -id "$note" _NET_WM_WINDOW_OPACITY))"
        eval "$(xdotool getwindowgeometry --shell "$note")"
        xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
        # The window manager's frame around the note: the pointer must miss it too.
        frame=$(( $(xwininfo -children -id "$note" | awk '/Parent window id:/ {print $4}') ))
        under() { xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p'; }
        on_note() { local w; w=$(under); [ "$w" = "$note" ] || [ "$w" = "$frame" ]; }
        off_note() { ! on_note; }
        wait_for 5 off_note || fail "ghost: the pointer lands on the note (window $(under), note $note, frame $frame)"
        xdotool keydown alt
        wait_for 5 on_note || { xdotool keyup alt; fail "ghost: with Alt held the pointer does not reach the note ($(under))"; }
        wait_for 5 sh -c "xprop -id $note _NET_WM_WINDOW_OPACITY | grep -q '= 4294967295'" \
            || { xdotool keyup alt; fail "ghost: not opaque with Alt held"; }
        xdotool keyup alt
        wait_for 5 off_note || fail "ghost: the note keeps the pointer after Alt is released"
    fi
    stop_app; [ "$EXIT_STATUS" = 0 ] || fail "$mode: vastrelkin did not exit 0"
done
