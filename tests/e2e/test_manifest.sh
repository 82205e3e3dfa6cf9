# The program's manifest must not declare Windows 8 or later: those systems
# then keep the emulated 256-colour modes that colour cycling needs.
set -euo pipefail
SCR=${1:?usage: $0 path/to/Mirrowen2.scr}
manifest=$(i686-w64-mingw32-windres -i "$SCR" -O rc 2>/dev/null | tr -d '\r')
grep -q 'RT_MANIFEST' <<<"$manifest" || { echo "FAIL: the program has no manifest" >&2; exit 1; }
for later in 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78 \
             8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
  if echo "$manifest" | grep -qi "$later"; then echo "FAIL: the manifest declares a later system ($later)" >&2; exit 1; fi
done
grep -qi '35138b9a-5d96-4fbd-8e2d-a2440225f93a' <<<"$manifest" || { echo "FAIL: Windows 7 is not declared" >&2; exit 1; }
echo "ok: the manifest declares systems up to Windows 7 only"
