#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset: clang, AddressSanitizer, UndefinedBehavior-
# Sanitizer) and runs each in turn for a bounded time on seeds made from the shipped content:
#   scripts/fuzz.sh [SECONDS]   (per target, default 60; installs clang and libFuzzer if missing)
# An input that crashes a target, trips a sanitizer, leaks, times out or runs out of memory
# fails the run and is copied to tests/fixtures/fuzz/<target>/, where the test
# FuzzReplay.KeptInputsRunClean replays it in every test build: commit it with the fix. The
# output ends with one line per finding naming the kept file, the command that replays it and the
# sanitizer's summary; an input of up to 8 KiB is also printed in base64 above it, as a CI
# machine's working copy does not outlast the run.
# Executions per target are printed at the end; the corpus grows in build/fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: SECONDS must be a whole number of seconds above 0, not '$seconds'" >&2
  exit 2
fi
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
failures=()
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
    found_any=0
    for found in "$artifacts"/*; do
      [ -e "$found" ] || continue
      found_any=1
      cp "$found" "$kept/"
      # The name says the kind: crash-, leak-, timeout-, oom-, followed by the input's SHA-1.
      failures+=("fuzz $target: FAILED, input kept as $kept/$(basename "$found") ($(wc -c <"$found") bytes)"
        "  replay it: $build/fuzz_$target $kept/$(basename "$found")")
      # A CI machine's working copy is gone after the run: a small input goes into the log too.
      if [ "$(wc -c <"$found")" -le 8192 ]; then
        echo "fuzz $target: $(basename "$found") in base64 (to restore it: base64 -d >$kept/$(basename "$found")):"
        base64 "$found"
      fi
    done
    [ $found_any = 1 ] || failures+=("fuzz $target: FAILED without an input (see $log)")
    why=$(grep -m 1 -E '^SUMMARY: |ERROR: libFuzzer' "$log" || true)
    [ -z "$why" ] || failures+=("  $why")
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  cover=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 || true)
  summary+=("fuzz $target: ${runs:-?} executions (${speed:-?}/s), ${cover:-cov: ?}, corpus $(ls "$corpus" | wc -l) inputs")
done
printf '%s\n' "${summary[@]}"
# The findings last, where a CI log ends: each names the file to commit with the fix.
[ ${#failures[@]} -eq 0 ] || printf '%s\n' "${failures[@]}"
exit $status
