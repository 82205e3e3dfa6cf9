# The shipped program over time: its resident memory stays flat in full
# screen (-s) and as a hack (--root), each at Speed 0 and at the defaults, each
# on a display of its own; the headless renderer's peak over many simulated
# hours is no more than over one, plus 1 MB; and a Speed of 0, below 0 or huge
# draws simulated seconds in seconds.
#
# MIRROWEN2_SOAK_SECONDS (default 60) is how long each display run lasts; the
# first third of it, at most a minute, is its start-up. With 600 or more the
# headless renderer draws a whole simulated day, as the README's figures do.
#   MIRROWEN2_SOAK_SECONDS=660 bash tests/x11/test_soak.sh build/host/mirrowen2
source "$(dirname "$0")/lib.sh"

SOAK_SECONDS=${MIRROWEN2_SOAK_SECONDS:-60}
START_SECONDS=$(( SOAK_SECONDS / 3 < 60 ? SOAK_SECONDS / 3 : 60 ))
SAMPLE_SECONDS=5
ALLOWED_KIB=1024

resident_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

# One display run: the program in the given mode at the given Speed ("default"
# stores no Speed). Prints one line of figures; fails when memory grew.
soak_one() {
  local mode=$1 speed=$2 pid rss start_rss="" peak=0 t=0
  start_display 1024x768x24
  mkdir -p "$XDG_CONFIG_HOME/Tolvane"
  # -s reads the file; --root draws the defaults and its options.
  local options=()
  if [ "$speed" != default ]; then
    printf '[Config]\nSpeed=%s\n' "$speed" >"$XDG_CONFIG_HOME/Tolvane/Mirrowen2.ini"
    [ "$mode" = -s ] || options=(--speed "$speed")
  fi
  "$PROGRAM" "$mode" "${options[@]}" >"$X11_DIR/out.log" 2>&1 &
  pid=$!
  PIDS+=("$pid")
  while [ "$t" -lt "$SOAK_SECONDS" ]; do
    sleep "$SAMPLE_SECONDS"
    t=$(( t + SAMPLE_SECONDS ))
    rss=$(resident_kib "$pid")
    [ -n "$rss" ] || fail "$mode at Speed $speed ended after about $t s: $(cat "$X11_DIR/out.log")"
    if [ "$t" -le "$START_SECONDS" ]; then
      start_rss=$rss
    elif [ "$rss" -gt "$peak" ]; then
      peak=$rss
    fi
  done
  if [ "$mode" = -s ]; then xdotool key space; else kill -TERM "$pid"; fi
  local ended=0
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || { ended=1; break; }; sleep 0.05; done
  [ "$ended" = 1 ] || fail "$mode at Speed $speed did not end when asked"
  local growth=$(( peak - start_rss ))
  [ "$growth" -le "$ALLOWED_KIB" ] ||
    fail "$mode at Speed $speed grew by $growth KiB: $start_rss KiB at $START_SECONDS s, up to $peak KiB by $SOAK_SECONDS s"
  pass "$mode at Speed $speed: resident $start_rss KiB at $START_SECONDS s, at most $peak KiB up to $SOAK_SECONDS s ($growth KiB more)"
}

if [ "${2:-}" = --one ]; then
  soak_one "$3" "$4"
  exit 0
fi

# The peak resident memory of a run of the program, in KiB.
peak_kib() {
  python3 -c 'import resource, subprocess, sys
code = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss if code == 0 else "failed %d" % code)' "$PROGRAM" "$@"
}

runs=()
for mode in -s --root; do
  for speed in 0 default; do
    bash "$0" "$PROGRAM" --one "$mode" "$speed" >"$X11_DIR/soak.$mode.$speed.log" 2>&1 &
    runs+=("$!:$mode:$speed")
    PIDS+=("$!")
  done
done

# Meanwhile, without a display: many simulated hours against one.
HOUR=3600000
HOURS=$(( SOAK_SECONDS >= 600 ? 24 : 3 ))
peak_kib --render "$X11_DIR/hour.png" --ms "$HOUR" >"$X11_DIR/peak.hour" &
hour_pid=$!
PIDS+=("$hour_pid")
peak_kib --render "$X11_DIR/hours.png" --ms $(( HOURS * HOUR )) >"$X11_DIR/peak.hours" &
hours_pid=$!
PIDS+=("$hours_pid")

# A Speed that never waits, or waits forever, still draws 20 simulated seconds
# in seconds (at Speed 0 it once took longer than 400 s).
for speed in 0 -1 -2147483648 2147483647; do
  timeout 120 "$PROGRAM" --render "$X11_DIR/speed.png" --ms 20000 --size 320x200 --set "Speed=$speed" \
    >/dev/null 2>"$X11_DIR/speed.log" || fail "20 simulated seconds at Speed $speed did not finish: $(cat "$X11_DIR/speed.log")"
done
pass "20 simulated seconds drawn at Speed 0, -1, -2147483648 and 2147483647"

failures=()
wait "$hour_pid" "$hours_pid"
hour_peak=$(cat "$X11_DIR/peak.hour")
hours_peak=$(cat "$X11_DIR/peak.hours")
if ! [[ "$hour_peak" =~ ^[0-9]+$ && "$hours_peak" =~ ^[0-9]+$ ]]; then
  failures+=("the headless renderer did not finish: hour '$hour_peak', $HOURS hours '$hours_peak'")
elif [ "$hours_peak" -gt $(( hour_peak + ALLOWED_KIB )) ]; then
  failures+=("headless peak grew: $hour_peak KiB over a simulated hour, $hours_peak KiB over $HOURS")
else
  pass "headless peak resident $hour_peak KiB over a simulated hour, $hours_peak KiB over $HOURS hours"
fi

for run in "${runs[@]}"; do
  pid=${run%%:*}
  rest=${run#*:}
  wait "$pid" || failures+=("${rest%%:*} at Speed ${rest#*:}")
  cat "$X11_DIR/soak.${rest%%:*}.${rest#*:}.log"
done
[ ${#failures[@]} = 0 ] || fail "memory did not stay flat: $(printf '%s; ' "${failures[@]}")"
