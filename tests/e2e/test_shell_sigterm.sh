# SIGTERM, SIGINT and SIGHUP are an orderly quit: the termination save runs and the exit is 0.
seed_settings
for sig in TERM INT HUP; do
    start_app
    wait_socket
    wait_tray_icon
    kill -s "$sig" "$APP_PID"
    wait_exit 10
    [ "$EXIT_STATUS" = 0 ] || fail "SIG$sig exit status $EXIT_STATUS"
done
[ "$(sql 'PRAGMA integrity_check;')" = ok ] || fail "the store is damaged"
