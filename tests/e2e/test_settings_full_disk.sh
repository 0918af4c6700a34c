# e2e-time-limit: 120
# Settings on a full disk: a change made while the disk is full is kept, the real reason is
# printed, and it is written once space returns without another change. A quit while still
# full says so and exits non-zero. The launch's own first change (the first-run defaults
# applied) is the change. Needs a small tmpfs (root).
SETTINGS_DIR=$(dirname "$SETTINGS")
mkdir -p "$SETTINGS_DIR"
if ! mount -t tmpfs -o size=64k,mode=0700 tmpfs "$SETTINGS_DIR" 2>/dev/null; then
    log "SKIP: cannot mount a small tmpfs here"
    return 0
fi
unmount_settings() { umount -l "$SETTINGS_DIR" 2>/dev/null || true; }
trap 'unmount_settings; e2e_cleanup' EXIT
fill_disk() { dd if=/dev/zero of="$SETTINGS_DIR/.filler" bs=1k 2>/dev/null || true; }
free_disk() { rm -f "$SETTINGS_DIR/.filler"; }
applied() { grep -q '"v1SellableDefaultsApplied": true' "$SETTINGS"; }

seed_settings
fill_disk
start_app
wait_socket
wait_tray_icon
wait_for 10 grep -q "cannot write the settings file" "$E2E_WORK/app.log" || fail "the failed write was not reported"
grep -q "No space left on device" "$E2E_WORK/app.log" || fail "the reason printed is not the full disk"
applied && fail "the settings were written to a full disk?"
free_disk
wait_for 20 applied || fail "the change was not written once space returned"
stop_app 15
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS after the settings were written"

# Full again, and a quit before space returns: nothing silent about it.
seed_settings
: >"$E2E_WORK/app.log"
fill_disk
start_app
wait_socket
wait_tray_icon
wait_for 10 grep -q "cannot write the settings file" "$E2E_WORK/app.log" || fail "the failed write was not reported"
stop_app 15
[ "$EXIT_STATUS" != 0 ] || fail "a quit with unsaved settings exited 0"
grep -q "quitting with settings that could not be saved" "$E2E_WORK/app.log" || fail "the quit did not say settings were unsaved"
free_disk
