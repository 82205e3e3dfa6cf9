# Without --seed, two processes started in the same second (as the daemon
# starts one hack for each monitor) draw pictures of their own: the seed mixes
# in something of the process, not the calendar second alone.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_displays.sh"

# Two at once, without a display: their first drawings' seeds, and their pictures.
for i in 1 2; do "$PROGRAM" --describe 1 >"$X11_DIR/d$i.json" 2>/dev/null & done
wait
seed() { sed -n 's/.*"seed":\(-\{0,1\}[0-9]*\).*/\1/p' "$X11_DIR/$1.json"; }
[ -n "$(seed d1)" ] && [ "$(seed d1)" != "$(seed d2)" ] || fail "two --describe 1 started together: seeds '$(seed d1)' and '$(seed d2)'"
for i in 1 2; do "$PROGRAM" --render "$X11_DIR/r$i.png" --ms 3000 --size 320x240 2>/dev/null & done
wait
n=$(changed_pixels r1 r2)
[ "${n%%.*}" -gt 5000 ] || fail "two --render started together differ in $n of 76800 pixels"
pass "two renderers started together: seeds $(seed d1) and $(seed d2), pictures $n pixels apart"

# Two hacks at once in two windows of the same size, as on two monitors.
start_display 640x240x24
command -v xmessage >/dev/null || fail "missing xmessage (x11-utils)"
ids=()
for x in 0 320; do
  xmessage -geometry "300x200+$x+0" "host $x" 2>/dev/null &
  PIDS+=("$!")
done
for _ in $(seq 50); do
  mapfile -t ids < <(xdotool search --name xmessage 2>/dev/null)
  [ "${#ids[@]}" = 2 ] && break
  sleep 0.1
done
[ "${#ids[@]}" = 2 ] || fail "the two host windows did not appear"
for id in "${ids[@]}"; do
  XSCREENSAVER_WINDOW=$(printf '0x%x' "$id") "$PROGRAM" --root >/dev/null 2>&1 &
  PIDS+=("$!")
done
both_drawn() { shot w; [ "$(non_black_in w 300x200+0+0)" -gt 2000 ] && [ "$(non_black_in w 300x200+320+0)" -gt 2000 ]; }
wait_until 20 both_drawn || fail "the two hacks drew nothing"
sleep 1
shot w
convert "$X11_DIR/w.png" -crop 300x200+0+0 +repage "$X11_DIR/left.png"
convert "$X11_DIR/w.png" -crop 300x200+320+0 +repage "$X11_DIR/right.png"
n=$(changed_pixels left right)
[ "${n%%.*}" -gt 15000 ] || fail "two hacks started together differ in $n of 60000 pixels"
pass "two hacks started together in two windows: pictures $n of 60000 pixels apart"
