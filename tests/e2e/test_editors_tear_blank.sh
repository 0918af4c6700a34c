# The edit form's "Tear to Desktop" with a blank text: the note goes to the desktop with the
# text it had stored, and the form closes.
seed_settings
make_store
id=5B2C4D6E-7F80-4A91-8B2C-3D4E5F607182
insert_note "$id" "Call the plumber" "$(epoch_ms now)"

start_app
wait_socket
wait_tray_icon
press_hotkey
wait_for 10 board_visible || fail "the hot key did not drop the board"
board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' | head -n1)
# The first note selected and opened: the edit form's yellow paper fills the card.
form_open() { yellow_paper_at 60 120; }
board_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$board" ]; }
wait_for 5 board_active || fail "the board did not take the keyboard"
xdotool key --clearmodifiers Down Return
wait_for 5 form_open || fail "Return did not open the edit form"
xdotool key --clearmodifiers ctrl+a BackSpace
xdotool mousemove --window "$board" 139 229 click 1 # the pink swatch: an edit to drop
xdotool mousemove --window "$board" 118 337 click 1 # "Tear to Desktop"
note_on_desk() { [ "$(note_windows)" -ge 1 ]; }
wait_for 5 note_on_desk || fail "the blank tear-off put no note on the desktop"
# The board is back on its list: the board's "Stick" button, a warm yellow, at its foot
# where the form has its dark background.
list_shown() {
    local r g b
    read -r r g b <<<"$(window_pixel "$board" 345 363)"
    [ -n "$r" ] && [ "$r" -ge 150 ] && [ "$g" -ge 120 ] && [ "$b" -le 110 ]
}
wait_for 5 list_shown || fail "the form stayed open after the tear-off"
stored=$(sql "SELECT text || '|' || colorHex || '|' || isTornOff FROM Task WHERE id = '$id';")
[ "$stored" = "Call the plumber|#FFE169|1" ] || fail "the note was stored as '$stored'"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
