# Configuration mode: "/c", no argument and any unknown switch open the sheet,
# and Escape closes it without writing a setting.
source "$(dirname "$0")/lib.sh"
e2e_start

for args in "/c" "" "/x" "/c:1234" "/s:1"; do
  # shellcheck disable=SC2086
  start_scr $args
  texts=$(window_texts "Mirrowen Screensaver") || fail "'$args' showed no sheet"
  echo "$texts" | grep -q $'\tSysTabControl32\t' || fail "'$args' showed a window without tabs: $texts"
  echo "$texts" | grep -q $'^1\tButton\tOK$' || fail "no OK button for '$args'"
  sleep 0.3
  xdotool key Escape
  code=$(wait_scr "$SCR_PID" 10)
  [ "$code" = 0 ] || fail "'$args' ended with '$code' after Escape"
  pass "'$args' opened the sheet and Escape closed it"
done

values=$(reg_query 'Software\Tolvane\Mirrowen2\Config')
echo "$values" | grep -q 'REG_' && fail "Cancel wrote settings: $values"
pass "no setting was written"
