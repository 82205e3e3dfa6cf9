# A window of its own: the drawing changes over time, and SIGTERM ends the
# program, by the signal, within a second.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_displays.sh"
start_display

start_run
changing() {
  shot a; sleep 1.5; shot b
  n=$(changed_pixels a b)
  [ "${n%%.*}" -gt 100 ]
}
# The first frames may take seconds on a loaded machine.
wait_until 20 changing || fail "the drawing did not change ($n pixels)"
pass "the window shows drawing that changes ($n pixels between two pictures)"

pkill -TERM -P "$RUN_PID" || fail "the program is not running"
code=$(wait_run 1)
[ "$code" = 143 ] || fail "SIGTERM ended the program with '$code', not by the signal (143)"
pass "SIGTERM ended it by the signal within a second"
