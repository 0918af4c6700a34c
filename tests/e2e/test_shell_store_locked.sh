# A store another program holds locked at launch (a backup or sync tool, for 3 s): the app
# says it is waiting, and comes up once the lock goes, with the notes of the store.
seed_settings
start_app
wait_socket
wait_for 10 test -f "$STORE" || fail "the store file did not appear"
stop_app
[ "$EXIT_STATUS" = 0 ] || fail "first run exit status $EXIT_STATUS"
insert_note 5E771A60-0001-4000-8000-000000000001 'Kept through the lock' "$(epoch_ms '-2 min')" NULL 1

# Exclusive locking mode keeps even readers out until the holder ends.
python3 - "$STORE" "$E2E_WORK/locked" <<'PY' &
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("PRAGMA locking_mode = EXCLUSIVE")
db.execute("BEGIN EXCLUSIVE")
open(sys.argv[2], "w").close()
time.sleep(3)
db.execute("COMMIT")
PY
holder=$!
E2E_PIDS+=("$holder")
wait_for 5 test -f "$E2E_WORK/locked" || fail "the lock was not taken"
start_app
notice() { xdotool search --onlyvisible --name '^Vastrelkin$' >/dev/null 2>&1; }
wait_for 5 notice || fail "no note that the app is waiting"
grep -q "waiting for it" "$E2E_WORK/app.log" || fail "the wait was not logged"
tray_icon_docked && fail "the tray icon came up while the store was locked"
app_running || fail "the app ended while the store was locked"

wait_for 10 sh -c "! kill -0 $holder 2>/dev/null" || fail "the lock holder did not end"
wait_tray_icon 15
wait_for 5 sh -c '! xdotool search --onlyvisible --name "^Vastrelkin\$"' || fail "the waiting note stayed"
wait_for 10 sh -c '[ "$(xdotool search --onlyvisible --name "^Vastrelkin Note$" | wc -l)" -ge 1 ]' \
    || fail "the torn-off note did not come back on the desktop"
grep -q "could not be opened" "$E2E_WORK/app.log" && fail "the locked store was reported as unreadable"
stop_app 10
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
