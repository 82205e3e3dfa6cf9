# The settings dialog passes an option only for a control away from its
# default, so the runs the daemon starts (XSCREENSAVER_WINDOW, --window-id,
# --root) draw the .xml's defaults where the command line gives nothing, over
# whatever the settings file holds; the desktop runs (a window, -s) keep
# reading the file. The file here asks for slow frames (Speed 100: 500 ms
# between them) and one-second drawings; the defaults are 50 ms and a minute.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_displays.sh"
start_display 640x480x24
command -v xmessage >/dev/null || fail "missing xmessage (x11-utils)"

mkdir -p "$XDG_CONFIG_HOME/Tolvane"
INI="$XDG_CONFIG_HOME/Tolvane/Mirrowen2.ini"
printf '[Config]\nSpeed=100\nMinTime=1\nMaxTime=1\n' >"$INI"
TRACE_DIR="$X11_DIR/trace"
mkdir -p "$TRACE_DIR"
export PO=1 TOLVTEMP="$TRACE_DIR"

# Drawings begun so far: each writes its figure's rotations into the trace.
drawings() { grep -c 'rotes = ' "$TRACE_DIR/trace.txt" 2>/dev/null || echo 0; }
# Pictures that differ from the one before, among twelve taken one after the
# other in the region; prints the count and the seconds they took.
pace() {
  local start end n=0 i
  start=$(date +%s.%N)
  import -window root -crop "$1" "$X11_DIR/p0.png"
  for i in $(seq 1 11); do
    import -window root -crop "$1" "$X11_DIR/p$i.png"
    [ "$(changed_pixels "p$((i - 1))" "p$i")" != 0 ] && n=$((n + 1))
  done
  end=$(date +%s.%N)
  echo "$n $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }')"
}
# At 50 ms between frames nearly every picture differs, more than 500 ms
# between frames could change however slowly the pictures are taken; a loaded
# machine may be slow for a while, so a few tries.
fast() { read -r changes took < <(pace "$1") || return 1; awk -v n="$changes" -v s="$took" 'BEGIN { exit !(n >= 8 && n > s / 0.5 + 1) }'; }
# At 500 ms between frames no more pictures differ than half-seconds passed,
# and one; a run at 50 ms never shows so few. A wipe between drawings changes
# the picture on its own, so this may take a few tries.
slow() { read -r changes took < <(pace "$1") || return 1; awk -v n="$changes" -v s="$took" 'BEGIN { exit !(n <= s / 0.5 + 1) }'; }

started() { [ -s "$TRACE_DIR/trace.txt" ] && [ "$(non_black_in p 640x480+0+0)" -gt 500 ]; }
begin() {
  rm -f "$TRACE_DIR/trace.txt"
  start_run "$@"
  wait_until 20 eval 'shot p; started' || fail "$* drew nothing: $(cat "$X11_DIR/out.log")"
}
end_run() {
  if [ "$1" = -s ]; then xdotool key space; else kill "$(program_pid)"; fi
  [ "$(wait_run 5)" != timeout ] || fail "$1 did not end"
}

open_host_window
printf -v hex '0x%x' "$HOST_ID"
# A run as the daemon starts it: XSCREENSAVER_WINDOW with --root, or the options.
begin_as() {
  if [[ "$1" == XSCREENSAVER_WINDOW=* ]]; then
    export XSCREENSAVER_WINDOW=$hex
    begin --root
    unset XSCREENSAVER_WINDOW
  else
    # shellcheck disable=SC2086
    begin $1
  fi
}
for way in "XSCREENSAVER_WINDOW=$hex --root" "--window-id $hex" "--root"; do
  region=640x480+0+0
  [ "$way" = --root ] || region=300x200+0+0
  # The pace once the first drawing's wipe is over, when only frames change the picture.
  printf '[Config]\nSpeed=100\n' >"$INI"
  begin_as "$way"
  sleep 2
  wait_until 20 fast "$region" || fail "$way: frames at the file's pace ($changes of 11 pictures changed in $took s)"
  end_run --root
  printf '[Config]\nMinTime=1\nMaxTime=1\n' >"$INI"
  begin_as "$way"
  sleep 3
  [ "$(drawings)" = 1 ] || fail "$way: $(drawings) drawings in about 3 s, as the file's one-second drawings"
  end_run --root
  pass "$way draws the defaults over the file's Speed 100 and one-second drawings ($changes of 11 pictures changed in $took s, one drawing in 3 s)"
done

# The dialog's own options still win over the defaults.
printf '[Config]\nSpeed=100\nMinTime=1\nMaxTime=1\n' >"$INI"
begin --window-id "$hex" --speed 100
wait_until 10 slow 300x200+0+0 || fail "--window-id with --speed 100: $changes of 11 pictures changed in $took s"
end_run --window-id
pass "--window-id --speed 100: the option is drawn ($changes of 11 pictures changed in $took s)"
kill "$HOST_PID"

# The desktop runs: the file's pace (in drawings of the default minute, so
# that wipes between them come seldom), then the file's one-second drawings.
for way in -s --window; do
  printf '[Config]\nSpeed=100\n' >"$INI"
  begin "$way"
  wait_until 10 slow 640x480+0+0 || fail "$way: $changes of 11 pictures changed in $took s, not the file's 500 ms a frame"
  end_run "$way"
  printf '[Config]\nMinTime=1\nMaxTime=1\n' >"$INI"
  begin "$way"
  wait_until 15 eval '[ "$(drawings)" -ge 2 ]' || fail "$way: $(drawings) drawings, not the file's one-second ones"
  end_run "$way"
  pass "$way reads the file: $changes of 11 pictures changed in $took s at its Speed, $(drawings) drawings of its one second"
done
