# The settings file reaches the disk before it is renamed into place, and the folder after the
# rename, so a power cut leaves the old file or the new one, never an empty one. Read from the
# system calls of the launch's first settings write.
command -v strace >/dev/null || { log "SKIP: no strace"; return 0; }
strace -f -o /dev/null true 2>/dev/null || { log "SKIP: strace cannot trace here"; return 0; }
seed_settings
trace=$E2E_WORK/trace
strace -f -qq -y -o "$trace" -e trace=fsync,fdatasync,rename,renameat,renameat2 "$VASTRELKIN_BIN" >>"$E2E_WORK/app.log" 2>&1 &
APP_PID=$!
wait_socket 30
wait_tray_icon 30
folder=$(dirname "$SETTINGS")
renamed() { grep -q "rename.*\"$SETTINGS\"" "$trace"; }
wait_for 10 renamed || fail "the settings were not written: $(cat "$trace")"
# The quit goes to the traced program; strace ends with it.
traced=$(cat /proc/"$APP_PID"/task/*/children 2>/dev/null | awk '{print $1; exit}')
[ -n "$traced" ] || fail "no traced program"
kill -TERM "$traced"
wait_exit 15
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
calls=$(grep -E "sync\(|rename" "$trace" | grep -F "$folder")
log "settings calls:"$'\n'"$calls"
# The file's own sync, then its rename, then a sync of the folder.
awk -v file="$SETTINGS" -v folder="$folder" '
    index($0, "rename") && index($0, "\"" file "\"") { renamed = NR; if (!synced) exit 2; next }
    /sync\(/ && index($0, "<" folder "/" ) && !renamed { synced = NR }
    /sync\(/ && index($0, "<" folder ">") && renamed { folderSynced = 1 }
    END { exit !(synced && renamed && folderSynced) }' <<<"$calls" \
    || fail "not synced in order (file, rename, folder)"
