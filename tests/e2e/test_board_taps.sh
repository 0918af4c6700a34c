# Presses as short as a touchpad tap (button down and up with no delay): a tap on the board's
# background leaves the board where it was and the next click still works; a double tap on the
# empty part of the note list opens the new-note form; Return in the search field leaves the
# board on its list.
seed_settings
start_app
wait_socket
wait_for 10 test -f "$STORE" || fail "the store file did not appear"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "first run did not exit 0"

# One blue note: the left column holds it, the right one is empty list.
insert_note 6A0B3C1D-2E4F-4A5B-8C6D-7E8F9A0B1C2D "Buy oat milk" "$(epoch_ms now)"
sql "UPDATE Task SET colorHex='#7CC4FF';"

start_app
wait_socket
wait_tray_icon
press_hotkey
wait_for 10 board_visible || fail "the hot key did not drop the board"
board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' | head -n1)
geometry() { xdotool getwindowgeometry "$board" | sed -n 's/ *Position: \([0-9]*,[0-9]*\).*/\1/p'; }
tap() { xdotool mousemove --window "$board" "$1" "$2" mousedown 1 mouseup 1; }
form_open() { yellow_paper_at 60 150; }
sleep 0.5
before=$(geometry)

# A tap on the header's background, then the pointer travels: the board stays put.
for try in 1 2 3 4 5 6; do
    tap 150 22
    xdotool mousemove_relative -- 80 60
    sleep 0.3
    xdotool mousemove_relative -- -120 -40
    sleep 0.3
    [ "$(geometry)" = "$before" ] || fail "a tap on the background moved the board ($before -> $(geometry), try $try)"
done

# Return in the search field with a note selected: the board stays on its list.
xdotool key --clearmodifiers Down
tap 330 26
sleep 0.5
tap 195 84
sleep 0.3
xdotool type --delay 20 "milk"
sleep 0.5
notes() { import -silent -window "$board" -crop 360x140+14+120 "$E2E_WORK/$1.png"; }
notes before
xdotool key --clearmodifiers Return Down
sleep 0.8
notes after
[ "$(compare -metric AE -fuzz 10% "$E2E_WORK/before.png" "$E2E_WORK/after.png" null: 2>&1)" -lt 200 ] \
    || fail "Return in the search field left the list"
tap 330 26
sleep 0.5

# The next presses still reach the board: a double tap on the empty right column opens the form.
xdotool mousemove --window "$board" 300 170 mousedown 1 mouseup 1 mousedown 1 mouseup 1
wait_for 5 form_open || fail "a double tap on the empty list did not open the new-note form"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
