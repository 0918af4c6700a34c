# A second start tells the running one to re-open: the board drops and the second exits 0,
# also while a desktop note is on screen.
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

# A torn-off note on the desktop is not a window that stops the re-open.
insert_note 3C1D2E4F-5A6B-4C7D-8E9F-0A1B2C3D4E5F "On the desk" "$(epoch_ms now)" NULL 1
start_app
wait_socket
note_on_desk() { [ "$(note_windows)" -ge 1 ]; }
wait_for 10 note_on_desk \
    || fail "the torn-off note did not show"
board_visible && fail "the board is visible before the re-open with a note on the desk"
first=$APP_PID
timeout 15 "$VASTRELKIN_BIN" >>"$E2E_WORK/second.log" 2>&1 || fail "the second start with a desktop note did not exit 0"
wait_for 5 board_visible || fail "the re-open with a desktop note on screen did not drop the board"
APP_PID=$first
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
