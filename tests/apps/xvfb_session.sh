# Shared start of the window tests, sourced after program="$2" is set: skips
# (exit 77) without the program or the tools, gives the test a virtual X
# display of its own and a fresh VANTREL_HOME in a temporary folder ($work)
# that is removed at exit together with the display and the program.
# start_window starts the program and waits for its window; capture N takes
# the program's screenshot N.png (in $shots).
if [ -z "$program" ] || [ ! -x "$program" ]; then echo "no window program"; exit 77; fi
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number of its own: Xvfb picks a free one and writes it to fd 3.
# -noreset: by default the server resets when its last client leaves (as when
# the program is killed), and a start during the reset finds no display.
Xvfb -displayfd 3 -screen 0 800x700x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(cat "$work/display")"
export VANTREL_HOME="$work/home"
export VANTREL_SCALE=1
unset XDG_RUNTIME_DIR

# Starts the program (its output in $work/app.log), waits for its window and
# focuses it; sets app_pid and window. The first start of a fresh
# VANTREL_HOME leads into the "Basics" tutorial: Escape closes it, unless
# the test asks for it with "start_window keep-tutorial".
start_window() {
  "$program" >"$work/app.log" 2>&1 &
  app_pid=$!
  window=""
  for _ in $(seq 300); do
    window="$(xdotool search --onlyvisible --name "Vantrel" 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no window appeared"; cat "$work/app.log"; exit 1; }
  sleep 0.5
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  if [ "${1:-}" != keep-tutorial ]; then
    xdotool key Escape
    sleep 0.2
  fi
}

# capture N: presses Print (the program's screenshot command) and waits for
# its file N.png in $shots, the documents folder's "Vantrel"; N is the
# program's count of screenshots in this run, from 0. A file left by an
# earlier run is removed first. VANTREL_KEEP_SCREENSHOT=PREFIX keeps a copy
# as PREFIX-N.png for a look.
shots="$VANTREL_HOME/Documents/Vantrel"
capture() {
  rm -f "$shots/$1.png"
  xdotool key Print
  for _ in $(seq 200); do [ -s "$shots/$1.png" ] && break; sleep 0.1; done
  [ -s "$shots/$1.png" ] || { echo "no screenshot $1"; cat "$work/app.log"; exit 1; }
  [ -n "${VANTREL_KEEP_SCREENSHOT:-}" ] && cp "$shots/$1.png" "${VANTREL_KEEP_SCREENSHOT}-$1.png"
  return 0
}
