#!/usr/bin/env bash
# End-to-end test of the notebook window on a virtual X display: starts the
# program with a fresh VANTREL_HOME, types an entry, evaluates it with Enter,
# takes a screenshot with the program's own command (the Print key), checks
# that the PNG shows the input and a result, quits with Ctrl+Q and checks that
# the untitled notebook was saved as Backup00.vt. A second start must bring
# the first window forward and end at once. The window's size and place,
# changed in the first run, are those of the second start. Then the crash
# guard: the next start brings the notebook back evaluated; killing that run leaves "Crash" = 1,
# and the start after it shows the notebook without evaluating it. Last the
# crash-recovery copy: an entry typed and not evaluated survives a kill -9
# two seconds later, comes back at the next start, and a normal end removes
# the copy.
# Usage: window_xvfb.sh VANTREL_CLI VANTREL   (exit 77: skipped)
set -euo pipefail

program="${2:-}"
source "$(dirname "$0")/xvfb_session.sh"
start_window

xdotool type --delay 30 "12345+67"
xdotool key --delay 50 Return
sleep 0.5
xdotool key Print
shot="$VANTREL_HOME/Documents/Vantrel/0.png"
for _ in $(seq 200); do [ -s "$shot" ] && break; sleep 0.1; done
[ -n "${VANTREL_KEEP_SCREENSHOT:-}" ] && [ -s "$shot" ] && cp "$shot" "$VANTREL_KEEP_SCREENSHOT"
[ -s "$shot" ] || { echo "no screenshot at $shot"; cat "$work/app.log"; exit 1; }

# The entry's text is drawn at the left and its result right-aligned under
# it, the value 12412 rather than the entry's text: both halves of the first entry must hold dark (text) pixels, or only the
# left one when the entry was not evaluated ($2 = "no-result").
check_shot() {
PYTHONPATH="$(dirname "$0")" python3 - "$1" "${2:-result}" <<'PY'
import sys
from png_pixels import read, COLOURS
image = read(sys.argv[1])
width, height = image.width, image.height
dark = lambda x0, x1, y0, y1: image.count(COLOURS["dark"], x0, y0, x1, y1)
print(f"screenshot {width}x{height}")
assert width >= 240, f"width {width}"
assert 40 <= height <= 700, f"cropped height {height}"
left = dark(0, 200, 0, 30)
right = dark(width // 2, width, 20, 60)
print(f"dark pixels: input {left}, result {right}")
assert left > 30, "the entry's text is missing"
def ink_width(x0, x1, y0, y1):
    xs = [x for y in range(y0, min(y1, height)) for x in range(x0, min(x1, width))
          if COLOURS["dark"](image.pixel(x, y))]
    return max(xs) - min(xs) + 1 if xs else 0
if sys.argv[2] == "result":
    assert right > 30, "the result is missing"
    # "12345+67" evaluates to "12412": five digits drawn as wide as five of
    # the entry's eight characters, not the entry's text repeated.
    ratio = ink_width(width // 2, width, 20, 60) / max(1, ink_width(0, width // 2, 0, 20))
    print(f"result width / entry width {ratio:.2f}")
    assert 0.45 < ratio < 0.75, "the result is not 12412"
else:
    assert right == 0, "the entry was evaluated"
PY
}
check_shot "$shot"

# A second start raises the first window and ends by itself.
timeout 10 "$program" >"$work/second.log" 2>&1 || { echo "second start failed"; cat "$work/second.log"; exit 1; }
grep -q "already running" "$work/second.log"

# Size and place the window as a user would; the next start opens it there.
xdotool windowsize --sync "$window" 520 600 2>/dev/null || xdotool windowsize "$window" 520 600
xdotool windowmove --sync "$window" 30 40 2>/dev/null || xdotool windowmove "$window" 30 40
sleep 0.5

for _ in 1 2 3; do
  xdotool key ctrl+q
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break 2; sleep 0.1; done
done
if kill -0 "$app_pid" 2>/dev/null; then echo "the program did not quit"; exit 1; fi
wait "$app_pid" || { echo "the program ended with an error"; cat "$work/app.log"; exit 1; }
app_pid=""

backup="$VANTREL_HOME/Backup00.vt"
[ -s "$backup" ] || { echo "no $backup"; ls -la "$VANTREL_HOME"; exit 1; }
grep -q "12345+67" "$backup" || { echo "the entry is not in the backup"; cat "$backup"; exit 1; }
grep -q "^Crash=0" "$VANTREL_HOME/config/"* || { echo "crash guard not cleared"; exit 1; }

# Start again: the untitled notebook comes back from Backup00.vt and is
# evaluated. Then kill the program: "Crash" stays 1, and the start after that
# shows the notebook without evaluating it.
start_and_shoot() {
  rm -f "$shot"
  "$program" >>"$work/app.log" 2>&1 &
  app_pid=$!
  local win=""
  for _ in $(seq 300); do
    win="$(xdotool search --onlyvisible --name "Vantrel" 2>/dev/null | head -n1 || true)"
    [ -n "$win" ] && break
    sleep 0.1
  done
  sleep 0.5
  # Without a window manager keys go to the focused window: focus it, and on
  # a busy machine press Print again until the screenshot appears.
  [ -n "$win" ] && xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool key Home
  sleep 0.3
  for _ in 1 2 3 4; do
    xdotool key Print
    for _ in $(seq 50); do [ -s "$shot" ] && break 2; sleep 0.1; done
  done
  [ -s "$shot" ] || { echo "no screenshot after restart"; cat "$work/app.log"; exit 1; }
}
start_and_shoot
check_shot "$shot" result
win="$(xdotool search --onlyvisible --name "Vantrel" | head -n1)"
eval "$(xdotool getwindowgeometry --shell "$win")"
echo "window at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" = 520 ] && [ "$HEIGHT" = 600 ] || { echo "the window size was not remembered"; exit 1; }
[ "$X" = 30 ] && [ "$Y" = 40 ] || { echo "the window position was not remembered"; exit 1; }
grep -q "^Crash=1" "$VANTREL_HOME/config/"* || { echo "crash guard not set while running"; exit 1; }
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
start_and_shoot
check_shot "$shot" no-result
xdotool key ctrl+q
for _ in $(seq 300); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
wait "$app_pid" 2>/dev/null || true
app_pid=""
grep -q "^Crash=0" "$VANTREL_HOME/config/"* || { echo "crash guard not cleared after the guarded run"; exit 1; }

# Crash recovery: type a new entry (an edit in progress), wait, kill -9.
copy="$VANTREL_HOME/Backup02.vt"
start_and_shoot
xdotool key --delay 50 Down Down
xdotool type --delay 30 "98765*4"
sleep 2.5
grep -q "98765\*4" "$copy" 2>/dev/null || { echo "no recovery copy with the typed entry"; ls -la "$VANTREL_HOME"; exit 1; }
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
start_and_shoot
xdotool key ctrl+q
for _ in $(seq 300); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
wait "$app_pid" 2>/dev/null || true
app_pid=""
grep -q "98765\*4" "$backup" || { echo "the typed entry was lost with the kill"; cat "$backup"; exit 1; }
grep -q "12345+67" "$backup" || { echo "the first entry was lost with the kill"; cat "$backup"; exit 1; }
[ ! -e "$copy" ] || { echo "the recovery copy outlived a normal end"; exit 1; }
echo "window end-to-end test passed"
