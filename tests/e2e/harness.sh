#!/usr/bin/env bash
# Runs one end-to-end test script against the real binary:
#   harness.sh <test script> <vastrelkin binary>
# Each test gets its own HOME and XDG folders, its own X display (Xvfb -displayfd)
# with a window manager and a tray, and a private session bus with dunst as the
# notification daemon. Every wait has a time-out; the whole run is capped.
# VASTRELKIN_E2E_DESKTOP chooses the desktop:
#   openbox (the default)  openbox, and trayer as an XEmbed tray strip at the top right
#   xfce                   xfwm4 (compositor off) and xfce4-panel along the bottom, whose
#                          tray is a StatusNotifierItem host (the icon reports no geometry)
#   picom                  openbox and trayer as above, with picom compositing (translucency,
#                          shadows and fades are drawn)
set -euo pipefail
[ -n "${E2E_TRACE:-}" ] && set -x

if [ -z "${VASTRELKIN_E2E_INNER:-}" ]; then
    export VASTRELKIN_E2E_INNER=1
    # A test may ask for a longer cap with a line "# e2e-time-limit: SECONDS".
    limit=$(sed -n 's/^# e2e-time-limit: *\([0-9][0-9]*\).*/\1/p' "$1" | head -n1)
    exec timeout --kill-after=5 "${limit:-100}" dbus-run-session -- bash "$0" "$@"
fi

test_script=$(readlink -f "$1")
export VASTRELKIN_BIN=$(readlink -f "$2")
E2E_WORK=$(mktemp -d /tmp/vastrelkin-e2e.XXXXXX)
export E2E_WORK
export HOME=$E2E_WORK/home
export XDG_CONFIG_HOME=$E2E_WORK/config
export XDG_DATA_HOME=$E2E_WORK/data
export XDG_CACHE_HOME=$E2E_WORK/cache
export XDG_RUNTIME_DIR=$E2E_WORK/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export QT_LOGGING_RULES="qt.qpa.*=false"

E2E_PIDS=()
# Whether a pid is still an unreaped child of this shell. The shell reaps its background jobs
# as they end, and pids come round again quickly on a busy machine (pid_max may be 32768):
# a bare kill on a remembered pid can hit another test's process.
e2e_child() {
    local stat rest
    [ -n "$1" ] && stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    rest=${stat##*) }
    read -r _ rest _ <<<"$rest"
    [ "$rest" = "$$" ]
}
e2e_signal_children() {
    local pid
    for pid in "${APP_PID:-}" "${E2E_PIDS[@]}"; do
        if e2e_child "$pid"; then kill "$@" "$pid" 2>/dev/null || true; fi
    done
}
e2e_any_child_alive() {
    local pid
    for pid in "${APP_PID:-}" "${E2E_PIDS[@]}"; do
        e2e_child "$pid" && ! grep -q '^[0-9]* (.*) Z' "/proc/$pid/stat" 2>/dev/null && return 0
    done
    return 1
}
# Nothing here may change the test's exit status.
e2e_cleanup() {
    local i
    e2e_signal_children -TERM
    for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
        e2e_any_child_alive || break
        sleep 0.1 || true
    done
    e2e_signal_children -KILL
    if [ "${E2E_KEEP:-}" = "" ]; then rm -rf "$E2E_WORK" 2>/dev/null || true; fi
}
trap e2e_cleanup EXIT

log() { echo "[e2e $(date +%T.%N | cut -c1-12)] $*" >&2; }
fail() {
    log "FAIL: $*"
    if [ -f "$E2E_WORK/app.log" ]; then log "application output:"; sed 's/^/    /' "$E2E_WORK/app.log" >&2; fi
    exit 1
}

# wait_for <seconds> <command...>: polls the command every 0.1 s until it succeeds.
wait_for() {
    local limit=$1; shift
    local deadline=$(( $(date +%s%N) + limit * 1000000000 ))
    while ! "$@" >/dev/null 2>&1; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# The X server, on a display number of its own.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset >"$E2E_WORK/xvfb.log" 2>&1 3>"$E2E_WORK/display" &
E2E_PIDS+=($!)
wait_for 10 test -s "$E2E_WORK/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$E2E_WORK/display" | tr -d '[:space:]')"
wait_for 10 xdpyinfo || wait_for 10 xprop -root || fail "display $DISPLAY not reachable"

E2E_DESKTOP=${VASTRELKIN_E2E_DESKTOP:-openbox}
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }
bus_has() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetNameOwner "string:$1"
}
case $E2E_DESKTOP in
openbox | picom)
    if [ "$E2E_DESKTOP" = picom ]; then
        # The compositor first, so every window is composited from its first frame on. No
        # shadows or fades of its own: the pixels checked are the ones the application draws.
        xsetroot -solid '#3A4860' 2>/dev/null || true
        picom --backend xrender --config /dev/null >"$E2E_WORK/picom.log" 2>&1 &
        E2E_PIDS+=($!)
        # picom names the window that owns the compositing selection after itself.
        wait_for 10 sh -c 'xwininfo -root -tree | grep -q "(\"picom\" \"picom\")"' || fail "picom did not start"
    fi
    openbox >"$E2E_WORK/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 10 wm_running || fail "openbox did not start"
    # The tray host: a strip at the top right of the screen.
    trayer --edge top --align right --widthtype pixel --width 96 --heighttype pixel --height 24 \
        --SetDockType true --SetPartialStrut true --expand false --transparent false >"$E2E_WORK/trayer.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 10 sh -c 'xprop -root _NET_SYSTEM_TRAY_S0 2>/dev/null | grep -q "window id" || xdotool search --classname trayer' \
        || fail "trayer did not start"
    ;;
