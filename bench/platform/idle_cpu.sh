#!/usr/bin/env bash
# Measures the CPU time of the SDL window while the program waits for input: idle_window runs
# for 10 s under its own Xvfb and reports the process's CPU time (target: below 1 % of one
# core). Usage: bench/platform/idle_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
seconds=${2:-10}
program=$build/bin/idle_window
if [[ ! -x $program ]]; then
  echo "idle_cpu: $program is missing; build the target idle_window first" >&2
  exit 1
fi
if [[ -n ${DISPLAY:-} ]]; then
  "$program" "$seconds"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$seconds"
fi
