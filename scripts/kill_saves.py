#!/usr/bin/env python3
"""Fault injection: kill -9 the game at random moments while it saves, and count lost or corrupt
stores.

    scripts/kill_saves.py [STARDOM] [--kills 200] [--keys 2000] [--seed 1]

Each round runs the headless game twice on one data folder. The first run writes every key
k0..kN-1 with the value 2r and ends normally; the second writes 2r+1 in the same order and is
killed (SIGKILL) at a random moment of its expected length, from process start to its end. A
third run then opens the store and dumps it. The round counts as
  corrupt  when the store was moved aside or reported on opening, or the dump failed;
  lost     when a key holds neither value, or a later key holds the new value while an earlier
           one does not (a write that returned was lost, since writes return in key order).
Not part of CI: it takes a few minutes. Prints one line per 20 rounds and the totals.
"""
import argparse
import json
import pathlib
import random
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent


def run_args(stardom, data, keys, value):
    args = [stardom, "--headless", "--scene", "Splash", "--frames", "1", "--data-dir", str(data)]
    for k in range(keys):
        args += ["--pref", "k%d=%d" % (k, value)]
    return args


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("stardom", nargs="?", default=str(ROOT / "build/default/stardom"))
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--keys", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=1)
    a = parser.parse_args()
    rng = random.Random(a.seed)
    lost = corrupt = landed_in_writes = 0
    with tempfile.TemporaryDirectory() as tmp:
        data = pathlib.Path(tmp) / "data"
        dump = pathlib.Path(tmp) / "dump.json"
        for r in range(a.kills):
            old, new = 2 * r, 2 * r + 1
            start = time.monotonic()
            subprocess.run(run_args(a.stardom, data, a.keys, old), check=True, stderr=subprocess.DEVNULL)
            length = time.monotonic() - start

            victim = subprocess.Popen(run_args(a.stardom, data, a.keys, new), stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0, length))
            victim.kill()
            victim.wait()

            check = subprocess.run([a.stardom, "--headless", "--scene", "Splash", "--frames", "0",
                                    "--data-dir", str(data), "--dump-state", str(dump)],
                                   stderr=subprocess.PIPE, text=True)
            aside = [p for p in data.iterdir() if ".corrupt-" in p.name]
            if check.returncode != 0 or "[prefs]" in check.stderr or aside:
                corrupt += 1
                print("round %d: corrupt store (%s)" % (r, check.stderr.strip() or aside), file=sys.stderr)
                for p in aside:
                    p.unlink()
                continue
            prefs = json.loads(dump.read_text())["prefs"]
            values = [prefs.get("k%d" % k) for k in range(a.keys)]
            written = sum(1 for v in values if v == new)
            in_order = all(v == new for v in values[:written]) and all(v == old for v in values[written:])
            if not in_order:
                lost += 1
                print("round %d: lost writes (%d new of %d, out of order)" % (r, written, a.keys), file=sys.stderr)
            if 0 < written < a.keys:
                landed_in_writes += 1
            if (r + 1) % 20 == 0:
                print("%d kills: %d lost, %d corrupt, %d landed between two writes" %
                      (r + 1, lost, corrupt, landed_in_writes))
    print("total: %d kills, %d lost stores, %d corrupt stores, %d kills landed between two writes" %
          (a.kills, lost, corrupt, landed_in_writes))
    return 1 if lost or corrupt else 0


if __name__ == "__main__":
    sys.exit(main())
