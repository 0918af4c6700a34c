# A torn-off note on the desktop, used as a user would: dragged from its return button (it
# moves by the pointer's travel and returns nothing), dragged again with the application too
# busy to see the release before the window manager does (it still lands where dropped), tapped
# in each edge band (no resize follows the pointer), resized from its lifted corner (both sides
# stop at 200), a checklist box ticked (the store has it), crushed from its complete button
# (finished in the store, its window gone) and brought back with Ctrl+Z on the board (its
# window again).
seed_settings
make_store
id=3C9A1E20-5B7D-4F8E-A1C2-D3E4F5A6B7C8
insert_note "$id" "$(printf 'Packing\n- [ ] tent\n- [ ] stove')" "$(epoch_ms now)" NULL 1
field() { sql "SELECT $1 FROM Task WHERE id='$id';"; }

start_app
wait_socket
wait_tray_icon
note_window() { xdotool search --onlyvisible --name '^Vastrelkin Note$' 2>/dev/null | head -n1 || true; }
note_mapped() { [ -n "$(note_window)" ]; }
wait_for 10 note_mapped || fail "the torn-off note did not map"
note=$(note_window)
geometry() { eval "$(xdotool getwindowgeometry --shell "$note")"; }
# The header's buttons show while the pointer is over the note: the complete button's white
# disc at the right end, beside its tick.
header_shown() {
    local r g b
    read -r r g b <<<"$(window_pixel "$note" $((WIDTH - 22)) 29)"
    [ -n "$b" ] && [ "$b" -ge 200 ]
}
geometry
[ "$WIDTH" = 250 ] && [ "$HEIGHT" = 230 ] || fail "a new desktop note is ${WIDTH}x${HEIGHT}, not 250x230"

# Drag from the "Return to main list" button, past the threshold.
x0=$X; y0=$Y
bx=$((X + 193)); by=$((Y + 29))
xdotool mousemove "$bx" "$by"
wait_for 5 header_shown || fail "the header did not show under the pointer"
xdotool mousedown 1
for step in 1 2 3 4 5 6; do xdotool mousemove $((bx + step * 10)) $((by + step * 7)); sleep 0.05; done
xdotool mouseup 1
near() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; }
moved_by() { geometry; near $((X - x0)) "$1" && near $((Y - y0)) "$2"; }
wait_for 5 moved_by 60 42 || fail "the drag did not move the note by 60,42 (from $x0,$y0 to $X,$Y)"

# The window manager moves the note from past the drag distance on, by the whole travel from
# the press; the application, busy (stopped) for 0.3 s over the release, learns of it only
# from the button's state, after the window manager has ended its move. A window manager that
# took the pointer after the last motion has not moved the note by then, so only the landing
# is checked.
geometry; x0=$X; y0=$Y
px=$((X + 120)); py=$((Y + 120))
xdotool mousemove "$px" "$py"
# The header shows again once the note is done with the drag before.
wait_for 5 header_shown || fail "the header did not show again under the pointer after the drag"
xdotool mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove $((px - step * 8)) $((py - step * 6)); sleep 0.05; done
kill -STOP "$APP_PID"
xdotool mouseup 1
sleep 0.3
kill -CONT "$APP_PID"
wait_for 5 moved_by -40 -30 || fail "a drag whose release the window manager saw first landed short (from $x0,$y0 to $X,$Y)"

