# Preview: "/p HWND" makes a visible child window filling the host's client
# area, and the program ends with exit code 0 soon after the host window goes.
source "$(dirname "$0")/lib.sh"
e2e_start

out=$(timeout 90 wine "$(dirname "$SCR")/preview_host.exe" "$(winepath -w "$SCR" 2>/dev/null)" 2>/dev/null | tr -d '\r')
echo "$out"
child=$(echo "$out" | sed -n 's/^child //p')
[ -n "$child" ] && [ "$child" != none ] || fail "the program made no child window in the host: $out"
read -r visible size _ hostsize <<<"$child"
[ "$visible" = 1 ] || fail "the child window is not visible"
[ "$size" = "$hostsize" ] || fail "the child is $size, the host's client area $hostsize"
pass "a visible $size child fills the host"
echo "$out" | grep -qx 'exit 0' || fail "the program did not end with 0 after its host went: $out"
pass "the program ended with exit code 0 when the host window was destroyed"
