# A note pinned to another application, with a small Qt application standing in for it: the
# note docks at the top-right corner of that application's window as a 210 x 46 tab showing
# the icon the application's window carries (its desktop entry names none), follows the
# window, hides while another application is in front, opens under the pointer and tucks
# again 0.8 s after it leaves, keeps a dragged offset across a restart and across a crush
# undone, and hides when the application quits. With VASTRELKIN_DOCS_DIR set, pictures of
# the docked note and of the tab are copied there.
PIN_BIN=$(dirname "$VASTRELKIN_BIN")/../tests/PinTestApp
[ -x "$PIN_BIN" ] || fail "PinTestApp is not built"
pin_id=org.vastrelkin.PinTestApp
mkdir -p "$XDG_DATA_HOME/applications"
cat >"$XDG_DATA_HOME/applications/$pin_id.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Pin Test App
Exec=$PIN_BIN
StartupWMClass=pintestapp
ENTRY

seed_settings
make_store
id=5E1A0C00-0000-4000-8000-00000000F00D
insert_note "$id" "Pinned to the test app" "$(epoch_ms now)" NULL 1
sql "UPDATE Task SET pinnedBundleID = '$pin_id' WHERE id = '$id';"

xsetroot -solid '#3A4860'
xmessage -geometry 300x100+900+600 "another application" >/dev/null 2>&1 &
E2E_PIDS+=($!)
wait_for 5 xdotool search --class xmessage || fail "xmessage did not map"
other=$(xdotool search --class xmessage | head -n1)

mkfifo "$E2E_WORK/pin.fifo"
"$PIN_BIN" <"$E2E_WORK/pin.fifo" >"$E2E_WORK/pin.log" 2>&1 &
PIN_PID=$!
E2E_PIDS+=($PIN_PID)
exec 7>"$E2E_WORK/pin.fifo"
pin_window() { xdotool search --onlyvisible --name '^Pin Test App$' 2>/dev/null | head -n1; }
wait_for 10 pin_window || fail "the test application did not map"
pin=$(pin_window)
pin_cmd() { echo "$*" >&7; }

note_window() { xdotool search --name '^Vastrelkin Note$' 2>/dev/null | head -n1 || true; }
note_viewable() { local n; n=$(note_window); [ -n "$n" ] && xwininfo -id "$n" | grep -q 'IsViewable'; }
note_hidden() { ! note_viewable; }
# The application window's outer frame (with the window manager's decorations).
app_frame() {
    local x y w h l r t b
    read -r x y w h <<<"$(window_frame "$pin")"
    read -r l r t b <<<"$(xprop -id "$pin" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')"
    echo "$((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))"
}
near() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; }
# Docked with its top-right corner at (dx, dy) from the window's, y upwards, and that size.
docked_at() {
    local ax ay aw ah nx ny nw nh
    read -r ax ay aw ah <<<"$(app_frame)"
    read -r nx ny nw nh <<<"$(window_frame "$(note_window)")"
    near $((nx + nw)) $((ax + aw + $1)) && near "$ny" $((ay - $2)) && [ "$nw" = "$3" ] && [ "$nh" = "$4" ]
}
where() { echo "app $(app_frame), note $(window_frame "$(note_window)")"; }
shoot() {
    [ -n "${VASTRELKIN_DOCS_DIR:-}" ] || return 0
    local ax ay aw ah
    read -r ax ay aw ah <<<"$(app_frame)"
    mkdir -p "$VASTRELKIN_DOCS_DIR"
    import -window root -crop "$((aw + 80))x$((ah + 80))+$((ax - 40))+$((ay - 40))" +repage "$VASTRELKIN_DOCS_DIR/$1.png"
    log "copied $1.png"
}

start_app
wait_socket
# Desktop notes come on screen once the tray icon is shown.
wait_tray_icon
wait_for 10 note_viewable || fail "the pinned note was not shown at launch"
xdotool windowactivate --sync "$other"
wait_for 5 note_hidden || fail "the note stayed while another application was in front"

# Its application in front: docked at 18 in, 64 down, tucked.
xdotool mousemove 5 795
xdotool windowactivate --sync "$pin"
wait_for 5 note_viewable || fail "the note did not show with its application in front"
wait_for 5 docked_at -18 -64 210 46 || fail "not docked as a tab at the corner: $(where)"
# Its desktop entry names no icon: the tab shows the one the application's window carries.
tab_icon_shown() {
    local r g b
    read -r r g b <<<"$(window_pixel "$(note_window)" 26 21)"
    [ -n "$b" ] && [ "$r" -ge 180 ] && [ "$g" -le 110 ] && [ "$b" -le 90 ]
}
wait_for 5 tab_icon_shown || fail "the tab does not show the window's own icon: $(window_pixel "$(note_window)" 26 21)"
shoot pinned-tab

# The window moves: the note follows.
pin_cmd move 260 180 640 420
wait_for 5 docked_at -18 -64 210 46 || fail "the note did not follow the window: $(where)"

