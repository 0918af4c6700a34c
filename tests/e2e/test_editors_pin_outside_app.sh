# The pin chip offers the application the user came from, never the desktop's panel: xfwm4
# makes its panel the active window when the board tucks or the panel's menu opens. The
# note pinned from the chip stores the outside application's id.
seed_settings
start_app
wait_socket
wait_tray_icon

xmessage -geometry 300x100+100+100 "an outside application" >/dev/null 2>&1 &
E2E_PIDS+=($!)
wait_for 5 xdotool search --class xmessage || fail "xmessage did not map"
xdotool windowactivate --sync "$(xdotool search --class xmessage | head -n1)"

# The panel becomes the active window, as xfwm4 makes it (openbox only takes a focus request).
panel=$(panel_window) || fail "no dock window for the tray"
panel_active() { [ "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')" = "$(printf '0x%x' "$panel")" ]; }
xdotool windowactivate "$panel" 2>/dev/null || true
panel_active || xdotool windowfocus "$panel"
wait_for 5 panel_active || fail "the panel did not become the active window"

press_hotkey
wait_for 5 board_visible || fail "the hot key did not drop the board"
board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' | head -n1)
xdotool mousemove --window "$board" 195 200 click 1
wait_for 5 yellow_paper_at 60 150 || fail "the new-note form did not open on a click on the empty board"
xdotool type --delay 20 "Reply to the letter"
# Pinned, the chip turns green.
chip_pinned() {
    local r g b
    read -r r g b <<<"$(window_pixel "$board" 300 300)"
    [ -n "$b" ] && [ "$g" -ge $((r + 25)) ]
}
xdotool mousemove --window "$board" 260 308 click 1   # "Pin to …"
wait_for 5 chip_pinned || fail "the pin chip did not take the click"
xdotool mousemove --window "$board" 195 350 click 1   # "Stick Note"
note_stored() { [ -n "$(sql "SELECT id FROM Task;")" ]; }
wait_for 5 note_stored || fail "the note was not stored"
pinned=$(sql "SELECT pinnedBundleID FROM Task;")
log "pinned to: $pinned"
case $pinned in
*[Pp]anel* | *trayer*) fail "the pin chip named the panel ($pinned)" ;;
[Xx]message) ;;
*) fail "the note is pinned to '$pinned', not to the outside application" ;;
esac

stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
