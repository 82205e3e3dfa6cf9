# Every X display depth draws the picture's colours: true colour at 15, 16,
# 24 and 30 bits and 8-bit colormap displays, whose palette the X server
# animates itself; windows that cannot show colours are refused with a
# message; a side beyond the drawing limit is drawn at the limit.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_displays.sh"
TESTS="$(dirname "$PROGRAM")/tests/mirrowen2_tests"
HELPER="$(dirname "$0")/depth_window.py"
[ -x "$TESTS" ] || fail "missing $TESTS (build the tests)"

# Distinct colours in a picture.
colours() { convert "$X11_DIR/$1.png" -format %k info:; }
# Takes pictures (of the root, or of the window given) until one shows at
# least 8 colours (a drawing may begin on a cleared screen, or be one of few
# colours); prints the last count.
picture_of_colours() {
  local n=0
  # Up to about a minute on a loaded machine; the drawings change every few
  # seconds (see below), so one of few colours is soon followed by another.
  for _ in $(seq 60); do
    if [ -n "${2:-}" ]; then import -window "$2" "$X11_DIR/$1.png"; else shot "$1"; fi
    n=$(colours "$1")
    [ "$n" -ge 8 ] && break
    sleep 0.5
  done
  echo "$n"
}

for depth in 8 15 16 24 30; do
  start_display "320x240x$depth"
  # The presenter on each visual of this depth, read back pixel by pixel.
  "$TESTS" --gtest_filter='X11PictureTest.*' >"$X11_DIR/gtest.log" 2>&1 ||
    { cat "$X11_DIR/gtest.log" >&2; fail "depth $depth: the picture differs from the device"; }
  grep -q SKIPPED "$X11_DIR/gtest.log" && fail "depth $depth: the picture tests did not run"

  # The real program: a picture of many colours, and a clean end.
  start_run --root --min-time 3 --max-time 3
  n=$(picture_of_colours "root$depth")
  pkill -TERM -P "$RUN_PID" || true
  code=$(wait_run 5)
  # SIGTERM ends it by the signal, after cleaning up, as the other hacks end.
  [ "$code" = 143 ] || fail "depth $depth: ended with '$code': $(cat "$X11_DIR/out.log")"
  [ "$n" -ge 8 ] || fail "depth $depth: only $n colours on the screen"
  pass "depth $depth: $n colours drawn, presenter exact"

  if [ "$depth" = 8 ]; then
    # A colormap display cycles by rewriting cells: the colours move while
    # the pixels stay. Two pictures a little apart differ in colour.
    start_run --root
    cycled() { shot cycle1; sleep 0.5; shot cycle2; [ "$(changed_pixels cycle1 cycle2)" != 0 ]; }
    sleep 3
    wait_until 30 cycled || fail "depth 8: the picture stood still"
    pkill -TERM -P "$RUN_PID" || true
    wait_run 5 >/dev/null
    # The --fps figure through the program's own cells: white on black, not
    # the colour that the server's white pixel shows through them.
    start_run --root --fps
    box_in() { convert "$X11_DIR/f.png" -crop 60x30+4+206 +repage "$@" -format '%[fx:round(mean*w*h)]' info:; }
    white_figure() { shot f; [ "$(box_in -fill black +opaque white -fill white -opaque white)" -gt 50 ]; }
    wait_until 20 white_figure || fail "depth 8: no white --fps figure ($(box_in -fill black +opaque white) white pixels)"
    [ "$(box_in -fill black -opaque white -fill white +opaque black)" = 0 ] ||
      fail "depth 8: the --fps box holds colours other than black and white"
    pkill -TERM -P "$RUN_PID" || true
    wait_run 5 >/dev/null
    pass "depth 8: the --fps figure is white on black"
    for kind in StaticGray InputOnly; do
      python3 "$HELPER" "$kind" 8 200x150 >"$X11_DIR/id" &
      PIDS+=("$!")
      for _ in $(seq 200); do [ -s "$X11_DIR/id" ] && break; sleep 0.1; done
      [ -s "$X11_DIR/id" ] || fail "no $kind window"
      start_run --window-id "$(cat "$X11_DIR/id")"
      code=$(wait_run 5)
      [ "$code" != 0 ] && [ "$code" != timeout ] || fail "a $kind window: ended with '$code'"
      grep -q "mirrowen2: window .*\(input only\|cannot show\)" "$X11_DIR/out.log" ||
        fail "a $kind window: no message ($(cat "$X11_DIR/out.log"))"
      : >"$X11_DIR/id"
    done
    pass "depth 8: refuses StaticGray and InputOnly windows with a message"
  fi
  stop_display
done

# A direct-colour window of another program on a 24-bit display.
start_display 320x240x24
python3 "$HELPER" DirectColor 24 200x150 >"$X11_DIR/id" &
PIDS+=("$!")
for _ in $(seq 200); do [ -s "$X11_DIR/id" ] && break; sleep 0.1; done
[ -s "$X11_DIR/id" ] || fail "no DirectColor window"
# Drawings of three seconds here too: a drawing of the default minute may be
# one of three colours from start to end.
start_run --window-id "$(cat "$X11_DIR/id")" --min-time 3 --max-time 3
n=$(picture_of_colours direct "$(cat "$X11_DIR/id")")
pkill -TERM -P "$RUN_PID" || true
code=$(wait_run 5)
[ "$code" = 143 ] || fail "DirectColor window: ended with '$code'"
[ "$n" -ge 8 ] || fail "DirectColor window: only $n colours"
pass "a DirectColor window: $n colours drawn"
stop_display

# A root wider than the drawing limit of 16384: drawn up to the limit, the
# rest left as it was, and the program keeps running.
start_display 16500x40x24
grab() { python3 "$HELPER" grab "$1"; }
far0=$(grab 100x40+16390+0); near0=$(grab 1000x40+15000+0)
start_run --root
near_drawn() { near1=$(grab 1000x40+15000+0); [ "$near0" != "$near1" ]; }
sleep 3
wait_until 30 near_drawn || fail "nothing drawn within the limit"
far1=$(grab 100x40+16390+0)
[ -s "$RUN_CODE" ] && fail "the wide root: the program ended ($(cat "$X11_DIR/out.log"))"
pkill -TERM -P "$RUN_PID" || true
wait_run 5 >/dev/null
[ "$far0" = "$far1" ] || fail "drawn beyond the limit"
pass "a root of 16500 pixels is drawn on its first 16384"
