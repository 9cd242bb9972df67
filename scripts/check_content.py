#!/usr/bin/env python3
"""Fails when a committed content file differs from what its generator makes.

    scripts/check_content.py

Runs every generator scripts/content/make_*.py, with its defaults, in a copy of the repository's
scripts/ and content/ in a temporary folder, one after the other; every file a generator writes
there must be committed, byte for byte, at the same place under content/. A new generator is
checked as soon as it is there. Each problem names the file and the generator to run.
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]


def snapshot(folder):
    return {p.relative_to(folder): p.stat().st_mtime_ns for p in folder.rglob("*") if p.is_file()}


def main():
    generators = sorted((ROOT / "scripts" / "content").glob("make_*.py"))
    if not generators:
        print("content: no generator in scripts/content")
        return 1
    problems = []
    checked = 0
    with tempfile.TemporaryDirectory(prefix="stardom-content-") as tmp:
        copy = pathlib.Path(tmp)
        shutil.copytree(ROOT / "scripts", copy / "scripts")
        shutil.copytree(ROOT / "content", copy / "content")
        for gen in generators:
            script = copy / "scripts" / "content" / gen.name
            before = snapshot(copy / "content")
            run = subprocess.run([sys.executable, str(script)], cwd=copy, capture_output=True, text=True)
            if run.returncode != 0:
                problems.append(f"scripts/content/{gen.name} failed ({run.returncode}):\n{run.stderr.strip()}")
                continue
            after = snapshot(copy / "content")
            written = sorted(p for p, t in after.items() if before.get(p) != t)
            if not written:
                problems.append(f"scripts/content/{gen.name} wrote nothing under content/")
            for rel in written:
                checked += 1
                shipped = ROOT / "content" / rel
                if not shipped.is_file():
                    problems.append(f"content/{rel} is made by scripts/content/{gen.name} but not committed")
                elif shipped.read_bytes() != (copy / "content" / rel).read_bytes():
                    problems.append(f"content/{rel} differs from what scripts/content/{gen.name} makes: "
                                    f"run python3 scripts/content/{gen.name} and commit the result")
    for p in problems:
        print(p)
    print(f"content: {len(generators)} generators, {checked} files compared, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
