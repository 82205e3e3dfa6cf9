# Shared by the configuration-sheet tests, sourced after lib.sh: the sheet's
# window, its tabs, and the settings as the registry holds them.

CONFIG_KEY='Software\Tolvane\Mirrowen2\Config'
SHEET_TITLE="Mirrowen Screensaver"

# Starts "/c" and waits until the sheet shows; SHEET_WID is its X window.
open_sheet() {
  start_scr /c "$@"
  window_texts "$SHEET_TITLE" >/dev/null || fail "no sheet"
  SHEET_WID=$(xdotool search --name "^$SHEET_TITLE\$" | head -n 1)
  [ -n "$SHEET_WID" ] || fail "the sheet has no X window"
  sleep 0.3
}

# Clicks a point of the sheet, in pixels from its top left corner.
click_sheet() {
  xdotool mousemove --window "$SHEET_WID" "$1" "$2" click 1
  sleep 0.3
}

# Shows a page by clicking its tab: 0 General, 1 Animation, 2 Information.
TAB_X=(40 103 176)
show_tab() { click_sheet "${TAB_X[$1]}" 39; }

press() {
  xdotool key "$@"
  sleep 0.2
}

# Ends the run with a key (Return for OK, Escape for Cancel) and checks that
# the program ended well.
close_sheet() {
  xdotool key "$1"
  local code
  code=$(wait_scr "$SCR_PID" 10)
  [ "$code" = 0 ] || fail "the sheet ended with '$code' after $1"
}

# Writes values with regedit: each argument is "Name=data" in .reg syntax,
# for instance 'Speed=dword:000001f4' or 'ClearScreen="often"'.
preset() {
  local file="$E2E_DIR/preset.reg" line
  {
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\%s]\r\n' "$CONFIG_KEY"
    for line in "$@"; do printf '"%s\r\n' "${line/=/\"=}"; done
  } >"$file"
  wine regedit /S "$(winepath -w "$file")" >/dev/null 2>&1 || fail "regedit could not import $*"
}

# The settings as "Name TYPE data" lines, sorted; "missing" when there is no key.
stored_settings() {
  reg_query "$CONFIG_KEY" | awk 'NF == 3 && $2 ~ /^REG_/ { print $1, $2, $3 }' | sort
}

# Checks the stored settings against "Name TYPE data" lines given on stdin.
expect_settings() {
  local expected actual
  expected=$(sort)
  actual=$(stored_settings)
  [ "$actual" = "$expected" ] || fail "$1: stored settings differ
--- expected
$expected
--- stored
$actual"
  pass "$1"
}

# A screenshot of the whole screen into MIRROWEN2_SHOTS, when that names a folder.
screenshot() {
  [ -n "${MIRROWEN2_SHOTS:-}" ] || return 0
  mkdir -p "$MIRROWEN2_SHOTS"
  import -window root "$MIRROWEN2_SHOTS/$1.png"
}
