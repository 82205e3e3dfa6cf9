# The GL presenter, forced, under Mesa's software renderer: it shows the same
# bytes as the shared-memory presenter for the same drawing and palette calls
# (the presenter tests, read back from the server), it draws in every mode
# with --fps over it, it is not chosen where the renderer is a software one,
# and a GL made to fail at the start or in the middle of a run (the test
# switch MIRROWEN2_TEST_GL_FAIL) leaves the pictures to shared memory with
# one line on standard error, never a black screen or an end.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_displays.sh"
TESTS="$(dirname "$PROGRAM")/tests/mirrowen2_tests"
[ -x "$TESTS" ] || fail "missing $TESTS (build the tests)"
export LIBGL_ALWAYS_SOFTWARE=1
start_display 800x600x24

"$TESTS" --gtest_filter='X11GlPictureTest.*' >"$X11_DIR/gtest.log" 2>&1 ||
  { cat "$X11_DIR/gtest.log" >&2; fail "the GL presenter's pictures differ from shared memory's"; }
grep -q SKIPPED "$X11_DIR/gtest.log" && { cat "$X11_DIR/gtest.log" >&2; fail "the GL presenter tests did not run"; }
pass "GL and shared memory show the same bytes through cycling, fade, morph, wipes, resizes and an origin"

# The real program, stopped at a moment of a seeded drawing in simulated time
# (the test switch MIRROWEN2_TEST_FREEZE=SEED:MS), against --render of the
# same seed, moment and settings, byte for byte, through either presenter:
# colour cycling, a drawing after the fade of a clearing and the new palette,
# the old picture morphed into the next palette, a wipe in direct colour, in
# a window given by id and on the root window. (In simulated time the fade
# and the morph take less than a millisecond; their steps between are
# compared above, call by call.)
same_as_render() { [ "$(compare -metric AE "$X11_DIR/$1.png" "$X11_DIR/$2.png" null: 2>&1)" = 0 ]; }
shot_of() { if [ "$2" = root ]; then shot "$1"; else import -window "$2" "$X11_DIR/$1.png"; fi; }
frozen_case() {
  local name=$1 seed=$2 ms=$3 target=$4 size=$5 who
  shift 5
  "$PROGRAM" --render "$X11_DIR/$name-render.png" --seed "$seed" --ms "$ms" --size "$size" "$@" >/dev/null 2>&1 ||
    fail "$name: --render failed"
  [ "$(convert "$X11_DIR/$name-render.png" -format %k info:)" -ge 3 ] || fail "$name: the moment chosen shows too little"
  for who in shm gl; do
    if [ "$target" = root ]; then
      MIRROWEN2_TEST_FREEZE="$seed:$ms" start_run --root --presenter "$who" "$@"
    else
      MIRROWEN2_TEST_FREEZE="$seed:$ms" start_run --window-id "$target" --presenter "$who" "$@"
    fi
    shown() { shot_of "$name-$who" "$target"; same_as_render "$name-$who" "$name-render"; }
    wait_until 30 shown || fail "$name through $who: the screen differs from --render in \
$(compare -metric AE "$X11_DIR/$name-$who.png" "$X11_DIR/$name-render.png" null: 2>&1) pixels"
    kill -TERM "$(program_pid)" 2>/dev/null || true
    [ "$(wait_run 5)" = 143 ] || fail "$name through $who: $(cat "$X11_DIR/out.log")"
  done
  pass "$name: both presenters show the picture of --render byte for byte"
}
unset MIRROWEN2_PALETTE_STEPS
python3 "$(dirname "$0")/depth_window.py" TrueColor 24 320x240 >"$X11_DIR/id" &
plain=$!
PIDS+=("$plain")
for _ in $(seq 200); do [ -s "$X11_DIR/id" ] && break; sleep 0.1; done
[ -s "$X11_DIR/id" ] || fail "no window to draw in"
id=$(cat "$X11_DIR/id")
second=(--min-time 1 --max-time 1)
frozen_case "colour cycling" 5 3000 "$id" 320x240
frozen_case "a drawing after a faded clearing" 3 5000 "$id" 320x240 "${second[@]}" --clear-screen 100
frozen_case "a drawing over the old picture morphed into its palette" 3 2600 "$id" 320x240 "${second[@]}" --clear-screen 0
frozen_case "a wipe in direct colour" 3 1100 "$id" 320x240 "${second[@]}" --clear-screen 100 --no-use-animation
# The same window grown after the moment: the device follows, the drawing
# starts afresh and stops at once; both presenters show the same bytes.
settled() {  # two pictures of the window a moment apart are the same
  import -window "$id" "$X11_DIR/$1-a.png"; sleep 1; import -window "$id" "$X11_DIR/$1.png"
  same_as_render "$1-a" "$1"
}
for who in shm gl; do
  xdotool windowsize "$id" 320 240
  MIRROWEN2_TEST_FREEZE=5:3000 start_run --window-id "$id" --presenter "$who"
  shown() { import -window "$id" "$X11_DIR/before-$who.png"; same_as_render "before-$who" "colour cycling-render"; }
  wait_until 30 shown || fail "the window to be resized, through $who: not the picture of --render"
  xdotool windowsize "$id" 400 300
  grown() { settled "grown-$who" && [ "$(identify -format %w "$X11_DIR/grown-$who.png")" = 400 ]; }
  wait_until 30 grown || fail "the grown window through $who did not settle"
  kill -TERM "$(program_pid)" 2>/dev/null || true
  [ "$(wait_run 5)" = 143 ] || fail "the grown window through $who: $(cat "$X11_DIR/out.log")"
