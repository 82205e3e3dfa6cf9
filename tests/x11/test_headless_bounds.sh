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

# A picture's place that is not a regular file is refused at once and left as
# it is: a FIFO without a reader (which an open for writing would wait on), a
# link to a device.
mkfifo "$X11_DIR/fifo.png"
ln -s /dev/null "$X11_DIR/null.png"
for place in fifo.png null.png; do
  code=0
  timeout 20 "$PROGRAM" --render "$X11_DIR/$place" --ms 100 --size 64x48 >/dev/null 2>"$X11_DIR/place.err" || code=$?
  [ "$code" = 2 ] || fail "--render onto $place ended with $code: $(cat "$X11_DIR/place.err")"
  grep -q "cannot write $X11_DIR/$place: it is not a regular file" "$X11_DIR/place.err" ||
    fail "--render onto $place said: $(cat "$X11_DIR/place.err")"
done
[ -p "$X11_DIR/fifo.png" ] && [ -L "$X11_DIR/null.png" ] || fail "the picture's place was changed"
pass "--render refuses a FIFO or a device in the picture's place, without waiting"

# Out of memory: a picture, a device or an X image that cannot be had is named
# in one line and the run ends with 1, no abort and no core.
out_of_memory() {  # what, memory limit in KiB, arguments...
  local what=$1 limit=$2 code=0
  shift 2
  ( ulimit -c 0; ulimit -v "$limit"; exec timeout 60 "$PROGRAM" "$@" ) >"$X11_DIR/oom.out" 2>"$X11_DIR/oom.err" ||
    code=$?
  [ "$code" = 1 ] || fail "$what in $limit KiB ended with $code: $(head -c 300 "$X11_DIR/oom.err")"
  [ "$(wc -l <"$X11_DIR/oom.err")" = 1 ] && grep -q '^mirrowen2: out of memory' "$X11_DIR/oom.err" ||
    fail "$what in $limit KiB said: $(head -c 300 "$X11_DIR/oom.err")"
}
cd "$X11_DIR"
for depth in 8 32; do
  out_of_memory "--render of 16384x16384 at $depth bits" 500000 --render big.png --size 16384x16384 --ms 100 \
    --depth "$depth"
  [ ! -e big.png ] || fail "a picture that could not be drawn was written"
done
out_of_memory "--describe at 16384x16384" 500000 --describe 2 --size 16384x16384
[ ! -s "$X11_DIR/oom.out" ] || fail "--describe without its picture described: $(head -c 200 "$X11_DIR/oom.out")"
# The same limit holds a full screen of 640x480, not one of 4096x4096.
start_display 640x480x24
code=0
( ulimit -c 0; ulimit -v 60000; exec timeout 3 "$PROGRAM" -s ) >"$X11_DIR/small.log" 2>&1 || code=$?
[ "$code" = 124 ] || fail "-s did not run at 640x480 in 60000 KiB: $code $(cat "$X11_DIR/small.log")"
stop_display
start_display 4096x4096x24
out_of_memory "-s on a 4096x4096 screen" 60000 -s
stop_display
cd - >/dev/null
pass "out of memory is named in one line and ends the run with 1"