xfce)
    # The settings daemon first, so the panel reads this test's configuration (a daemon the
    # bus started would carry the bus's environment instead).
    mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
    cp "$(dirname "$(readlink -f "$0")")/xfce4-panel.xml" "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/"
    "$(ls /usr/lib/*/xfce4/xfconf/xfconfd | head -n1)" >"$E2E_WORK/xfconfd.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 10 bus_has org.xfce.Xfconf || fail "xfconfd did not start"
    xfwm4 --compositor=off >"$E2E_WORK/xfwm4.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 10 wm_running || fail "xfwm4 did not start"
    xfce4-panel >"$E2E_WORK/panel.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 15 bus_has org.kde.StatusNotifierWatcher || fail "xfce4-panel's tray did not start"
    wait_for 10 sh -c "xprop -root _NET_WORKAREA | awk -F', ' '{ exit !(\$4 < 800) }'" \
        || fail "xfce4-panel did not reserve the bottom edge"
    ;;
*) fail "unknown VASTRELKIN_E2E_DESKTOP: $E2E_DESKTOP (openbox, xfce or picom)" ;;
esac

dunst >"$E2E_WORK/dunst.log" 2>&1 &
E2E_PIDS+=($!)
wait_for 10 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetNameOwner string:org.freedesktop.Notifications || fail "dunst did not start"

# Helpers for the test scripts.
STORE_DIR=$XDG_DATA_HOME/app.vastrelkin.Vastrelkin
STORE=$STORE_DIR/Vastrelkin.store
SETTINGS=$XDG_CONFIG_HOME/app.vastrelkin.Vastrelkin/settings.json
SOCKET=$XDG_RUNTIME_DIR/app.vastrelkin.Vastrelkin.socket

# Settings written before a launch (the welcome seen, no morning nudge unless a test wants it).
seed_settings() {
    local content='{"hasSeenWelcome": true, "planNudge": false}'
    [ $# -gt 0 ] && content=$1
    mkdir -p "$(dirname "$SETTINGS")"
    printf '%s\n' "$content" >"$SETTINGS"
}

start_app() {
    "$VASTRELKIN_BIN" "$@" >>"$E2E_WORK/app.log" 2>&1 &
    APP_PID=$!
    log "started vastrelkin (pid $APP_PID)"
}

# Alive and not a zombie waiting to be reaped.
app_running() {
    e2e_child "${APP_PID:-}" && ! grep -q '^[0-9]* (.*) Z' "/proc/$APP_PID/stat" 2>/dev/null
}
app_ended() { ! app_running; }

wait_socket() { wait_for "${1:-15}" test -S "$SOCKET" || fail "the single-instance socket did not appear"; }

# The tray icon docks: a window of ours sits inside trayer's window tree, or our item is
# registered with the StatusNotifierItem host.
tray_icon_window() {
    local win
    for win in $(xdotool search --class trayer 2>/dev/null); do
        xwininfo -tree -id "$win" 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*("vastrelkin" "vastrelkin").*/\1/p' | head -n1 \
            | grep . && return 0
    done
    return 1
}
tray_icon_docked() {
    case $E2E_DESKTOP in
    xfce)
        dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
            org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
            string:RegisteredStatusNotifierItems 2>/dev/null | grep -q StatusNotifierItem ;;
    *) tray_icon_window >/dev/null ;;
    esac
}
# Under Xfce the panel lays out and draws the item's button some time after the item
# registers: its square at the right end of the panel then shows the glyph, more colours than
# the bare panel beside it.
xfce_tray_icon_drawn() {
    local panel x y w h icon bare
    panel=$(xfce_panel_window)
    [ -n "$panel" ] || return 1
    read -r x y w h <<<"$(window_frame "$panel")"
    square_colours() {
        timeout 5 import -silent -window "$panel" -crop "${h}x${h}+$1+0" +repage -format %k info:- 2>/dev/null
    }
    icon=$(square_colours $((w - h)))
    bare=$(square_colours $((w - 3 * h)))
    [ -n "$icon" ] && [ -n "$bare" ] && [ "$icon" -gt "$bare" ]
}
wait_tray_icon() {
    wait_for "${1:-15}" tray_icon_docked || fail "the tray icon did not dock"
    if [ "$E2E_DESKTOP" = xfce ]; then
        wait_for 5 xfce_tray_icon_drawn || fail "the panel did not draw the tray icon"
    fi
    return 0
}

