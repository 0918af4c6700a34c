# An undated note created yesterday burns at launch; one created today and a dated one do not.
# The torn-off note that did not burn comes back on the desktop; the burned one does not.
seed_settings
make_store

yesterday=$(epoch_ms "yesterday 12:00")
today=$(epoch_ms now)
insert_note 11111111-1111-4111-8111-111111111111 "stale" "$yesterday" NULL 1
insert_note 22222222-2222-4222-8222-222222222222 "fresh" "$today" NULL 1
insert_note 33333333-3333-4333-8333-333333333333 "dated" "$yesterday" "$(epoch_ms '+3 days')"

start_app
wait_socket
wait_for 10 sh -c "[ \"\$(sqlite3 '$STORE' \"SELECT isBurned FROM Task WHERE id='11111111-1111-4111-8111-111111111111';\")\" = 1 ]" \
    || fail "the stale note did not burn at launch"
[ "$(sql "SELECT isTornOff FROM Task WHERE id='11111111-1111-4111-8111-111111111111';")" = 0 ] || fail "the burned note is still marked torn off"
[ -n "$(sql "SELECT burnedAt FROM Task WHERE id='11111111-1111-4111-8111-111111111111';")" ] || fail "no burn time"
[ "$(sql "SELECT isBurned FROM Task WHERE id='22222222-2222-4222-8222-222222222222';")" = 0 ] || fail "today's note burned"
[ "$(sql "SELECT isBurned FROM Task WHERE id='33333333-3333-4333-8333-333333333333';")" = 0 ] || fail "the dated note burned"
wait_for 5 sh -c '[ "$(xdotool search --onlyvisible --name "^Vastrelkin Note$" | wc -l)" -ge 1 ]' \
    || fail "the torn-off note was not re-opened at launch"
[ "$(note_windows)" = 1 ] || fail "$(note_windows) note windows; only the fresh one belongs on the desktop"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "second run did not exit 0"
