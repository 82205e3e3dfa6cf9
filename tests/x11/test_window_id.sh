# Inside another program's window, as an XScreenSaver hack: it draws there,
# follows the window's size, and ends with 0 when the window goes.
source "$(dirname "$0")/lib.sh"
start_display 800x600x24
command -v xmessage >/dev/null || fail "missing xmessage (x11-utils)"

open_host_window
id=$HOST_ID
printf -v hex '0x%x' "$id"

start_run --window-id "$hex"
sleep 2
# What changes between two pictures, inside a region of the screen.
changes_in() {
  convert "$X11_DIR/$1.png" -crop "$3" +repage "$X11_DIR/p1.png"
  convert "$X11_DIR/$2.png" -crop "$3" +repage "$X11_DIR/p2.png"
  changed_pixels p1 p2
}
shot a; sleep 1; shot b
inside=$(changes_in a b 300x200+0+0)
outside=$(changes_in a b 300x200+400+300)
[ "${inside%%.*}" -gt 50 ] || fail "nothing drawn in the window ($inside pixels changed)"
[ "${outside%%.*}" = 0 ] || fail "drawing outside the window ($outside pixels changed)"
pass "drew inside window $hex only"

xdotool windowsize "$id" 500 400
# The next drawing starts after the new palette has morphed in (about a second).
sleep 4
shot c; sleep 1; shot d
# Outside the old size the screen showed nothing before; now the drawing: its
# background, or where that is black, its figure about the new centre.
grown=$(( $(changes_in a d 500x400+0+0) - $(changes_in a d 302x202+0+0) ))
[ "${grown%%.*}" -gt 50 ] || fail "the picture did not follow the resize ($grown pixels changed)"
pass "the picture followed the window to 500x400"

kill "$HOST_PID"
code=$(wait_run 3)
[ "$code" = 0 ] || fail "the program ended with '$code' when its window went"
pass "ended with 0 when the window was destroyed"
