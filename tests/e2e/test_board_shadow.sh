# With a compositor the board casts its shadow in a transparent margin around it, and the
# margin lets the pointer through to what lies below; the board itself still takes clicks.
start_compositor '#8090A0'
seed_settings
start_app
wait_socket
wait_tray_icon
press_hotkey
wait_for 10 board_visible || fail "the hot key did not drop the board"
board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' | head -n1)
# The fade-in is over once the window is fully opaque (no opacity property, or the whole).
opaque() {
    local o
    o=$(xprop -id "$board" _NET_WM_WINDOW_OPACITY 2>/dev/null) || return 1
    case $o in *"not found"* | *4294967295) return 0 ;; esac
    return 1
}
wait_for 5 opaque || fail "the board did not fade in ($(xprop -id "$board" _NET_WM_WINDOW_OPACITY))"
eval "$(xdotool getwindowgeometry --shell "$board")"
[ "$WIDTH" = 446 ] && [ "$HEIGHT" = 446 ] || fail "the board window is ${WIDTH}x${HEIGHT}, not 390 with the shadow's margin"

# Below the board's bottom edge the desktop shows darkened by the shadow (once the compositor
# has drawn the last frame).
shadowed() {
    read -r r g b <<<"$(import -silent -window root -crop "1x1+$((X + 223))+$((Y + 20 + 390 + 8))" -depth 8 txt:- 2>/dev/null \
        | sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p')"
    [ -n "$r" ] && [ "$r" -lt 120 ]
}
wait_for 5 shadowed || fail "no shadow under the board (pixel $r $g $b over the desktop's 128 144 160)"

# The pointer over the board is over the board's window (or the frame the window manager
# put around it); over the margin it is over whatever lies below instead.
under_pointer() { xdotool mousemove --sync "$1" "$2"; xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p'; }
on_board=$(under_pointer $((X + 223)) $((Y + 220)))
on_margin=$(under_pointer $((X + 6)) $((Y + 200)))
[ -n "$on_board" ] && [ "$on_margin" != "$on_board" ] || fail "the shadow's margin takes the pointer ($on_margin)"
below=$(under_pointer $((X + 223)) $((Y + 440)))
[ "$below" != "$on_board" ] || fail "the margin below the board takes the pointer"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
