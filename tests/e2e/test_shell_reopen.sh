# A second start tells the running one to re-open: the board drops and the second exits 0.
seed_settings
start_app
wait_socket
wait_tray_icon
board_visible && fail "the board is visible before the re-open"

first=$APP_PID
set +e
timeout 15 "$VASTRELKIN_BIN" >>"$E2E_WORK/second.log" 2>&1
second_status=$?
set -e
[ "$second_status" = 0 ] || fail "the second start exited $second_status"
wait_for 5 board_visible || fail "the re-open did not drop the board"
APP_PID=$first
app_running || fail "the first instance is gone"

# With the board visible, a re-open changes nothing.
timeout 15 "$VASTRELKIN_BIN" >>"$E2E_WORK/second.log" 2>&1 || fail "the third start did not exit 0"
board_visible || fail "the board went away on a re-open while visible"

stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
