#!/usr/bin/env bash
# A short fuzzing run: configures a clang build with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz, builds the fuzz targets and runs each for about a
# minute (ZELM_FUZZ_SECONDS) over its seed corpus. Fails on a crash, a leak or a hang (an input
# taking over 10 seconds); inputs that fail are kept in build/fuzz/artifacts. Skipped with a
# message when clang is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${ZELM_FUZZ_SECONDS:-60}

if ! command -v clang >/dev/null 2>&1 || ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang is not installed; fuzzing skipped."
  exit 0
fi

# Each target with the folders of its seed files.
declare -A seeds=(
  [fuzz_smd_reader]="data/examples tests/files/fixtures"
  [fuzz_driver_file]="data/printers"
)

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DZELM_FUZZ=ON -DZELM_SANITIZE=ON -DZELM_BENCHMARKS=OFF
cmake --build build/fuzz --target "${!seeds[@]}"

mkdir -p build/fuzz/artifacts
for target in "${!seeds[@]}"; do
  corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus"
  for dir in ${seeds[$target]}; do
    find "$dir" -type f -exec cp {} "$corpus"/ \;
  done
  echo "fuzz: $target for $seconds s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    build/fuzz/fuzzers/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/"$target"- \
    "$corpus"
done
echo "fuzz: no failures."
