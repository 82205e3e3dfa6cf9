# The Debian package as scripts/package builds it (a release tree of its own
# with Debian's hardening flags): unpacked into a scratch root it holds the
# stripped program in XScreenSaver's hack folder, the description, the command
# that adds the hack to a user's list, manual pages in sections 6 and 1 (the
# program's names every option of the usage text), a desktop entry with the
# keys the peer hacks' entries carry, and the copyright file; the program is
# hardened as Debian's own (stack protector, fortified functions, full RELRO,
# bind now, no .comment or .note section); and lintian, with its pedantic and
# informational tags, has nothing to say.
source "$(dirname "$0")/lib.sh"
SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
for tool in cpack dpkg-deb dpkg-buildflags lintian man readelf; do
  command -v "$tool" >/dev/null || fail "missing $tool: run scripts/setup --wine"
done

"$SOURCE/scripts/package" >"$X11_DIR/package.log" 2>&1 || fail "scripts/package failed: $(tail -5 "$X11_DIR/package.log")"
deb=$(tail -n 1 "$X11_DIR/package.log")
case $deb in /*) ;; *) deb="$SOURCE/$deb" ;; esac
[ -f "$deb" ] || fail "scripts/package made no package: $(tail -5 "$X11_DIR/package.log")"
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

# Hardened as Debian builds its programs.
readelf -d "$hack" | grep -Eq 'FLAGS.*BIND_NOW|FLAGS_1.*NOW' || fail "the program is not bound at once (no BIND_NOW)"
readelf -lW "$hack" | grep -q GNU_RELRO || fail "the program has no RELRO segment"
readelf -h "$hack" | grep -q 'DYN (Position-Independent' || fail "the program is not position-independent"
symbols=$(readelf --dyn-syms -W "$hack")
grep -q '__stack_chk_fail' <<<"$symbols" || fail "the program has no stack protector"
grep -Eq '__[a-z]+_chk@' <<<"$symbols" || fail "the program calls no fortified function"
readelf -SW "$hack" | grep -Eq ' \.(comment|note) ' && fail "the program keeps a .comment or .note section"
pass "the program is hardened: BIND_NOW, RELRO, PIE, stack protector, fortified functions, no .comment or .note"

add="$root/usr/bin/mirrowen2-add-to-xscreensaver"
[ -x "$add" ] || fail "no mirrowen2-add-to-xscreensaver in /usr/bin"
grep -qF 'COMMAND = "mirrowen2 --root"' "$add" || fail "the add command does not add mirrowen2 --root"
mkdir -p "$X11_DIR/user"
HOME="$X11_DIR/user" "$add" >/dev/null || fail "the packaged add command does not run"
grep -q 'mirrowen2 --root' "$X11_DIR/user/.xscreensaver" || fail "the packaged add command added nothing"
grep -qx 'Depends: .*python3.*' <(dpkg-deb -f "$deb" | grep '^Depends:') || fail "the package does not depend on python3"
page1="$root/usr/share/man/man1/mirrowen2-add-to-xscreensaver.1.gz"
[ -f "$page1" ] || fail "no manual page of the add command"
warnings=$(MANWIDTH=80 man --warnings -l "$page1" 2>&1 >"$X11_DIR/man1.txt" | grep -v '^$' || true)
[ -z "$warnings" ] || fail "the add command's manual page has faults: $warnings"
grep -q 'mirrowen2 --root' "$X11_DIR/man1.txt" || fail "the add command's manual page does not give the entry"
pass "mirrowen2-add-to-xscreensaver in /usr/bin adds the entry; its manual page in section 1"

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

# (lintian says on standard error that it runs as root; its findings go to standard output.)
lintian --no-cfg -I --pedantic "$deb" >"$X11_DIR/lintian.txt" 2>"$X11_DIR/lintian.err" || true
[ ! -s "$X11_DIR/lintian.txt" ] || fail "lintian -I --pedantic reports: $(cat "$X11_DIR/lintian.txt")"
grep -qv 'root privileges' "$X11_DIR/lintian.err" && fail "lintian failed: $(cat "$X11_DIR/lintian.err")"
pass "lintian -I --pedantic has nothing to say"
