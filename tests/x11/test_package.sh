# The Debian package: CPack builds it from this build folder; unpacked into a
# scratch root it holds the stripped program in XScreenSaver's hack folder, the
# description, a manual page in section 6 that names every option of the
# usage text, a desktop entry with the keys the peer hacks' entries carry, and
# the copyright file; and lintian finds no error in it.
source "$(dirname "$0")/lib.sh"
SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD=$(dirname "$PROGRAM")
for tool in cpack dpkg-deb lintian man readelf; do
  command -v "$tool" >/dev/null || fail "missing $tool: run scripts/setup --wine"
done
[ -f "$BUILD/CPackConfig.cmake" ] || fail "no CPack configuration in $BUILD"

# The compressed pages are made by the build; the test builds nothing else.
cmake --build "$BUILD" --target mirrowen2_package_files >/dev/null
(cd "$X11_DIR" && cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$X11_DIR/out" >"$X11_DIR/cpack.log" 2>&1) ||
  fail "cpack failed: $(tail -5 "$X11_DIR/cpack.log")"
deb=$(ls "$X11_DIR"/out/mirrowen2_*.deb 2>/dev/null | head -n 1 || true)
[ -n "$deb" ] || fail "cpack made no package: $(tail -5 "$X11_DIR/cpack.log")"
version=$("$PROGRAM" --version)
[ "$(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version)" = "${version/ / }" ] ||
  fail "the package is $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version), the program says $version"
pass "cpack made $(basename "$deb")"

root="$X11_DIR/root"
dpkg-deb -x "$deb" "$root"
hack="$root/usr/libexec/xscreensaver/mirrowen2"
[ -x "$hack" ] || fail "no program in the hack folder"
readelf -S "$hack" | grep -q '\.symtab' && fail "the program is not stripped"
[ "$("$hack" --version)" = "$version" ] || fail "the installed program does not run"
cmp -s "$root/usr/share/xscreensaver/config/mirrowen2.xml" "$SOURCE/resources/linux/mirrowen2.xml" ||
  fail "the description is not the one in resources/linux"
[ -s "$root/usr/share/doc/mirrowen2/copyright" ] || fail "no copyright file"
pass "the stripped program in /usr/libexec/xscreensaver, the description and the copyright file"

page="$root/usr/share/man/man6/mirrowen2.6.gz"
[ -f "$page" ] || fail "no manual page in section 6"
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$X11_DIR/man.txt" | grep -v '^$' || true)
[ -z "$warnings" ] || fail "the manual page has faults: $warnings"
grep -q "^NAME" "$X11_DIR/man.txt" || fail "the manual page has no NAME section"
# Every option of the usage text is in the manual page.
missing=""
for option in $("$PROGRAM" --help | grep -oE -- '(^| |,)--?[a-z][a-z-]*' | tr -d ' ,' | sort -u); do
  grep -qe "$option\b" <(sed 's/‐//g' "$X11_DIR/man.txt") || missing="$missing $option"
done
[ -z "$missing" ] || fail "the manual page does not name:$missing"
pass "a manual page in section 6 naming every option of --help"

entry="$root/usr/share/applications/screensavers/mirrowen2.desktop"
[ -f "$entry" ] || fail "no screen-saver desktop entry"
grep -qx 'Exec=/usr/libexec/xscreensaver/mirrowen2 --root' "$entry" || fail "the entry does not start the hack: $(cat "$entry")"
grep -qx 'TryExec=/usr/libexec/xscreensaver/mirrowen2' "$entry" || fail "the entry has no TryExec of the hack"
peer=/usr/share/applications/screensavers/kaleidescope.desktop
if [ -f "$peer" ]; then
  keys() { grep -oE '^[A-Za-z]+=' "$1" | sort; }
  [ "$(keys "$entry")" = "$(keys "$peer")" ] || fail "the entry's keys differ from the peer's: $(keys "$entry" | tr '\n' ' ')"
fi
pass "a desktop entry beside the peer hacks', with their keys"

lintian --no-cfg "$deb" >"$X11_DIR/lintian.txt" 2>&1 || true
grep -E '^E: ' "$X11_DIR/lintian.txt" && fail "lintian reports errors"
pass "lintian reports no error ($(grep -cE '^W: ' "$X11_DIR/lintian.txt") warnings)"
