# The tray icon docks, and the global chord maps and unmaps the board.
seed_settings
start_app
wait_socket
wait_tray_icon
board_visible && fail "the board is visible before any toggle"

press_hotkey
wait_for 5 board_visible || fail "Super+Shift+T did not map the board"
press_hotkey
wait_for 5 sh -c '! xdotool search --onlyvisible --name "^Vastrelkin Board$"' || fail "Super+Shift+T did not unmap the board"
press_hotkey
wait_for 5 board_visible || fail "the third press did not map the board again"

stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0 on SIGTERM"
