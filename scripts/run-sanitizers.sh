#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer
# in its own folder and runs every test: out-of-bounds accesses, leaks,
# memory freed by the wrong allocator and undefined behaviour all stop the
# run.  The check to run before a change to the platform or the frame; it
# is not part of CI (the CI budget is for the main build).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS="${JOBS:-$(nproc)}"
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1"
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANDOR_TESTS=ON -DVANDOR_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-san -j "$JOBS"
export ASAN_OPTIONS="detect_leaks=1:alloc_dealloc_mismatch=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-san --output-on-failure -j "$JOBS"
