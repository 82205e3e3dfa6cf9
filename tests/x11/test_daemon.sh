# Under the real XScreenSaver daemon (Debian's xscreensaver, run as an
# unprivileged user as it requires): a ~/.xscreensaver entry made from our
# description with settings away from their defaults and the frame rate box
# ticked starts, draws in the daemon's window, gets those options (--use-curves
# 0 makes every drawing straight, as --describe shows for the same options),
# and the daemon never reports it as crashed.
source "$(dirname "$0")/lib.sh"
XML="$(dirname "$0")/../../resources/linux/mirrowen2.xml"
HACK_XML="python3 $(dirname "$0")/hack_xml.py"
for tool in xscreensaver xscreensaver-command setpriv; do
  command -v "$tool" >/dev/null || fail "missing $tool: run scripts/setup --wine"
done

# The daemon runs hacks as its own user: give it a home and a copy of the program it can read.
chmod 755 "$X11_DIR"
HACK="$X11_DIR/hack/mirrowen2"
mkdir -p "$X11_DIR/hack" "$X11_DIR/home"
cp "$PROGRAM" "$HACK"
chmod 755 "$X11_DIR/hack" "$HACK"
as_daemon=()
if [ "$(id -u)" = 0 ]; then
  chown 65534:65534 "$X11_DIR/home"
  as_daemon=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

args=($($HACK_XML command "$XML" use-curves=0 max-colors=-10 speed=2 clear-screen=0 showfps=on))
[ "${args[0]}" = --root ] || fail "the description's command is not --root: ${args[*]}"
cat >"$X11_DIR/home/.xscreensaver" <<EOT
mode: one
selected: 0
timeout: 0:30:00
cycle: 0:30:00
lock: False
splash: False
fade: False
unfade: False
dpmsEnabled: False
programs: "Mirrowen2" $HACK ${args[*]} \n
EOT
[ "$(id -u)" = 0 ] && chown 65534:65534 "$X11_DIR/home/.xscreensaver"

start_display 640x480x24
daemon() {
  "${as_daemon[@]}" env -i HOME="$X11_DIR/home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin "$@"
}
setsid "${as_daemon[@]}" env -i HOME="$X11_DIR/home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin \
  xscreensaver -no-splash -verbose </dev/null >"$X11_DIR/daemon.log" 2>&1 &
DAEMON_PID=$!
# Its helper and the hack are its descendants; they go with it at the end.
stop_daemon() {
  [ -n "${DAEMON_PID:-}" ] || return 0
  local pids
  pids=$(ps -o pid= --ppid "$DAEMON_PID" 2>/dev/null || true)
  for p in $pids; do pids="$pids $(ps -o pid= --ppid "$p" 2>/dev/null || true)"; done
  kill "$DAEMON_PID" $pids 2>/dev/null || true
  for _ in $(seq 40); do
    kill -0 "$DAEMON_PID" $pids 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$DAEMON_PID" $pids 2>/dev/null || true
  wait "$DAEMON_PID" 2>/dev/null || true
  DAEMON_PID=""
}
trap 'stop_daemon; x11_cleanup' EXIT

daemon_answers daemon || fail "the daemon did not start: $(tail -5 "$X11_DIR/daemon.log")"
daemon xscreensaver-command -activate >/dev/null || fail "the daemon did not take -activate"

hack_pid=""
for _ in $(seq 100); do
  hack_pid=$(pgrep -f "^$HACK " | head -n 1 || true)
  [ -n "$hack_pid" ] && break
  sleep 0.1
done
[ -n "$hack_pid" ] || fail "the daemon did not start the hack: $(tail -5 "$X11_DIR/daemon.log")"
got=$(tr '\0' ' ' <"/proc/$hack_pid/cmdline")
[ "$got" = "$HACK ${args[*]} " ] || fail "the hack runs as '$got', not with the entry's options"
tr '\0' '\n' <"/proc/$hack_pid/environ" | grep -q '^XSCREENSAVER_WINDOW=0x' ||
  fail "the daemon gave the hack no window"
pass "the daemon runs mirrowen2 ${args[*]} in its own window"

# Drawing: the daemon's window starts black and gains a changing picture.
lit=0
for _ in $(seq 20); do
  shot a
  lit=$(convert "$X11_DIR/a.png" -fill white +opaque black -format '%[fx:mean]' info:)
  awk -v f="$lit" 'BEGIN { exit !(f > 0.05) }' && break
  sleep 0.25
done
awk -v f="$lit" 'BEGIN { exit !(f > 0.05) }' || fail "nothing drawn under the daemon (share $lit)"
sleep 1
shot b
n=$(changed_pixels a b)
[ "${n%%.*}" -gt 100 ] || fail "the drawing under the daemon does not go on ($n pixels changed)"
pass "it draws under the daemon ($lit of the screen lit, $n pixels changed in a second)"

# The same options through --describe: no curve in any drawing.
# (Without --root and --fps, which only a display takes.)
options=()
for a in "${args[@]:1}"; do [ "$a" = --fps ] || options+=("$a"); done
drawers=$("$PROGRAM" --describe 20 --seed 4 "${options[@]}" 2>&1 |
          python3 -c 'import sys, json; print(" ".join(sorted({json.loads(l)["params"]["segmentDrawer"] for l in sys.stdin})))') ||
  fail "--describe did not take the entry's options"
[ "$drawers" = line ] || fail "--use-curves 0 still draws with '$drawers'"
pass "the entry's --use-curves 0 leaves every drawing straight"

kill -0 "$hack_pid" 2>/dev/null || fail "the hack ended by itself: $(tail -5 "$X11_DIR/daemon.log")"
daemon xscreensaver-command -deactivate >/dev/null || true
for _ in $(seq 60); do kill -0 "$hack_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$hack_pid" 2>/dev/null && fail "the hack still runs after the daemon stopped it"
grep -i "crash" "$X11_DIR/daemon.log" && fail "the daemon reports a crash"
pass "the hack ended when the daemon deactivated, with no crash reported"
