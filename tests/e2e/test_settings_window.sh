# The settings window opens from the tray menu and from the board's gear; its switches
# write settings.json at once and the board and an open desktop note follow; launch at
# login writes an autostart entry that desktop-file-validate accepts.
# With VASTRELKIN_DOCS_DIR set, each tab's picture is copied there.
seed_settings
make_store
# A note of today without a date (the burn countdown shows it), torn off onto the desktop.
insert_note 5E771A60-0001-4000-8000-000000000001 'Water the ferns' "$(epoch_ms '-2 min')" NULL 1

start_app
wait_socket
wait_tray_icon
wait_for 10 sh -c '[ "$(xdotool search --onlyvisible --name "^Vastrelkin Note$" | wc -l)" -ge 1 ]' \
    || fail "the torn-off note did not open"
note=$(xdotool search --onlyvisible --name '^Vastrelkin Note$' | head -n1)
wm_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }
wait_for 5 sh -c "xprop -id $note _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" || fail "the note is not above other windows: $(wm_state "$note")"

settings_window() { xdotool search --onlyvisible --name '^Vastrelkin Settings$' 2>/dev/null | head -n1; }
settings_open() { [ -n "$(settings_window)" ]; }
tray_icon() {
    local win
    for win in $(xdotool search --class trayer 2>/dev/null); do
        xwininfo -tree -id "$win" 2>/dev/null | awk '/\("vastrelkin" "vastrelkin"\)/ {print $1; exit}'
    done | head -n1
}
setting() { # the stored value of a key, as JSON text
    python3 -c 'import json,sys; v=json.load(open(sys.argv[1])).get(sys.argv[2]); print(json.dumps(v))' "$SETTINGS" "$1"
}

# Windows of ours on screen (the board, the notes, a menu or a popup open).
our_windows() { xdotool search --onlyvisible --classname vastrelkin 2>/dev/null | wc -l; }
more_windows_than() { [ "$(our_windows)" -gt "$1" ]; }

