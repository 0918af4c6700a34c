# A dozen varied notes on the board: the hot key drops it, it maps with its content painted,
# and without a compositor nothing but the board's rounded shape covers the screen.
# With VASTRELKIN_DOCS_DIR set, the picture is copied there as board-xvfb.png.
seed_settings
make_store
xprop -root _NET_WM_CM_S0 2>/dev/null | grep -q "window id" && fail "a compositor runs already"

# Created a few minutes apart today (newest first on the board), so the burn takes none.
now=$(epoch_ms now)
seed_row() { # id text colour paper stamp tag board daily3 due recurrence age-in-minutes
    local due=${9:-NULL}
    sql "INSERT INTO Task (id, text, colorHex, dueDate, recurrence, isCompleted, isBurned, createdAt, tag,
                           paperThemeRaw, stampRaw, isTornOff, boardRaw, isDaily3)
         VALUES ('$1', '$2', '$3', $due, '${10:-none}', 0, 0, $(( now - ${11} * 60000 )), '$6',
                 '$4', '$5', 0, '$7', $8);"
}
seed_row 0A1B2C3D-0001-4000-8000-000000000001 'Ship the release notes' '#FFE169' plain urgent red Work 0 "$(epoch_ms '+2 hours')" none 1
seed_row 0A1B2C3D-0002-4000-8000-000000000002 $'Groceries\n[x] bread\n[ ] oat milk\n[ ] lemons' '#06D6A0' lined none green Personal 0 NULL none 2
seed_row 0A1B2C3D-0003-4000-8000-000000000003 'Deep work: parser rewrite' '#4CC9F0' graph focus blue Work 1 NULL none 3
seed_row 0A1B2C3D-0004-4000-8000-000000000004 'Call the dentist' '#FF7597' parchment priority pink Personal 0 NULL none 4
seed_row 0A1B2C3D-0005-4000-8000-000000000005 'Idea: a tiny tide clock' '#C77DFF' construction idea none Ideas 0 NULL none 5
seed_row 0A1B2C3D-0006-4000-8000-000000000006 'Water the ferns' '#FFA647' plain star orange General 0 NULL weekly 6
seed_row 0A1B2C3D-0007-4000-8000-000000000007 'Budget approved' '#3A86FF' lined approved none Work 0 NULL none 7
seed_row 0A1B2C3D-0008-4000-8000-000000000008 'Book train to Lyon' '#FFE169' graph none yellow Personal 0 NULL none 8
seed_row 0A1B2C3D-0009-4000-8000-000000000009 'Sketch the logo' '#FF7597' plain none none Ideas 0 NULL none 9
seed_row 0A1B2C3D-000A-4000-8000-00000000000A 'Reply to Mira' '#06D6A0' parchment none none General 0 NULL none 10
seed_row 0A1B2C3D-000B-4000-8000-00000000000B 'Renew passport' '#4CC9F0' construction urgent red Personal 0 NULL none 11
seed_row 0A1B2C3D-000C-4000-8000-00000000000C 'Stand-up at ten' '#C77DFF' lined none none Work 0 NULL daily 12
[ "$(sql "SELECT count(*) FROM Task WHERE isCompleted = 0;")" = 12 ] || fail "the notes were not seeded"

ROOT_HEX=2E5E4E
xsetroot -solid "#$ROOT_HEX"
start_app
wait_socket
wait_tray_icon
press_hotkey
wait_for 10 board_visible || fail "Super+Shift+T did not map the board"
board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' | head -n1)
[ "$(xwininfo -id "$board" | awk '/Map State:/ {print $3}')" = IsViewable ] || fail "the board is not viewable"

# The board's place on the screen, from its own window.
geometry() {
    local info x y w h
    info=$(xwininfo -id "$board")
    x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    w=$(awk '/Width:/ {print $2}' <<<"$info")
    h=$(awk '/Height:/ {print $2}' <<<"$info")
    echo "$w $h $x $y"
}
read -r bw bh bx by <<<"$(geometry)"
[ "$bw" = 390 ] && [ "$bh" = 390 ] || fail "the board is ${bw}x${bh}, not 390x390"

# What is on the screen where the board is (the root, so the shaped corners show what
# lies beneath). Painted once the picture holds many colours: cards, paper, stamps.
shot=$E2E_WORK/board.png
grab() { import -window root -crop "${bw}x${bh}+${bx}+${by}" +repage "$shot"; }
colours() { identify -format '%k' "$shot" 2>/dev/null || echo 0; }
painted() { grab && [ "$(colours)" -ge 400 ]; }
wait_for 10 painted || fail "the board was not painted: $(colours) colours"
# Late frames (the card shadows, the strip) land after the first: kept once two pictures in a
# row are the same.
steady() {
    local was
    was=$(md5sum <"$shot")
    grab && [ "$(md5sum <"$shot")" = "$was" ]
}
wait_for 10 steady || fail "the board's picture did not settle"
log "board ${bw}x${bh}+${bx}+${by}, $(colours) colours"

# Without a compositor the corners are cut away: there the screen beneath shows (a plain
# colour set on the root), never a window background.
corner_of() { convert "$shot" -crop 1x1+"$1"+"$2" -format '%[hex:p{0,0}]' info:; }
[ "$(corner_of $((bw / 2)) $((bh / 2)))" != "$ROOT_HEX" ] || fail "the board's centre shows the screen beneath"
for corner in "0 0" "$((bw - 1)) 0" "0 $((bh - 1))" "$((bw - 1)) $((bh - 1))" "3 3" "$((bw - 4)) $((bh - 4))"; do
    # shellcheck disable=SC2086
    px=$(corner_of $corner)
    [ "$px" = "$ROOT_HEX" ] || fail "corner ($corner) is #$px, not the screen beneath: the window is not rounded"
done
# Just inside the rounded edge the board itself shows.
for inside in "$((bw / 2)) 2" "2 $((bh / 2))" "$((bw / 2)) $((bh - 3))"; do
    # shellcheck disable=SC2086
    [ "$(corner_of $inside)" != "$ROOT_HEX" ] || fail "($inside) shows the screen beneath: the mask cuts into the board"
done

if [ -n "${VASTRELKIN_DOCS_DIR:-}" ]; then
    mkdir -p "$VASTRELKIN_DOCS_DIR"
    # With a little of the screen around it, so the rounded shape shows.
    read -r sw shgt < <(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
    m=16
    # Not into the tray strip along the top.
    for room in "$bx" $((by - 24)) $((sw - bx - bw)) $((shgt - by - bh)); do [ "$room" -lt "$m" ] && m=$room; done
    import -window root -crop "$((bw + 2 * m))x$((bh + 2 * m))+$((bx - m))+$((by - m))" +repage \
        "$VASTRELKIN_DOCS_DIR/board-xvfb.png" || fail "could not write the picture to $VASTRELKIN_DOCS_DIR"
    log "copied to $VASTRELKIN_DOCS_DIR/board-xvfb.png"
fi

stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
