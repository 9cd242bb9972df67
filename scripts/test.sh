#!/usr/bin/env bash
# Builds the game and its tests and runs them: `scripts/test.sh` (the development build) or
# `scripts/test.sh sanitize` (under AddressSanitizer and UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
# Only these presets have tests (release and fuzz build programs alone).
case "$preset" in
  default | sanitize) ;;
  *)
    echo "test.sh: unknown build '$preset'; use default (no argument) or sanitize" >&2
    exit 2
    ;;
esac
scripts/setup.sh
jobs="${SD_JOBS:-$(nproc)}"  # SD_JOBS limits parallel compiles and tests
# A test program's link takes up to about 1.5 GB (the sanitizer build's are the largest); more
# links at once than the memory holds get killed, so the job count also follows the memory free.
mem_jobs=$(awk '/MemAvailable/ {j = int($2 / 1572864); print (j < 1 ? 1 : j)}' /proc/meminfo)
if [ "$mem_jobs" -lt "$jobs" ]; then
  echo "test.sh: $jobs jobs would need more memory than is free; $mem_jobs jobs"
  jobs=$mem_jobs
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
