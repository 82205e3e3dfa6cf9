# A window that grows: soon after the last size the new area shows the
# drawing (a fresh one, on a cleared window), as a hack in another program's
# window (colours cycling: the clear is one fill) and in a window of its own
# (direct colour: the clear wipes down line by line); and a resize drag of
# many sizes starts one fresh drawing, not one for every size.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_displays.sh"
start_display 800x600x24
export PO=1 TOLVTEMP="$X11_DIR/trace"
mkdir -p "$TOLVTEMP"

host_shown() { [ -n "$(xdotool search --name xmessage 2>/dev/null | head -n 1)" ]; }
own_shown() { [ -n "$(own_window)" ]; }
drawn() { shot r; [ "$(non_black_in r "$1")" -gt "$2" ]; }
# Drawings begun so far: each one's constructor writes its rotations to the trace.
drawings() { grep -c 'rotes =' "$TOLVTEMP/trace.txt" 2>/dev/null || echo 0; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

for way in hack window; do
  rm -f "$TOLVTEMP/trace.txt"
  if [ "$way" = hack ]; then
    xmessage -geometry 300x200+0+0 "host" 2>/dev/null &
    HOST_PID=$!
    PIDS+=("$HOST_PID")
    wait_until 5 host_shown || fail "the host window did not appear"
    id=$(xdotool search --name xmessage | head -n 1)
    start_run --window-id "$(printf '0x%x' "$id")"
  else
    start_run
    wait_until 10 own_shown || fail "no window of its own appeared"
    id=$(own_window)
    xdotool windowsize "$id" 300 200
  fi
  wait_until 10 drawn 300x200+0+0 1000 || fail "$way: nothing drawn in the window"
  sleep 0.5
  # Beyond the old size, the screen stays black until the window grows.
  shot before
  [ "$(non_black_in before 500x400+0+0)" = "$(non_black_in before 303x203+0+0)" ] ||
    fail "$way: drawing outside the window before it grew"
  before=$(drawings)

  # A drag: ten sizes, 40 ms apart, from 320x220 to 500x400, in one xdotool
  # so that starting processes does not space them out on a busy machine.
  drag=()
  for step in $(seq 10); do
    drag+=(windowsize "$id" $((300 + 20 * step)) $((200 + 20 * step)) sleep 0.04)
  done
  xdotool "${drag[@]}"
  dragged=$(now_ms)
  # A hack's clear is one fill; in direct colour the clear is a wipe,
  # darkening toward the top on some drawings, of about 2 ms a line.
  # The time is that of the first picture showing it, taken when the picture
  # was taken, so the looking at it does not count. Typically 0.3-0.6 s as a
  # hack, up to about 1.1 s with the wipe; the bound leaves room for a busy
  # machine and for a fresh drawing on a black background whose figure takes
  # a while to reach both areas, while a grown area left black stays so until
  # the drawing's end.
  grown_drawn() {
    seen=$(now_ms)
    shot r
    # Beyond the old size: the background, or where it is black the figure,
    # which now lies about the new centre.
    [ $(( $(non_black_in r 500x400+0+0) - $(non_black_in r 303x203+0+0) )) -gt 50 ]
  }
  wait_until 6 grown_drawn || fail "$way: the new area was not drawn within 6 s of the last size"
  took=$(( seen - dragged ))
  sleep 1
  begun=$(( $(drawings) - before ))
  [ "$begun" -ge 1 ] && [ "$begun" -le 2 ] || fail "$way: a drag of ten sizes began $begun drawings"
  pass "$way: the grown area was drawn within $took ms of the last of ten sizes, with $begun fresh drawing(s)"

  kill "$(program_pid)"
  [ "$(wait_run 3)" != timeout ] || fail "$way: did not end"
  if [ "$way" = hack ]; then kill "$HOST_PID"; wait "$HOST_PID" 2>/dev/null || true; fi
done
