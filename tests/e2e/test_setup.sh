# The setup program in a fresh prefix: a silent installation puts the
# stripped saver into the system folder and the help document into its own
# folder, notes that folder for the Help buttons (and, through Active Setup,
# for every user who logs on later) and registers an uninstaller with the
# saver's icon, its size and version; the saver loads on Windows XP SP3; Help
# on the installed saver's sheet then opens the installed document; /CURRENT
# makes it the current screen saver; a silent uninstallation removes what was
# installed and leaves every other value alone, the current-saver choice
# included when it names another saver. Run with its pages, its last page
# offers to open the screen-saver settings (ticked), which hands the installed
# saver to the display control panel; a silent installation never does.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/config_lib.sh"
SETUP="$(dirname "$SCR")/Mirrowen2-Setup.exe"
WINMSG="$(dirname "$SCR")/winmsg.exe"
ACTIVE_SETUP="$(dirname "$SCR")/active_setup.exe"
DESK_CPL="$(dirname "$SCR")/desk.cpl"
HELP_DOC="$(dirname "$0")/../../docs/mirrowen.htm"
[ -f "$SETUP" ] || fail "missing $SETUP: build the win32 preset with makensis installed"
e2e_start

DRIVE_C="$WINEPREFIX/drive_c"
# Wine has no display control panel: a stand-in notes what it is asked to open.
cp "$DESK_CPL" "$DRIVE_C/windows/system32/desk.cpl"
DESK_CALLS="$DRIVE_C/windows/system32/desk_calls.txt"
INSTALLED_SCR="$DRIVE_C/windows/system32/Mirrowen2.scr"
HELP_FOLDER="$DRIVE_C/Program Files/Mirrowen2"
UNINSTALL_KEY='Software\Microsoft\Windows\CurrentVersion\Uninstall\Mirrowen2'
DESKTOP_KEY='Control Panel\Desktop'
ACTIVE_SETUP_KEY='Software\Microsoft\Active Setup\Installed Components\{F5A75D13-9BD1-43BC-A844-693DEB7AAEBE}'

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
# The shipped saver is the build's without its symbols and debug sections; the
# build keeps them.
# (Each strip writes its own time stamp and checksum into the header.)
without_stamp() {
  python3 -c 'import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
pe = struct.unpack_from("<I", data, 0x3C)[0]
data[pe + 8:pe + 12] = bytes(4)        # TimeDateStamp
data[pe + 88:pe + 92] = bytes(4)       # CheckSum
sys.stdout.buffer.write(data)' "$1" >"$2"
}
i686-w64-mingw32-strip --strip-all -o "$E2E_DIR/stripped.scr" "$SCR"
without_stamp "$E2E_DIR/stripped.scr" "$E2E_DIR/expected.scr"
without_stamp "$INSTALLED_SCR" "$E2E_DIR/installed.scr"
cmp -s "$E2E_DIR/installed.scr" "$E2E_DIR/expected.scr" || fail "the system folder holds no stripped copy of Mirrowen2.scr"
sections() { i686-w64-mingw32-objdump -h "$1" | awk '$2 ~ /^\./ { print $2 }'; }
if sections "$INSTALLED_SCR" | grep -q '^\.debug'; then fail "the installed saver has debug sections"; fi
sections "$SCR" | grep -q '^\.debug_info$' || fail "the build's saver lost its debug sections"
pass "the installed saver is stripped: $(stat -c %s "$INSTALLED_SCR") bytes, the build's $(stat -c %s "$SCR")"

# It loads on Windows XP SP3: its header asks for 5.1 and it imports nothing
# that XP SP3 lacks.
header=$(i686-w64-mingw32-objdump -p "$INSTALLED_SCR")
for field in MajorOSystemVersion:5 MinorOSystemVersion:1 MajorSubsystemVersion:5 MinorSubsystemVersion:1; do
  value=$(awk -v name="${field%%:*}" '$1 == name { print $2; exit }' <<<"$header")
  [ "$value" = "${field##*:}" ] || fail "${field%%:*} is '$value', not ${field##*:}"
