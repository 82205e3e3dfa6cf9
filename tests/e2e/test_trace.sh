# The trace file: with PO and TOLVTEMP set, a run writes trace.txt into the
# TOLVTEMP folder, here one whose name is longer than 33 characters: lines of
# a 10-character millisecond stamp, a space and the message, each ended by CR LF.
source "$(dirname "$0")/lib.sh"
e2e_start

folder="$E2E_DIR/a trace folder named well past thirty-three characters"
mkdir -p "$folder"
winfolder=$(winepath -w "$folder" 2>/dev/null)
[ "${#winfolder}" -gt 33 ] || fail "the folder '$winfolder' is not longer than 33 characters"
# A preview run with the trace on; fails unless it ends well.
traced_run() {
  local out
  out=$(PO=1 TOLVTEMP="$winfolder" timeout 90 wine "$(dirname "$SCR")/preview_host.exe" \
    "$(winepath -w "$SCR" 2>/dev/null)" 2>/dev/null | tr -d '\r')
  echo "$out" | grep -qx 'exit 0' || fail "the preview run did not end well: $out"
}
trace="$folder/trace.txt"
# An old trace of an earlier run is cut, not added to.
for _ in $(seq 5000); do echo 'an old line'; done >"$trace"
traced_run
[ -f "$trace" ] || fail "no trace.txt in '$winfolder'"
cat -A "$trace" | head -n 5

lines=$(wc -l <"$trace")
[ "$lines" -ge 3 ] || fail "trace.txt holds $lines lines"
[ "$(tr -cd '\r' <"$trace" | wc -c)" = "$lines" ] && [ "$(grep -c $'\r$' "$trace")" = "$lines" ] ||
  fail "not every line of trace.txt ends with CR LF"
[ "$(tail -c 2 "$trace" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "the last line does not end with CR LF"
bad=$(tr -d '\r' <"$trace" | awk 'substr($0, 1, 10) !~ /^ *[0-9]+$/ || substr($0, 11, 1) != " " || length($0) < 12')
[ -z "$bad" ] || fail "lines without a 10-character stamp and a space: $bad"
pass "every line is a 10-character stamp, a space, the message and CR LF"

messages=$(tr -d '\r' <"$trace" | head -n 3 | cut -c 12-)
echo "$messages" | sed -n 1p | grep -Eqx 'Scribble line 78 : rotes = [0-9]+' || fail "first line: $messages"
echo "$messages" | sed -n 2p | grep -Eqx 'Scribble line 117 : reflections = [0-9]+' || fail "second line: $messages"
echo "$messages" | sed -n 3p | grep -Eqx 'Scribble line 253 : reflect = [01]' || fail "third line: $messages"
first=$(head -n 1 "$trace" | cut -c 1-10 | tr -d ' ')
[ "$first" -lt 1000 ] || fail "the first stamp is $first milliseconds"
pass "the first pattern, a scribble, writes its three lines, the first stamped near 0"

# A hard link named trace.txt is another file's second name: neither it nor
# the file it names is cut or written, and the run goes on without a trace.
other="$E2E_DIR/another program's file"
printf 'kept as it was\r\n' >"$other"
rm -f "$trace"
ln "$other" "$trace"
traced_run
[ "$(cat "$other")" = $'kept as it was\r' ] || fail "the hard link's file was written: $(head -c 200 "$other")"
[ "$(stat -c %h "$trace")" = 2 ] || fail "the hard link was replaced"
pass "a hard link named trace.txt is left alone, and so is the file it names"
