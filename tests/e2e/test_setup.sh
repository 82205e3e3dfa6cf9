# The setup program in a fresh prefix: a silent installation puts the saver
# into the system folder and the help document into its own folder, notes
# that folder for the Help buttons and registers an uninstaller; Help on the
# installed saver's sheet then opens the installed document; /CURRENT makes it
# the current screen saver; a silent uninstallation removes what was installed
# and leaves every other value alone, the current-saver choice included when
# it names another saver.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/config_lib.sh"
SETUP="$(dirname "$SCR")/Mirrowen2-Setup.exe"
HELP_DOC="$(dirname "$0")/../../docs/mirrowen.htm"
[ -f "$SETUP" ] || fail "missing $SETUP: build the win32 preset with makensis installed"
e2e_start

DRIVE_C="$WINEPREFIX/drive_c"
INSTALLED_SCR="$DRIVE_C/windows/system32/Mirrowen2.scr"
HELP_FOLDER="$DRIVE_C/Program Files/Mirrowen2"
UNINSTALL_KEY='Software\Microsoft\Windows\CurrentVersion\Uninstall\Mirrowen2'
DESKTOP_KEY='Control Panel\Desktop'

# One value of a key as "TYPE data", or "missing".
reg_value() {
  local out
  if out=$(wine reg query "$1" /v "$2" 2>/dev/null); then
    printf '%s\n' "$out" | tr -d '\r' | awk -v name="$2" '$1 == name { $1 = ""; sub(/^ +/, ""); print; exit }'
  else
    echo missing
  fi
}
expect_value() {
  local actual
  actual=$(reg_value "$1" "$2")
  [ "$actual" = "$3" ] || fail "$1 $2 is '$actual', not '$3'"
}

install_silently() {
  local code=0
  timeout 60 wine "$SETUP" /S "$@" >"$E2E_DIR/setup.log" 2>&1 || code=$?
  [ "$code" = 0 ] || fail "the setup program $* ended with $code"
}
# The uninstaller copies itself away and runs from there: wait until it is done.
uninstall_silently() {
  local code=0
  timeout 60 wine "C:\\Program Files\\Mirrowen2\\uninstall.exe" /S >"$E2E_DIR/uninstall.log" 2>&1 || code=$?
  [ "$code" = 0 ] || fail "the uninstaller ended with $code"
  for _ in $(seq 100); do
    [ ! -e "$HELP_FOLDER" ] && [ "$(reg_query "$UNINSTALL_KEY")" = missing ] && return
    sleep 0.2
  done
  fail "the uninstaller did not finish within 20 s"
}

# The version information of the setup program and of the saver.
for file in "$SETUP" "$SCR"; do
  info=$(i686-w64-mingw32-windres -i "$file" -O rc 2>/dev/null | tr -d '\r')
  grep -q 'VALUE "LegalCopyright", "Copyright (c) Tolvane"' <<<"$info" || fail "$(basename "$file") has no LegalCopyright"
  grep -q 'VALUE "ProductVersion"' <<<"$info" || fail "$(basename "$file") has no ProductVersion"
done
pass "the setup program and the saver carry their version and copyright"

# Values that are not the installer's, before it runs.
wine reg add "HKCU\\$DESKTOP_KEY" /v SCRNSAVE.EXE /t REG_SZ /d 'C:\windows\system32\other.scr' /f >/dev/null 2>&1
wine reg add "HKCU\\$DESKTOP_KEY" /v ScreenSaveTimeOut /t REG_SZ /d 600 /f >/dev/null 2>&1
wine reg add "HKCU\\$CONFIG_KEY" /v Speed /t REG_DWORD /d 30 /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Tolvane\Other' /v Kept /t REG_SZ /d yes /f >/dev/null 2>&1

