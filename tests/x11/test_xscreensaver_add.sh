# mirrowen2-add-to-xscreensaver against XScreenSaver's own files: with no
# ~/.xscreensaver it makes one from the system-wide list that the real daemon
# and X's resource reader read as every system hack plus Mirrowen2; in a file
# the real settings dialog saved it adds the one line the dialog itself writes
# for the entry and keeps every other byte and the file's mode; the dialog and
# the daemon then list it and the daemon runs it; a second run changes
# nothing; odd homes, other list forms and files it must not touch.
source "$(dirname "$0")/lib.sh"
ADD="$(dirname "$PROGRAM")/package/mirrowen2-add-to-xscreensaver"
SYSTEM=/etc/X11/app-defaults/XScreenSaver
for tool in xscreensaver xscreensaver-command xscreensaver-settings xrdb setpriv; do
  command -v "$tool" >/dev/null || fail "missing $tool: run scripts/setup --wine"
done
[ -x "$ADD" ] || fail "no $ADD: build the host tree"
[ -f "$SYSTEM" ] || fail "no $SYSTEM: run scripts/setup --wine"
# The dialog's line for the entry, as xscreensaver-settings 6.06 saves it.
ENTRY=$(printf '\t\t\t\tmirrowen2 --root\t\t\t    \\n\\')

umask 022
start_display 1024x768x24
# The commands of the programs: list as X's resource reader reads a file, one a line.
programs() {
  xrdb -n -nocpp "$1" | awk '
    !over && /^\*?programs:/ { on = 1; sub(/^\*?programs:[ \t]*/, "") }
    on && !over { line = $0; sub(/\\$/, "", line); sub(/[ \t]*\\n$/, "", line); sub(/[ \t]+$/, "", line)
         if (line != "") print line
         if ($0 !~ /\\$/) over = 1 }'
}

# --- A home of odd characters and no file: the system-wide list plus Mirrowen2.
home="$X11_DIR/home with spaces/-x *?[ \$(id) 'q\"
end"
mkdir -p "$home"
out=$(HOME="$home" "$ADD") || fail "the command failed in an odd home: $out"
file="$home/.xscreensaver"
[ -f "$file" ] || fail "no ~/.xscreensaver made: $out"
[ "$(ls -A "$home")" = .xscreensaver ] || fail "the command left more in the home: $(ls -A "$home")"
[ "$(stat -c %a "$file")" = 644 ] || fail "a new file is mode $(stat -c %a "$file"), not 644 under umask 022"
expected=$( (programs "$SYSTEM"; printf '\t\t\t\tmirrowen2 --root\n') | sed 's/[ \t]*$//')
[ "$(programs "$file")" = "$expected" ] ||
  fail "the new list is not the system's and Mirrowen2: $(diff <(programs "$file") <(echo "$expected") | head -5)"
system_count=$(programs "$SYSTEM" | wc -l)
[ "$system_count" -gt 100 ] || fail "the system list reads as $system_count hacks"
grep -qxF -- "$ENTRY" "$file" || fail "the entry is not in the dialog's line format"
cp "$file" "$X11_DIR/first"
again=$(HOME="$home" "$ADD") || fail "the second run failed: $again"
cmp -s "$file" "$X11_DIR/first" || fail "a second run changed the file"
[ "$again" != "$out" ] || fail "the second run says the same as the first: $again"
pass "no file: the $system_count system hacks and Mirrowen2, in an odd home; a second run changes nothing"

# --- Other forms of the list and of the file, each byte of the rest kept.
check_form() {  # NAME CONTENT EXPECTED-PROGRAMS
  local dir="$X11_DIR/forms/$1"
  mkdir -p "$dir"
  printf '%s' "$2" >"$dir/.xscreensaver"
  cp "$dir/.xscreensaver" "$dir/before"
  HOME="$dir" "$ADD" >/dev/null || fail "$1: the command failed"
  [ "$(programs "$dir/.xscreensaver")" = "$3" ] ||
    fail "$1: the list reads as '$(programs "$dir/.xscreensaver")', not '$3'"
  # The old bytes are all there, in order, and only whole lines were added
  # (or an end of line, or a continuation of the old last entry).
  python3 - "$dir/before" "$dir/.xscreensaver" <<'EOF' || fail "$1: other bytes changed: $(diff "$dir/before" "$dir/.xscreensaver" | head -5)"
import sys
old, new = (open(p, "rb").read() for p in sys.argv[1:])
i = 0
for byte in new:
    if i < len(old) and old[i] == byte:
        i += 1
sys.exit(0 if i == len(old) else 1)
EOF
  xrdb -n -nocpp "$dir/.xscreensaver" | grep "^timeout:[[:space:]]*0:05:00" >/dev/null ||
    fail "$1: the timeout setting no longer reads as itself"
  cp "$dir/.xscreensaver" "$dir/once"
  HOME="$dir" "$ADD" >/dev/null && cmp -s "$dir/.xscreensaver" "$dir/once" || fail "$1: a second run changed it"
}
system=$(programs "$SYSTEM")
mw=$(printf '\t\t\t\tmirrowen2 --root')
check_form one-line $'# mine\nprograms: qix --root \\n\ntimeout: 0:05:00\n' "qix --root
$mw"
check_form no-end-escape $'programs: qix --root\ntimeout: 0:05:00' "qix --root
$mw"
check_form continued-to-empty $'timeout: 0:05:00\nprograms:\t\\\n  qix --root \\n\\\n  - kaleidescope --root \\n\\\n\n! after\n' "  qix --root
  - kaleidescope --root
