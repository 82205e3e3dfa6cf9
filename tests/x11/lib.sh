# Shared by the X11 tests of the Linux runner: a private Xvfb display, the
# program in the background, and clean-up that leaves no process behind.
set -euo pipefail

PROGRAM=$(readlink -f "${1:?usage: $0 path/to/mirrowen2}")
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup --wine" >&2; exit 1; }
done
X11_DIR=$(mktemp -d "${TMPDIR:-/tmp}/mirrowen2-x11.XXXXXX")
export XDG_CONFIG_HOME="$X11_DIR/config"
XVFB_DIR=$X11_DIR
source "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"
PIDS=()

x11_cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  stop_display
  rm -rf "$X11_DIR"
}
trap x11_cleanup EXIT

# Starts the program in the background; RUN_PID and its exit code through wait_run.
start_run() {
  RUNS=$(( ${RUNS:-0} + 1 ))
  RUN_CODE="$X11_DIR/code.$RUNS"
  ( code=0; "$PROGRAM" "$@" >"$X11_DIR/out.log" 2>&1 || code=$?; echo "$code" >"$RUN_CODE" ) &
  RUN_PID=$!
  PIDS+=("$RUN_PID")
}

# Waits up to the seconds for the run to end; prints its exit code or "timeout".
wait_run() {
  for _ in $(seq $(( ${1:-5} * 20 ))); do
    if [ -s "$RUN_CODE" ]; then cat "$RUN_CODE"; return; fi
    sleep 0.05
  done
  echo timeout
}

shot() { import -window root "$X11_DIR/$1.png"; }
changed_pixels() { compare -metric AE "$X11_DIR/$1.png" "$X11_DIR/$2.png" null: 2>&1 || true; }
pixel() { convert "$X11_DIR/$1.png" -format "%[pixel:p{$2,$3}]" info:; }
# Waits, up to about half a minute, until the XScreenSaver daemon answers;
# the arguments are the command that runs a program as the daemon's user.
daemon_answers() {
  for _ in $(seq 300); do
    "$@" xscreensaver-command -time >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
# Waits, up to about half a minute, until the run started last has lit more
# than a thousandth of the screen; fails when it ended, or drew nothing. $1
# says what was run.
expect_drawing() {
  local lit=0
  for _ in $(seq 60); do
    [ ! -s "$RUN_CODE" ] || fail "$1 ended with $(cat "$RUN_CODE"): $(cat "$X11_DIR/out.log")"
    shot drawing
    lit=$(convert "$X11_DIR/drawing.png" -fill white +opaque black -format '%[fx:mean]' info:)
    awk -v f="$lit" 'BEGIN { exit !(f > 0.001) }' && return 0
    sleep 0.5
  done
  fail "nothing drawn with $1 (share $lit)"
}

# Opens another program's window at the top left (xmessage) for a hack to draw
# in; HOST_ID is its X id and HOST_PID its process.
open_host_window() {
  xmessage -geometry 300x200+0+0 "host" 2>/dev/null &
  HOST_PID=$!
  PIDS+=("$HOST_PID")
  HOST_ID=""
  for _ in $(seq 50); do
    HOST_ID=$(xdotool search --name xmessage 2>/dev/null | head -n 1 || true)
    [ -n "$HOST_ID" ] && break
    sleep 0.1
  done
  [ -n "$HOST_ID" ] || fail "the host window did not appear"
}