install_silently
cmp -s "$INSTALLED_SCR" "$SCR" || fail "the system folder holds no copy of Mirrowen2.scr"
cmp -s "$HELP_FOLDER/mirrowen.htm" "$HELP_DOC" || fail "the help folder holds no copy of mirrowen.htm"
[ -f "$HELP_FOLDER/uninstall.exe" ] || fail "no uninstaller"
expect_value "HKCU\\$CONFIG_KEY" InstallFolder 'REG_SZ C:\Program Files\Mirrowen2\'
expect_value "HKCU\\$CONFIG_KEY" Speed 'REG_DWORD 0x1e'
expect_value "HKLM\\$UNINSTALL_KEY" DisplayName 'REG_SZ Mirrowen2 screen saver'
expect_value "HKLM\\$UNINSTALL_KEY" UninstallString 'REG_SZ "C:\Program Files\Mirrowen2\uninstall.exe"'
expect_value "HKLM\\$UNINSTALL_KEY" QuietUninstallString 'REG_SZ "C:\Program Files\Mirrowen2\uninstall.exe" /S'
expect_value "HKCU\\$DESKTOP_KEY" SCRNSAVE.EXE 'REG_SZ C:\windows\system32\other.scr'
pass "a silent installation put the files and keys in place and left the current screen saver alone"

# A browser that only notes what it was asked to open.
cat >"$E2E_DIR/browser.sh" <<END
#!/bin/sh
echo "\$*" >>"$E2E_DIR/opened.txt"
END
chmod +x "$E2E_DIR/browser.sh"
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$E2E_DIR/browser.sh" /f >/dev/null 2>&1
# Documents of the .htm type open with Wine's browser launcher, as they would
# once Wine's HTML engine registered them (the tests run without it).
wine reg add 'HKCR\.htm' /ve /t REG_SZ /d htmlfile /f >/dev/null 2>&1

# Help on the installed saver's General page, from a current folder that has
# no help document: the stored folder leads to the installed one.
SCR=$INSTALLED_SCR
cd "$E2E_DIR"
open_sheet
click_sheet 478 281  # the Help button
for _ in $(seq 50); do [ -s "$E2E_DIR/opened.txt" ] && break; sleep 0.1; done
opened=$(cat "$E2E_DIR/opened.txt" 2>/dev/null || true)
case "$opened" in
  *"c:/Program%20Files/Mirrowen2/mirrowen.htm" | *"Program Files/Mirrowen2/mirrowen.htm" | *'Program Files\Mirrowen2\mirrowen.htm') ;;
  *) fail "Help opened '$opened'" ;;
esac
[ -z "$(window_texts Error 2>/dev/null | head -n 1)" ] || fail "Help showed an error box"
pass "Help opened the installed document ($opened)"
close_sheet Escape

# /CURRENT makes it the current screen saver; uninstalling then takes that
# choice away with everything else it installed.
install_silently /CURRENT
expect_value "HKCU\\$DESKTOP_KEY" SCRNSAVE.EXE 'REG_SZ C:\windows\system32\Mirrowen2.scr'
pass "a silent installation with /CURRENT made it the current screen saver"
uninstall_silently
[ ! -e "$INSTALLED_SCR" ] || fail "the saver is still in the system folder"
[ ! -e "$HELP_FOLDER" ] || fail "the help folder is still there"
[ "$(reg_query 'Software\Tolvane\Mirrowen2')" = missing ] || fail "the settings key is still there"
[ "$(reg_query "$UNINSTALL_KEY")" = missing ] || fail "the uninstaller's entry is still there"
expect_value "HKCU\\$DESKTOP_KEY" SCRNSAVE.EXE missing
expect_value "HKCU\\$DESKTOP_KEY" ScreenSaveTimeOut 'REG_SZ 600'
expect_value 'HKCU\Software\Tolvane\Other' Kept 'REG_SZ yes'
pass "a silent uninstallation removed the files, the keys and the current-saver choice, and nothing else"

# Another saver chosen since the installation keeps its place.
install_silently /CURRENT
wine reg add "HKCU\\$DESKTOP_KEY" /v SCRNSAVE.EXE /t REG_SZ /d 'C:\windows\system32\other.scr' /f >/dev/null 2>&1
uninstall_silently
[ ! -e "$INSTALLED_SCR" ] || fail "the saver is still in the system folder"
expect_value "HKCU\\$DESKTOP_KEY" SCRNSAVE.EXE 'REG_SZ C:\windows\system32\other.scr'
pass "uninstalling leaves a current screen saver that is not this one"
