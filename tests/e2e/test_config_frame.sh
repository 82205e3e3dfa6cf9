# The sheet's frame and the pages' shared manners: OK and Cancel but no visible
# Apply or Help button of the sheet's own, the Animation page's five controls
# disabled where animation cannot work, OK while the Animation page shows, and
# each page's Help: an error box owned by the sheet, with the stop icon.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/config_lib.sh"
e2e_start

# Children as "id<TAB>class<TAB>text<TAB>visible<TAB>enabled<TAB>direct".
states() { wine "$WINTEXT" --state "$@" 2>/dev/null | tr -d '\r'; }
# The state lines of one page's controls, the page's own line left out.
page_states() {
  states "$SHEET_TITLE" "$1" | awk -F'\t' -v caption="$2" '
    $2 == "#32770" && $6 == 1 { inside = ($3 == caption); next }
    $6 == 1 { inside = 0 }
    inside'
}

preset 'InstallFolder="C:\\nowhere\\"'
open_sheet
frame=$(states "$SHEET_TITLE" 0 | awk -F'\t' '$6 == 1 && $2 == "Button" && $4 == 1 { print $1 "\t" $3 }')
[ "$frame" = $'1\tOK\n2\tCancel' ] || fail "the sheet shows the buttons '$frame', not OK and Cancel alone"
pass "the sheet shows OK and Cancel and no Apply or Help button"

# Help from each page: a message box titled "Error", owned by the sheet, with
# the stop icon, one OK button and the not-found text.
help_text='Sorry, could not find help file C:\nowhere\mirrowen.htm. It may be installed in another folder.'
red_pixels() {
  local shot="$E2E_DIR/box.png"
  import -window root "$shot"
  convert "$shot" -crop "$(($3 - $1))x$(($4 - $2))+$1+$2" +repage txt:- |
    awk -F'[(),]' 'NR > 1 && $3 > 200 && $4 < 120 && $5 < 120 { n++ } END { print n + 0 }'
}
for page in 0 1 2; do
  wine "$WINTEXT" --click "$SHEET_TITLE" "$page" 1056 >/dev/null 2>&1 || fail "no Help button on page $page"
  box=$(wine "$WINTEXT" --box Error 2>/dev/null | tr -d '\r')
  [ -n "$box" ] || fail "Help on page $page showed no box titled Error"
  echo "$box" | grep -qx $'owner\tMirrowen Screensaver' || fail "the box of page $page is not owned by the sheet: $box"
  buttons=$(echo "$box" | awk -F'\t' '$2 == "Button" && $4 == 1 { print $3 }')
  [ "$buttons" = OK ] || fail "the box of page $page has the buttons '$buttons'"
  echo "$box" | awk -F'\t' '$2 == "Static" { print $3 }' | grep -qxF "$help_text" ||
    fail "the box of page $page says: $box"
  read -r _ left top right bottom <<<"$(echo "$box" | grep '^icon')"
  [ -n "${bottom:-}" ] || fail "the box of page $page has no icon"
  red=$(red_pixels "$left" "$top" "$right" "$bottom")
  [ "$red" -gt 100 ] || fail "the icon of page $page's box is not the red stop sign ($red red pixels)"
  xdotool key Return
  for _ in $(seq 100); do xdotool search --name '^Error$' >/dev/null 2>&1 || break; sleep 0.1; done
  xdotool search --name '^Error$' >/dev/null 2>&1 && fail "Return did not close the box of page $page"
  pass "Help on page $page shows the stop box owned by the sheet"
done

# Untick the box and press OK with the Animation page showing.
show_tab 1
press alt+u
press alt+a  # the focus to the slider, so that Return means OK
close_sheet Return
[ "$(stored_settings | grep UseAnimation)" = "UseAnimation REG_DWORD 0x0" ] ||
  fail "OK on the Animation page stored: $(stored_settings)"
stored_settings | grep -qx 'Animation REG_DWORD 0x64' || fail "OK on the Animation page stored: $(stored_settings)"
pass "unticking and OK on the Animation page stores UseAnimation 0"

# Display case 5: the Windows 95 family in high colour without DirectDraw.
# The check box, the slider, its two labels and Reset are disabled; the text
# box and Help stay enabled.
wine reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win98 /f >/dev/null 2>&1
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;ddraw=" open_sheet
enabled=$(page_states 1 Animation | awk -F'\t' '{ print $1 "\t" $3 "\t" $5 }')
expected=$(printf '%s\n' $'1052\tMirrowen has detected that you are running in High Color or True Color mode, but DirectX has not been found, so color animation will not be used. The DirectX drivers are available from Microsoft (https://www.microsoft.com/en-us/download/details.aspx?id=35) or some other download sites.\t1' \
  $'1053\t&How often to &animate the colors:\t0' $'1051\t\t0' $'-1\tMore often\t0' $'1043\t&Reset to defaults\t0' \
  $'1054\t&Use color animation\t0' $'1056\t&Help\t1')
[ "$enabled" = "$expected" ] || fail "the Animation page of case 5 differs
--- expected
$expected
--- shown
$enabled"
pass "case 5 disables the five animation controls and keeps the text box and Help"
close_sheet Escape
