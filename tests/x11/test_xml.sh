# The XScreenSaver description: it keeps the peer hacks' conventions, offers a
# slider per number setting with the range and default the program itself
# names in its usage text, and every option it produces is taken: each once
# through --describe (where the effect can be read), and all together, with
# the frame rate, by a run on the display.
source "$(dirname "$0")/lib.sh"
XML="$(dirname "$0")/../../resources/linux/mirrowen2.xml"
HACK_XML="python3 $(dirname "$0")/hack_xml.py"

problems=$($HACK_XML check "$XML")
[ -z "$problems" ] || fail "the description breaks the conventions: $problems"
for peer in kaleidescope qix xspirograph; do
  file=/usr/share/xscreensaver/config/$peer.xml
  [ -f "$file" ] || continue
  [ -z "$($HACK_XML check "$file")" ] || fail "the convention check does not hold for the peer $peer"
done
pass "the description keeps the conventions of the peers' files"

# Worked from the pages: option, low, high, default.
expected="speed 0 100 10
min-time 0 300 60
max-time 0 300 60
max-colors -10 10 1
clear-screen 0 100 25
use-shapes 0 100 50
use-curves 0 100 50
animation 0 100 100"
sliders=$($HACK_XML controls "$XML" | awk '$1 == "slider" { print $2, $3, $4, $5 }')
[ "$(sort <<<"$sliders")" = "$(sort <<<"$expected")" ] || fail "the sliders are not the eight settings: $sliders"
"$PROGRAM" --help >"$X11_DIR/help.txt"
while read -r id low high default; do
  grep -Eq -- "^  --$id N +[A-Za-z]+ $low to $high, default $default:" "$X11_DIR/help.txt" ||
    fail "--help does not give --$id the range $low to $high and default $default"
done <<<"$sliders"
pass "eight sliders with the pages' ranges and defaults, as --help gives them"

# The words at each slider's ends, left then right, as the stock hacks run
# theirs: the pause between frames shown the other way round (the peers'
# convert="invert"), so right is faster; the times with their units.
expected="speed|Slower|Faster|invert
min-time|0 seconds|5 minutes|-
max-time|0 seconds|5 minutes|-
max-colors|Fewer colors|More colors|-
clear-screen|Never|More often|-
use-shapes|Never|More often|-
use-curves|Never|More often|-
animation|Never|More often|-"
labels=$($HACK_XML labels "$XML")
[ "$(sort <<<"$labels")" = "$(sort <<<"$expected")" ] ||
  fail "the sliders' ends are not as the stock hacks': $(diff <(sort <<<"$expected") <(sort <<<"$labels") | grep '^[<>]' | tr '\n' ' ')"
# Where the Speed slider's ends take the drawing: 5 ms a step of --speed.
for end in left:500 right:0; do
  args=($($HACK_XML command "$XML" "speed@${end%%:*}"))
  delays=$("$PROGRAM" --describe 3 --seed 5 "${args[@]:1}" |
           python3 -c 'import sys, json; print(" ".join(sorted({str(json.loads(l)["params"]["frameDelay"]) for l in sys.stdin})))')
  [ "$delays" = "${end##*:}" ] || fail "Speed at its ${end%%:*} end (${args[*]:1}) pauses $delays ms, not ${end##*:}"
done
pass "Speed runs as the stock hacks' frame rate (left 500 ms a frame, right 0), the times end in 0 seconds and 5 minutes"

# What a run of K patterns shows, as one word per pattern.
describe() {
  local field=$1; shift
  "$PROGRAM" --describe 12 --seed 11 "$@" 2>"$X11_DIR/err.txt" |
    python3 -c "import sys, json; print(' '.join(str($field) for p in map(json.loads, sys.stdin)))" ||
    fail "--describe with $* failed: $(cat "$X11_DIR/err.txt")"
}
only() { [ -n "$2" ] && [ -z "$(tr ' ' '\n' <<<"$2" | grep -vx -- "$1")" ]; }
runs=0
while read -r kind id a b c d; do
  case $kind in
    slider)
      # The end of the range away from the default.
      value=$a; [ "$c" = "$a" ] && value=$b
      args=($($HACK_XML command "$XML" "$id=$value"))
      ;;
    boolean)
      # A box with only an arg-unset is ticked by default.
      flip=on; [ "$b" != - ] && flip=off
      args=($($HACK_XML command "$XML" "$id=$flip"))
      ;;
  esac
  options=("${args[@]:1}")  # without the --root of the command
  [ ${#options[@]} -gt 0 ] || fail "$id produces no option"
  runs=$((runs + 1))
  if [ "${options[0]}" = --fps ]; then continue; fi  # only on a display, below
  case "${options[*]}" in
    "--speed 100") only 500 "$(describe 'p["params"]["frameDelay"]' "${options[@]}")" ||
                     fail "--speed 100 did not give 500 ms between frames" ;;
    "--use-curves 0") only line "$(describe 'p["params"]["segmentDrawer"]' "${options[@]}")" ||
                        fail "--use-curves 0 still drew curves" ;;
    "--use-shapes 100") only True "$(describe 'p["params"]["shapeMode"]' "${options[@]}")" ||
                          fail "--use-shapes 100 drew a figure without shapes" ;;
    "--animation 0"|"--no-use-animation") only False "$(describe 'p["animateColors"]' "${options[@]}")" ||
                                            fail "${options[*]} still cycled the colours" ;;
    *) describe 'p["index"]' "${options[@]}" >/dev/null ;;
  esac
done < <($HACK_XML controls "$XML")
[ "$runs" = 10 ] || fail "the description produced $runs options, not 10"
pass "each of the ten options taken once; speed, curves, shapes and animation show their effect"

# All at once, as the dialog's command line, drawing on the display.
start_display 640x480x24
args=($($HACK_XML command "$XML" speed=0 min-time=5 max-time=20 max-colors=-10 clear-screen=100 \
        use-shapes=100 use-curves=0 animation=0 use-animation=off showfps=on))
[[ " ${args[*]} " == *" --fps "* ]] || fail "the frame rate box gives no --fps"
start_run "${args[@]}"
expect_drawing "${args[*]}"
pass "mirrowen2 ${args[*]} draws"
