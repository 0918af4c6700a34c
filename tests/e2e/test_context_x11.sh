# The workspace and window reading on a real display with a window manager: the front
# editor from _NET_ACTIVE_WINDOW, its document from the title, its frame changes, the
# editor context through real git, and our own window as this application.
X11_BIN=$(dirname "$VASTRELKIN_BIN")/../tests/X11BackendTest
[ -x "$X11_BIN" ] || fail "X11BackendTest is not built"
QT_QPA_PLATFORM=xcb timeout 60 "$X11_BIN" >"$E2E_WORK/x11.log" 2>&1 \
    || { sed 's/^/    /' "$E2E_WORK/x11.log" >&2; fail "the X11 backend checks failed"; }
grep -q '\[  SKIPPED \]' "$E2E_WORK/x11.log" && fail "the X11 backend checks were skipped"
grep -q '\[  PASSED  \]' "$E2E_WORK/x11.log" || fail "the X11 backend checks did not run"