$mw"
check_form no-list $'timeout: 0:05:00\nlock: False' "$system
$mw"
check_form no-list-continued $'timeout: 0:05:00\n! a comment that goes on \\' "$system
$mw"
check_form continued-to-end $'timeout: 0:05:00\nprograms:\t\\\n  qix --root \\n\\' "  qix --root
$mw"
check_form continued-to-end-newline $'timeout: 0:05:00\nprograms:\t\\\n  qix --root \\n\\\n' "  qix --root
$mw"
pass "one-line lists, a last entry without its escape, the dialog's form, a list to the end of the file, files without a list: the rest kept"

# Entries that name the program already, and files it must leave alone.
unchanged() {  # NAME CONTENT EXPECTED-CODE [SETUP]
  local dir="$X11_DIR/kept/$1" code=0 md5
  mkdir -p "$dir"
  if [ -n "$2" ]; then printf '%s' "$2" >"$dir/.xscreensaver"; else eval "$4"; fi
  (cd "$dir" && find . -printf '%p %y %m %s\n' | sort) >"$X11_DIR/tree.$1"
  md5=$(find "$dir" -type f -exec md5sum {} + | sort)
  HOME="$dir" "$ADD" >"$X11_DIR/out.$1" 2>&1 || code=$?
  [ "$code" = "$3" ] || fail "$1: exit $code, not $3: $(cat "$X11_DIR/out.$1")"
  [ "$(cd "$dir" && find . -printf '%p %y %m %s\n' | sort)" = "$(cat "$X11_DIR/tree.$1")" ] ||
    fail "$1: the folder changed"
  [ "$(find "$dir" -type f -exec md5sum {} + | sort)" = "$md5" ] || fail "$1: a file changed"
}
unchanged disabled $'programs:\t\\\n-\t\t\t\tmirrowen2 --root\t\t\t    \\n\\\n\n' 0
unchanged named-path $'programs: - GL: "Mirrowen2" /usr/libexec/xscreensaver/mirrowen2 --root --speed 3 \\n\n' 0
unchanged visual $'programs: qix --root \\n\\\n default: mirrowen2 --window-id 1 \\n\\\n\n' 0
target="$X11_DIR/kept/target"
mkdir -p "$target" && printf 'programs: qix --root \\n\n' >"$target/file"
unchanged symlink "" 1 'ln -s "$target/file" "$dir/.xscreensaver"'
cmp -s "$target/file" <(printf 'programs: qix --root \\n\n') || fail "the symbolic link's target changed"
unchanged folder "" 1 'mkdir "$dir/.xscreensaver"'
unchanged fifo "" 1 'mkfifo "$dir/.xscreensaver"'
unchanged huge "" 1 'for _ in $(seq 16); do head -c 65536 /dev/zero | tr "\\0" "!"; done >"$dir/.xscreensaver"; echo programs: >>"$dir/.xscreensaver"'
help=$("$ADD" --help) || fail "--help did not end with 0"
grep -q 'mirrowen2 --root' <<<"$help" || fail "--help does not say what it adds: $help"
code=0; HOME=relative/home "$ADD" >/dev/null 2>&1 || code=$?
[ "$code" = 1 ] || fail "a relative HOME gave exit $code, not 1"
code=0; HOME="$X11_DIR/kept/disabled" "$ADD" --root >/dev/null 2>&1 || code=$?
[ "$code" = 2 ] || fail "an argument gave exit $code, not 2"
pass "an entry there already (disabled, by path, with a visual), a link, a folder, a FIFO, a file over 1 MiB: left as they are"

# --- The real dialog and daemon, as an unprivileged user as the daemon requires
# (with copies of the programs that user can read).
chmod 755 "$X11_DIR"
mkdir -p "$X11_DIR/hack" "$X11_DIR/user"
cp "$PROGRAM" "$X11_DIR/hack/mirrowen2"
cp "$ADD" "$X11_DIR/hack/mirrowen2-add-to-xscreensaver"
chmod 755 "$X11_DIR/hack" "$X11_DIR/hack/mirrowen2" "$X11_DIR/hack/mirrowen2-add-to-xscreensaver"
as_user=()
if [ "$(id -u)" = 0 ]; then
  chown 65534:65534 "$X11_DIR/user"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
user() {
  "${as_user[@]}" env -i HOME="$X11_DIR/user" DISPLAY="$DISPLAY" PATH="$X11_DIR/hack:/usr/bin:/bin" "$@"
}
USER_FILE="$X11_DIR/user/.xscreensaver"
DIALOG_PID=""
DAEMON_PID=""
stop_user() {
  local pid pids
  for pid in $DIALOG_PID $DAEMON_PID; do
    pids="$pid $(ps -o pid= --ppid "$pid" 2>/dev/null || true)"
    for p in $pids; do pids="$pids $(ps -o pid= --ppid "$p" 2>/dev/null || true)"; done
    kill $pids 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  DIALOG_PID=""; DAEMON_PID=""
}
trap 'stop_user; x11_cleanup' EXIT