# Another application, then back.
xdotool windowactivate --sync "$other"
wait_for 5 note_hidden || fail "the note did not hide for another application"
xdotool windowactivate --sync "$pin"
wait_for 5 note_viewable || fail "the note did not come back with its application"
wait_for 5 docked_at -18 -64 210 46 || fail "not docked again: $(where)"

# The pointer opens the tab; 0.8 s after it leaves, the tab is back.
hover_note() {
    local nx ny nw nh
    read -r nx ny nw nh <<<"$(window_frame "$(note_window)")"
    xdotool mousemove $((nx + nw / 2)) $((ny + nh / 2))
}
hover_note
wait_for 5 docked_at -18 -64 250 230 || fail "the tab did not open under the pointer: $(where)"
shoot pinned-docked
left_at=$(date +%s%N)
xdotool mousemove 5 795
sleep 0.4
if ! docked_at -18 -64 250 230; then
    # Only a read that ended well inside the 0.8 s can say the tab came back too early.
    seen_ms=$(( ($(date +%s%N) - left_at) / 1000000 ))
    [ "$seen_ms" -ge 700 ] || fail "the note tucked before 0.8 s (${seen_ms} ms): $(where)"
    log "the open tab was read only after ${seen_ms} ms; its early tuck cannot be told"
fi
wait_for 5 docked_at -18 -64 210 46 || fail "the note did not tuck after the pointer left: $(where)"

# Opened again and dragged 100 to the left and 40 down.
hover_note
wait_for 5 docked_at -18 -64 250 230 || fail "the tab did not open again: $(where)"
read -r nx ny nw nh <<<"$(window_frame "$(note_window)")"
xdotool mousemove $((nx + nw / 2)) $((ny + nh / 2 + 20)) mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove_relative -- -20 8; sleep 0.05; done
xdotool mouseup 1
# Where it was dropped is its offset now. The drop is over once the note has stored an offset
# and its window stands there (the window manager's last move may land after the release).
stored_offset() {
    tr -d ' \n' <"$SETTINGS" 2>/dev/null \
        | sed -n "s/.*\"appNoteOffset\.$id\":\[\([-0-9.e]*\),\([-0-9.e]*\)\].*/\1 \2/p"
}
dropped() {
    local sx sy ax ay aw ah nx ny nw nh
    read -r sx sy <<<"$(stored_offset)"
    [ -n "$sy" ] || return 1
    read -r ax ay aw ah <<<"$(app_frame)"
    read -r nx ny nw nh <<<"$(window_frame "$(note_window)")"
    dx=$((nx + nw - ax - aw)); dy=$((ay - ny))
    near "$dx" "$(printf '%.0f' "$sx")" && near "$dy" "$(printf '%.0f' "$sy")"
}
wait_for 5 dropped || fail "the dropped note did not store where it stands: $(where), stored $(stored_offset)"
log "dropped at offset ($dx, $dy)"
near "$dx" -118 && near "$dy" -104 || fail "the note was not dropped where dragged: $(where)"
# Back to the application: docked there as a tab.
xdotool mousemove 5 795
xdotool windowactivate --sync "$pin"
wait_for 5 docked_at "$dx" "$dy" 210 46 || fail "the note did not tuck at its new offset: $(where)"

# The offset survives a restart.
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0"
grep -q "appNoteOffset.$id" "$SETTINGS" || fail "the offset was not stored: $(cat "$SETTINGS")"
start_app
wait_socket
# Desktop notes come on screen once the tray icon is shown.
wait_tray_icon
wait_for 10 note_viewable || fail "the pinned note was not shown after the restart"
xdotool windowactivate --sync "$other"
wait_for 5 note_hidden || fail "the note stayed for another application after the restart"
xdotool windowactivate --sync "$pin"
wait_for 5 docked_at "$dx" "$dy" 210 46 || fail "the stored offset was not used after the restart: $(where)"

# Crushed from the board and undone: the note comes back docked where it was dragged to.
completed() { [ "$(sql "SELECT isCompleted FROM Task WHERE id='$id';")" = "$1" ]; }
wait_tray_icon
press_hotkey
wait_for 10 board_visible || fail "the hot key did not map the board"
board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' | head -n1)
board_focused() { [ "$(xdotool getwindowfocus)" = "$board" ]; }
wait_for 5 board_focused || fail "the board did not take the keyboard focus"
xdotool key --clearmodifiers Down
xdotool key --clearmodifiers ctrl+BackSpace
wait_for 10 completed 1 || fail "Ctrl+Backspace did not finish the pinned note"
wait_for 5 note_hidden || fail "the crushed note's window stayed"
xdotool key --clearmodifiers ctrl+z
wait_for 10 completed 0 || fail "Ctrl+Z did not bring the crushed note back"
press_hotkey
board_hidden() { ! board_visible; }
wait_for 5 board_hidden || fail "the hot key did not hide the board"
xdotool windowactivate --sync "$pin"
wait_for 5 note_viewable || fail "the restored note did not show with its application"
wait_for 5 docked_at "$dx" "$dy" 210 46 || fail "the restored note did not dock at its dragged offset: $(where)"

# The application quits.
pin_cmd quit
wait_for 5 note_hidden || fail "the note stayed after its application quit"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0"
