# e2e-time-limit: 150
# The program as the package installs it (run by scripts/ci-package.sh against /usr/bin/vastrelkin):
# a torn-off note put back on the desktop at launch plays the tear sound through the sound module
# installed under /usr/lib, and a reminder names the installed icon instead of carrying its pixels.
[ "$VASTRELKIN_BIN" = /usr/bin/vastrelkin ] || fail "this test is for the installed program, not $VASTRELKIN_BIN"
module=$(dpkg -L vastrelkin | grep '/vastrelkin/libvastrelkin_sound\.so$') || fail "the package installs no sound module"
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
insert_note 55555555-5555-4555-8555-555555555555 "Water the plants" "$(epoch_ms now)" $(( (minute + 30) * 1000 ))
insert_note 66666666-6666-4666-8666-666666666666 "On the desktop" "$(epoch_ms now)" NULL 1

dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
    >"$E2E_WORK/bus.log" 2>&1 &
E2E_PIDS+=($!)
wait_for 5 bus_has org.freedesktop.Notifications || fail "no notification daemon on the bus"
start_app
wait_socket
wait_tray_icon
wait_for 10 sh -c '[ "$(xdotool search --onlyvisible --name "^Vastrelkin Note\$" 2>/dev/null | wc -l)" -ge 1 ]' \
    || fail "the torn-off note did not come back on the desktop"
wait_for 10 grep -qF "$module" "/proc/$APP_PID/maps" || fail "the tear sound did not load $module"

wait_for 80 grep -q 'Due now' "$E2E_WORK/bus.log" || { cat "$E2E_WORK/bus.log" >&2; fail "no \"Due now\" notification on the bus"; }
grep -q 'string "app.vastrelkin.Vastrelkin"' "$E2E_WORK/bus.log" || fail "the notification does not name the installed icon"
! grep -q 'string "image-data"' "$E2E_WORK/bus.log" || fail "the notification carries the icon's pixels although the icon is installed"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0"
