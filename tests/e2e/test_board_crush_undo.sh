# The board's keys on the real window: Down selects the note, Ctrl+Backspace crushes it
# (finished in the store), Ctrl+Z brings it back open.
seed_settings
make_store

id=5E1F0C2A-7B3D-4C8E-9A61-2D4F6B8C0E13
insert_note "$id" "Crush me" "$(epoch_ms now)"
completed() { [ "$(sql "SELECT isCompleted FROM Task WHERE id='$id';")" = "$1" ]; }
completed 0 || fail "the note was not seeded open"

start_app
wait_socket
wait_tray_icon
press_hotkey
wait_for 10 board_visible || fail "Super+Shift+T did not map the board"
board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' | head -n1)
focused() { [ "$(xdotool getwindowfocus)" = "$board" ]; }
wait_for 5 focused || fail "the board did not take the keyboard focus when shown (focus on $(xdotool getwindowfocus))"

xdotool key --clearmodifiers Down
xdotool key --clearmodifiers ctrl+BackSpace
wait_for 10 completed 1 || fail "Ctrl+Backspace did not finish the selected note"
[ -n "$(sql "SELECT completedAt FROM Task WHERE id='$id';")" ] || fail "the crushed note has no completion time"

xdotool key --clearmodifiers ctrl+z
wait_for 10 completed 0 || fail "Ctrl+Z did not bring the crushed note back"
[ -z "$(sql "SELECT completedAt FROM Task WHERE id='$id';")" ] || fail "the restored note kept its completion time"
board_visible || fail "the board went away"

stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
