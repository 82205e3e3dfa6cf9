# A private X server for one test, shared by the Wine and the X11 tests.
# Needs XVFB_DIR (a folder of the test's own) and defines fail, pass,
# start_display (sets DISPLAY and XVFB_PID) and stop_display.

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

XVFB_PID=""

# Starts Xvfb on a display number it chooses itself, so tests can run side by
# side; arguments after the geometry go to Xvfb.
start_display() {
  local geometry=${1:-1024x768x24}
  [ $# -gt 0 ] && shift
  : >"$XVFB_DIR/display"
  setsid Xvfb -displayfd 3 -screen 0 "$geometry" "$@" -nolisten tcp -noreset \
    3>"$XVFB_DIR/display" </dev/null >"$XVFB_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  # Xvfb tries display numbers until one is free: with many servers about, and
  # on a loaded machine, that can take seconds.
  for _ in $(seq 600); do
    [ -s "$XVFB_DIR/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$XVFB_DIR/display" ] || fail "Xvfb did not start: $(cat "$XVFB_DIR/xvfb.log")"
  export DISPLAY=":$(tr -d '\n' <"$XVFB_DIR/display")"
}

stop_display() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  XVFB_PID=""
}
