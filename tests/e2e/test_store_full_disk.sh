# e2e-time-limit: 150
# The store on a full disk: a note made from the board keeps its window and waits in memory,
# the board says why, and once space returns the note is written without another edit.
# A quit while the disk is still full says so and exits non-zero. Needs a small tmpfs (root).
seed_settings
mkdir -p "$STORE_DIR"
if ! mount -t tmpfs -o size=256k,mode=0700 tmpfs "$STORE_DIR" 2>/dev/null; then
    log "SKIP: cannot mount a small tmpfs here"
    return 0
fi
unmount_store() { umount -l "$STORE_DIR" 2>/dev/null || true; }
trap 'unmount_store; e2e_cleanup' EXIT
fill_disk() { dd if=/dev/zero of="$STORE_DIR/.filler" bs=1k 2>/dev/null || true; }
free_disk() { rm -f "$STORE_DIR/.filler"; }
saved() { [ -n "$(sql "SELECT id FROM Task WHERE text = '$1';")" ]; }

new_note() {
    press_hotkey
    wait_for 5 board_visible || fail "the hot key did not drop the board"
    board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' | head -n1)
    if [ "$(note_windows)" = 0 ]; then
        xdotool mousemove --window "$board" 195 200 click 1   # the empty board
    else
        xdotool mousemove --window "$board" 339 363 click 1   # the tray's Stick button
    fi
    # Typed keys go to the form once it shows (not to the list the click was still opening).
    wait_for 5 yellow_paper_at 60 150 || fail "the new-note form did not open for \"$1\""
    xdotool type --delay 20 "$1"
    xdotool key Tab space
    wait_for 5 sh -c "[ \$(xdotool search --onlyvisible --name '^Vastrelkin Note\$' 2>/dev/null | wc -l) -ge $2 ]" \
        || fail "no desktop window for \"$1\""
}

start_app
wait_socket
wait_tray_icon
fill_disk
new_note "Written when space returns" 1
failed_saves() { grep -c "Saving the note store failed" "$E2E_WORK/app.log" || true; }
failed_at_least() { [ "$(failed_saves)" -ge "$1" ]; }
wait_for 10 failed_at_least 1 || fail "the failed save was not reported"
saved "Written when space returns" && fail "the note was written to a full disk?"
free_disk
wait_for 40 saved "Written when space returns" || fail "the pending note was not written once space returned"

# Full again, and a quit before space returns: nothing silent about it.
fill_disk
before=$(failed_saves)
new_note "Lost unless told" 2
# The quit comes once the note's save has failed too.
wait_for 10 failed_at_least $((before + 1)) || fail "the second failed save was not reported"
stop_app 15
[ "$EXIT_STATUS" != 0 ] || fail "a quit with an unsaved note exited 0"
grep -q "quitting with notes that could not be saved" "$E2E_WORK/app.log" || fail "the quit did not say notes were unsaved"
free_disk
[ "$(sql 'PRAGMA integrity_check;')" = ok ] || fail "the store is damaged"
saved "Written when space returns" || fail "the note written earlier is gone"
