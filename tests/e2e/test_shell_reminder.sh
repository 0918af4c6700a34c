# A note due in a moment raises "Due now" on the session bus, with an icon the daemon can
# show although nothing is installed: the application icon as image-data. The application's
# clock stands two seconds before the minute its reminder fires at until it is up, then moves
# past it.
export TZ=UTC
seed_settings
make_store

# Due at 12:00:30 (noon: a due time of 00:00 would count as date-only); reminders fire at
# the start of their minute.
due_ms=$(( $(date -d '2027-01-04 12:00:30' +%s) * 1000 ))
insert_note 44444444-4444-4444-8444-444444444444 "Water the plants" "$(( due_ms - 3600000 ))" "$due_ms"

watch_notifications
set_clock '2027-01-04 11:59:58'
start_app_on_clock
wait_socket
set_clock '2027-01-04 12:00:05'
wait_for 30 grep -q 'Due now' "$E2E_WORK/bus.log" || { cat "$E2E_WORK/bus.log" >&2; fail "no \"Due now\" notification on the bus"; }
grep -q 'Water the plants' "$E2E_WORK/bus.log" || fail "the notification does not carry the note's text"
# sed reads the whole log: a reader that stopped early would fail the pipe.
image=$(sed -n '/string "image-data"/,/^ *]/p' "$E2E_WORK/bus.log" | tr -s ' \n' ' ')
grep -q 'struct { int32 64 int32 64 int32 256 boolean true int32 8 int32 4 array of bytes' <<<"$image" \
    || { grep -A12 'string "image-data"' "$E2E_WORK/bus.log" >&2; fail "the notification carries no 64 x 64 RGBA image-data hint"; }
grep -q 'ff e1 69 ff' <<<"$image" || fail "the image-data hint does not hold the icon's yellow paper"
grep -q 'string "app.vastrelkin.Vastrelkin"' "$E2E_WORK/bus.log" || fail "the notification lost its icon name"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0"
