# A scaled display (144 dpi, 150 %): the program declares that it draws in
# real pixels, the full-screen window covers the screen's real size, and the
# sheet, laid out in dialog units, grows with the system font as at 96 dpi.
# With MIRROWEN2_SHOTS set, screenshots of both sheets go to that folder.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/config_lib.sh"

manifest=$(i686-w64-mingw32-windres -i "$SCR" -O rc 2>/dev/null | tr -d '\r')
grep -q '<dpiAware xmlns=""http://schemas.microsoft.com/SMI/2005/WindowsSettings"">true</dpiAware>' <<<"$manifest" ||
  fail "the manifest does not declare the system's scale as the fallback"
grep -q '<dpiAwareness xmlns=""http://schemas.microsoft.com/SMI/2016/WindowsSettings"">PerMonitorV2</dpiAwareness>' <<<"$manifest" ||
  fail "the manifest does not declare per-monitor awareness"
pass "the manifest declares per-monitor DPI awareness with the system's scale as fallback"

e2e_start 1024x768x24
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -k 2>/dev/null || true  # the value is read when the prefix's processes start
}
sheet_size() {
  open_sheet
  eval "$(xdotool getwindowgeometry --shell "$SHEET_WID")"
  screenshot "sheet-$1dpi"
  close_sheet Escape
  echo "$WIDTH $HEIGHT"
}

set_dpi 96
read -r w96 h96 < <(sheet_size 96)
set_dpi 144
read -r w144 h144 < <(sheet_size 144)
awk -v a="$w96" -v b="$w144" -v c="$h96" -v d="$h144" 'BEGIN { exit !(b / a > 1.3 && b / a < 1.6 && d / c > 1.3 && d / c < 1.6) }' ||
  fail "the sheet is ${w144}x${h144} at 144 dpi and ${w96}x${h96} at 96 dpi"
pass "the sheet grows with the font: ${w96}x${h96} at 96 dpi, ${w144}x${h144} at 144 dpi"

# The saver's window, found by its program's class among the top-level windows.
xdotool mousemove 512 384
start_scr /s
size=""
for _ in $(seq 100); do
  size=$(xwininfo -root -children | awk '/"mirrowen2.scr"/ && $0 !~ /Default IME/ { print $(NF - 1); exit }')
  [ -n "$size" ] && [ "$size" != 1x1+0+0 ] && break
  sleep 0.1
done
[ "${size%%+*}" = 1024x768 ] || fail "the full-screen window is '$size' on a 1024x768 screen at 144 dpi"
expect_drawing "/s at 144 dpi"
xdotool key space
code=$(wait_scr "$SCR_PID" 10)
[ "$code" = 0 ] || fail "the saver ended with '$code' after a key"
pass "at 144 dpi the full-screen window is the screen's 1024x768 and draws"