# A quick click (a touchpad tap) inside each edge band, then a move with no button held:
# the window manager was never handed the pointer, and the size stays.
geometry; x0=$X; y0=$Y; w0=$WIDTH; h0=$HEIGHT
same_size() { geometry; [ "$WIDTH" = "$w0" ] && [ "$HEIGHT" = "$h0" ] && [ "$X" = "$x0" ] && [ "$Y" = "$y0" ]; }
stays_for() { # seconds command...: the command holds at every look for that long
    local limit=$1 start; shift
    start=$(date +%s%N)
    while [ $(( ($(date +%s%N) - start) / 1000000 )) -lt $((limit * 1000)) ]; do "$@" || return 1; sleep 0.1; done
}
for band in "bottom $((w0 / 2)) $((h0 - 17))" "right $((w0 - 15)) $((h0 / 2))" \
    "left 15 $((h0 / 2))" "top $((w0 / 2)) 14"; do
    read -r name bx by <<<"$band"
    xdotool mousemove $((x0 + bx)) $((y0 + by)) click 1
    xdotool mousemove $((x0 + bx + 40)) $((y0 + by + 50))
    stays_for 1 same_size || fail "a quick click in the $name band left a resize on the pointer (${w0}x${h0} at $x0,$y0 -> ${WIDTH}x${HEIGHT} at $X,$Y)"
done
xdotool mousemove $((x0 + w0 / 2)) $((y0 + h0 / 2)) click 1

# Resized from the lifted lower-right corner (on the paper: without a compositor the window
# is cut to it), diagonally far past the minimum: both sides stop at 200.
drag_from() { # x y dx dy
    xdotool mousemove "$1" "$2"
    xdotool mousedown 1
    for step in 1 2 3 4 5 6 7 8; do xdotool mousemove $(($1 + step * $3 / 8)) $(($2 + step * $4 / 8)); sleep 0.05; done
    xdotool mouseup 1
}
drag_from $((x0 + w0 - 14)) $((y0 + h0 - 26)) -160 -160
sized() { geometry; [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]; }
wait_for 5 sized 200 200 || fail "the corner did not resize the note to 200x200 (${WIDTH}x${HEIGHT})"
# The resizes came after the drag's release: the return button was not pressed by it.
[ "$(field isTornOff)" = 1 ] || fail "the drag pressed the return button"
note_mapped || fail "the note went away after the drag"

# Tick the first box: the first dark row of the box column below the title is its top edge.
ticked() { field text | grep -q '\[x\] tent'; }
box_top=$(import -silent -window "$note" -crop 1x80+30+78 +repage -depth 8 txt:- 2>/dev/null \
    | sed -n 's/^0,\([0-9]*\): *(\([0-9]*\),.*/\1 \2/p' | awk '$2 < 150 { print $1; exit }')
[ -n "$box_top" ] || fail "no checkbox in the note's box column"
xdotool mousemove $((X + 32)) $((Y + 78 + box_top + 5)) click 1
wait_for 5 ticked || fail "a click on the first box did not tick it (text: $(field text))"
field text | grep -q '\[ \] stove' || fail "the tick changed another line"
[ "$(field isCompleted)" = 0 ] || fail "ticking a box finished the note"

# Crush from the complete button (the header shows while the pointer is over the note).
xdotool mousemove $((X + 100)) $((Y + 100))
wait_for 5 header_shown || fail "the header did not show under the pointer"
xdotool mousemove $((X + 171)) $((Y + 29)) click 1
done_in_store() { [ "$(field isCompleted)" = 1 ]; }
wait_for 10 done_in_store || fail "the complete button did not finish the note"
[ "$(field isTornOff)" = 0 ] || fail "the crushed note is still marked torn off"
gone() { ! note_mapped; }
wait_for 5 gone || fail "the crushed note's window stayed on the screen"

# Ctrl+Z on the board brings the note back, and its window with it.
press_hotkey
wait_for 10 board_visible || fail "Super+Shift+T did not map the board"
board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' | head -n1)
focused() { [ "$(xdotool getwindowfocus)" = "$board" ]; }
wait_for 5 focused || fail "the board did not take the keyboard focus"
xdotool key --clearmodifiers ctrl+z
restored() { [ "$(field isCompleted)" = 0 ]; }
wait_for 10 restored || fail "Ctrl+Z did not bring the note back"
wait_for 10 note_mapped || fail "Ctrl+Z did not bring the note's window back"
[ "$(field isTornOff)" = 1 ] || fail "the restored note is not torn off"

stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0"
