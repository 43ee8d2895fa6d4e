#!/usr/bin/env bash
# A short fuzzing run: configures a clang build with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz, builds the fuzz targets and runs each for a few
# seconds (ZELM_FUZZ_SECONDS, default 5) over its seed corpus, two targets at a time
# (ZELM_FUZZ_JOBS); the build uses ZELM_BUILD_JOBS jobs (default: the number of cores). Fails on a crash, a leak or a hang (an input taking over 10 seconds); inputs
# that fail are kept in build/fuzz/artifacts, each target's log in build/fuzz/logs. Skipped with
# a message when clang is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${ZELM_FUZZ_SECONDS:-5}
jobs=${ZELM_FUZZ_JOBS:-2}
buildJobs=${ZELM_BUILD_JOBS:-$(nproc)}

if ! command -v clang >/dev/null 2>&1 || ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang is not installed; fuzzing skipped."
  exit 0
fi

# Each target: the longest input it is given (bytes), then the files and folders of its seeds.
declare -A seeds=(
  [fuzz_smd_reader]="131072 data/examples tests/files/fixtures fuzz/files/seeds/fuzz_smd_reader"
  [fuzz_nsd_reader]="65536 tests/files/fixtures/nsd fuzz/files/seeds/fuzz_nsd_reader"
  [fuzz_ini]="4096 fuzz/app/seeds/fuzz_ini"
  [fuzz_error_msg]="16384 data/ERROR.MSG fuzz/ui/seeds/fuzz_error_msg"
  [fuzz_vector_font]="32768 fuzz/layout/seeds/fuzz_vector_font"
  [fuzz_mode_file]="4096 fuzz/platform/seeds/fuzz_mode_file"
  [fuzz_script]="8192 fuzz/platform/seeds/fuzz_script"
  [fuzz_text_file]="65536 fuzz/editor/seeds/fuzz_text_file"
  [fuzz_config]="4096 tests/settings/fixtures/config fuzz/settings/seeds/fuzz_config"
  [fuzz_help_file]="65536 tests/help/fixtures"
  [fuzz_driver_file]="65536 data/printers"
  [fuzz_generate]="65536 data/languages"
)

# Line tables are enough for the sanitizers' reports and build much faster than full debug data.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DZELM_FUZZ=ON -DZELM_SANITIZE=ON -DZELM_BENCHMARKS=OFF
cmake --build build/fuzz -j "$buildJobs" --target "${!seeds[@]}"

mkdir -p build/fuzz/artifacts build/fuzz/logs
run_target() {
  local target=$1 maxLen=$2
  shift 2
  local corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus"
  for seed in "$@"; do
    find "$seed" -type f -exec cp {} "$corpus"/ \;
  done
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    build/fuzz/fuzzers/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$maxLen" -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/"$target"- \
    "$corpus" >build/fuzz/logs/"$target".log 2>&1; then
    echo "fuzz: $target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' \
      build/fuzz/logs/"$target".log | grep -o '[0-9]*$') inputs in $seconds s"
  else
    echo "fuzz: $target FAILED; the end of its log:"
    tail -n 40 build/fuzz/logs/"$target".log
    return 1
  fi
}

pids=()
failed=0
for target in "${!seeds[@]}"; do
  # shellcheck disable=SC2086 # the table's words are meant to split
  run_target "$target" ${seeds[$target]} &
  pids+=($!)
  if ((${#pids[@]} >= jobs)); then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
if ((failed)); then
  echo "fuzz: failures (see build/fuzz/artifacts)."
  exit 1
fi
echo "fuzz: no failures."
