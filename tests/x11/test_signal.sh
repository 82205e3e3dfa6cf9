# SIGTERM and SIGINT end the program by the signal itself (as the shell sees
# it: 128 + the signal's number), after it has cleaned up: its window is gone,
# and so is every process it started; in each way of running on X.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_displays.sh"
start_display 800x600x24

xmessage -geometry 300x200+0+0 "host" 2>/dev/null &
HOST_PID=$!
PIDS+=("$HOST_PID")
host_shown() { [ -n "$(xdotool search --name xmessage 2>/dev/null | head -n 1)" ]; }
wait_until 20 host_shown || fail "the host window did not appear"
printf -v host '0x%x' "$(xdotool search --name xmessage | head -n 1)"

own_shown() { [ -n "$(own_window)" ]; }
drawn() { shot s; [ "$(non_black_in s "$1")" -gt 100 ]; }

for signal in TERM INT; do
  number=$(kill -l "$signal")
  for way in window -s --root "--window-id $host"; do
    if [ "$way" = window ]; then start_run; else
      # shellcheck disable=SC2086
      start_run $way
    fi
    case "$way" in
      window) wait_until 10 own_shown || fail "$way: no window appeared"
              wait_until 10 drawn 800x600+0+0 || fail "$way: nothing drawn" ;;
      --window-id*) wait_until 10 drawn 300x200+0+0 || fail "$way: nothing drawn" ;;
      *) wait_until 10 drawn 800x600+0+0 || fail "$way: nothing drawn" ;;
    esac
    pid=$(program_pid)
    kill -"$signal" "$pid"
    code=$(wait_run 10)
    [ "$code" = $((128 + number)) ] || fail "$way: SIG$signal ended it with '$code', not by the signal ($((128 + number)))"
    [ -z "$(own_window)" ] || fail "$way: its window is still there after SIG$signal"
    pass "$way: SIG$signal ended it by the signal, its window gone"
  done
done
