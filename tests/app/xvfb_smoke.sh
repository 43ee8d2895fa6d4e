#!/usr/bin/env bash
# Starts zelm in a real X window under Xvfb, drives it with xdotool and copies the X screen (an
# XWD file that Xvfb keeps with -fbdir) at each step. Usage: xvfb_smoke.sh ZELM WORKDIR
# Writes into WORKDIR: window.txt (x y width height), screen-start.xwd, screen-hint.xwd,
# screen-closed.xwd, title.txt, window-resized.txt, screen-resized.xwd and status.txt (zelm's exit
# code). Exits 77 when a tool is missing, 1 when something went wrong, saying what.
#
# No step sleeps for a fixed time and hopes: each waits, polling every 0.1 s, for what it can see
# (the display number, the window mapped, the screen drawn, the hint box shown and gone, the
# resized picture, the exit code), up to a generous limit, because a sanitizer build on a loaded
# machine can take many seconds for any of them. A screen copy is kept only once the pixels it is
# taken for show.
# shellcheck disable=SC2317  # the checks below are called through wait_for
set -u
zelm=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
limit=${ZELM_SMOKE_WAIT:-60}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done
mkdir -p "$work/fb"
cd "$work" || exit 1

# -noreset: by default the server resets when its last client leaves, which every xdotool call
# here is until zelm has connected, and a connection that comes during the reset is refused.
Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir "$work/fb" -nolisten tcp -noreset 3>display.txt \
  2>xvfb.log &
xvfb=$!
zelm_pid=
cleanup() {
  [[ -n $zelm_pid ]] && kill "$zelm_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}

# What zelm's threads are doing, for a run that does not end.
zelm_threads() {
  [[ -n $zelm_pid ]] && ps -L -o tid,stat,wchan:32,comm -p "$zelm_pid"
}
trap cleanup EXIT

# Runs COMMAND... every 0.1 s until it succeeds. Gives up after $limit seconds, or as soon as
# Xvfb or zelm has ended, naming WHAT it waited for and, in $seen, what it saw last.
seen=
wait_for() {
  local what=$1 deadline=$((SECONDS + limit))
  shift
  seen=
  until "$@"; do
    if ! kill -0 "$xvfb" 2>/dev/null; then
      echo "Xvfb ended while waiting for $what"
      cat xvfb.log
      exit 1
    fi
    if [[ -s status.txt ]]; then
      echo "zelm ended with $(<status.txt) while waiting for $what"
      cat zelm.log
      exit 1
    fi
    if ((SECONDS >= deadline)); then
      echo "waited $limit s in vain for $what${seen:+ ($seen)}"
      zelm_threads
      [[ -s zelm.log ]] && cat zelm.log
      exit 1
    fi
    sleep 0.1
  done
}

# The XWD header's 32-bit big-endian field at byte offset $2 of file $1.
field() { od -An -tu1 -j "$2" -N4 "$1" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }'; }

# The colour RRGGBB of the pixel (x, y) of the window (at $win_x, $win_y on the screen) in the
# screen copy $1; the layout comes from read_layout.
pixel() {
  local -a b
  read -ra b < <(od -An -tx1 -j $((pixels + line * (win_y + $3) + 4 * (win_x + $2))) -N4 "$1")
  local rgb
  if ((lsb_first)); then rgb=${b[2]}${b[1]}${b[0]}; else rgb=${b[1]}${b[2]}${b[3]}; fi
  echo "${rgb^^}"
}

read_layout() {
  local screen=fb/Xvfb_screen0
  [[ -s $screen ]] || return 1
  pixels=$(($(field "$screen" 0) + 12 * $(field "$screen" 76)))
  line=$(field "$screen" 48)
  lsb_first=$(($(field "$screen" 28) == 0))
  local depth
  depth=$(field "$screen" 44)
  ((depth == 32)) || { echo "Xvfb's screen has $depth bits per pixel, not 32"; exit 1; }
}

# True when the screen copy $1 shows every pixel of $2...: "X,Y=RRGGBB" that colour,
# "X,Y!RRGGBB" any other. Names the first one that does not hold in $seen.
shows() {
  local copy=$1 wanted have
  shift
  for wanted; do
    [[ $wanted =~ ^([0-9]+),([0-9]+)([=!])([0-9A-F]{6})$ ]] || { echo "bad pixel $wanted"; exit 1; }
    have=$(pixel "$copy" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}")
    if [[ ${BASH_REMATCH[3]} == = ]]; then
      [[ $have == "${BASH_REMATCH[4]}" ]] || { seen="pixel $wanted is $have"; return 1; }
    else
      [[ $have != "${BASH_REMATCH[4]}" ]] || { seen="pixel $wanted is $have"; return 1; }
    fi
  done
}

# Copies the screen to $1 and checks the copy, so that what is kept is what was checked.
copy_shows() {
  local out=$1
  shift
  cp fb/Xvfb_screen0 "$out" && shows "$out" "$@"
}

find_window() {
  window=$(xdotool search --onlyvisible --name 'Zelm$' 2>/dev/null | head -1)
  [[ -n $window ]]
}

has_size() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  seen="${WIDTH}x$HEIGHT"
  ((WIDTH == $1 && HEIGHT == $2))
}

wait_for "Xvfb's display number" test -s display.txt
DISPLAY=":$(<display.txt)"
export DISPLAY
wait_for "Xvfb's screen file" read_layout
export SDL_VIDEODRIVER=x11 ZELM_SCALE=1
# Under the sanitizers: leaks of the system libraries that SDL's X11 video loads are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/xvfb_smoke.supp"

# The exit code goes to status.txt; zelm_pid is zelm's own, so that the end kills zelm itself.
("$zelm" >zelm.log 2>&1 &
  echo $! >zelm.pid
  wait $!
  echo $? >status.txt) &
wait_for "zelm's process" test -s zelm.pid
zelm_pid=$(<zelm.pid)
window=
wait_for "the Zelm window" find_window
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "$X $Y $WIDTH $HEIGHT" >window.txt
win_x=$X win_y=$Y

# The editor screen: palette tile, grey surface, cyan title strip, workspace, waste bin's tile.
wait_for "the editor screen" copy_shows screen-start.xwd \
  10,10=FFFFFF 1,200=AAAAAA 100,8=00AAAA 300,300=FFFFFF 41,444=FFFFFF

# A click on the waste bin (screen area 10) has no operation: Zelm shows its hint box. The X
# server delivers the pointer's move before the click, and SDL gives the click its position.
xdotool mousemove --sync --window "$window" 56 459
xdotool click --window "$window" 1
wait_for "the hint box" copy_shows screen-hint.xwd 200,230!FFFFFF 10,10=FFFFFF
# Zelm sets the title before it waits for input, so by now it names the file.
xdotool getwindowname "$window" >title.txt

xdotool key --window "$window" Return
wait_for "the hint box to close" copy_shows screen-closed.xwd 200,230=FFFFFF 10,10=FFFFFF

# A larger window shows the picture unscaled in its middle on the frame colour (twice its size
# does not fit yet).
xdotool windowsize "$window" 800 600
wait_for "the window at 800x600" has_size 800 600
echo "$X $Y $WIDTH $HEIGHT" >window-resized.txt
win_x=$X win_y=$Y
wait_for "the picture in the resized window" copy_shows screen-resized.xwd \
  5,5=00AAAA 90,70=FFFFFF 81,260=AAAAAA 180,68=00AAAA 380,360=FFFFFF

xdotool key --window "$window" alt+x
wait_for "zelm to end" test -s status.txt
zelm_pid=
exit 0
