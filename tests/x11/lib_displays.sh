# Helpers of the display tests (monitors, resize, fps, window properties,
# signals), on top of lib.sh.

# Runs the command until it succeeds, up to the seconds; false when it never did.
wait_until() {
  local seconds=$1; shift
  local end=$(( $(date +%s%N) + seconds * 1000000000 ))
  while [ "$(date +%s%N)" -lt "$end" ]; do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

# The program's process (the child of the subshell start_run made).
program_pid() { pgrep -P "$RUN_PID" | head -n 1; }

# Pixels of a region of a picture that are not black.
non_black_in() {
  convert "$X11_DIR/$1.png" -crop "$2" +repage -fill white +opaque black -fill black -opaque black \
    -format '%[fx:round(mean*w*h)]' info:
}

# The program's own window, by its class; empty until it shows.
own_window() { xdotool search --classname '^mirrowen2$' 2>/dev/null | head -n 1 || true; }

XORG_PID=""
# Starts Xorg with the dummy driver and the layout beside this file, on a display
# number it picks itself, logging into the test's folder. Exits the test with
# success and a "skip:" line when this machine cannot run Xorg.
start_xorg() {
  local layout
  layout="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$1"
  if [ "$(id -u)" -ne 0 ] || ! command -v Xorg >/dev/null; then
    echo "skip: Xorg with the dummy driver needs root and xserver-xorg-core (user $(id -un))"
    exit 0
  fi
  : >"$X11_DIR/xorg.display"
  setsid Xorg -displayfd 3 -config "$layout" -noreset -nolisten tcp -logfile "$X11_DIR/xorg.log" \
    3>"$X11_DIR/xorg.display" </dev/null >"$X11_DIR/xorg.out" 2>&1 &
  XORG_PID=$!
  for _ in $(seq 200); do
    [ -s "$X11_DIR/xorg.display" ] && break
    kill -0 "$XORG_PID" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$X11_DIR/xorg.display" ]; then
    echo "skip: Xorg with the dummy driver did not start here:"
    grep -E '^\(EE\)|Fatal' "$X11_DIR/xorg.log" "$X11_DIR/xorg.out" 2>/dev/null | head -n 5
    stop_xorg
    exit 0
  fi
  export DISPLAY=":$(tr -d '\n' <"$X11_DIR/xorg.display")"
}

stop_xorg() {
  if [ -n "$XORG_PID" ]; then kill "$XORG_PID" 2>/dev/null || true; wait "$XORG_PID" 2>/dev/null || true; fi
  XORG_PID=""
}
