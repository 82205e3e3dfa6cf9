# The command line of the shipped program: --help and --version, mistakes
# named and refused at once with exit code 2 (a missing value, a malformed
# setting, a bad XSCREENSAVER_WINDOW, a zero size, a picture path that cannot
# be written), and window ids beyond 32 bits or with blanks or signs refused
# instead of drawing into the window their low bits name.
source "$(dirname "$0")/lib.sh"

"$PROGRAM" --help >"$X11_DIR/help.txt" || fail "--help ended with $?"
grep -q '^Usage: mirrowen2' "$X11_DIR/help.txt" || fail "--help printed no usage"
for option in -s --root --window-id --render --describe --speed --min-time --max-time --clear-screen \
              --max-colors --use-shapes --use-curves --animation --use-animation --no-use-animation --fps --version; do
  grep -qe "$option\b" "$X11_DIR/help.txt" || fail "--help does not list $option"
done
# Linux has no configuration pages and no Help button: neither is spoken of,
# and the help document's folder is not offered (though still taken).
! grep -qi 'configuration pages\|--install-folder' "$X11_DIR/help.txt" || fail "--help speaks of the pages or --install-folder"
"$PROGRAM" --describe 1 --install-folder /opt/x/ >/dev/null || fail "--install-folder is no longer taken"
# Which source a setting comes from: the file on the desktop, the defaults under the daemon.
tr '\n' ' ' <"$X11_DIR/help.txt" | grep -q 'Mirrowen2.ini in a window, with -s.*(XSCREENSAVER_WINDOW, --window-id, --root) it is the default' ||
  fail "--help does not say where the settings come from"
[ "$("$PROGRAM" --version)" = "mirrowen2 2.2.0.2" ] || fail "--version printed '$("$PROGRAM" --version)'"
pass "--help lists the modes and options; --version says mirrowen2 2.2.0.2"

# Refused at once: exit code 2 and the reason on standard error.
refused() {
  local said=$1; shift
  local code=0
  timeout 5 "$@" >"$X11_DIR/out.txt" 2>"$X11_DIR/err.txt" || code=$?
  [ "$code" = 2 ] || fail "$* ended with $code, not 2"
  grep -qF -- "$said" "$X11_DIR/err.txt" || fail "$* said '$(cat "$X11_DIR/err.txt")', not '$said'"
}
refused "option --speed needs a value" "$PROGRAM" --speed
refused "option --window-id needs a value" "$PROGRAM" --window-id
refused "--max-colors takes a whole number from -10 to 10, not 'many'" "$PROGRAM" --max-colors many
refused "XSCREENSAVER_WINDOW" env XSCREENSAVER_WINDOW=junk "$PROGRAM"
refused "XSCREENSAVER_WINDOW" env XSCREENSAVER_WINDOW=junk "$PROGRAM" --root
refused "--size takes WIDTHxHEIGHT" "$PROGRAM" --describe 1 --size 0x10
# A simulated day is not spent before the path is found wanting.
refused "does not exist" "$PROGRAM" --render "$X11_DIR/no-such-folder/a.png" --ms 86400000
# The same with one dash and with "=value".
refused "-speed takes a whole number from 0 to 100, not 'fast'" "$PROGRAM" -speed=fast
refused "option -visual needs a value" "$PROGRAM" -root -visual
refused "option --fps takes no value" "$PROGRAM" --fps=1
refused "-size takes WIDTHxHEIGHT" "$PROGRAM" -describe=1 -size=0x10
pass "mistakes are named and refused at once with exit code 2"

# One dash and "=value" reach the drawing: 500 ms between frames, as --speed 100.
delay=$("$PROGRAM" -describe=1 -seed=3 -speed=500 | sed -n 's/.*"frameDelay":\([0-9]*\).*/\1/p')
[ "$delay" = 500 ] || fail "-describe=1 -speed=500 gave a frame delay of '$delay', not 500"
pass "-describe=1 -speed=500 draws with 500 ms between frames"

start_display 640x480x24
open_host_window
id=$HOST_ID
shot before
for bad in "$((id + 4294967296))" " $id" "+$id" "$(printf '0x1%08x' "$id")"; do
  refused "not '$bad'" "$PROGRAM" --window-id "$bad"
  refused "not '$bad'" env XSCREENSAVER_WINDOW="$bad" "$PROGRAM" --root
done
shot after
n=$(changed_pixels before after)
[ "${n%%.*}" = 0 ] || fail "something was drawn on the screen ($n pixels)"
pass "ids beyond 32 bits or with a blank or a sign are refused, nothing drawn into window $id"

# The stock hacks' standard options, as people and the daemon pass them, are
# taken: the program draws rather than ending.
start_run -root -mono -install -noinstall -visual default -pair -fps
expect_drawing "-root -mono -install -noinstall -visual default -pair"
pass "-mono, -install, -noinstall, -visual default and -pair are taken, and the program draws"
kill "$(pgrep -P "$RUN_PID" | head -n 1)"
[ "$(wait_run 5)" != timeout ] || fail "the run with the standard options did not end on SIGTERM"
