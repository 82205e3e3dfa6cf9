# Full-screen saving: "/s" covers the screen and draws; a small pointer move
# does not end it, a larger move or a key does, with exit code 0 soon after;
# the running notice is on while it runs and off after. Wine has no password
# library, so the first trigger ends the saver.
source "$(dirname "$0")/lib.sh"
e2e_start

saver_running() { wine "$WINTEXT" --saver-running 2>/dev/null | tr -d '\r'; }
# Seconds, with fractions, since the epoch.
now() { date +%s.%N; }

[ "$(saver_running)" = 0 ] || fail "a saver is said to run before the test"

for ending in move key; do
  xdotool mousemove 512 384
  start_scr /s
  # Wine may take seconds to start the program on a loaded machine.
  for _ in $(seq 40); do [ "$(saver_running)" = 1 ] && break; sleep 0.5; done
  [ "$(saver_running)" = 1 ] || fail "the running notice was not sent"
  expect_drawing "/s"
  cp "$E2E_DIR/shot.png" "${MIRROWEN2_SHOTS:-$E2E_DIR}/fullscreen-$ending.png" 2>/dev/null || true

  xdotool mousemove 520 390  # 8 pixels: below the threshold
  sleep 0.7
  kill -0 "$SCR_PID" 2>/dev/null || fail "a move of a few pixels ended the saver"

  t0=$(now)
  if [ "$ending" = move ]; then xdotool mousemove 600 390; else xdotool key space; fi
  code=$(wait_scr "$SCR_PID" 10)
  t1=$(now)
  [ "$code" = 0 ] || fail "the saver ended with '$code' after a $ending"
  awk -v a="$t0" -v b="$t1" 'BEGIN { exit !(b - a < 2.0) }' || fail "the saver took $(awk -v a="$t0" -v b="$t1" 'BEGIN{print b-a}') s to end"
  [ "$(saver_running)" = 0 ] || fail "the running notice was not cleared at the end"
  pass "/s drew over the screen, ignored a small move and ended with 0 on a $ending"
done
