# A crush started while a desktop note is edited in place leaves no editor on the screen: the
# strips of the shred fall for a second with no field or Checklist, Cancel and Save buttons
# over them, and the draft is dropped as Cancel drops it.
seed_settings '{"hasSeenWelcome": true, "planNudge": false, "v1SellableDefaultsApplied": true, "completionEffect": "shred"}'
make_store
id=5D2E7A10-3C4B-4A8E-9F1D-2B3C4D5E6F70
insert_note "$id" "Pack the tent" "$(epoch_ms now)" NULL 1
field() { sql "SELECT $1 FROM Task WHERE id='$id';"; }

# A blue desktop: no pixel of it reads as the grey of a button.
xsetroot -solid '#3A4860' 2>/dev/null || true
start_app
wait_socket
wait_tray_icon
note_window() { xdotool search --onlyvisible --name '^Vastrelkin Note$' 2>/dev/null | head -n1 || true; }
note_mapped() { [ -n "$(note_window)" ]; }
wait_for 10 note_mapped || fail "the torn-off note did not map"
note=$(note_window)
eval "$(xdotool getwindowgeometry --shell "$note")"

# Light grey pixels in the lower part of the note: the editor's buttons. The paper, its text
# and the strips are yellow or dark.
editor_pixels() {
    xwininfo -id "$note" 2>/dev/null | grep -q 'IsViewable' || { echo gone; return; }
    timeout 5 import -silent -window "$note" -crop "230x120+10+100" +repage -depth 8 txt:- 2>/dev/null \
        | sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' \
        | awk '{ a = $1 - $2; b = $2 - $3; if (a < 0) a = -a; if (b < 0) b = -b;
                 if (a < 14 && b < 14 && $1 > 150) n++ } END { print n + 0 }'
}
[ "$(editor_pixels)" -lt 30 ] || fail "the note shows grey before any editing ($(editor_pixels) pixels)"

# A double click on the text opens the editor; a draft is typed into it.
xdotool mousemove $((X + 60)) $((Y + 50)); sleep 0.3
xdotool click --repeat 2 --delay 80 1
editor_shown() { [ "$(editor_pixels)" -ge 150 ]; }
wait_for 5 editor_shown || fail "the double click did not open the editor ($(editor_pixels) grey pixels)"
xdotool type --delay 30 " and the stove"

# The crush from the note's menu, opened on the tape above the editor.
xdotool mousemove $((X + 60)) $((Y + 30)); sleep 0.2
xdotool click 3
# The menu's white box below the pointer, where the paper is yellow.
menu_open() {
    local r g b
    read -r r g b <<<"$(timeout 5 import -silent -window root -crop "1x1+$((X + 80))+$((Y + 60))" -depth 8 txt:- \
        2>/dev/null | sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p')"
    [ -n "$b" ] && [ "$b" -ge 230 ]
}
wait_for 5 menu_open || fail "the right click did not open the note's menu"
xdotool key Up Return
# A frame of the crush (read while the note's window still shows, as it does until the crush
# is finished) with no editor in it. Before that the editor may still show for a moment. Each
# look is one frame read and nothing else, so a loaded machine still reads several in the
# second the strips fall.
clear_frame=""
deadline=$(( $(date +%s) + 5 ))
while [ "$(date +%s)" -lt "$deadline" ]; do
    n=$(editor_pixels)
    [ "$n" != gone ] || break
    if [ "$n" -lt 30 ]; then clear_frame=$n; break; fi
done
[ -n "$clear_frame" ] || fail "the editor stayed over the crushing note until it was finished"
done_in_store() { [ "$(field isCompleted)" = 1 ]; }
wait_for 10 done_in_store || fail "the menu's Crush did not finish the note"
[ "$(field text)" = "Pack the tent" ] || fail "the crush saved the draft: $(field text)"
gone() { ! note_mapped; }
wait_for 5 gone || fail "the crushed note's window stayed on the screen"

stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0"
