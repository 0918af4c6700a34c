# A note stuck from the new-note form with its due time set to the next whole minute raises
# "Due now" on the session bus. The time is set from the keyboard in the due-date popup. The
# application's clock stands two seconds before that minute while the note is made, then
# moves past it.
export TZ=UTC
seed_settings
watch_notifications
set_clock '2027-01-04 11:59:58'
start_app_on_clock
wait_socket
wait_tray_icon

# Windows of ours on screen (the board, the popup, desktop notes).
our_windows() { xdotool search --onlyvisible --classname vastrelkin 2>/dev/null | wc -l; }

# Noon: a due time of 00:00 would mean the whole day.
due=12:00

press_hotkey
wait_for 5 board_visible || fail "the hot key did not drop the board"
board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' | head -n1)
xdotool mousemove --window "$board" 195 200 click 1
wait_for 5 yellow_paper_at 60 150 || fail "the new-note form did not open"
xdotool type --delay 20 "Water the plants"

# The due chip opens the popup; Tab reaches its time field, where the next whole minute is
# typed; Escape dismisses it with the due date kept; Tab and Space stick the note.
before=$(our_windows)
xdotool mousemove --window "$board" 88 307 click 1
wait_for 5 sh -c "[ \$(xdotool search --onlyvisible --classname vastrelkin | wc -l) -gt $before ]" \
    || fail "the due chip did not open the date popup"
xdotool key Tab
xdotool type --delay 40 "$due"
xdotool key Escape
wait_for 5 sh -c "[ \$(xdotool search --onlyvisible --classname vastrelkin | wc -l) -eq $before ]" \
    || fail "Escape did not close the date popup"
xdotool key Tab space
wait_for 5 sh -c '[ "$(sqlite3 -batch -noheader "$0" "SELECT count(*) FROM Task WHERE isTornOff = 1;")" = 1 ]' "$STORE" \
    || fail "the note was not stuck"
stored=$(sql "SELECT strftime('%H:%M', dueDate / 1000, 'unixepoch', 'localtime'), dueDate % 60000, recurrence FROM Task;")
[ "$stored" = "$due|0|none" ] || fail "stored due time $stored, expected $due on the whole minute"

set_clock '2027-01-04 12:00:05'
wait_for 30 grep -q 'Due now' "$E2E_WORK/bus.log" || { cat "$E2E_WORK/bus.log" >&2; fail "no \"Due now\" notification on the bus"; }
grep -q 'Water the plants' "$E2E_WORK/bus.log" || fail "the notification does not carry the note's text"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