# Opens the settings dialog and changes "Blank After", which makes it save the
# file; waits for the save and closes the dialog.
dialog_saves() {
  local before
  before=$(stat -c "%y %s %i" "$USER_FILE" 2>/dev/null || echo none)
  setsid "${as_user[@]}" env -i HOME="$X11_DIR/user" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin \
    xscreensaver-settings </dev/null >"$X11_DIR/dialog.log" 2>&1 &
  DIALOG_PID=$!
  local saved=0
  for _ in $(seq 60); do
    sleep 0.5
    # The dialog's window opens at the top left of a display without a window
    # manager; the plus of "Blank After" is at the same place each time.
    xdotool mousemove 269 504 click 1 2>/dev/null || true
    sleep 0.5
    if [ "$(stat -c "%y %s %i" "$USER_FILE" 2>/dev/null || echo none)" != "$before" ] &&
       head -n 2 "$USER_FILE" | grep -q 'Written by xscreensaver-settings'; then saved=1; break; fi
  done
  kill "$DIALOG_PID" 2>/dev/null || true
  wait "$DIALOG_PID" 2>/dev/null || true
  DIALOG_PID=""
  [ "$saved" = 1 ] || fail "the settings dialog did not save ~/.xscreensaver: $(tail -3 "$X11_DIR/dialog.log")"
}

# The daemon runs from the start, as on a desktop.
setsid "${as_user[@]}" env -i HOME="$X11_DIR/user" DISPLAY="$DISPLAY" PATH="$X11_DIR/hack:/usr/bin:/bin" \
  xscreensaver -no-splash -verbose </dev/null >"$X11_DIR/daemon.log" 2>&1 &
DAEMON_PID=$!
daemon_answers user || fail "the daemon did not start: $(tail -5 "$X11_DIR/daemon.log")"

dialog_saves
cp "$USER_FILE" "$X11_DIR/dialog-saved"
chmod 600 "$USER_FILE"
user "$X11_DIR/hack/mirrowen2-add-to-xscreensaver" >"$X11_DIR/add.log" 2>&1 || fail "the command failed in the dialog's file: $(cat "$X11_DIR/add.log")"
[ "$(grep -cxF -- "$ENTRY" "$USER_FILE")" = 1 ] || fail "the entry is not once in the dialog's file"
cmp -s <(grep -vxF -- "$ENTRY" "$USER_FILE") "$X11_DIR/dialog-saved" ||
  fail "more than the entry changed: $(diff "$X11_DIR/dialog-saved" "$USER_FILE" | head -5)"
[ "$(stat -c %a "$USER_FILE")" = 600 ] || fail "the file's mode became $(stat -c %a "$USER_FILE")"
entries=$(programs "$USER_FILE" | wc -l)
[ "$(programs "$USER_FILE" | tail -n 1)" = "$mw" ] || fail "Mirrowen2 is not the last entry"
pass "in the file the dialog saved: one line added (the dialog's own), every other byte and mode 600 kept"

# The dialog reads the file and saves it again: the entry is its own line, in
# the same list.
cp "$USER_FILE" "$X11_DIR/added"
dialog_saves
cmp -s <(sed -n '/^programs:/,/^$/p' "$USER_FILE") <(sed -n '/^programs:/,/^$/p' "$X11_DIR/added") ||
  fail "the dialog saves another list: $(diff <(sed -n '/^programs:/,/^$/p' "$X11_DIR/added") <(sed -n '/^programs:/,/^$/p' "$USER_FILE") | head -5)"
pass "the settings dialog reads the list and saves it back unchanged, Mirrowen2 included"

# The daemon reads the changed file by itself: the list's last entry, after
# every system hack, is Mirrowen2, and it runs.
user xscreensaver-command -select "$entries" >/dev/null || fail "the daemon did not take -select $entries"
hack_pid=""
for _ in $(seq 200); do
  hack_pid=$(sed -n 's/.*forked "mirrowen2 --root" in pid \([0-9]*\).*/\1/p' "$X11_DIR/daemon.log" | head -n 1)
  [ -n "$hack_pid" ] && break
  sleep 0.1
done
[ -n "$hack_pid" ] || fail "the daemon's hack $entries is not mirrowen2: $(grep forked "$X11_DIR/daemon.log" | tail -2)"
running=0
for _ in $(seq 50); do
  [ "$(readlink "/proc/$hack_pid/exe" 2>/dev/null)" = "$X11_DIR/hack/mirrowen2" ] && { running=1; break; }
  sleep 0.1
done
[ "$running" = 1 ] || fail "the daemon's mirrowen2 does not run: $(tail -3 "$X11_DIR/daemon.log")"
pass "the daemon's hack $entries of $entries is mirrowen2 --root, and it runs"
