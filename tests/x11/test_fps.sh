# --fps: the frame-rate figure in the bottom-left corner as the stock hacks
# show it: "FPS:" with the frames drawn a second and "Load:" with the share of
# the time spent on the processor, white on a black box over the picture in
# the stock hacks' smoothed bold monospace face (a core font where there is
# no such face); the figure counts frames drawn, so at --speed 20 (100 ms
# between frames) it reads at most 10 and at --speed 100 at most 2, whatever
# pictures the palette steps send besides. Without --fps the corner shows none.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_displays.sh"
start_display 800x600x24
FONT='monospace:bold:size=18'
CORE_FONT='-misc-fixed-bold-r-normal--18-*-*-*-c-*-iso8859-1'
CORNER=300x120+0+480
read_figure() { python3 "$(dirname "$0")/read_fps.py" "$FONT" "$CORNER" 2>/dev/null; }
xlsfonts -fn "$CORE_FONT" 2>/dev/null | grep -q . || fail "the X server has no font $CORE_FONT (xfonts-base)"

# Pixels of a colour in a region: neither black, white nor the grey between them.
others_in() { convert "$X11_DIR/$1.png" -crop "$2" +repage -fx 'abs(r-g) + abs(g-b) > 0.002 ? 1 : 0' \
  -format '%[fx:round(mean*w*h)]' info:; }

# The two lines, once a second has been counted; FPS and LOAD their figures.
figure_read() {
  local lines
  lines=$(read_figure) || return 1
  FPS=$(sed -n 's/^FPS:  \([0-9]*\.[0-9]\)$/\1/p' <<<"$lines")
  LOAD=$(sed -n 's/^Load: \([0-9]*\.[0-9]\)%$/\1/p' <<<"$lines")
  [ -n "$FPS" ] && [ -n "$LOAD" ]
}
# The figure within its bounds; a loaded machine may draw fewer frames for a while.
figure_between() { figure_read && awk -v f="$FPS" -v lo="$1" -v hi="$2" 'BEGIN { exit !(f >= lo && f <= hi) }'; }

cores=$(nproc)
for way in --root -s; do
  for case in "20 5 10.0" "100 1.0 2.0"; do
    read -r speed low high <<<"$case"
    start_run "$way" --fps --speed "$speed"
    wait_until 15 figure_read || fail "$way --fps: no figure in the corner: '$(read_figure)'"
    wait_until 10 figure_between "$low" "$high" ||
      fail "$way --fps --speed $speed: FPS $FPS, not the frames drawn ($low to $high a second)"
    awk -v l="$LOAD" -v c="$cores" 'BEGIN { exit !(l >= 0 && l <= 100 * c) }' || fail "$way --fps: Load $LOAD%"
    pass "$way --fps --speed $speed: FPS $FPS (frames drawn, at most $high), Load $LOAD%"
    if [ "$speed" = 20 ]; then
      # The box is white on black only, and stays so while the picture beside it moves on.
      shot a
      sleep 1
      shot b
      [ "$(others_in a 100x40+0+555)" = 0 ] && [ "$(others_in b 100x40+0+555)" = 0 ] ||
        fail "$way --fps: the figure's box is not black and white"
      rest=$(changed_pixels a b)
      [ "${rest%%.*}" -gt 100 ] || fail "$way --fps: the picture beside the figure did not change ($rest pixels)"
      pass "$way --fps: white on black over a changing picture ($rest pixels changed)"
    fi
    kill "$(program_pid)"
    [ "$(wait_run 3)" != timeout ] || fail "$way --fps did not end"
  done
done

start_run --root
wait_until 10 eval 'shot c; [ "$(non_black_in c 800x600+0+0)" -gt 1000 ]' || fail "--root drew nothing"
sleep 1.5
! read_figure >/dev/null || fail "without --fps the corner shows '$(read_figure)'"
pass "without --fps the corner shows no figure"
kill "$(program_pid)"
[ "$(wait_run 3)" != timeout ] || fail "--root did not end"

# Where fontconfig knows no face: the figure comes in the bold core font; on a
# server without that font either (only its built-in "fixed"), in "fixed". The
# program neither ends nor crashes.
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$X11_DIR/no-faces.conf"
for server in "" "-fp built-ins"; do
  stop_display
  # shellcheck disable=SC2086
  start_display 640x480x24 $server
  if [ -z "$server" ]; then
    FONT=$CORE_FONT
  else
    ! xlsfonts -fn "$CORE_FONT" 2>/dev/null | grep -q . || fail "the built-ins-only server has $CORE_FONT"
    FONT=fixed
  fi
  CORNER=300x120+0+360
  FONTCONFIG_FILE="$X11_DIR/no-faces.conf" start_run --root --fps --speed 20
  wait_until 15 figure_between 5 10.0 || fail "no figure in $FONT without a face: '$(read_figure)'"
  [ ! -s "$RUN_CODE" ] || fail "--root --fps in $FONT ended with $(cat "$RUN_CODE")"
  pass "without a face the figure shows in $FONT (FPS $FPS, Load $LOAD%)"
  kill "$(program_pid)"
  [ "$(wait_run 3)" != timeout ] || fail "--root --fps in $FONT did not end"
done
