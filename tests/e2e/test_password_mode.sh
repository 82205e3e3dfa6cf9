# Password change: "/a" and "/a HANDLE" call the system's dialog (absent under
# Wine, so nothing shows) and return at once, and the first run leaves the
# empty settings key behind.
source "$(dirname "$0")/lib.sh"
e2e_start

[ "$(reg_query 'Software\Tolvane\Mirrowen2\Config')" = missing ] || fail "a fresh prefix already has the key"

for args in "/a" "/a 1234" "-A 0" ; do
  # shellcheck disable=SC2086
  code=$(run_scr $args)
  [ "$code" = 0 ] || fail "'$args' exited with $code: $(cat "$E2E_DIR/out.log")"
  pass "'$args' returned 0"
done

values=$(reg_query 'Software\Tolvane\Mirrowen2\Config')
[ "$values" != missing ] || fail "the first run did not create Software\\Tolvane\\Mirrowen2\\Config"
echo "$values" | grep -q 'REG_' && fail "reading the settings wrote values: $values"
pass "the first run left the empty key Software\\Tolvane\\Mirrowen2\\Config"
