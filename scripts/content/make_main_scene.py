#!/usr/bin/env python3
"""Writes content/scenes/MainScene.json: the city (scripts/content/city/) and then the level
content, one module of scripts/content/main_scene/ after another.

A level-content module is a file in main_scene/ with
    ORDER = 40                  # modules run by ORDER, then by file name
    def build(scene, city): ... # add objects; scene.provide(...) what later modules take
and nothing else to register: adding the file adds its content. The city's anchors
(docs/city.md) are where modules place their sets: city.anchor_named("StageFront").position,
or a reference to the anchor object itself with ref(city.anchor_named(...).oid).

Run from the repository root: python3 scripts/content/make_main_scene.py [--seed N] [--out FILE]
[--blocks N] [--city-only]
"""
import argparse
import importlib.util
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import city as city_generator  # noqa: E402
from scene_tools import Scene  # noqa: E402

ROOT = HERE.parents[1]
OUT = ROOT / "content" / "scenes" / "MainScene.json"
SEED = 20260611  # the shipped city


def level_modules():
    mods = []
    for path in sorted((HERE / "main_scene").glob("*.py")):
        spec = importlib.util.spec_from_file_location(f"main_scene_{path.stem}", path)
        mod = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(mod)
        mods.append((getattr(mod, "ORDER", 50), path.name, mod))
    return [m for _, _, m in sorted(mods, key=lambda t: (t[0], t[1]))]


def build(seed, blocks=None, city_only=False):
    if blocks:
        city_generator.layout.configure(blocks)
    scene = Scene()
    city = city_generator.build(scene, seed)
    if not city_only:
        for mod in level_modules():
            mod.build(scene, city)
    return scene


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=SEED)
    parser.add_argument("--out", type=pathlib.Path, default=OUT)
    parser.add_argument("--blocks", type=int, help="blocks per side (8 ships; benchmarks try others)")
    parser.add_argument("--city-only", action="store_true", help="the city without the level content")
    args = parser.parse_args()
    build(args.seed, args.blocks, args.city_only).write(args.out)
    print(f"wrote {args.out}")


if __name__ == "__main__":
    main()
