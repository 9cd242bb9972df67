#!/usr/bin/env bash
# CI's play-through: the release build's autoplay bot plays every story level of
# scripts/bot_levels.txt from a fresh data folder (and, once all ten are there, the whole game
# from the splash through free roam), and scripts/check_bot_level.py checks each level's saved
# progress, coins and analytics. Everything lands in build/release/bot/; the input of a failed
# run stays there as FAILED-*.jsonl, which `stardom --headless --script FILE` replays exactly.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs="${SD_JOBS:-$(nproc)}"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target stardom
exe=build/release/stardom
out=build/release/bot
rm -rf "$out"
mkdir -p "$out"
levels=$(grep -v '^#' scripts/bot_levels.txt | tr -s ' \n' ' ' || true)
failed=0

# One run; $1 names it, the rest are the bot's options. Every run reads the city's walkable mesh
# from the one cache folder (see docs/city.md, Navigation), fresh data folder or not.
play() {
  local name=$1
  shift
  rm -rf "$out/$name"
  mkdir -p "$out/$name"
  if "$exe" --headless "$@" --data-dir "$out/$name" --record "$out/$name.jsonl" \
      --dump-state "$out/$name.json" 2>"$out/$name.log"; then
    return 0
  fi
  mv "$out/$name.jsonl" "$out/FAILED-$name.jsonl"
  echo "bot: $name failed; its input is $out/FAILED-$name.jsonl (replay: $exe --headless --script FILE)"
  return 1
}

for n in $levels; do
  if play "level$n" --bot-level "$n" && python3 scripts/check_bot_level.py "$n" "$out/level$n" "$out/level$n.json"; then
    :
  else
    failed=1
  fi
done
if [ "$(echo "$levels" | wc -w)" -eq 10 ]; then
  play whole-game --bot || failed=1
  python3 - "$out/whole-game.json" <<'PY' || failed=1
import json, sys
prefs = json.load(open(sys.argv[1]))["prefs"]
ok = prefs.get("SavedQuest") == 10 and prefs.get("TotalScore", 0) >= 3000
print(f'whole game: "SavedQuest" {prefs.get("SavedQuest")}, {prefs.get("TotalScore")} coins' + ("" if ok else " (FAILED)"))
sys.exit(0 if ok else 1)
PY
fi
[ -n "$levels" ] || echo "bot: no story level is listed in scripts/bot_levels.txt yet"
exit $failed
