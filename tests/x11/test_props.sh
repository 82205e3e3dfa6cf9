# The program's own windows tell the desktop who they are: WM_CLASS,
# _NET_WM_NAME, _NET_WM_PID with WM_CLIENT_MACHINE, and an icon it draws
# itself (_NET_WM_ICON), in a window and in full screen.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_displays.sh"
start_display 800x600x24
command -v xprop >/dev/null || fail "missing xprop (x11-utils)"
own_shown() { [ -n "$(own_window)" ]; }

for way in window -s; do
  if [ "$way" = window ]; then start_run; else start_run "$way"; fi
  wait_until 10 own_shown || fail "$way: no window of class mirrowen2 appeared"
  id=$(own_window)
  pid=$(program_pid)
  value() { xprop -id "$id" -notype "$1" | sed 's/^[^=]*= //'; }
  [ "$(value WM_CLASS)" = '"mirrowen2", "Mirrowen2"' ] || fail "$way: WM_CLASS is $(value WM_CLASS)"
  [ "$(value _NET_WM_NAME)" = '"Mirrowen2"' ] || fail "$way: _NET_WM_NAME is $(value _NET_WM_NAME)"
  [ "$(value _NET_WM_PID)" = "$pid" ] || fail "$way: _NET_WM_PID is $(value _NET_WM_PID), the program is $pid"
  [ "$(value WM_CLIENT_MACHINE)" = "\"$(uname -n)\"" ] || fail "$way: WM_CLIENT_MACHINE is $(value WM_CLIENT_MACHINE)"
  # The icon: images of width, height and ARGB pixels one after the other.
  xprop -id "$id" -notype 32c _NET_WM_ICON >"$X11_DIR/icon.txt"
  verdict=$(python3 - "$X11_DIR/icon.txt" <<'PY'
import sys
text = open(sys.argv[1]).read()
if "=" not in text:
    print("no _NET_WM_ICON"); sys.exit()
words = [int(w) for w in text.split("=", 1)[1].replace(",", " ").split()]
sizes, i = [], 0
while i + 2 <= len(words):
    w, h = words[i], words[i + 1]
    pixels = words[i + 2:i + 2 + w * h]
    if w <= 0 or h <= 0 or len(pixels) != w * h:
        print(f"a broken image at word {i}"); sys.exit()
    opaque = {p & 0xFFFFFF for p in pixels if p >> 24 == 0xFF}
    corner, centre = pixels[0], pixels[(h // 2) * w + w // 2]
    if len(opaque) < 3 or corner >> 24 != 0 or centre >> 24 != 0xFF:
        print(f"the {w}x{h} image is not drawn: {len(opaque)} colours, corner {corner:#x}, centre {centre:#x}"); sys.exit()
    sizes.append(f"{w}x{h}")
    i += 2 + w * h
print("sizes " + " ".join(sizes) if "32x32" in sizes else f"no 32x32 image among {sizes}")
PY
)
  case "$verdict" in sizes*) ;; *) fail "$way: icon: $verdict" ;; esac
  pass "$way: WM_CLASS, _NET_WM_NAME, _NET_WM_PID $pid on $(uname -n), a drawn icon ($verdict)"
  kill "$pid"
  code=$(wait_run 3)
  [ "$code" != timeout ] || fail "$way: did not end"
done
