# With a compositor the paper ball flies into the Trash and the crush completes once.
# VASTRELKIN_CRUSH_SHOT_OUT names a file to keep the mid-flight screenshot in.
CRUSH_LIVE_BIN=$(dirname "$VASTRELKIN_BIN")/../tests/CrushLiveWidgetTest
[ -x "$CRUSH_LIVE_BIN" ] || fail "CrushLiveWidgetTest is not built"
start_compositor
VASTRELKIN_CRUSH_LIVE=composited VASTRELKIN_CRUSH_SHOT=$E2E_WORK/crush-midflight.png QT_QPA_PLATFORM=xcb \
    timeout 30 "$CRUSH_LIVE_BIN" --gtest_filter='CrushLiveWidgetTest.WithACompositor*' >"$E2E_WORK/crush.log" 2>&1 \
    || { sed 's/^/    /' "$E2E_WORK/crush.log" >&2; fail "the composited crush did not fly"; }
grep -q '\[  PASSED  \] 1 test' "$E2E_WORK/crush.log" || fail "the live crush check did not run"
[ -s "$E2E_WORK/crush-midflight.png" ] || fail "no mid-flight screenshot"
if [ -n "${VASTRELKIN_CRUSH_SHOT_OUT:-}" ]; then cp "$E2E_WORK/crush-midflight.png" "$VASTRELKIN_CRUSH_SHOT_OUT"; fi
