# --fps: the frames-per-second figure in the bottom-left corner, white on a
# black box over the picture; it stays white while the colours cycle beneath,
# so it is no part of the drawing; without --fps the corner shows none.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_displays.sh"
start_display 800x600x24

# White pixels, and pixels neither black nor white, in a region.
whites_in() { convert "$X11_DIR/$1.png" -crop "$2" +repage -fill black +opaque white -fill white -opaque white \
  -format '%[fx:round(mean*w*h)]' info:; }
others_in() { convert "$X11_DIR/$1.png" -crop "$2" +repage -fill red -opaque white -fill red -opaque black \
  -fill black -opaque red -fill white +opaque black -format '%[fx:round(mean*w*h)]' info:; }
# At scale 2 a box is 26 pixels high and 12 wide a character, less 2, plus 12
# of padding: at least 106 wide for "FPS: 1.0". "FPS:" fills its first 54
# columns: F 14, P 15, S 15 and the colon 8 font pixels, each 2 x 2.
box=106x26+0+574
label=54x26+0+574
figure_shown() { shot "$1"; [ "$(whites_in "$1" $label)" = 208 ]; }

for way in --root -s; do
  start_run "$way" --fps
  wait_until 10 figure_shown a || fail "$way --fps: no \"FPS:\" label in the corner ($(whites_in a $label) white pixels)"
  [ "$(others_in a $label)" = 0 ] || fail "$way --fps: the figure's box is not black and white ($(others_in a $label) other pixels)"
  # After a second a number follows the label, and the picture beside it has
  # moved on; a loaded machine may take longer for both.
  number_shown() {
    sleep 0.5
    shot b
    digits=$(( $(whites_in b $box) - 208 ))
    rest=$(changed_pixels a b)
    [ "$digits" -gt 40 ] && [ "${rest%%.*}" -gt 100 ]
  }
  wait_until 15 number_shown ||
    fail "$way --fps: no number after the label ($digits white pixels) or no change beside it ($rest pixels)"
  [ "$(whites_in b $label)" = 208 ] || fail "$way --fps: the label changed to $(whites_in b $label) white pixels while the colours cycled"
  [ "$(others_in b $box)" = 0 ] || fail "$way --fps: the figure's box is not black and white ($(others_in b $box) other pixels)"
  pass "$way --fps: the figure shows in the corner over a changing picture ($digits pixels of digits)"
  kill "$(program_pid)"
  [ "$(wait_run 3)" != timeout ] || fail "$way --fps did not end"
done

start_run --root
wait_until 10 eval 'shot c; [ "$(non_black_in c 800x600+0+0)" -gt 1000 ]' || fail "--root drew nothing"
sleep 1
shot c
[ "$(whites_in c $label)" != 208 ] || fail "without --fps the corner shows the label"
pass "without --fps the corner shows no figure"