# The tray icon's rectangle as "x y width height" (root coordinates). Under Xfce the icon is
# a button the panel draws itself: the square at the right end of the panel.
tray_icon_frame() {
    case $E2E_DESKTOP in
    xfce)
        local x y w h
        read -r x y w h <<<"$(window_frame "$(xfce_panel_window)")"
        echo "$(( x + w - h )) $y $h $h" ;;
    *) window_frame "$(tray_icon_window)" ;;
    esac
}
# The panel strip: the widest dock window of xfce4-panel.
xfce_panel_window() {
    local win best='' best_w=0 w
    for win in $(xdotool search --class xfce4-panel 2>/dev/null); do
        xprop -id "$win" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DOCK || continue
        w=$(xwininfo -id "$win" | sed -n 's/^ *Width: *\([0-9]*\)/\1/p')
        [ "${w:-0}" -gt "$best_w" ] && { best=$win; best_w=$w; }
    done
    echo "$best"
}
# The tray's dock window: trayer's strip, or the Xfce panel.
panel_window() {
    case $E2E_DESKTOP in
    xfce) xfce_panel_window ;;
    *)
        local win
        for win in $(xdotool search --class trayer 2>/dev/null); do
            xprop -id "$win" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DOCK && { echo "$win"; return 0; }
        done
        return 1 ;;
    esac
}
# "x y width height" of a window in root coordinates.
window_frame() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}
# A left click on the middle of the tray icon.
click_tray_icon() {
    local x y w h
    read -r x y w h <<<"$(tray_icon_frame)"
    xdotool mousemove $(( x + w / 2 )) $(( y + h / 2 )) click 1
}

# A binary built with AddressSanitizer (the asan preset): its memory figures run about three
# times the plain build's.
app_sanitized() { ldd "$VASTRELKIN_BIN" 2>/dev/null | grep -q libasan; }

board_visible() { xdotool search --onlyvisible --name '^Vastrelkin Board$' >/dev/null 2>&1; }
# The board ($board) has the keyboard focus: placed, shown and activated.
board_focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$board" ]; }
note_windows() { xdotool search --onlyvisible --name '^Vastrelkin Note$' 2>/dev/null | wc -l; }

# The colour of one pixel of a window, as "R G B" in 0..255. Given an id that names no window
# (one that just went away), import waits for a click to pick one: ask only about a window
# that is there, and bound the read for one that goes while it runs.
window_pixel() {
    [ -n "$1" ] && xwininfo -id "$1" >/dev/null 2>&1 || return 1
    timeout 5 import -silent -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null \
        | sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n1
}
# Whether a pixel of the board window ($board) shows the new-note yellow (the sheen aside).
yellow_paper_at() {
    local r g b
    read -r r g b <<<"$(window_pixel "$board" "$1" "$2")"
    [ -n "$r" ] && [ "$r" -ge 230 ] && [ "$g" -ge 195 ] && [ "$g" -le 250 ] && [ "$b" -le 150 ]
}

press_hotkey() { xdotool key --clearmodifiers super+shift+t; }

