# e2e-time-limit: 170
# Kills the application at random moments while notes are created, edited, crushed and undone
# through the board, for a fixed number of cycles. After every kill the store passes SQLite's
# integrity check and holds every note that another connection had already seen saved (by its
# id: a later cycle's edit may change its text). E2E_CRASH_SEED=N replays a run's kill delays.
seed_settings
cycles=${E2E_CRASH_CYCLES:-30}
confirmed=()
seed=${E2E_CRASH_SEED:-$(( $$ % 32768 ))}
RANDOM=$seed
log "seed $seed (E2E_CRASH_SEED=$seed replays these delays), $cycles cycles"

saved_id() { sql "SELECT id FROM Task WHERE text = 'note $1';" 2>/dev/null | head -n1; }
note_saved() { [ -n "$(saved_id "$1")" ]; }
ui() { app_running && "$@" >/dev/null 2>&1 || true; }
# Waits end early once the process is gone.
on_board() { app_running && board_visible; }
board_or_dead() { ! app_running || board_visible; }
saved_or_dead() { note_saved "$1" || ! app_running; }
docked_or_dead() { ! app_running || tray_icon_docked; }
form_or_dead() { ! app_running || yellow_paper_at 60 150; }

for c in $(seq 1 "$cycles"); do
    start_app
    # The kill: at a random moment from the start-up on, or at the end of the cycle's work.
    delay_ms=$(( RANDOM % ${E2E_CRASH_MAX_MS:-4000} ))
    log "cycle $c: the kill comes $delay_ms ms after the start, or at the end of its work"
    ( sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"; kill -9 "$APP_PID" 2>/dev/null ) &
    killer=$!

    if wait_for 5 docked_or_dead && app_running; then
        ui press_hotkey
        if wait_for 2 board_or_dead && on_board; then
            board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' 2>/dev/null | head -n1 || true)
            # A new note: a click on the empty board, or on the Stick button of the tray below the notes.
            open_notes=$(sql "SELECT count(*) FROM Task WHERE isCompleted = 0 AND isBurned IS NOT 1;" 2>/dev/null || echo 0)
            if [ "${open_notes:-0}" = 0 ]; then
                ui xdotool mousemove --window "$board" 195 200 click 1
            else
                ui xdotool mousemove --window "$board" 339 363 click 1   # the tray's Stick button
            fi
            wait_for 2 form_or_dead || true
            ui xdotool type --delay 8 "note $c"
            ui xdotool key Tab space
            wait_for 2 saved_or_dead "$c" || true
            id=$(saved_id "$c" || true)
            if [ -n "$id" ]; then
                confirmed+=("$id")
            else
                [ -n "${E2E_CRASH_DEBUG:-}" ] && import -window root "$E2E_WORK/../crash-$c.png" 2>/dev/null
            fi
            ui press_hotkey
            if wait_for 2 board_or_dead && on_board; then
                # Edit the first note, crush it, undo, crush again.
                ui xdotool key --clearmodifiers Down Return
                ui xdotool type --delay 8 " edited"
                ui xdotool key --clearmodifiers Tab space
                ui xdotool key --clearmodifiers Down ctrl+BackSpace
                ui xdotool key --clearmodifiers ctrl+z
                ui xdotool key --clearmodifiers Down ctrl+BackSpace
            fi
        fi
    fi
    # A cycle whose work ended before its kill is killed now.
    kill "$killer" 2>/dev/null || true
    wait "$killer" 2>/dev/null || true
    kill -9 "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=

    if [ -e "$STORE" ]; then
        check=$(sql 'PRAGMA integrity_check;' 2>&1 || true)
        [ "$check" = ok ] || fail "cycle $c: the store is damaged: $check"
    fi
    for id in "${confirmed[@]}"; do
        [ -n "$(sql "SELECT id FROM Task WHERE id = '$id';")" ] || fail "cycle $c: the saved note $id is gone"
    done
done
log "${#confirmed[@]} notes confirmed saved over $cycles killed runs"
[ "${#confirmed[@]}" -gt 0 ] || fail "no note was ever saved: the cycles did not reach the board"

# A last, orderly run still opens the store.
start_app
wait_socket
wait_tray_icon
stop_app
[ "$EXIT_STATUS" = 0 ] || fail "the store did not open after the killed runs (exit $EXIT_STATUS)"
