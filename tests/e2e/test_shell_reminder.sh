# e2e-time-limit: 150
# A note due in about a minute raises "Due now" on the session bus, with an icon the
# daemon can show although nothing is installed: the application icon as image-data.
# Noon local time whatever the hour in UTC: a due time of 00:00 would count as date-only.
export TZ="NOON$(( 10#$(date -u +%H) - 12 ))"
seed_settings
start_app
wait_socket
wait_for 10 test -f "$STORE" || fail "the store file did not appear"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "first run did not exit 0"

# Due 30 s into the next whole minute that starts at least 5 s from now; reminders fire at
# the start of their minute.
now=$(date +%s)
minute=$(( (now + 5 + 59) / 60 * 60 ))
due_ms=$(( (minute + 30) * 1000 ))
insert_note 44444444-4444-4444-8444-444444444444 "Water the plants" "$(epoch_ms now)" "$due_ms"

dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
    >"$E2E_WORK/bus.log" 2>&1 &
E2E_PIDS+=($!)
sleep 0.3
start_app
wait_socket
wait_for 80 grep -q 'Due now' "$E2E_WORK/bus.log" || { cat "$E2E_WORK/bus.log" >&2; fail "no \"Due now\" notification on the bus"; }
grep -q 'Water the plants' "$E2E_WORK/bus.log" || fail "the notification does not carry the note's text"
image=$(grep -A1000 'string "image-data"' "$E2E_WORK/bus.log" | sed '/^ *]/q' | tr -s ' \n' ' ')
grep -q 'struct { int32 64 int32 64 int32 256 boolean true int32 8 int32 4 array of bytes' <<<"$image" \
    || { grep -A12 'string "image-data"' "$E2E_WORK/bus.log" >&2; fail "the notification carries no 64 x 64 RGBA image-data hint"; }
grep -q 'ff e1 69 ff' <<<"$image" || fail "the image-data hint does not hold the icon's yellow paper"
grep -q 'string "app.vastrelkin.Vastrelkin"' "$E2E_WORK/bus.log" || fail "the notification lost its icon name"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0"
