# A click on the tray icon drops the board beside it, toward the inside of the screen: under
# the icon of a tray at the top, above the icon of a panel at the bottom (where the tray
# reports no icon geometry, from the point of the click). The hot key later drops it there too.
seed_settings
start_app
wait_socket
wait_tray_icon
read -r ix iy iw ih <<<"$(tray_icon_frame)"
log "tray icon at $ix,$iy ${iw}x$ih"
[ -n "$ih" ] || fail "the tray icon has no frame"

click_tray_icon
wait_for 5 board_visible || fail "a click on the tray icon did not drop the board"
board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' | head -n1)
sleep 0.3
read -r bx by bw bh <<<"$(window_frame "$board")"
log "board at $bx,$by ${bw}x$bh"
[ "$bx" -ge 0 ] && [ "$by" -ge 0 ] && [ $(( bx + bw )) -le 1280 ] && [ $(( by + bh )) -le 800 ] \
    || fail "the board is not inside the screen"
centre=$(( ix + iw / 2 ))
[ "$bx" -le "$centre" ] && [ "$centre" -le $(( bx + bw )) ] || fail "the board is not across from the icon"
if [ "$iy" -ge 400 ]; then
    [ $(( by + bh )) -le "$iy" ] || fail "the board does not sit above the icon of a bottom panel"
else
    [ "$by" -ge $(( iy + ih )) ] || fail "the board does not hang below the icon of a top tray"
fi

# Tucked with another click, dropped by the hot key at the same place.
click_tray_icon
wait_for 5 sh -c '! xdotool search --onlyvisible --name "^Vastrelkin Board$"' || fail "a second click did not tuck the board"
xdotool mousemove 200 300
press_hotkey
wait_for 5 board_visible || fail "the hot key did not drop the board"
sleep 0.3
[ "$(window_frame "$board")" = "$bx $by $bw $bh" ] || fail "the hot key dropped the board elsewhere ($(window_frame "$board"))"

stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
