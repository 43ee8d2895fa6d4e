#!/usr/bin/env bash
# Sets up what is missing, builds Zelm in release mode and starts it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELM_BENCHMARKS=OFF >/dev/null
cmake --build build/release --target zelm zelm_data
exec build/release/bin/zelm "$@"
