#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset: clang, AddressSanitizer, UndefinedBehavior-
# Sanitizer) and runs each in turn for a bounded time on seeds made from the shipped content:
#   scripts/fuzz.sh [SECONDS]   (per target, default 60; installs clang and libFuzzer if missing)
# An input that crashes a target, trips a sanitizer, leaks, times out or runs out of memory
# fails the run and is copied to tests/fixtures/fuzz/<target>/, where the test
# FuzzReplay.KeptInputsRunClean replays it in every test build: commit it with the fix.
# Executions per target are printed at the end; the corpus grows in build/fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/setup.sh --fuzz
jobs="${SD_JOBS:-$(nproc)}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

build=build/fuzz
# The store target writes a database file per input: on a disk, SQLite's syncs make it about 20
# times slower than in memory.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
python3 scripts/fuzz_seeds.py "$build/seeds" "$build/stardom"
status=0
summary=()
for target in scene template input_script preferences adsdk_settings cross_promo; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  kept="tests/fixtures/fuzz/$target"
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  log="$build/fuzz_$target.log"
  seeds=("$build/seeds/$target")
  [ -d "$kept" ] && seeds+=("$kept")  # earlier findings are good starting points
  words=()
  [ -f "$build/seeds/$target.dict" ] && words+=(-dict="$build/seeds/$target.dict")
  # 64 KiB covers every seed; one input slower than 10 s or above 2 GiB is a finding too. The
  # targets' own stderr (the store's lines) is closed; the fuzzer's and sanitizers' reports stay.
  if ! "$build/fuzz_$target" "$corpus" "${seeds[@]}" "${words[@]}" -max_total_time="$seconds" -max_len=65536 \
    -timeout=10 -rss_limit_mb=2048 -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    >"$log" 2>&1; then
    status=1
    tail -n 80 "$log"
    mkdir -p "$kept"
    for found in "$artifacts"/*; do
      [ -e "$found" ] || continue
      cp "$found" "$kept/"
      echo "fuzz $target: kept $(basename "$found") in $kept/ (commit it with the fix)"
    done
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  cover=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 || true)
  summary+=("fuzz $target: ${runs:-?} executions (${speed:-?}/s), ${cover:-cov: ?}, corpus $(ls "$corpus" | wc -l) inputs")
done
printf '%s\n' "${summary[@]}"
exit $status
