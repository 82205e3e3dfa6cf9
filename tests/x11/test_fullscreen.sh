# Full screen: a small pointer move does not end the saver, a larger one or a
# key does, with exit code 0; on a 24-bit screen the colours still cycle.
source "$(dirname "$0")/lib.sh"
start_display

for ending in move key; do
  xdotool mousemove 320 240
  start_run -s
  sleep 1.5
  # Colour cycling: a corner keeps changing colour as the palette turns.
  colours=""
  for i in 1 2 3 4; do shot "c$i"; colours="$colours $(pixel "c$i" 1 1)"; sleep 0.3; done
  distinct=$(echo "$colours" | tr ' ' '\n' | grep -v '^$' | sort -u | wc -l)
  [ "$distinct" -ge 2 ] || fail "the colours did not cycle: $colours"
  xdotool mousemove 328 246
  sleep 0.5
  [ ! -s "$RUN_CODE" ] || fail "a move of a few pixels ended the saver"
  if [ "$ending" = move ]; then xdotool mousemove 420 246; else xdotool key space; fi
  code=$(wait_run 2)
  [ "$code" = 0 ] || fail "the saver ended with '$code' after a $ending"
  pass "full screen cycled its colours ($distinct colours seen), ignored a small move and ended with 0 on a $ending"
done
