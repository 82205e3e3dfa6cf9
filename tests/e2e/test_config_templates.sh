# The page templates as the built program holds them: size, font, and every
# control's kind, id, text, position and size in dialog units and style.
# Styles: 0x50000000 child and visible; 0x00010000 tab stop; 0x00020000 group;
# sliders 0x14 no ticks and thumb up (horizontal); text boxes 0x00800000 border,
# 0x00200000 vertical scroll bar, 0x800 read-only, 0x4 several lines, 0x80
# scrolling sideways; 0x1000 a sunken static; check box 0x3 ticking by itself.
set -euo pipefail
SCR=${1:?usage: $0 path/to/Mirrowen2.scr}
fail() { echo "FAIL: $*" >&2; exit 1; }
maker_line() { sed -n "s/^#define $1 \"\(.*\)\"\$/\1/p" "$(dirname "$0")/../../config/maker.h"; }
rc=$(i686-w64-mingw32-windres -i "$SCR" -O rc 2>/dev/null | tr -d '\r')
template() { echo "$rc" | sed -n "/^$1 DIALOGEX/,/^END/p"; }
expect_template() {
  local expected actual
  expected=$(cat)
  actual=$(template "$1")
  [ "$actual" = "$expected" ] || fail "template $1 differs
--- expected
$expected
--- built
$actual"
  echo "ok: template $1 holds its controls where and as they belong"
}

expect_template 133 <<'TEMPLATE'
133 DIALOGEX 0, 0, 298, 160
STYLE 0x48c00040
CAPTION "General"
FONT 8, "MS Sans Serif"
BEGIN
  LTEXT "&Speed:", 1011, 6, 8, 29, 10, 0x50020000
  CONTROL "", 1041, "MSCTLS_TRACKBAR32", 0x50010014, 6, 20, 90, 16
  LTEXT "Slower", -1, 101, 24, 52, 8, 0x50020000
  LTEXT "How often to &clear the screen:", -1, 153, 8, 108, 10, 0x50020000
  CONTROL "", 1040, "MSCTLS_TRACKBAR32", 0x50010014, 153, 20, 90, 16
  LTEXT "More often", -1, 247, 24, 48, 8, 0x50020000
  LTEXT "Mi&nimum time per drawing:", -1, 6, 38, 94, 10, 0x50020000
  CONTROL "", 1037, "MSCTLS_TRACKBAR32", 0x50010014, 6, 50, 90, 16
  LTEXT "Longer", -1, 101, 53, 36, 8, 0x50020000
  LTEXT "Ma&ximum time per drawing:", -1, 153, 38, 126, 10, 0x50020000
  CONTROL "", 1038, "MSCTLS_TRACKBAR32", 0x50010014, 153, 50, 90, 16
  LTEXT "Longer", -1, 247, 53, 36, 8, 0x50020000
  LTEXT "How many &colors to use:", -1, 6, 67, 122, 10, 0x50020000
  CONTROL "", 1042, "MSCTLS_TRACKBAR32", 0x50010014, 6, 80, 90, 16
  LTEXT "More colors", -1, 101, 83, 48, 8, 0x50020000
  LTEXT "How often to use s&hapes:", -1, 153, 67, 97, 10, 0x50020000
  CONTROL "", 1044, "MSCTLS_TRACKBAR32", 0x50010014, 153, 80, 90, 16
  LTEXT "More often", -1, 247, 83, 48, 8, 0x50020000
  LTEXT "How often to use cur&ves:", -1, 6, 98, 97, 10, 0x50020000
  CONTROL "", 1045, "MSCTLS_TRACKBAR32", 0x50010014, 6, 111, 90, 16
  LTEXT "More often", -1, 100, 114, 48, 8, 0x50020000
  PUSHBUTTON "&Reset to defaults", 1043, 7, 135, 72, 16, 0x50010000
  PUSHBUTTON "&Help", 1056, 253, 135, 25, 15, 0x50010000
END
TEMPLATE

expect_template 136 <<'TEMPLATE'
136 DIALOGEX 0, 0, 224, 183
STYLE 0x48c00040
CAPTION "Animation"
FONT 8, "MS Sans Serif"
BEGIN
  EDITTEXT 1052, 7, 7, 189, 85, 0x50a10804
  LTEXT "&How often to &animate the colors:", 1053, 7, 116, 127, 10, 0x50020000
  CONTROL "", 1051, "MSCTLS_TRACKBAR32", 0x50010014, 7, 129, 90, 16
  LTEXT "More often", -1, 103, 132, 52, 8, 0x50020000
  PUSHBUTTON "&Reset to defaults", 1043, 7, 150, 72, 16, 0x50010000
  AUTOCHECKBOX "&Use color animation", 1054, 7, 99, 112, 11, 0x50010003
  PUSHBUTTON "&Help", 1056, 111, 150, 25, 15, 0x50010000
END
TEMPLATE

# The web field (1057) is read-only, borderless and not a tab stop.
expect_template 100 <<TEMPLATE
100 DIALOGEX 0, 0, 250, 209
STYLE 0x48c00040
CAPTION "Information"
FONT 8, "MS Sans Serif"
BEGIN
  LTEXT "$(maker_line MAKER_NOTICE_LINE)", -1, 12, 175, 119, 8, 0x50020000
  LTEXT "More ScreenSavers: ", -1, 12, 189, 66, 12, 0x50020000
  LTEXT "$(maker_line MAKER_CONTACT_LINE)", -1, 12, 160, 137, 11, 0x50020000
  EDITTEXT 1000, 12, 25, 229, 130, 0x50a10804
  LTEXT "", 1055, 12, 1, 229, 20, 0x50001000
  PUSHBUTTON "&Help", 1056, 216, 179, 25, 15, 0x50010000
  EDITTEXT 1057, 82, 189, 85, 10, 0x50000880
END
TEMPLATE
