# A store that cannot be opened: the error is shown with the path, closing it exits 1,
# and the file is left exactly as it was.
seed_settings
mkdir -p "$STORE_DIR"
printf 'this is not a note store\n%.0s' $(seq 1 200) >"$STORE"
before=$(sha256sum "$STORE" | cut -d' ' -f1)

start_app
wait_for 15 xdotool search --onlyvisible --name '^Vastrelkin$' || fail "no error dialog"
dialog=$(xdotool search --onlyvisible --name '^Vastrelkin$' | head -n1)
tray_icon_docked && fail "a status item is shown although the store failed"
# Close it with Return on the focused dialog; the window may vanish under a second attempt.
xdotool windowactivate --sync "$dialog" key Return 2>/dev/null || true
wait_exit 5
if [ "$EXIT_STATUS" = 124 ]; then
    xdotool key --window "$dialog" Return 2>/dev/null || true
    wait_exit 10
fi
[ "$EXIT_STATUS" = 1 ] || fail "exit status $EXIT_STATUS after closing the error"
[ "$(sha256sum "$STORE" | cut -d' ' -f1)" = "$before" ] || fail "the store file was changed"
