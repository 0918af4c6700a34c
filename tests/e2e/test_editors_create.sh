# A note written in the new-note form: the board is dropped with the hot key, the form opened
# by a click on the empty board, a colour, a board and a stamp picked, the text typed and the
# note stuck from the keyboard. The store then holds it with those fields and its desktop
# window is mapped.
seed_settings
start_app
wait_socket
wait_tray_icon

press_hotkey
wait_for 5 board_visible || fail "the hot key did not drop the board"
board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' | head -n1)

# Whether a board pixel shows a paper colour (within 32 steps, the sheen and texture aside).
paper_at() {
    local want_r=$3 want_g=$4 want_b=$5 r g b
    read -r r g b <<<"$(window_pixel "$board" "$1" "$2")"
    [ -n "$r" ] || return 1
    [ $(( r > want_r ? r - want_r : want_r - r )) -le 32 ] &&
        [ $(( g > want_g ? g - want_g : want_g - g )) -le 32 ] &&
        [ $(( b > want_b ? b - want_b : want_b - b )) -le 32 ]
}

# A click on the empty board opens the form: its paper card shows in the new-note yellow.
xdotool mousemove --window "$board" 195 200 click 1
wait_for 5 paper_at 60 150 255 225 105 || fail "the new-note form did not open on a click on the empty board"

# The second swatch (pink) colours the paper.
xdotool mousemove --window "$board" 139 244 click 1
wait_for 5 paper_at 60 150 255 117 151 || fail "the pink swatch did not colour the paper"

# The board and stamp menus open under their chips and are driven from the keyboard.
menus_before=$(xdotool search --onlyvisible --classname vastrelkin 2>/dev/null | wc -l)
menu_open() { [ "$(xdotool search --onlyvisible --classname vastrelkin 2>/dev/null | wc -l)" -gt "$menus_before" ]; }
menu_closed() { ! menu_open; }
xdotool mousemove --window "$board" 63 280 click 1
wait_for 5 menu_open || fail "the board chip did not open its menu"
xdotool key Down Down Return        # General, Work
wait_for 5 menu_closed || fail "the board menu did not close"
xdotool mousemove --window "$board" 236 280 click 1
wait_for 5 menu_open || fail "the stamp chip did not open its menu"
xdotool key Down Down Down Return   # No Stamp, URGENT, FOCUS
wait_for 5 menu_closed || fail "the stamp menu did not close"

# Typing goes to the note's text field; Tab reaches "Stick Note", Space presses it.
xdotool type --delay 20 "Buy oat milk"
xdotool key Tab space
wait_for 5 sh -c '! xdotool search --onlyvisible --name "^Vastrelkin Board\$"' || fail "the board stayed on screen after Stick Note"
wait_for 5 sh -c '[ "$(xdotool search --onlyvisible --name "^Vastrelkin Note\$" 2>/dev/null | wc -l)" -ge 1 ]' \
    || fail "no desktop window for the new note"

row=$(sql "SELECT text, colorHex, paperThemeRaw, stampRaw, boardRaw, recurrence, isTornOff, isCompleted, isBurned,
                  dueDate IS NULL, pinnedBundleID IS NULL, isPrivate IS NULL FROM Task;")
[ "$row" = "Buy oat milk|#FF7597|plain|focus|Work|none|1|0|0|1|1|1" ] || fail "stored note: $row"
[ "$(note_windows)" = 1 ] || fail "expected one desktop window, found $(note_windows)"

stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
