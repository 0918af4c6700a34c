# Desktop entries that are not files: a link to /dev/zero and a FIFO among the applications.
# The app comes up, the board drops and memory stays small; before, the link was read without
# end and the FIFO's open blocked the first look-up.
seed_settings
apps=$XDG_DATA_HOME/applications
mkdir -p "$apps"
ln -s /dev/zero "$apps/zero.desktop"
mkfifo "$apps/fifo.desktop"
printf '[Desktop Entry]\nName=Plain\nExec=true\n' >"$apps/plain.desktop"

peak_kb() { sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$APP_PID/status"; }
start_app
wait_socket
wait_tray_icon
press_hotkey
wait_for 10 board_visible || fail "the hot key did not drop the board"
peak=$(peak_kb)
limit_mb=100
app_sanitized && limit_mb=300
log "peak resident memory ${peak} kB"
[ -n "$peak" ] && [ "$peak" -lt $((limit_mb * 1024)) ] || fail "peak resident memory ${peak} kB, over $limit_mb MB"
app_running || fail "the app ended"
