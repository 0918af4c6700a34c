# Without a compositor the crush flight cannot be seen: it completes at once, nothing shown.
# Runs the crush on this display through its live test binary, built beside vastrelkin.
CRUSH_LIVE_BIN=$(dirname "$VASTRELKIN_BIN")/../tests/CrushLiveWidgetTest
[ -x "$CRUSH_LIVE_BIN" ] || fail "CrushLiveWidgetTest is not built"
compositor_running && fail "a compositor runs already"
VASTRELKIN_CRUSH_LIVE=plain QT_QPA_PLATFORM=xcb timeout 30 "$CRUSH_LIVE_BIN" \
    --gtest_filter='CrushLiveWidgetTest.WithoutACompositor*' >"$E2E_WORK/crush.log" 2>&1 \
    || { sed 's/^/    /' "$E2E_WORK/crush.log" >&2; fail "the crush did not complete at once"; }
grep -q '\[  PASSED  \] 1 test' "$E2E_WORK/crush.log" || fail "the live crush check did not run"
