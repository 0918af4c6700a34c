# A crush after the note area scrolled: the flight starts where the card is on screen now
# (within 2 px), on this display under its window manager. Runs through the live test binary.
BOARD_LIVE_BIN=$(dirname "$VASTRELKIN_BIN")/../tests/BoardCrushLiveWidgetTest
[ -x "$BOARD_LIVE_BIN" ] || fail "BoardCrushLiveWidgetTest is not built"
VASTRELKIN_BOARD_LIVE=1 QT_QPA_PLATFORM=xcb timeout 30 "$BOARD_LIVE_BIN" >"$E2E_WORK/live.log" 2>&1 \
    || { sed 's/^/    /' "$E2E_WORK/live.log" >&2; fail "the flight did not start at the scrolled card"; }
grep -q '\[  PASSED  \] 1 test' "$E2E_WORK/live.log" || fail "the live check did not run"
