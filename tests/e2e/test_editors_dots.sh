# The window dots of a note form: minimise and close hide the frameless board the plain way,
# without touching the form, and the hot key brings it back with the form as it was.
seed_settings
start_app
wait_socket
wait_tray_icon

board_hidden() { ! board_visible; }

press_hotkey
wait_for 5 board_visible || fail "the hot key did not drop the board"
board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' | head -n1)
xdotool mousemove --window "$board" 195 200 click 1
wait_for 5 yellow_paper_at 60 150 || fail "the new-note form did not open"
xdotool type --delay 20 "Half written"

# The dots sit at the top left of the header: close, minimise, zoom, 17 apart.
for dot in "minimise 36" "close 19"; do
    set -- $dot
    xdotool mousemove --window "$board" "$2" 38 click 1
    wait_for 5 board_hidden || fail "the $1 dot did not hide the board"
    press_hotkey
    wait_for 5 board_visible || fail "the hot key did not bring the board back after the $1 dot"
    wait_for 5 yellow_paper_at 60 150 || fail "the form did not come back after the $1 dot"
done
[ "$(sql 'SELECT count(*) FROM Task;')" = 0 ] || fail "a dot stored a note"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
