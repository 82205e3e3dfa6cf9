# Full screen: a small pointer move does not end the saver, a larger one or a
# key does, with exit code 0; on a 24-bit screen the colours still cycle.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_displays.sh"
start_display

for ending in move key; do
  xdotool mousemove 320 240
  start_run -s
  # Colour cycling: a corner keeps changing colour as the palette turns. The
  # first frames may take seconds on a loaded machine, so look for a while,
  # counting from the first colour the drawing shows there (before it, the
  # window is black).
  colours=""
  cycled() {
    shot c
    local colour
    colour=$(pixel c 1 1)
    # Leading black: the window before the drawing's first colour.
    [ -z "$colours" ] && [ "$(non_black_in c 1x1+1+1)" = 0 ] && return 1
    colours="$colours $colour"
    distinct=$(echo "$colours" | tr ' ' '\n' | grep -v '^$' | sort -u | wc -l)
    [ "$distinct" -ge 2 ]
  }
  wait_until 15 eval 'cycled || { sleep 0.3; false; }' || fail "the colours did not cycle: $colours"
  xdotool mousemove 328 246
  sleep 0.5
  [ ! -s "$RUN_CODE" ] || fail "a move of a few pixels ended the saver"
  if [ "$ending" = move ]; then xdotool mousemove 420 246; else xdotool key space; fi
  code=$(wait_run 2)
  [ "$code" = 0 ] || fail "the saver ended with '$code' after a $ending"
  pass "full screen cycled its colours ($distinct colours seen), ignored a small move and ended with 0 on a $ending"
done
