# Presses as short as a touchpad tap (button down and up with no delay): a tap on the board's
# background leaves the board where it was and the next click still works; a double tap on the
# empty part of the note list opens the new-note form; Return in the search field leaves the
# board on its list.
seed_settings
make_store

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
focused() { [ "$(xdotool getwindowfocus)" = "$board" ]; }
# Placed and activated: the board has the keyboard focus.
wait_for 5 focused || fail "the board did not take the keyboard focus"
before=$(geometry)
# Pictures of parts of the board, and how many of their pixels differ.
shot() { import -silent -window "$board" -crop "$2" +repage "$E2E_WORK/$1.png"; }
differing() { compare -metric AE -fuzz 10% "$E2E_WORK/$1.png" "$E2E_WORK/$2.png" null: 2>&1 || true; }
alike() { [ "$(differing "$1" "$2")" -lt 200 ]; }
# The right end of the row the search field opens in, clear of the cards' column: the
# field's own background, or the board's.
search_band() { import -silent -window "$board" -crop 150x20+210+78 +repage -depth 8 rgb:- 2>/dev/null | md5sum; }
band_is() { [ "$(search_band)" = "$1" ]; }
band_is_not() { ! band_is "$1"; }
closed=$(search_band)
# The inside of the note's card (its selection outline, which fades in, left out).
notes() { shot "$1" 150x100+24+95; }

# A tap on the header's background, then the pointer travels: the board stays put.
for try in 1 2 3 4 5 6; do
    tap 150 22
    xdotool mousemove_relative -- 80 60
    xdotool mousemove_relative -- -120 -40
    [ "$(geometry)" = "$before" ] || fail "a tap on the background moved the board ($before -> $(geometry), try $try)"
done
notes listed
xdotool key --clearmodifiers Down
# The search button's tap comes after the taps above: once the field shows, every one of
# them was handled, and a window move one of them started would have carried the board with
# the pointer.
tap 330 26
wait_for 5 band_is_not "$closed" || fail "the search button did not open the search field"
[ "$(geometry)" = "$before" ] || fail "a tap on the background moved the board ($before -> $(geometry))"

# Return in the search field with the note selected: the board stays on its list.
tap 195 84
shot empty 150x20+30+78
typed() { shot typed 150x20+30+78 && [ "$(differing empty typed)" -ge 30 ]; }
xdotool type --delay 20 "milk"
wait_for 5 typed || fail "the search field did not show what was typed"
xdotool key --clearmodifiers Return Down
# Closing the field comes after the keys: once it is closed, they were handled.
tap 330 26
wait_for 5 band_is "$closed" || fail "the search button did not close the search field (Return left the list?)"
# The list moves back up once the field's room goes, at the end of its fade.
back_on_list() { notes after && alike listed after; }
wait_for 5 back_on_list || fail "Return in the search field left the list"

# The next presses still reach the board: a double tap on the empty right column opens the form.
xdotool mousemove --window "$board" 300 170 mousedown 1 mouseup 1 mousedown 1 mouseup 1
wait_for 5 form_open || fail "a double tap on the empty list did not open the new-note form"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
