# The program as the package installs it (run by scripts/ci-package.sh against /usr/bin/vastrelkin):
# a torn-off note put back on the desktop at launch plays the tear sound through the sound module
# installed under /usr/lib, and a reminder names the installed icon instead of carrying its pixels.
[ "$VASTRELKIN_BIN" = /usr/bin/vastrelkin ] || fail "this test is for the installed program, not $VASTRELKIN_BIN"
module=$(dpkg -L vastrelkin | grep '/vastrelkin/libvastrelkin_sound\.so$') || fail "the package installs no sound module"
# The application's clock stands two seconds before the minute the reminder fires at until it
# is up, then moves past it.
export TZ=UTC
seed_settings
make_store

# Due at 12:00:30 (noon: a due time of 00:00 would count as date-only); reminders fire at
# the start of their minute.
due_ms=$(( $(date -d '2027-01-04 12:00:30' +%s) * 1000 ))
insert_note 55555555-5555-4555-8555-555555555555 "Water the plants" "$(( due_ms - 3600000 ))" "$due_ms"
insert_note 66666666-6666-4666-8666-666666666666 "On the desktop" "$(( due_ms - 3600000 ))" NULL 1

watch_notifications
set_clock '2027-01-04 11:59:58'
start_app_on_clock
wait_socket
wait_tray_icon
wait_for 10 sh -c '[ "$(xdotool search --onlyvisible --name "^Vastrelkin Note\$" 2>/dev/null | wc -l)" -ge 1 ]' \
    || fail "the torn-off note did not come back on the desktop"
wait_for 10 grep -qF "$module" "/proc/$APP_PID/maps" || fail "the tear sound did not load $module"

set_clock '2027-01-04 12:00:05'
wait_for 30 grep -q 'Due now' "$E2E_WORK/bus.log" || { cat "$E2E_WORK/bus.log" >&2; fail "no \"Due now\" notification on the bus"; }
grep -q 'string "app.vastrelkin.Vastrelkin"' "$E2E_WORK/bus.log" || fail "the notification does not name the installed icon"
! grep -q 'string "image-data"' "$E2E_WORK/bus.log" || fail "the notification carries the icon's pixels although the icon is installed"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0"