# "Settings…" from the tray's menu: the last item but one, once the menu shows.
icon=$(tray_icon)
[ -n "$icon" ] || fail "no tray icon window"
shown=$(our_windows)
xdotool mousemove --window "$icon" 8 8 click 3
wait_for 5 more_windows_than "$shown" || fail "a right click on the tray icon did not open its menu"
xdotool key Up Up Return
wait_for 5 settings_open || fail "Settings… in the tray menu did not open the settings window"
win=$(settings_window)
xdotool windowmove "$win" 20 60
moved() { [ "$(xwininfo -id "$win" | awk '/Absolute upper-left X/ {print $4}')" -le 40 ]; }
wait_for 5 moved || fail "the settings window did not move"
read -r sw sh < <(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
[ "$sw" = 500 ] || fail "the settings window is $sw wide, not 500"
log "settings window ${sw}x${sh}"

# The tabs sit centred along the top.
# A tab's page, below the tabs.
page() { import -silent -window "$win" -crop 460x120+20+60 +repage -depth 8 rgb:- 2>/dev/null | md5sum; }
page_is_not() { [ "$(page)" != "$1" ]; }
tab() {
    local was
    was=$(page)
    xdotool mousemove --window "$win" "$1" 22 click 1
    wait_for 5 page_is_not "$was" || fail "the tab at $1 did not show its page"
}
shot() {
    [ -n "${VASTRELKIN_DOCS_DIR:-}" ] || return 0
    mkdir -p "$VASTRELKIN_DOCS_DIR"
    import -window "$win" "$VASTRELKIN_DOCS_DIR/$1" || fail "could not write $1"
}
shot settings-general.png

# The board drops beside it; its bottom strip shows the burn countdown.
press_hotkey
wait_for 10 board_visible || fail "Super+Shift+T did not map the board"
board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' | head -n1)
# A part of the board's picture (fails while the board is not mapped).
strip() { import -window "$board" -crop 240x28+20+352 +repage -depth 8 rgb:- | md5sum; }
# Painted: the countdown's text gives the strip many colours.
strip_painted() { [ "$(import -silent -window "$board" -crop 240x28+20+352 +repage -format %k info:- 2>/dev/null)" -ge 10 ]; }
wait_for 5 strip_painted || fail "the board's strip shows no countdown"
burn_on=$(strip)

# General: "Daily Burn" off is stored at once and the countdown goes.
xdotool mousemove --window "$win" 448 195 click 1
wait_for 3 sh -c '[ "$(python3 -c "import json;print(json.load(open(\"'"$SETTINGS"'\")).get(\"dailyBurn\"))")" = False ]' \
    || fail "Daily Burn off was not stored: $(setting dailyBurn)"
wait_for 3 bash -c 'set -o pipefail; now=$('"$(declare -f strip)"'; board='"$board"' strip) && [ "$now" != "'"$burn_on"'" ]' \
    || fail "the board's countdown did not follow Daily Burn"
board_visible || fail "the board went away"
xdotool mousemove --window "$win" 448 195 click 1
wait_for 3 sh -c '[ "$(python3 -c "import json;print(json.load(open(\"'"$SETTINGS"'\")).get(\"dailyBurn\"))")" = True ]' \
    || fail "Daily Burn on was not stored: $(setting dailyBurn)"

# Launch at login writes the autostart entry, and turning it off removes it.
entry=$XDG_CONFIG_HOME/autostart/app.vastrelkin.Vastrelkin.desktop
xdotool mousemove --window "$win" 448 260 click 1
wait_for 3 test -f "$entry" || fail "Launch at login wrote no autostart entry"
desktop-file-validate "$entry" || fail "desktop-file-validate refused the entry: $(cat "$entry")"
grep -qxF "Exec=\"$VASTRELKIN_BIN\"" "$entry" || fail "the entry does not run this binary: $(grep Exec "$entry")"
xdotool mousemove --window "$win" 448 260 click 1
wait_for 3 sh -c "! test -e '$entry'" || fail "turning Launch at login off left the entry"

# Notes: "Torn-off notes" to Desktop; the open note goes below other windows and the
# board header's mode label follows.
tab 213
shot settings-notes.png
mode_label() { import -window "$board" -crop 110x28+220+12 +repage -depth 8 rgb:- | md5sum; }
pinned=$(mode_label)
shown=$(our_windows)
xdotool mousemove --window "$win" 400 76 click 1
wait_for 5 more_windows_than "$shown" || fail "the Torn-off notes list did not open"
xdotool key Down Return
wait_for 3 sh -c '[ "$(python3 -c "import json;print(json.load(open(\"'"$SETTINGS"'\")).get(\"noteDisplayMode\"))")" = desktop ]' \
    || fail "Torn-off notes was not stored: $(setting noteDisplayMode)"
wait_for 5 sh -c "xprop -id $note _NET_WM_STATE | grep -q _NET_WM_STATE_BELOW" || fail "the note did not go to the desktop: $(wm_state "$note")"
wm_state "$note" | grep -q _NET_WM_STATE_ABOVE && fail "the note stays above other windows"
wait_for 3 bash -c 'set -o pipefail; now=$('"$(declare -f mode_label)"'; board='"$board"' mode_label) && [ "$now" != "'"$pinned"'" ]' \
    || fail "the board header's mode label did not follow Torn-off notes"
board_visible || fail "the board went away"

# Sound: "Paper sounds" off.
tab 297
shot settings-sound.png
xdotool mousemove --window "$win" 448 76 click 1
wait_for 3 sh -c '[ "$(python3 -c "import json;print(json.load(open(\"'"$SETTINGS"'\")).get(\"soundEffectsEnabled\"))")" = False ]' \
    || fail "Paper sounds off was not stored: $(setting soundEffectsEnabled)"

tab 380
shot settings-about.png

# Closed, the board's gear brings it back.
xdotool windowactivate --sync "$win" key alt+F4 2>/dev/null || true
wait_for 5 sh -c '! xdotool search --onlyvisible --name "^Vastrelkin Settings$"' || fail "the settings window did not close"
board_visible || press_hotkey
wait_for 5 board_visible || fail "the board is not visible"
xdotool mousemove --window "$board" 364 26 click 1
wait_for 5 settings_open || fail "the board's gear did not open the settings window"
# The same one window, still on the tab it was left at (About is taller than General).
[ "$(xdotool search --onlyvisible --name '^Vastrelkin Settings$' | wc -l)" = 1 ] || fail "more than one settings window"
again_h=$(xwininfo -id "$(settings_window)" | awk '/Height:/ {print $2}')
[ "$again_h" -gt "$sh" ] || fail "the settings window came back ${again_h} high, not on the About tab it was left at"

stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
