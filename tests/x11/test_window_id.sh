# Inside another program's window, as an XScreenSaver hack: it draws there,
# follows the window's size, and ends with 0 when the window goes.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_displays.sh"
start_display 800x600x24
command -v xmessage >/dev/null || fail "missing xmessage (x11-utils)"

open_host_window
id=$HOST_ID
printf -v hex '0x%x' "$id"

start_run --window-id "$hex"
# What changes between two pictures, inside a region of the screen.
changes_in() {
  convert "$X11_DIR/$1.png" -crop "$3" +repage "$X11_DIR/p1.png"
  convert "$X11_DIR/$2.png" -crop "$3" +repage "$X11_DIR/p2.png"
  changed_pixels p1 p2
}
# Drawing goes on in the window: two pictures a second apart differ there.
drawing_inside() {
  shot a; sleep 1; shot b
  inside=$(changes_in a b 300x200+0+0)
  [ "${inside%%.*}" -gt 50 ]
}
# A slow machine (or the sanitizer build) may take seconds to show the first frame.
wait_until 20 drawing_inside || fail "nothing drawn in the window ($inside pixels changed)"
outside=$(changes_in a b 300x200+400+300)
[ "${outside%%.*}" = 0 ] || fail "drawing outside the window ($outside pixels changed)"
pass "drew inside window $hex only"

xdotool windowsize "$id" 500 400
# Outside the old size the screen showed nothing before; after the new palette
# has morphed in (about a second) the next drawing shows there: its background,
# or where that is black, its figure about the new centre.
grown_drawn() {
  shot d
  grown=$(( $(non_black_in d 500x400+0+0) - $(non_black_in d 303x203+0+0) ))
  [ "$grown" -gt 50 ]
}
[ "$(non_black_in b 500x400+0+0)" = "$(non_black_in b 303x203+0+0)" ] ||
  fail "the screen beyond the window was not black before it grew"
wait_until 20 grown_drawn || fail "the picture did not follow the resize ($grown pixels drawn)"
pass "the picture followed the window to 500x400"

kill "$HOST_PID"
code=$(wait_run 3)
[ "$code" = 0 ] || fail "the program ended with '$code' when its window went"
pass "ended with 0 when the window was destroyed"