done
same_as_render grown-shm grown-gl ||
  fail "the grown window: GL and shared memory differ in $(compare -metric AE "$X11_DIR/grown-shm.png" "$X11_DIR/grown-gl.png" null: 2>&1) pixels"
pass "a window grown after the moment: both presenters show the same bytes"
kill "$plain"; wait "$plain" 2>/dev/null || true
frozen_case "the root window" 9 2500 root 800x600

colours() { convert "$X11_DIR/$1.png" -format %k info:; }
many_colours() { shot "$1"; [ "$(colours "$1")" -ge 8 ]; }
# Ends the run by SIGTERM and prints what it reported (MIRROWEN2_PALETTE_STEPS).
end_run() {
  kill -TERM "$(program_pid)" 2>/dev/null || true
  code=$(wait_run 5)
  [ "$code" = 143 ] || fail "$1: ended with '$code': $(cat "$X11_DIR/out.log")"
}
reported() { grep -m1 "^$1=" "$X11_DIR/out.log" | cut -d= -f2; }
export MIRROWEN2_PALETTE_STEPS=1
# Drawings of three seconds: one of few colours (a cleared screen, a dark
# palette) is soon followed by another.
short=(--min-time 3 --max-time 3)

# Forced, in each mode: the picture is drawn, GL shows it, nothing is said.
# The window given by id is a plain one, as XScreenSaver's is; it comes last
# (over the root, it would take GL from the root's drawing).
# At most one picture each refresh interval (Xvfb tells no rate: 60 Hz), and
# every interval in which the palette stepped shown (the last one may be cut
# short by the end).
paced() {
  local pictures made shown most
  pictures=$(reported pictures); made=$(reported palette_steps_made); shown=$(reported palette_steps_shown)
  most=$(( (($(date +%s%N) - started) / 1000000 + 1000) * 60 / 1000 ))
  [ "$pictures" -le "$most" ] || fail "$1: $pictures pictures, more than one a refresh ($most)"
  echo "$1: $pictures pictures (at most $most), $shown of $made step intervals shown"
  [ "$made" -gt 0 ] && [ $((made - shown)) -le 1 ] && [ "$shown" -le "$made" ] ||
    fail "$1: $shown of $made refresh intervals with a palette step shown"
}
forced_in() {
  started=$(date +%s%N)
  # shellcheck disable=SC2068
  start_run "${short[@]}" --presenter gl $@
  wait_until 40 many_colours "gl" || fail "$* with GL: only $(colours gl) colours on the screen"
  shot before; sleep 1; shot after
  end_run "$* with GL"
  [ "$(reported presenter)" = gl ] || fail "$*: the GL presenter was not used: $(cat "$X11_DIR/out.log")"
  grep -q "mirrowen2:" "$X11_DIR/out.log" && fail "$* with GL: said $(cat "$X11_DIR/out.log")"
  [ "$(reported pixels_converted)" = 0 ] || fail "$* with GL: pixels converted on the processor"
  [ "$(changed_pixels before after)" != 0 ] || fail "$* with GL: the picture stood still"
  [ "$1" = -s ] && paced "$* with GL"
  pass "$*: GL shows a picture of $(colours gl) colours that moves on, converting nothing"
}
forced_in --root
forced_in -s
python3 "$(dirname "$0")/depth_window.py" TrueColor 24 300x200 >"$X11_DIR/id2" &
plain=$!
PIDS+=("$plain")
for _ in $(seq 200); do [ -s "$X11_DIR/id2" ] && break; sleep 0.1; done
[ -s "$X11_DIR/id2" ] || fail "no window to draw in"
forced_in --window-id "$(cat "$X11_DIR/id2")"
kill "$plain"; wait "$plain" 2>/dev/null || true

# A window with children over it (xmessage's) is shown through shared memory,
# over the children, with one line saying why.
open_host_window
printf -v host '0x%x' "$HOST_ID"
start_run "${short[@]}" --presenter gl --window-id "$host"
wait_until 40 many_colours host || fail "a window with children: nothing drawn over them"
end_run "a window with children"
[ "$(reported presenter)" = shm ] || fail "a window with children: shown by $(reported presenter)"
[ "$(grep -c "^mirrowen2:" "$X11_DIR/out.log")" = 1 ] || fail "a window with children: $(cat "$X11_DIR/out.log")"
pass "a window with children over it: shared memory draws over them, with one line"
kill "$HOST_PID"; wait "$HOST_PID" 2>/dev/null || true

