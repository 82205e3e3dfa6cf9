# The settings file of the real program, of every hostile kind: a run without
# a display (--describe 1) and a full-screen run (-s) read it and leave it byte
# for byte as it was, never block on it, and name a file they cannot use in one
# warning. A missing file stays missing: no run makes it, nor its folder. The
# trace file is opened without blocking, regular files only.
source "$(dirname "$0")/lib.sh"
start_display 640x480x24

INI_DIR="$XDG_CONFIG_HOME/Tolvane"
INI="$INI_DIR/Mirrowen2.ini"
TARGETS="$X11_DIR/targets"

# Puts the kind in place of the settings file.
make_kind() {
  rm -rf "$INI_DIR" "$TARGETS"
  mkdir -p "$INI_DIR" "$TARGETS"
  case "$1" in
    missing) ;;
    unreadable) printf '[Config]\nSpeed=3\n' >"$INI"; chmod 000 "$INI" ;;
    read-only) printf '[Config]\nSpeed=3\n' >"$INI"; chmod 444 "$INI" ;;
    no-heading) printf 'Speed=20\nMinTime=5\n' >"$INI" ;;
    junk) printf '\x00\xff[Con\x01fig\n==\n[\n]]=\r\r\n\x7f%%s%%n\n' >"$INI" ;;
    hand-edited) printf '; mine\r\n[config]\r\n  speed = 20  \r\nFoo=bar\r\n\r\n[Other]\r\nKey=1\r\n# end' >"$INI" ;;
    symlink) printf '[Config]\n; kept\nSpeed=4\n' >"$TARGETS/real.ini"; ln -s "$TARGETS/real.ini" "$INI" ;;
    dangling) ln -s "$TARGETS/none.ini" "$INI" ;;
    dev-zero) ln -s /dev/zero "$INI" ;;
    dev-urandom) ln -s /dev/urandom "$INI" ;;
    fifo) mkfifo "$INI" ;;
    directory) mkdir "$INI"; echo inside >"$INI/note" ;;
    too-large) { echo '[Config]'; echo 'Speed=2'; head -c 70000 /dev/zero | tr '\0' ';'; echo; } >"$INI" ;;
  esac
}

# What the kind looks like from outside: the folder's listing with types,
# link targets and sizes, and the bytes of every regular file in it.
snapshot() {
  find "$INI_DIR" "$TARGETS" -printf '%p %y %l %s %m\n' | sort
  find "$INI_DIR" "$TARGETS" -type f -exec sha256sum {} + 2>/dev/null | sort
}

unusable_kinds=" dangling dev-zero dev-urandom fifo directory too-large "
[ "$(id -u)" = 0 ] || unusable_kinds="$unusable_kinds unreadable "

check_warning() {  # kind, log, what ran
  local count
  count=$(grep -c 'the settings file .* the defaults are used' "$2" || true)
  if [[ "$unusable_kinds" == *" $1 "* ]]; then
    [ "$count" = 1 ] || fail "$3 with a $1 settings file: $count warnings, not one: $(cat "$2")"
    grep -q "$INI" "$2" || fail "$3 with a $1 settings file: the warning does not name the file"
  else
    [ "$count" = 0 ] || fail "$3 with a $1 settings file warned: $(cat "$2")"
  fi
}

for kind in missing unreadable read-only no-heading junk hand-edited symlink dangling dev-zero dev-urandom fifo \
            directory too-large; do
  make_kind "$kind"
  before=$(snapshot)
  code=0
  timeout 20 "$PROGRAM" --describe 1 >"$X11_DIR/describe.out" 2>"$X11_DIR/describe.err" || code=$?
  [ "$code" = 0 ] || fail "--describe 1 with a $kind settings file ended with $code: $(cat "$X11_DIR/describe.err")"
  grep -q '"index":1' "$X11_DIR/describe.out" || fail "--describe 1 with a $kind settings file described nothing"
  [ "$(snapshot)" = "$before" ] || fail "--describe 1 changed a $kind settings file: $(snapshot)"
  check_warning "$kind" "$X11_DIR/describe.err" "--describe 1"

  start_run -s
  sleep 1
  [ ! -s "$RUN_CODE" ] || fail "-s with a $kind settings file ended at once: $(cat "$X11_DIR/out.log")"
  xdotool key space
  code=$(wait_run 5)
  [ "$code" = 0 ] || fail "-s with a $kind settings file ended with '$code' after a key: $(cat "$X11_DIR/out.log")"
  check_warning "$kind" "$X11_DIR/out.log" "-s"
  [ "$(snapshot)" = "$before" ] || fail "-s changed a $kind settings file: $(snapshot)"
  pass "a $kind settings file: read without change by --describe 1 and -s"
done

# Without a configuration folder at all, no run makes one: the display runs
# (the daemon's and the desktop's) and the renderer write nothing.
source "$(dirname "$0")/lib_displays.sh"
rm -rf "$XDG_CONFIG_HOME"
timeout 20 "$PROGRAM" --describe 1 >/dev/null 2>&1 || fail "--describe 1 without a configuration folder failed"
for way in --root -s --window; do
  start_run "$way"
  wait_until 10 eval 'shot n; [ "$(non_black_in n 640x480+0+0)" -gt 500 ]' || fail "$way drew nothing"
  if [ "$way" = -s ]; then xdotool key space; else kill "$(program_pid)"; fi
  [ "$(wait_run 5)" != timeout ] || fail "$way did not end"
  [ ! -e "$XDG_CONFIG_HOME" ] || fail "$way made $(find "$XDG_CONFIG_HOME")"
done
pass "no configuration folder: --describe, --root, -s and a window make none"

# The trace file: a FIFO in its place neither blocks nor is written; an empty
# trace folder writes nothing into /.
TRACE_DIR="$X11_DIR/trace"
mkdir -p "$TRACE_DIR"
mkfifo "$TRACE_DIR/trace.txt"
code=0
PO=1 TOLVTEMP="$TRACE_DIR" timeout 20 "$PROGRAM" --describe 2 >/dev/null 2>&1 || code=$?
[ "$code" = 0 ] || fail "a FIFO as the trace file: --describe 2 ended with $code"
[ -p "$TRACE_DIR/trace.txt" ] || fail "the trace FIFO was replaced"
rm "$TRACE_DIR/trace.txt"
ln -s "$TRACE_DIR/elsewhere" "$TRACE_DIR/trace.txt"
PO=1 TOLVTEMP="$TRACE_DIR" timeout 20 "$PROGRAM" --describe 2 >/dev/null 2>&1
[ ! -e "$TRACE_DIR/elsewhere" ] || fail "the trace followed a symbolic link"
rm "$TRACE_DIR/trace.txt"
PO=1 TOLVTEMP="$TRACE_DIR" timeout 20 "$PROGRAM" --describe 2 >/dev/null 2>&1
grep -q 'line' "$TRACE_DIR/trace.txt" || fail "no trace written into an ordinary folder"
if [ ! -e /trace.txt ]; then
  PO=1 TOLVTEMP= timeout 20 "$PROGRAM" --describe 2 >/dev/null 2>&1
  [ ! -e /trace.txt ] || { rm -f /trace.txt; fail "an empty trace folder wrote /trace.txt"; }
fi
pass "the trace file: a FIFO does not block, a link is not followed, an empty folder writes nothing"
