# The board drops beside the tray icon, toward the inside of the screen: under the icon of a
# tray at the top, above the icon of a panel at the bottom (where the tray reports no icon
# geometry: from the panel before any click, from the point of the click after one). The hot
# key later drops it where the click put it.
seed_settings
start_app
wait_socket
wait_tray_icon
read -r ix iy iw ih <<<"$(tray_icon_frame)"
log "tray icon at $ix,$iy ${iw}x$ih"
[ -n "$ih" ] || fail "the tray icon has no frame"

# Inside the screen, across from the icon and on the screen's side of it.
check_board() {
    read -r bx by bw bh <<<"$(window_frame "$board")"
    log "board at $bx,$by ${bw}x$bh ($1)"
    [ "$bx" -ge 0 ] && [ "$by" -ge 0 ] && [ $(( bx + bw )) -le 1280 ] && [ $(( by + bh )) -le 800 ] \
        || fail "the board is not inside the screen ($1)"
    centre=$(( ix + iw / 2 ))
    [ "$bx" -le "$centre" ] && [ "$centre" -le $(( bx + bw )) ] || fail "the board is not across from the icon ($1)"
    if [ "$iy" -ge 400 ]; then
        [ $(( by + bh )) -le "$iy" ] || fail "the board does not sit above the icon of a bottom panel ($1)"
    else
        [ "$by" -ge $(( iy + ih )) ] || fail "the board does not hang below the icon of a top tray ($1)"
    fi
}

# Before any click the hot key drops it by the tray too (from the panel that reserves an edge
# where the tray reports no icon geometry).
xdotool mousemove 200 300
press_hotkey
wait_for 5 board_visible || fail "the hot key did not drop the board"
board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' | head -n1)
wait_for 5 board_focused || fail "the board did not take the keyboard focus"
check_board "hot key before any click"
press_hotkey
wait_for 5 sh -c '! xdotool search --onlyvisible --name "^Vastrelkin Board$"' || fail "the hot key did not tuck the board"

clicked_at=$(date +%s%N)
click_tray_icon
wait_for 5 board_visible || fail "a click on the tray icon did not drop the board"
wait_for 5 board_focused || fail "the board did not take the keyboard focus"
check_board "tray click"

# Tucked with another click, dropped by the hot key at the same place. The click must come
# past the double-click time (400 ms) after the first, or it is the second half of a double
# click, which leaves the board open.
click_tray_icon_after() {
    local due=$(( $1 + 500000000 ))
    while [ "$(date +%s%N)" -lt "$due" ]; do sleep 0.05; done
    click_tray_icon
}
click_tray_icon_after "$clicked_at"
wait_for 5 sh -c '! xdotool search --onlyvisible --name "^Vastrelkin Board$"' || fail "a second click did not tuck the board"
xdotool mousemove 200 300
press_hotkey
wait_for 5 board_visible || fail "the hot key did not drop the board"
wait_for 5 board_focused || fail "the board did not take the keyboard focus"
[ "$(window_frame "$board")" = "$bx $by $bw $bh" ] || fail "the hot key dropped the board elsewhere ($(window_frame "$board"))"

stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
