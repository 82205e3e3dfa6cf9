# The renderer without a display at the ends of what it takes: every run ends
# (each bounded here by a time-out) with a defined outcome, whatever the
# settings, the memory it is given or the file it is to write.
source "$(dirname "$0")/lib.sh"

INI_DIR="$XDG_CONFIG_HOME/Tolvane"
INI="$INI_DIR/Mirrowen2.ini"
mkdir -p "$INI_DIR"

# --describe K prints K lines and ends, whatever the drawing time or the pause
# between frames: far beyond half the 32-bit clock of milliseconds, near its
# whole, with wipes between the patterns, in both modes.
describe_ends() {  # what, arguments...
  local what=$1 code=0
  shift
  timeout 20 "$PROGRAM" --describe 6 --seed 1 "$@" >"$X11_DIR/describe.out" 2>"$X11_DIR/describe.err" || code=$?
  [ "$code" = 0 ] || fail "--describe 6 with $what ended with $code after $(wc -l <"$X11_DIR/describe.out") lines"
  [ "$(grep -c '^{"index":[1-6],.*}$' "$X11_DIR/describe.out")" = 6 ] ||
    fail "--describe 6 with $what printed: $(cut -c1-200 "$X11_DIR/describe.out")"
}
for mode in saver preview; do
  describe_ends "hour-long drawings ($mode)" --mode "$mode" --set MinTime=3600000 --set MaxTime=3600000
  describe_ends "drawings of 2^31 s ($mode)" --mode "$mode" --set MinTime=2147483647 --set MaxTime=2147483647
  describe_ends "drawings just short of the whole clock, wiped ($mode)" --mode "$mode" \
    --set MinTime=4294967 --set MaxTime=4294967 --set ClearScreen=100
  describe_ends "the longest pause between frames ($mode)" --mode "$mode" --set Speed=2147483647
  describe_ends "the longest pause and drawing time, wiped ($mode)" --mode "$mode" --set Speed=2147483647 \
    --set MinTime=2147483647 --set MaxTime=2147483647 --set ClearScreen=100
done
printf '[Config]\nMinTime=4294967295\nMaxTime=4294967295\n' >"$INI"
describe_ends "MinTime=4294967295 in the settings file"
rm -f "$INI"
pass "--describe ends after its patterns whatever the drawing time and the pause between frames"
