# Closing the welcome window with its title bar stores nothing and drops no board, so the
# next launch shows the welcome again.
welcome_window() { xdotool search --onlyvisible --name '^Welcome to Vastrelkin$' 2>/dev/null | head -n1; }
welcome_visible() { [ -n "$(welcome_window)" ]; }
export TZ="NOON$(( 10#$(date -u +%H) - 12 ))"

start_app
wait_socket
wait_for 10 welcome_visible || fail "the first launch showed no welcome window"
win=$(welcome_window)
# The window manager's close (Alt+F4 in openbox) on the focused welcome window: the keys go
# to whatever has the focus, so they wait until the window manager has given it the welcome.
welcome_focused() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ]; }
xdotool windowactivate "$win" 2>/dev/null || true
wait_for 5 welcome_focused || fail "the welcome window did not take the focus (active: $(xdotool getactivewindow 2>&1))"
xdotool key --clearmodifiers alt+F4
wait_for 5 sh -c '! xdotool search --onlyvisible --name "^Welcome to Vastrelkin$" >/dev/null' \
    || fail "the window manager's close did not close the welcome"
sleep 1 # nothing may follow the close
app_running || fail "closing the welcome ended the application"
board_visible && fail "closing the welcome dropped the board"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
grep -q hasSeenWelcome "$SETTINGS" 2>/dev/null && fail "closing stored hasSeenWelcome: $(cat "$SETTINGS")"

start_app
wait_socket
wait_for 10 welcome_visible || fail "the launch after a close showed no welcome"
board_visible && fail "the board dropped while the welcome shows"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "the second run did not exit 0"
