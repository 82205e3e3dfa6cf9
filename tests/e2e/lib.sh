# Shared by the end-to-end tests: a private X server and Wine prefix for one
# test, the program under test, and clean-up that leaves no process behind.
# A test sources this file with the path of Mirrowen2.scr as its first argument.
set -Eeuo pipefail
# A command that fails outside a check ends the test: say which, or the run
# would end without a word.
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" exited with $?" >&2' ERR

SCR=$(readlink -f "${1:?usage: $0 path/to/Mirrowen2.scr}")
WINTEXT="$(dirname "$SCR")/wintext.exe"
[ -f "$SCR" ] || { echo "missing $SCR: build the win32 preset first" >&2; exit 1; }
for tool in wine wineboot wineserver Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup --wine" >&2; exit 1; }
done

E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/mirrowen2-e2e.XXXXXX")
export WINEPREFIX="$E2E_DIR/prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
XVFB_DIR=$E2E_DIR
source "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"
PROGRAM_PIDS=()

e2e_cleanup() {
  local pid
  for pid in "${PROGRAM_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -d "$WINEPREFIX" ]; then
    wineserver -k 2>/dev/null || true
    timeout 5 wineserver -w 2>/dev/null || true
  fi
  stop_display
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

# A fresh win32 prefix. Without a window manager, Wine must not manage windows,
# or it waits seconds on every hide and loses keyboard focus.
make_prefix() {
  wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
}

e2e_start() {
  start_display "$@"
  make_prefix
}

# Waits, up to about half a minute, until more than a thousandth of the screen
# is lit: a drawing may begin on a cleared screen, or small and thin. Leaves
# the last picture in $E2E_DIR/shot.png; $1 says what runs.
expect_drawing() {
  local lit=0
  for _ in $(seq 60); do
    import -window root "$E2E_DIR/shot.png"
    lit=$(convert "$E2E_DIR/shot.png" -fill white +opaque black -format '%[fx:mean]' info:)
    awk -v f="$lit" 'BEGIN { exit !(f > 0.001) }' && return 0
    sleep 0.5
  done
  fail "$1: the screen shows no drawing ($lit of it is not black)"
}

# Runs the program to its end within a time limit; prints its exit code.
run_scr() {
  local code=0
  timeout 60 wine "$SCR" "$@" >"$E2E_DIR/out.log" 2>&1 || code=$?
  echo "$code"
}

# Starts the program in the background; SCR_PID names the run for wait_scr
# and kill -0. Its exit code goes to a file, so waiting works from any subshell.
start_scr() {
  RUNS=$(( ${RUNS:-0} + 1 ))
  local codefile="$E2E_DIR/code.$RUNS"
  rm -f "$codefile"
  ( code=0; wine "$SCR" "$@" >"$E2E_DIR/out.log" 2>&1 || code=$?; echo "$code" >"$codefile" ) &
  SCR_PID=$!
  PROGRAM_PIDS+=("$SCR_PID")
  CODEFILES[$SCR_PID]=$codefile
}
declare -A CODEFILES

# Waits for a background run to end; prints its exit code, or "timeout".
wait_scr() {
  local pid=$1 limit=${2:-20} codefile=${CODEFILES[$1]}
  for _ in $(seq $((limit * 10))); do
    if [ -s "$codefile" ]; then
      cat "$codefile"
      return
    fi
    sleep 0.1
  done
  echo timeout
}

# The child windows of a top-level window: "id<TAB>class<TAB>text" lines.
window_texts() {
  wine "$WINTEXT" "$@" 2>/dev/null | tr -d '\r'
}

# Values under a key of the current user, or the word "missing".
reg_query() {
  local out
  if out=$(wine reg query "HKCU\\$1" 2>/dev/null); then printf '%s\n' "$out" | tr -d '\r'; else echo missing; fi
}