done
imports=$(awk '/^\tDLL Name:/ { dll = toupper($3); next }
               /^$/ { dll = "" }
               dll != "" && $2 ~ /^[0-9]+$/ && NF == 3 { print dll, $3 }' <<<"$header" | sort -u)
[ "$(wc -l <<<"$imports")" -gt 50 ] || fail "read only $(wc -l <<<"$imports") imports"
grep -q '^KERNEL32.DLL GetProcAddress$' <<<"$imports" || fail "the import list was not read: $imports"
known=$(grep -v '^#' "$(dirname "$0")/xp_sp3_functions.txt" | sort -u)
unknown=$(comm -23 <(printf '%s\n' "$imports") <(printf '%s\n' "$known"))
[ -z "$unknown" ] || fail "the saver imports functions Windows XP SP3 lacks: $(tr '\n' ' ' <<<"$unknown")"
pass "the installed saver says 5.1 and imports $(wc -l <<<"$imports") functions, all of Windows XP SP3"

cmp -s "$HELP_FOLDER/mirrowen.htm" "$HELP_DOC" || fail "the help folder holds no copy of mirrowen.htm"
[ -f "$HELP_FOLDER/uninstall.exe" ] || fail "no uninstaller"
expect_value "HKCU\\$CONFIG_KEY" InstallFolder 'REG_SZ C:\Program Files\Mirrowen2\'
expect_value "HKCU\\$CONFIG_KEY" Speed 'REG_DWORD 0x1e'
expect_value "HKLM\\$UNINSTALL_KEY" DisplayName 'REG_SZ Mirrowen2 screen saver'
expect_value "HKLM\\$UNINSTALL_KEY" UninstallString 'REG_SZ "C:\Program Files\Mirrowen2\uninstall.exe"'
expect_value "HKLM\\$UNINSTALL_KEY" QuietUninstallString 'REG_SZ "C:\Program Files\Mirrowen2\uninstall.exe" /S'
expect_value "HKCU\\$DESKTOP_KEY" SCRNSAVE.EXE 'REG_SZ C:\windows\system32\other.scr'
[ ! -e "$DESK_CALLS" ] || fail "a silent installation opened the screen-saver settings: $(cat "$DESK_CALLS")"
pass "a silent installation put the files and keys in place, left the current screen saver alone and opened nothing"

# Every other user: Active Setup runs the component's command once at each
# user's logon. It is the system's reg.exe by its full path, and it writes the
# folder, and nothing else, into that user's hive.
expect_value "HKLM\\$ACTIVE_SETUP_KEY" Version 'REG_SZ 2,2,0,2'
expect_value "HKLM\\$ACTIVE_SETUP_KEY" IsInstalled 'REG_DWORD 0x1'
expect_value "HKLM\\$ACTIVE_SETUP_KEY" StubPath \
  'REG_SZ "C:\windows\system32\reg.exe" add "HKCU\Software\Tolvane\Mirrowen2\Config" /v InstallFolder /t REG_SZ /d "C:\Program Files\Mirrowen2\\" /f'
wine reg query "HKLM\\$ACTIVE_SETUP_KEY" /ve 2>/dev/null | tr -d '\r' | grep -q 'REG_SZ *Mirrowen2 screen saver$' \
  || fail "the Active Setup component has no name"
# A user who has never logged on since: no folder yet, another current saver.
wine reg delete "HKCU\\$CONFIG_KEY" /v InstallFolder /f >/dev/null 2>&1
logon=$(wine "$ACTIVE_SETUP" "{F5A75D13-9BD1-43BC-A844-693DEB7AAEBE}" 2>&1 | tr -d '\r')
grep -qx "ran 0" <<<"$logon" || fail "the logon command failed: $logon"
expect_value "HKCU\\$CONFIG_KEY" InstallFolder 'REG_SZ C:\Program Files\Mirrowen2\'
expect_value "HKCU\\$CONFIG_KEY" Speed 'REG_DWORD 0x1e'
expect_value "HKCU\\$DESKTOP_KEY" SCRNSAVE.EXE 'REG_SZ C:\windows\system32\other.scr'
[ "$(wine "$ACTIVE_SETUP" "{F5A75D13-9BD1-43BC-A844-693DEB7AAEBE}" | tr -d '\r')" = skipped ] || fail "the logon command ran twice"
pass "each user's logon writes the help folder into that user's settings and leaves their current saver alone"

# The installed document's contents line leads to every section, and every
# link inside it leads somewhere.
python3 - "$HELP_FOLDER/mirrowen.htm" <<'END' || fail "the help document's links are wrong"
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
ids = set(re.findall(r'id="([^"]+)"', text))
contents = re.search(r"<p>Contents:(.*?)</p>", text, re.S).group(1)
linked = re.findall(r'href="#([^"]+)"', contents)
sections = re.findall(r'<h2 id="([^"]+)"', text)
missing = [s for s in sections if s not in linked]
untitled = re.findall(r"<h2>", text)
broken = [t for t in re.findall(r'href="#([^"]+)"', text) if t not in ids]
if missing or untitled or broken:
    sys.exit(f"sections not in the contents: {missing}; sections without an id: {len(untitled)}; broken links: {broken}")
END
pass "the help document's contents name all its sections"

# The uninstall entry: every installed file's size in KB rounded up, the
# maker's address as the Information page shows it, the version, the icon.
bytes=$(( $(stat -c %s "$INSTALLED_SCR") + $(stat -c %s "$HELP_FOLDER/mirrowen.htm") + $(stat -c %s "$HELP_FOLDER/uninstall.exe") ))
expect_value "HKLM\\$UNINSTALL_KEY" EstimatedSize "REG_DWORD $(printf '0x%x' $(( (bytes + 1023) / 1024 )))"
expect_value "HKLM\\$UNINSTALL_KEY" URLInfoAbout 'REG_SZ https://www.tolvane.example/'
expect_value "HKLM\\$UNINSTALL_KEY" VersionMajor 'REG_DWORD 0x2'
expect_value "HKLM\\$UNINSTALL_KEY" VersionMinor 'REG_DWORD 0x2'
expect_value "HKLM\\$UNINSTALL_KEY" DisplayVersion 'REG_SZ 2.2.0.2'
expect_value "HKLM\\$UNINSTALL_KEY" DisplayIcon 'REG_SZ C:\windows\system32\Mirrowen2.scr'
pass "the uninstall entry counts $bytes bytes and names the address, the version 2.2 and the icon"

# The icon Explorer shows for the saver (the file the entry names), the setup
# program and the uninstaller: every size Windows asks for, in the saver's look.
for file in "$INSTALLED_SCR" "$SETUP" "$HELP_FOLDER/uninstall.exe"; do
  i686-w64-mingw32-windres -i "$file" -O res -o "$E2E_DIR/icon.res" 2>/dev/null || fail "no resources in $(basename "$file")"
  found=$(python3 "$(dirname "$0")/icon_check.py" "$E2E_DIR/icon.res" 16 24 32 48 256) || fail "$(basename "$file"): the icon is wrong"
  pass "$(basename "$file") shows the icon: $found"
done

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
[ "$(reg_query "${ACTIVE_SETUP_KEY}")" = missing ] || fail "the user's Active Setup note is still there"
wine reg query "HKLM\\$ACTIVE_SETUP_KEY" >/dev/null 2>&1 && fail "the Active Setup component is still there"
[ "$(wine "$ACTIVE_SETUP" "{F5A75D13-9BD1-43BC-A844-693DEB7AAEBE}" | tr -d '\r')" = skipped ] || fail "a logon after uninstalling ran the command"
[ "$(reg_query 'Software\Tolvane\Mirrowen2')" = missing ] || fail "a logon after uninstalling wrote the settings"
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

# With its pages: the last one offers to open the screen-saver settings,
# ticked, and Finish hands the installed saver to the display control panel
# as Windows' own Install command does.
rm -f "$DESK_CALLS"
# (The window's title ends in a space: the pages add none of their own.)
( timeout 120 wine "$SETUP" >"$E2E_DIR/setup-pages.log" 2>&1 || true ) &
PROGRAM_PIDS+=("$!")
wine "$WINMSG" --press "Mirrowen2 Setup " 1 "&Next >" || fail "no components page"
wine "$WINMSG" --press "Mirrowen2 Setup " 1 "&Install" || fail "no folder page"
ticked=$(wine "$WINMSG" --checked "Mirrowen2 Setup " "Open the screen-saver settings" | tr -d '\r') \
  || fail "the last page does not offer to open the screen-saver settings"
[ "$ticked" = 1 ] || fail "\"Open the screen-saver settings\" is not ticked"
wine "$WINMSG" --press "Mirrowen2 Setup " 1 "&Finish" || fail "no Finish button"
for _ in $(seq 100); do [ -s "$DESK_CALLS" ] && break; sleep 0.2; done
opened=$(tr -d '\r' <"$DESK_CALLS" 2>/dev/null || true)
[ "$opened" = 'InstallScreenSaverW C:\windows\system32\Mirrowen2.scr' ] || fail "Finish opened '$opened'"
without_stamp "$INSTALLED_SCR" "$E2E_DIR/installed.scr"
cmp -s "$E2E_DIR/installed.scr" "$E2E_DIR/expected.scr" || fail "the installation with pages put no saver in place"
pass "the last page's ticked \"Open the screen-saver settings\" opened them with the installed saver"
