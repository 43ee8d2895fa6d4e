#!/usr/bin/env bash
# Starts zelm in a real X window under Xvfb, drives it with xdotool and copies the X screen (an
# XWD file that Xvfb keeps with -fbdir) at two moments. Usage: xvfb_smoke.sh ZELM WORKDIR
# Writes into WORKDIR: window.txt (x y width height), screen-start.xwd, screen-hint.xwd and
# status.txt (zelm's exit code). Exits 77 when a tool is missing, 1 when something went wrong.
set -u
zelm=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done
mkdir -p "$work/fb"
cd "$work" || exit 1

Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir "$work/fb" -nolisten tcp 3>display.txt \
  2>xvfb.log &
xvfb=$!
zelm_pid=
cleanup() {
  [[ -n $zelm_pid ]] && kill "$zelm_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 300); do [[ -s display.txt ]] && break; sleep 0.1; done
[[ -s display.txt ]] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat display.txt)"
export SDL_VIDEODRIVER=x11 ZELM_SCALE=1
# Under the sanitizers: leaks of the system libraries that SDL's X11 video loads are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/xvfb_smoke.supp"

# Copies the X screen to $2 once it differs from $1 and has then stayed the same for a moment, so
# that slow runs (sanitizers, a loaded machine) are not caught half drawn. After $3 steps of
# 0.2 s without a change the picture counts as changed already (drawn before $1 was taken);
# after 100 steps it takes what is there.
settled_copy() {
  local ref=$1 out=$2 patience=$3 same=0 changed=0 step=0
  cp fb/Xvfb_screen0 "$out.prev"
  for step in $(seq 100); do
    sleep 0.2
    cp fb/Xvfb_screen0 "$out"
    if ((changed == 0)) && { ! cmp -s "$out" "$ref" || ((step >= patience)); }; then changed=1; fi
    if ((changed == 1)) && cmp -s "$out" "$out.prev"; then
      same=$((same + 1))
      ((same >= 3)) && break
    else
      same=0
    fi
    cp "$out" "$out.prev"
  done
  rm -f "$out.prev"
}

# The waits below are generous: a sanitizer build on a loaded machine can take many seconds to
# open its window or to end.
("$zelm" >zelm.log 2>&1; echo $? >status.txt) &
zelm_pid=$!
window=
for _ in $(seq 600); do
  window=$(xdotool search --name 'Zelm$' 2>/dev/null | head -1)
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || { echo "no Zelm window"; cat zelm.log; exit 1; }
cp fb/Xvfb_screen0 screen-mapped.xwd
settled_copy screen-mapped.xwd screen-start.xwd 25
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "$X $Y $WIDTH $HEIGHT" >window.txt

# A click on the waste bin (screen area 10) has no operation: Zelm shows its hint box.
xdotool mousemove --window "$window" 56 459
sleep 0.3
xdotool click --window "$window" 1
settled_copy screen-start.xwd screen-hint.xwd 50
xdotool key --window "$window" Return
sleep 0.5
# The title names the file; a larger window shows the picture unscaled in its middle on the
# frame colour (twice its size does not fit yet).
xdotool getwindowname "$window" >title.txt
cp fb/Xvfb_screen0 screen-before-resize.xwd
xdotool windowsize "$window" 800 600
settled_copy screen-before-resize.xwd screen-resized.xwd 25
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "$X $Y $WIDTH $HEIGHT" >window-resized.txt
xdotool key --window "$window" alt+x
for _ in $(seq 300); do [[ -s status.txt ]] && break; sleep 0.1; done
[[ -s status.txt ]] || { echo "zelm did not end"; exit 1; }
zelm_pid=
exit 0
