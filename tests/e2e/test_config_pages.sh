# The three pages as the user sees them: their controls, the Animation page's
# display case on the NT family and on the Windows 95 family with and without
# DirectDraw, and the web address that opens at every click. With
# MIRROWEN2_SHOTS set, screenshots of the pages go to that folder.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/config_lib.sh"
e2e_start

# The controls of one page, "id<TAB>class<TAB>text", in creation order.
page_controls() {
  window_texts "$SHEET_TITLE" "$1" | awk -F'\t' -v caption="$2" '
    $2 == "#32770" { inside = ($3 == caption); next }
    $1 == 1 && $2 == "Button" { inside = 0 }
    inside'
}
expect_controls() {
  local actual expected
  expected=$(cat)
  actual=$(page_controls "$1" "$2")
  [ "$actual" = "$expected" ] || fail "the $2 page's controls differ
--- expected
$expected
--- shown
$actual"
  pass "the $2 page shows its controls"
}
# The Animation page's text box.
case_text() { page_controls 1 Animation | awk -F'\t' '$1 == 1052 { print $3 }'; }
# Pixels of pure blue within a rectangle of the sheet (x y width height).
blue_pixels() {
  local shot="$E2E_DIR/blue.png" x y
  eval "$(xdotool getwindowgeometry --shell "$SHEET_WID")"
  x=$((X + $1)); y=$((Y + $2))
  import -window root "$shot"
  convert "$shot" -crop "$3x$4+$x+$y" txt:- | grep -c '#0000FF' || true
}

maker_line() { sed -n "s/^#define $1 \"\(.*\)\"\$/\1/p" "$(dirname "$0")/../../config/maker.h"; }
version=$(i686-w64-mingw32-windres -i "$SCR" -O rc 2>/dev/null | tr -d '\r' |
  sed -n 's/.*VALUE "ProductVersion", "\([^"\\]*\).*/\1/p' | head -n 1 | tr -d ' ' | tr ',' '.')
nt_text="Color animation from High or True Color Mode using dynamic change of display mode is available."
ddraw_text="Mirrowen has detected that you are running in High Color or True Color mode, and have DirectX installed, so color animation can be used. How often it is used is controlled by the slider below. If Mirrowen does not work correctly using DirectX, disable the use of animation below."
no_ddraw_text="Mirrowen has detected that you are running in High Color or True Color mode, but DirectX has not been found, so color animation will not be used. The DirectX drivers are available from Microsoft (https://www.microsoft.com/en-us/download/details.aspx?id=35) or some other download sites."

# A browser that only notes what it was asked to open.
cat >"$E2E_DIR/browser.sh" <<END
#!/bin/sh
echo "\$*" >>"$E2E_DIR/opened.txt"
END
chmod +x "$E2E_DIR/browser.sh"
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$E2E_DIR/browser.sh" /f >/dev/null 2>&1

open_sheet
expect_controls 0 General <<'END'
1011	Static	&Speed:
1041	msctls_trackbar32	
-1	Static	Slower
-1	Static	How often to &clear the screen:
1040	msctls_trackbar32	
-1	Static	More often
-1	Static	Mi&nimum time per drawing:
1037	msctls_trackbar32	
-1	Static	Longer
-1	Static	Ma&ximum time per drawing:
1038	msctls_trackbar32	
-1	Static	Longer
-1	Static	How many &colors to use:
1042	msctls_trackbar32	
-1	Static	More colors
-1	Static	How often to use s&hapes:
1044	msctls_trackbar32	
-1	Static	More often
-1	Static	How often to use cur&ves:
1045	msctls_trackbar32	
-1	Static	More often
1043	Button	&Reset to defaults
1056	Button	&Help
END
screenshot general

# Resting the pointer on the speed slider shows its tip, which the tooltip
# learns of by itself: the labels below the slider are covered.
tip_area() {
  eval "$(xdotool getwindowgeometry --shell "$SHEET_WID")"
  import -window root -crop "290x25+$((X + 100))+$((Y + 110))" "$E2E_DIR/$1.png"
}
tip_area before-tip
xdotool mousemove --window "$SHEET_WID" 100 96 sleep 0.2 mousemove --window "$SHEET_WID" 102 97
for _ in $(seq 30); do
  sleep 0.1
  tip_area with-tip
  changed=$(compare -metric AE "$E2E_DIR/before-tip.png" "$E2E_DIR/with-tip.png" null: 2>&1 || true)
  [ "${changed%% *}" -gt 100 ] 2>/dev/null && break
done
[ "${changed%% *}" -gt 100 ] 2>/dev/null || fail "no tip showed over the speed slider ($changed pixels changed)"
pass "the speed slider shows its tip"
screenshot general-tip
xdotool mousemove 700 600
expect_controls 1 Animation <<END
1052	Edit	$nt_text
1053	Static	&How often to &animate the colors:
1051	msctls_trackbar32	
-1	Static	More often
1043	Button	&Reset to defaults
1054	Button	&Use color animation
1056	Button	&Help
END
screenshot animation-nt
expect_controls 2 Information <<END
-1	Static	$(maker_line MAKER_NOTICE_LINE)
-1	Static	More ScreenSavers: 
-1	Static	$(maker_line MAKER_CONTACT_LINE)
1000	Edit	
1055	Static	Mirrowen Screensaver v$version
1056	Button	&Help
1057	Edit	www.tolvane.example
END
screenshot information

# The web address is drawn in blue, the title is not.
[ "$(blue_pixels 155 356 150 16)" -gt 20 ] || fail "the web address is not blue"
[ "$(blue_pixels 30 52 400 20)" = 0 ] || fail "the title has blue in it"
pass "only the web address is blue"

# Every click opens the address: the field hands the focus on at once. The
# clicks are further apart than a double click.
click_sheet 224 364
sleep 0.6
click_sheet 224 364
for _ in $(seq 50); do [ "$(wc -l <"$E2E_DIR/opened.txt" 2>/dev/null || echo 0)" -ge 2 ] && break; sleep 0.1; done
opened=$(cat "$E2E_DIR/opened.txt" 2>/dev/null || true)
[ "$opened" = $'https://www.tolvane.example/\nhttps://www.tolvane.example/' ] || fail "two clicks opened '$opened'"
pass "two clicks on the web address opened it twice"
close_sheet Escape

# The Windows 95 family: DirectDraw decides.
wine reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win98 /f >/dev/null 2>&1
open_sheet
[ "$(case_text)" = "$ddraw_text" ] || fail "with DirectDraw the page says '$(case_text)'"
pass "the Windows 95 family with DirectDraw shows the DirectX case"
screenshot animation-ddraw
close_sheet Escape

WINEDLLOVERRIDES="$WINEDLLOVERRIDES;ddraw=" open_sheet
[ "$(case_text)" = "$no_ddraw_text" ] || fail "without DirectDraw the page says '$(case_text)'"
pass "the Windows 95 family without DirectDraw shows the download case"
screenshot animation-no-ddraw
close_sheet Escape