# The environment variable forces it too; the option wins over it.
MIRROWEN2_PRESENTER=gl start_run "${short[@]}" --root
wait_until 40 many_colours env || fail "MIRROWEN2_PRESENTER=gl: nothing drawn"
end_run "MIRROWEN2_PRESENTER=gl"
[ "$(reported presenter)" = gl ] || fail "MIRROWEN2_PRESENTER=gl did not choose GL"
MIRROWEN2_PRESENTER=gl start_run "${short[@]}" --root --presenter shm
wait_until 40 many_colours env || fail "--presenter shm: nothing drawn"
end_run "--presenter shm"
[ "$(reported presenter)" = shm ] || fail "--presenter shm did not win over MIRROWEN2_PRESENTER=gl"
started=$(date +%s%N)
start_run "${short[@]}" -s --presenter shm
wait_until 40 many_colours shm || fail "-s --presenter shm: nothing drawn"
sleep 1
end_run "-s --presenter shm"
paced "-s through shared memory"
# auto said outright is the automatic choice, quietly; a value it does not
# know is named, and the choice made as for auto.
for value in auto vulkan; do
  MIRROWEN2_PRESENTER=$value start_run "${short[@]}" --root
  wait_until 40 many_colours env || fail "MIRROWEN2_PRESENTER=$value: nothing drawn"
  end_run "MIRROWEN2_PRESENTER=$value"
  [ "$(reported presenter)" = shm ] || fail "MIRROWEN2_PRESENTER=$value chose $(reported presenter)"
  said=$(grep -c "^mirrowen2:" "$X11_DIR/out.log" || true)
  if [ "$value" = auto ]; then want=0; else want=1; fi
  [ "$said" = "$want" ] || fail "MIRROWEN2_PRESENTER=$value: $(cat "$X11_DIR/out.log")"
done
pass "MIRROWEN2_PRESENTER chooses, --presenter wins over it, a mistaken value is named"

# The automatic choice passes over a software renderer, saying nothing.
start_run "${short[@]}" --root
wait_until 40 many_colours auto || fail "auto: nothing drawn"
end_run "auto"
[ "$(reported presenter)" = shm ] || fail "auto chose $(reported presenter) with a software renderer"
grep -q "mirrowen2:" "$X11_DIR/out.log" && fail "auto: said $(cat "$X11_DIR/out.log")"
pass "auto: shared memory where GL would shade on the processor"

# --fps over GL: the figure's lines in the bottom-left corner, read off the
# screen in the face the figure is drawn in.
FPS_FONT='monospace:bold:size=18'
figure_shown() { python3 "$(dirname "$0")/read_fps.py" "$FPS_FONT" 300x120+0+480 2>/dev/null | grep -q '^FPS:'; }
start_run "${short[@]}" --presenter gl -s --fps
wait_until 20 figure_shown || fail "--fps over GL: no \"FPS:\" line in the corner"
end_run "--fps over GL"
pass "--fps is drawn over the GL picture"

# Made to fail at the start: one line, and shared memory draws.
MIRROWEN2_TEST_GL_FAIL=start start_run "${short[@]}" --presenter gl --root
wait_until 40 many_colours failstart || fail "GL failing at the start: nothing drawn"
end_run "GL failing at the start"
[ "$(grep -c "^mirrowen2:" "$X11_DIR/out.log")" = 1 ] || fail "GL failing at the start: $(cat "$X11_DIR/out.log")"
grep -q "the GL presenter cannot start" "$X11_DIR/out.log" || fail "no word of GL's failure: $(cat "$X11_DIR/out.log")"
[ "$(reported presenter)" = shm ] || fail "GL failing at the start: shown by $(reported presenter)"
pass "GL failing at the start: one line, and the picture through shared memory"

# Made to fail after 40 pictures: one line, the picture stays and moves on.
MIRROWEN2_TEST_GL_FAIL=40 start_run "${short[@]}" --presenter gl -s
said() { grep -q "the GL presenter stopped" "$X11_DIR/out.log"; }
wait_until 20 said || fail "GL failing later: no word of it: $(cat "$X11_DIR/out.log")"
wait_until 40 many_colours faillater || fail "GL failing later: the screen went dark ($(colours faillater) colours)"
sleep 1; shot faillater2
[ "$(changed_pixels faillater faillater2)" != 0 ] || fail "GL failing later: the picture stood still"
end_run "GL failing later"
[ "$(grep -c "^mirrowen2:" "$X11_DIR/out.log")" = 1 ] || fail "GL failing later: $(cat "$X11_DIR/out.log")"
[ "$(reported presenter)" = shm ] || fail "GL failing later: shown by $(reported presenter) at the end"
pass "GL failing in the middle of a run: one line, and the picture goes on through shared memory"

# A mistaken choice is refused as the other option mistakes are.
start_run "${short[@]}" --presenter vulkan
[ "$(wait_run 5)" = 2 ] || fail "--presenter vulkan was not refused"
grep -q "auto, gl or shm" "$X11_DIR/out.log" || fail "--presenter vulkan: $(cat "$X11_DIR/out.log")"
pass "--presenter takes auto, gl or shm only"
