# Desktop notes under a compositor, as pictures: a note of each paper and a checklist note
# side by side, a ghost over the board, a shred mid-fall and a note resized past its paper. Each picture must be painted
# (many colours); with VASTRELKIN_DOCS_DIR set they are copied there.
seed_settings
make_store

start_compositor

now=$(epoch_ms now)
seed_note() { # id text colour paper stamp due recurrence
    sql "INSERT INTO Task (id, text, colorHex, dueDate, recurrence, isCompleted, isBurned, createdAt, isTornOff,
                           paperThemeRaw, stampRaw)
         VALUES ('$1', '$2', '$3', ${6:-NULL}, '${7:-none}', 0, 0, $now, 1, '$4', '$5');"
}
seed_note 6A000000-0000-4000-8000-000000000001 'Ship the release notes' '#FFE169' plain urgent "$(epoch_ms '+2 hours')"
seed_note 6A000000-0000-4000-8000-000000000002 'Sketch the tide clock' '#4CC9F0' graph idea
seed_note 6A000000-0000-4000-8000-000000000003 'Water the ferns' '#06D6A0' lined star NULL weekly
seed_note 6A000000-0000-4000-8000-000000000004 'Letter to Mira' '#FF7597' parchment none
seed_note 6A000000-0000-4000-8000-000000000005 'Fix the fence' '#FFA647' construction priority
seed_note 6A000000-0000-4000-8000-000000000006 "$(printf 'Packing\n- [x] tent\n- [x] stove\n- [ ] map\n- [ ] torch')" '#C77DFF' plain none

notes() { xdotool search --onlyvisible --name '^Vastrelkin Note$' 2>/dev/null || true; }
all_mapped() { [ "$(notes | wc -l)" -ge "$1" ]; }
shot=$E2E_WORK/shot.png
colours() { identify -format '%k' "$shot" 2>/dev/null || echo 0; }
# grab <name> <w> <h> <x> <y>: the screen there, kept when painted.
grab() {
    local name=$1
    painted() { import -window root -crop "$2x$3+$4+$5" +repage "$shot" && [ "$(colours)" -ge 300 ]; }
    wait_for 10 painted "$@" || fail "$name was not painted: $(colours) colours"
    if [ -n "${VASTRELKIN_DOCS_DIR:-}" ]; then
        mkdir -p "$VASTRELKIN_DOCS_DIR"
        cp "$shot" "$VASTRELKIN_DOCS_DIR/$name.png"
        log "copied $name.png"
    fi
}

seed_settings '{"hasSeenWelcome": true, "planNudge": false, "v1SellableDefaultsApplied": true, "completionEffect": "shred"}'
start_app
wait_socket
wait_tray_icon
wait_for 10 all_mapped 6 || fail "the six torn-off notes did not map ($(notes | wc -l))"
# Whether a window's frame stands at x y (within the window manager's border).
stands_at() {
    local x y
    read -r x y _ <<<"$(window_frame "$1")"
    [ -n "$y" ] && [ "$x" -ge "$2" ] && [ "$x" -le $(($2 + 8)) ] && [ "$y" -ge "$3" ] && [ "$y" -le $(($3 + 30)) ]
}
# Three by two, in creation order by title.
i=0
for title_id in $(notes); do
    xdotool windowmove "$title_id" $((40 + (i % 3) * 260)) $((60 + (i / 3) * 240))
    i=$((i + 1))
done
i=0
for title_id in $(notes); do
    wait_for 5 stands_at "$title_id" $((40 + (i % 3) * 260)) $((60 + (i / 3) * 240)) || fail "a note did not move into the grid"
    i=$((i + 1))
done
grab desktop-notes 800 490 30 50

# The shred: press the complete button of the first note and catch the strips falling.
first=$(notes | head -n1)
eval "$(xdotool getwindowgeometry --shell "$first")"
# The header's buttons show while the pointer is over the note: the complete button's white
# disc, beside its tick.
header_shown() {
    local r g b
    read -r r g b <<<"$(window_pixel "$first" $((WIDTH - 22)) 29)"
    [ -n "$b" ] && [ "$b" -ge 200 ]
}
xdotool mousemove $((X + 100)) $((Y + 100))
wait_for 5 header_shown || fail "the header did not show under the pointer"
area="270x330+$((X - 10))+$((Y - 10))"
import -window root -crop "$area" +repage "$E2E_WORK/whole.png"
xdotool mousemove $((X + 221)) $((Y + 29)) click 1
# A frame of the fall: the note's picture torn up, and painted.
shredding() {
    import -window root -crop "$area" +repage "$shot" && [ "$(colours)" -ge 100 ] \
        && [ "$(compare -metric AE -fuzz 5% "$E2E_WORK/whole.png" "$shot" null: 2>&1 || true)" -ge 2000 ]
}
wait_for 5 shredding || fail "the shred was not painted"
[ -n "${VASTRELKIN_DOCS_DIR:-}" ] && cp "$shot" "$VASTRELKIN_DOCS_DIR/desktop-note-shred.png"

# A note resized past the paper's largest side: the paper stays centred, and its header
# buttons and shadow stay on it.
big=
for title_id in $(notes); do stands_at "$title_id" 560 300 && big=$title_id; done
[ -n "$big" ] || fail "the checklist note is not in its place in the grid"
xdotool windowmove "$big" 780 310
xdotool windowsize "$big" 480 470
big_sized() { eval "$(xdotool getwindowgeometry --shell "$big")"; [ "$WIDTH" = 480 ] && [ "$HEIGHT" = 470 ]; }
wait_for 5 big_sized || fail "the note was not resized to 480x470 (${WIDTH}x${HEIGHT})"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
# The complete button's white disc, 8 in from the paper's top-right corner.
big_header_shown() {
    local r g b
    read -r r g b <<<"$(window_pixel "$big" $((WIDTH / 2 + 180 - 14)) $((HEIGHT / 2 - 180 + 19)))"
    [ -n "$b" ] && [ "$b" -ge 200 ]
}
wait_for 5 big_header_shown || fail "the resized note's header did not show on its paper"
grab desktop-note-resized 500 490 $((X - 10)) $((Y - 10))
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0"

# A ghost over the board.
seed_settings '{"hasSeenWelcome": true, "planNudge": false, "v1SellableDefaultsApplied": true, "noteDisplayMode": "mouseThrough"}'
start_app
wait_socket
wait_tray_icon
wait_for 10 all_mapped 5 || fail "the notes did not map in ghost mode"
press_hotkey
wait_for 10 board_visible || fail "Super+Shift+T did not map the board"
board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$board")"
bx=$X; by=$Y
ghost=$(notes | head -n1)
xdotool windowmove "$ghost" $((bx + 70)) $((by + 90))
xdotool windowraise "$ghost"
xdotool mousemove 5 700
wait_for 5 stands_at "$ghost" $((bx + 70)) $((by + 90)) || fail "the ghost did not move over the board"
grab desktop-note-ghost 420 420 $((bx - 15)) $((by - 5))
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0"