sql() { sqlite3 -batch -noheader "$STORE" "$@"; }

# ms since the epoch, `date -d` style offsets ("-1 day", "+16 min").
epoch_ms() { echo $(( $(date -d "${1:-now}" +%s) * 1000 )); }

# Inserts a note with the given createdAt / dueDate (ms or NULL) into an existing store.
insert_note() {
    local id=$1 text=$2 created=$3 due=${4:-NULL} torn=${5:-NULL}
    sql "INSERT INTO Task (id, text, colorHex, dueDate, recurrence, isCompleted, isBurned, createdAt, isTornOff)
         VALUES ('$id', '$text', '#FFE169', $due, 'none', 0, 0, $created, $torn);"
}

# A first launch makes the store, then ends: the test writes its notes into it with sql.
make_store() {
    start_app
    wait_socket
    wait_for 10 test -f "$STORE" || fail "the store file did not appear"
    stop_app; [ "$EXIT_STATUS" = 0 ] || fail "first run did not exit 0"
}

# A compositor for the tests that need one, over a desktop of the given colour: the picom
# desktop's own, or xcompmgr started here.
start_compositor() {
    xsetroot -solid "${1:-#3A4860}" 2>/dev/null || true
    [ "$E2E_DESKTOP" = picom ] && return 0
    command -v xcompmgr >/dev/null || fail "xcompmgr is not installed"
    xcompmgr >"$E2E_WORK/xcompmgr.log" 2>&1 &
    E2E_PIDS+=($!)
    # xcompmgr names the window that owns the compositing selection after itself.
    wait_for 10 sh -c 'xwininfo -root -tree | grep -q "\"xcompmgr\""' || fail "xcompmgr did not start"
}
compositor_running() { xwininfo -root -tree | grep -q -e '"xcompmgr"' -e '("picom" "picom")'; }

# The notifications the application posts, as the session bus carries them, into
# $E2E_WORK/bus.log from the moment this returns.
watch_notifications() {
    dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
        >"$E2E_WORK/bus.log" 2>&1 &
    E2E_PIDS+=($!)
    # The monitor prints its own connection's greeting once it listens.
    wait_for 5 grep -q NameAcquired "$E2E_WORK/bus.log" || fail "dbus-monitor did not start"
}

# The application under a shifted wall clock (libfaketime; Qt's timers keep the real monotonic
# clock, so nothing else runs faster or slower). set_clock writes the time it reads, and may
# change it while it runs: "2027-01-04 11:59:58" stands still, "@2027-01-04 11:59:58" runs on
# from there.
set_clock() { printf '%s\n' "$1" >"$E2E_WORK/clock.tmp" && mv "$E2E_WORK/clock.tmp" "$E2E_WORK/clock"; }
start_app_on_clock() {
    local lib
    lib=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1)
    [ -n "$lib" ] || fail "libfaketime is missing (Debian package faketime)"
    [ -s "$E2E_WORK/clock" ] || fail "start_app_on_clock before set_clock"
    # env execs the binary: APP_PID is the application's. A sanitizer runtime wants to be first
    # among the loaded libraries; the preload comes first.
    env LD_PRELOAD="$lib" FAKETIME_TIMESTAMP_FILE="$E2E_WORK/clock" FAKETIME_CACHE_DURATION=1 \
        FAKETIME_DONT_FAKE_MONOTONIC=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        "$VASTRELKIN_BIN" "$@" >>"$E2E_WORK/app.log" 2>&1 &
    APP_PID=$!
    log "started vastrelkin on a shifted clock (pid $APP_PID)"
}

# Sends SIGTERM and waits; the exit status lands in EXIT_STATUS.
stop_app() {
    if e2e_child "${APP_PID:-}"; then kill -TERM "$APP_PID" 2>/dev/null || true; fi
    wait_exit "${1:-10}"
}

# Waits for the application to end; its exit status lands in EXIT_STATUS (124 on time-out).
# Not for use inside $( ): only this shell can reap its child.
wait_exit() {
    local limit=${1:-10}
    EXIT_STATUS=124
    wait_for "$limit" app_ended || return 0
    set +e
    wait "$APP_PID"
    EXIT_STATUS=$?
    set -e
    APP_PID=
}

log "display $DISPLAY ($E2E_DESKTOP), work folder $E2E_WORK"
cd "$E2E_WORK"
# shellcheck source=/dev/null
source "$test_script"
log "PASS"
