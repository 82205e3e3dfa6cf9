# Two monitors side by side (Xorg's dummy driver): full screen and the root
# window show a drawing of its own on each monitor, centred on that monitor;
# input on either monitor ends full-screen saving, and nothing is left behind.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_displays.sh"
trap 'stop_xorg; x11_cleanup' EXIT
start_xorg xorg-two-monitors.conf
width=$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1]}')
[ "$width" = 2048 ] || fail "the two-monitor server is $width pixels wide, not 2048"

# Short drawings, so that a few of them pass while the test looks: from the
# file for -s, on the command line for --root (which draws the defaults).
mkdir -p "$XDG_CONFIG_HOME/Tolvane"
printf '[Config]\nMinTime=2\nMaxTime=3\n' >"$XDG_CONFIG_HOME/Tolvane/Mirrowen2.ini"

# How far a region of the last picture is from its mirror image (-flop) or its
# half turn (-rotate 180) about the region's own centre: 0 for a perfect match.
asymmetry() {
  convert "$X11_DIR/m.png" -crop "$1" +repage -resize 128x96! "$X11_DIR/h.png"
  convert "$X11_DIR/h.png" $2 "$X11_DIR/ht.png"
  compare -metric RMSE "$X11_DIR/h.png" "$X11_DIR/ht.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/'
}
centred_on() {  # region: mirrored or turned about its own centre
  local a b
  a=$(asymmetry "$1" -flop); b=$(asymmetry "$1" "-rotate 180")
  awk -v a="$a" -v b="$b" 'BEGIN { exit !(a < 0.06 || b < 0.06) }'
}
apart() {  # the whole screen clearly neither mirrored nor turned about x = 1024
  local a b
  a=$(asymmetry 2048x768+0+0 -flop); b=$(asymmetry 2048x768+0+0 "-rotate 180")
  awk -v a="$a" -v b="$b" 'BEGIN { exit !(a > 0.12 && b > 0.12) }'
}

# Looks at the screen for up to 40 s for a picture in which each monitor shows
# a drawing centred on itself and the screen as a whole is not one figure
# about its middle (as one drawing across both monitors would be).
check_two_drawings() {
  local seen=""
  for _ in $(seq 40); do
    shot m
    if [ "$(non_black_in m 1024x768+0+0)" -gt 1000 ] && [ "$(non_black_in m 1024x768+1024+0)" -gt 1000 ]; then
      local left=0 right=0 whole=0
      centred_on 1024x768+0+0 && left=1
      centred_on 1024x768+1024+0 && right=1
      apart && whole=1
      [ "$left$right$whole" = 111 ] && return 0
      seen="$seen $left$right$whole"
    fi
    sleep 1
  done
  fail "$1: no picture with a drawing centred on each monitor (left, right, apart:$seen)"
}

# The program and the processes it started for the other monitors.
family() { local p; p=$(program_pid); [ -n "$p" ] && { echo "$p"; pgrep -P "$p" || true; }; }
second_started() { [ -n "$(family | sed -n 2p)" ]; }
all_gone() { local p; for p in $1; do kill -0 "$p" 2>/dev/null && return 1; done; return 0; }

for ending in "key on the first monitor" "move on the second monitor" "click on the second monitor"; do
  xdotool mousemove 500 400
  start_run -s
  wait_until 10 second_started || fail "-s started no drawing for the second monitor"
  check_two_drawings "-s"
  procs=$(family | tr '\n' ' ')
  case "$ending" in
    key*) xdotool key space ;;
    move*) xdotool mousemove 1500 300; sleep 0.3; xdotool mousemove 1600 420 ;;
    click*) xdotool mousemove 1500 300; sleep 0.3; xdotool click 1 ;;
  esac
  code=$(wait_run 5)
  [ "$code" = 0 ] || fail "-s ended with '$code' after a $ending"
  wait_until 3 all_gone "$procs" || fail "processes left after a $ending: $procs"
  pass "-s drew a centred drawing on each monitor and ended with 0 on a $ending, leaving no process"
done

start_run --root --min-time 2 --max-time 3
wait_until 10 second_started || fail "--root started no drawing for the second monitor"
check_two_drawings "--root"
procs=$(family | tr '\n' ' ')
kill -TERM "$(program_pid)"
code=$(wait_run 5)
[ "$code" = 143 ] || fail "--root ended with '$code' on SIGTERM, not by the signal (143)"
wait_until 3 all_gone "$procs" || fail "processes left after SIGTERM: $procs"
pass "--root drew a centred drawing on each monitor and ended by SIGTERM, leaving no process"

stop_xorg
[ ! -e "/tmp/.X${DISPLAY#:}-lock" ] || fail "Xorg left its lock file /tmp/.X${DISPLAY#:}-lock"
pass "Xorg stopped and left nothing behind"
