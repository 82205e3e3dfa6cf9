# Preview without a usable host window ends at once with a failure code and
# shows nothing.
source "$(dirname "$0")/lib.sh"
e2e_start

for args in "/p" "/p 0" "/p 12345678" "/p abc" "-P -5"; do
  # shellcheck disable=SC2086
  code=$(run_scr $args)
  [ "$code" != 0 ] && [ "$code" != 124 ] || fail "'$args' exited with $code"
  pass "'$args' ended at once with code $code"
done
