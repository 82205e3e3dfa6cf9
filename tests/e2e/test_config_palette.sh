# On a 256-colour display the Animation page says that the slider controls the
# colour animation, whatever the platform.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/config_lib.sh"
e2e_start 1024x768x8

palette_text="The system has detected that you are running in 256 color mode, and the amount of color animation will be controlled by the slider below."
for version in "" win98; do
  [ -n "$version" ] && wine reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d "$version" /f >/dev/null 2>&1
  open_sheet
  text=$(window_texts "$SHEET_TITLE" 1 | awk -F'\t' '$1 == 1052 { print $3 }')
  [ "$text" = "$palette_text" ] || fail "on 8 bits per pixel (${version:-NT}) the page says '$text'"
  pass "8 bits per pixel (${version:-NT}) shows the palette case"
  screenshot "animation-8bit${version:+-$version}"
  close_sheet Escape
done
