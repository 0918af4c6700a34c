# A first launch shows the welcome pages; stepping through them with the mouse stores
# hasSeenWelcome and drops the board. The next launch shows no welcome, and with the
# morning nudge on (absent means on) the first launch of a day drops the board.
# With VASTRELKIN_DOCS_DIR set, the three pages are copied there as welcome-<n>.png.
welcome_window() { xdotool search --onlyvisible --name '^Welcome to Vastrelkin$' 2>/dev/null | head -n1; }
welcome_visible() { [ -n "$(welcome_window)" ]; }
flag_stored() { grep -Eq '"hasSeenWelcome": *true' "$SETTINGS"; }
# Noon local time whatever the hour in UTC, so the nudge's 05:00 line never gets in the way.
export TZ="NOON$(( 10#$(date -u +%H) - 12 ))"

start_app
wait_socket
wait_for 10 welcome_visible || fail "the first launch showed no welcome window"
win=$(welcome_window)
read -r ww wh <<<"$(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')"
[ "$ww" = 440 ] && [ "$wh" = 400 ] || fail "the welcome window is ${ww}x${wh}, not 440x400"
board_visible && fail "the board dropped before the welcome finished"

# The wide yellow dot marks the page: dot n spans 24 + 12n .. 42 + 12n, on the bar's line.
page_shown() {
    local r g b
    read -r r g b <<<"$(window_pixel "$win" $(( 38 + 12 * $1 )) 362)"
    [ -n "$r" ] && [ "$r" -ge 230 ] && [ "$g" -ge 200 ] && [ "$b" -le 140 ]
}
keep_page() {
    [ -n "${VASTRELKIN_DOCS_DIR:-}" ] || return 0
    mkdir -p "$VASTRELKIN_DOCS_DIR"
    sleep 0.3 # the spring's last frames
    import -silent -window "$win" "$VASTRELKIN_DOCS_DIR/welcome-$(( $1 + 1 )).png" || fail "could not keep page $1"
}
primary() { xdotool mousemove --window "$win" 391 362 click 1; }

wait_for 5 page_shown 0 || fail "the welcome did not open on its first page"
keep_page 0
primary
wait_for 5 page_shown 1 || fail "Next did not show the second page"
keep_page 1
# Back returns to the first page, Next comes again.
xdotool mousemove --window "$win" 318 362 click 1
wait_for 5 page_shown 0 || fail "Back did not return to the first page"
primary
wait_for 5 page_shown 1 || fail "Next did not show the second page again"
primary
wait_for 5 page_shown 2 || fail "Next did not show the last page"
keep_page 2
[ -f "$SETTINGS" ] && flag_stored && fail "hasSeenWelcome was stored before the finish"
primary # "Start sticking"
wait_for 5 board_visible || fail "finishing the welcome did not drop the board"
wait_for 2 sh -c '! xdotool search --onlyvisible --name "^Welcome to Vastrelkin$" >/dev/null' \
    || fail "the welcome window stayed after the finish"
flag_stored || fail "the finish did not store hasSeenWelcome: $(cat "$SETTINGS" 2>/dev/null)"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"

# The second launch: no welcome; the day's plan nudge drops the board and stamps the day.
start_app
wait_socket
wait_tray_icon
wait_for 5 board_visible || fail "the morning nudge did not drop the board"
welcome_visible && fail "the second launch showed the welcome again"
grep -Eq '"lastPlanNudgeDay": *"' "$SETTINGS" || fail "the nudge did not stamp its day"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "the second run did not exit 0"

# A later launch the same day: neither the welcome nor the nudge.
start_app
wait_socket
wait_tray_icon
sleep 1.5 # past the nudge's 0.8 s
welcome_visible && fail "a later launch showed the welcome"
board_visible && fail "a second nudge on the same day dropped the board"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "the third run did not exit 0"
