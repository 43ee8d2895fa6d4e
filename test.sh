#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test twice: once as built for release and
# once with AddressSanitizer and UndefinedBehaviorSanitizer. Fails on the first failing run.
set -euo pipefail
cd "$(dirname "$0")"
ZELM_WITH_TEST_TOOLS=1 tools/install-deps.sh
jobs=$(nproc)

# The plain build is optimised without debug information (the sanitizer build below has it), which
# keeps the three builds of a CI run on two cores short.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

# The sanitizer build keeps line tables only (-g1): its reports name files and lines, and it builds
# about a tenth faster than with full debug information.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELM_SANITIZE=ON -DZELM_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1"
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"

if [[ -x tools/fuzz.sh ]]; then
  tools/fuzz.sh
fi
echo "All tests passed."
