# Full-screen saving and every kind of input and window message it has a rule
# for, sent to the real window: pointer moves up to 20 pixels from the first
# position go on and one of more ends, each button press ends and each release,
# double-click and wheel turn goes on, a key or system key press ends and its
# release goes on, losing activation ends and gaining it goes on, a request to
# show the frame inactive is refused, and the commands to start a saver or to
# close are dropped while other commands get the system's own handling. Wine
# has no password library, so the first trigger ends the saver. Every case
# waits until the window has handled its message (a marker posted after it),
# so "goes on" is seen, not guessed.
source "$(dirname "$0")/lib.sh"
WINMSG="$(dirname "$SCR")/winmsg.exe"
[ -f "$WINMSG" ] || fail "missing $WINMSG: build the win32 preset"
e2e_start

xy() { echo $(( ($2 << 16) | $1 )); }
# Each case: what should follow (alive: saving goes on; gone: it ends), post
# or send, the message, its two parameters, the result a sent message gives
# (- for any), and what it stands for. The reference position is (100, 100).
CASES=(
  "alive post 0x0200 0 $(xy 110 110) - pointer move of 10, 10"
  "alive post 0x0200 0 $(xy 115 95) - pointer move of 15, -5"
  "alive post 0x0200 0 $(xy 120 120) - pointer move of 20, 20: not more than 20"
  "alive post 0x0200 0 $(xy 80 100) - pointer move of -20, 0"
  "gone post 0x0200 0 $(xy 121 100) - pointer move of 21 to the right"
  "gone post 0x0200 0 $(xy 100 79) - pointer move of 21 up"
  "gone post 0x0201 1 $(xy 100 100) - left button down"
  "gone post 0x0204 2 $(xy 100 100) - right button down"
  "gone post 0x0207 16 $(xy 100 100) - middle button down"
  "alive post 0x0202 0 $(xy 100 100) - left button up"
  "alive post 0x0205 0 $(xy 100 100) - right button up"
  "alive post 0x0208 0 $(xy 100 100) - middle button up"
  "alive post 0x0203 1 $(xy 100 100) - left double-click"
  "alive post 0x0206 2 $(xy 100 100) - right double-click"
  "alive post 0x0209 16 $(xy 100 100) - middle double-click"
  "alive post 0x020A $((120 << 16)) $(xy 100 100) - wheel turned away"
  "alive post 0x020A $(((65536 - 120) << 16)) $(xy 100 100) - wheel turned back"
  "gone post 0x0100 0x20 0x00390001 - key down (space)"
  "alive post 0x0101 0x20 0xC0390001 - key up (space)"
  "gone post 0x0104 0x41 0x201E0001 - system key down (Alt+A)"
  "alive post 0x0105 0x41 0xE01E0001 - system key up (Alt+A)"
  "gone send 0x0006 0 0 - deactivated (WA_INACTIVE)"
  "gone send 0x0006 $((1 << 16)) 0 - deactivated while minimised"
  "alive send 0x0006 1 0 - activated (WA_ACTIVE)"
  "alive send 0x0006 2 0 - activated by a click (WA_CLICKACTIVE)"
  "gone send 0x001C 0 0 - application deactivated"
  "alive send 0x001C 1 0 - application activated"
  "alive send 0x0086 0 0 0 frame shown inactive: refused"
  "alive send 0x0086 1 0 1 frame shown active"
  "alive send 0x0112 0xF140 0 - system command: start the screen saver"
  "alive send 0x0112 0xF060 0 - system command: close (Alt+F4)"
  "gone send 0x0112 0xF063 0 - system command: close with its low bits set, handled by the system"
  "gone post 0x0010 0 0 - close message"
)

# A saver with the pointer at (100, 100): Wine reports that position as the
# first move, and the case below sets it as the reference either way.
start_saver() {
  xdotool mousemove 100 100
  start_scr /s
  SAVER=$(wine "$WINMSG" --wait-class MirrowenDrawingWindow | tr -d '\r') || fail "no full-screen window"
  [ "$(wine "$WINMSG" "$SAVER" post 0x0200 0 "$(xy 100 100)" | tr -d '\r')" = alive ] || fail "the first move ended the saver"
}
# Sends one case's message; prints "result<TAB>alive|gone" for a sent message,
# "alive|gone" for a posted one.
send_case() { wine "$WINMSG" "$SAVER" "$1" "$2" "$3" "$4" | tr -d '\r'; }

failures=0
check() {
  local expect=$1 how=$2 message=$3 wparam=$4 lparam=$5 result=$6 about=$7 out state got
  out=$(send_case "$how" "$message" "$wparam" "$lparam")
  state=${out##*$'\t'}
  got=${out%%$'\t'*}
  if [ "$state" != "$expect" ]; then
    echo "FAIL: $about: saving $( [ "$state" = gone ] && echo ended || echo went on) ($out)" >&2
    failures=$((failures + 1))
  elif [ "$result" != - ] && [ "$got" != "$result" ]; then
    echo "FAIL: $about: the message gave $got, not $result" >&2
    failures=$((failures + 1))
  else
    echo "ok: $about: saving $( [ "$expect" = gone ] && echo ends || echo goes on)"
  fi
}

# Everything that lets saving go on, one after another in one run; then the
# saver must still end on a key.
start_saver
for row in "${CASES[@]}"; do
  read -r expect how message wparam lparam result about <<<"$row"
  [ "$expect" = alive ] && check "$expect" "$how" "$message" "$wparam" "$lparam" "$result" "$about"
done
check gone post 0x0100 0x20 0x00390001 - "a key after all of them"
code=$(wait_scr "$SCR_PID" 20)
[ "$code" = 0 ] || fail "the saver ended with '$code'"

# Everything that ends it, each in a run of its own, with exit code 0.
for row in "${CASES[@]}"; do
  read -r expect how message wparam lparam result about <<<"$row"
  [ "$expect" = gone ] || continue
  start_saver
  check "$expect" "$how" "$message" "$wparam" "$lparam" "$result" "$about"
  send_case post 0x0010 0 0 >/dev/null  # a saver that went on must not meet the next case
  code=$(wait_scr "$SCR_PID" 20)
  if [ "$code" != 0 ]; then
    echo "FAIL: $about: the saver ended with '$code'" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ] || fail "$failures of ${#CASES[@]} cases went wrong"
pass "all ${#CASES[@]} kinds of input and window messages did what the saver's rules say"
