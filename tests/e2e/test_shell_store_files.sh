# The store's folder and file appear with user-only modes; SIGTERM saves and exits 0.
seed_settings
start_app
wait_socket
wait_for 10 test -f "$STORE" || fail "the store file did not appear"
[ "$(stat -c %a "$STORE_DIR")" = 700 ] || fail "store folder mode $(stat -c %a "$STORE_DIR")"
[ "$(stat -c %a "$STORE")" = 600 ] || fail "store file mode $(stat -c %a "$STORE")"

stop_app
[ "$EXIT_STATUS" = 0 ] || fail "SIGTERM exit status $EXIT_STATUS"
# The termination steps ran: settings written, store consistent and readable.
grep -q '"v1SellableDefaultsApplied": *true' "$SETTINGS" || fail "the settings were not saved"
[ "$(stat -c %a "$SETTINGS")" = 600 ] || fail "settings mode $(stat -c %a "$SETTINGS")"
[ "$(sql 'PRAGMA integrity_check;')" = ok ] || fail "the store is damaged"
sql 'SELECT count(*) FROM Task;' >/dev/null || fail "the store has no note table"
