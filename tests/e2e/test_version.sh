# The Information page's title shows the ProductVersion of the program's own
# version resource, spaces dropped and commas turned to dots.
source "$(dirname "$0")/lib.sh"
e2e_start

stored=$(i686-w64-mingw32-windres -i "$SCR" -O rc 2>/dev/null | tr -d '\r' |
  sed -n 's/.*VALUE "ProductVersion", "\([^"\\]*\).*/\1/p' | head -n 1)
[ -n "$stored" ] || fail "the program has no ProductVersion resource"
expected="Mirrowen Screensaver v$(echo "$stored" | tr -d ' ' | tr ',' '.')"

start_scr /c
texts=$(window_texts "Mirrowen Screensaver" 2) || fail "no sheet"
title=$(echo "$texts" | awk -F'\t' '$1 == 1055 { print $3 }')
[ "$title" = "$expected" ] || fail "title '$title', expected '$expected' (resource '$stored')"
pass "the Information page reads '$title' from ProductVersion '$stored'"
sleep 0.3
xdotool key Escape
[ "$(wait_scr "$SCR_PID" 10)" = 0 ] || fail "the sheet did not close"
