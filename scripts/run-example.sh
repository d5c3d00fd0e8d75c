#!/usr/bin/env bash
# Builds the model library and runs the main example; builds the first
# flowsheet of the README beside it (build-example/bin/first_flowsheet).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# JOBS=N sets the build job count (default: every processor).
JOBS="${JOBS:-$(nproc)}"
cmake -S . -B build-example -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANDOR_TESTS=OFF -DVANDOR_BENCH=OFF
cmake --build build-example --target vandor_example first_flowsheet -j "$JOBS"
# From the build tree, where the example writes its run's CSV (drum_run.csv).
cd build-example && ./bin/vandor_example "$@"
