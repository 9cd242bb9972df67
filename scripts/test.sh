#!/usr/bin/env bash
# Builds the game and its tests and runs them: `scripts/test.sh` (the development build) or
# `scripts/test.sh sanitize` (under AddressSanitizer and UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/setup.sh
jobs="${SD_JOBS:-$(nproc)}"  # SD_JOBS limits parallel compiles and tests
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
