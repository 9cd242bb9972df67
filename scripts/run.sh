#!/usr/bin/env bash
# Builds and runs the game: a window when a display is available, else the headless runner.
# Extra arguments go to the game (see the README).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${SD_JOBS:-$(nproc)}" --target stardom  # SD_JOBS limits parallel compiles
exec build/release/stardom "$@"
