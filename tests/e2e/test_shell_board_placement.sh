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
sleep 0.3
check_board "hot key before any click"
press_hotkey
wait_for 5 sh -c '! xdotool search --onlyvisible --name "^Vastrelkin Board$"' || fail "the hot key did not tuck the board"

click_tray_icon
wait_for 5 board_visible || fail "a click on the tray icon did not drop the board"
sleep 0.3
check_board "tray click"

# Tucked with another click, dropped by the hot key at the same place.
click_tray_icon
wait_for 5 sh -c '! xdotool search --onlyvisible --name "^Vastrelkin Board$"' || fail "a second click did not tuck the board"
xdotool mousemove 200 300
press_hotkey
wait_for 5 board_visible || fail "the hot key did not drop the board"
sleep 0.3
[ "$(window_frame "$board")" = "$bx $by $bw $bh" ] || fail "the hot key dropped the board elsewhere ($(window_frame "$board"))"

stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
