#!/usr/bin/env python3
"""Holds the includes of src/ to the layers that cmake/subsystems.cmake declares.

    scripts/check_layers.py BUILD/layers.txt

layers.txt (written by CMake) has one line per folder: "kind folder directory : uses...", kind
being platform (the engine), game, app or program. The check fails, naming the file and the
include, when
  - a folder of src/ holds code but no line builds it;
  - a file includes a header of a folder that its folder's line does not list, or reaches an
    outside library (Bullet, Recast/Detour, SDL2, OpenGL, ImGui, stb, SQLite, libcurl, CLI11)
    that its line does not list, directly or through the headers it includes;
  - a line lists a folder or library that no file of the folder uses;
  - an engine folder uses a game folder or app/, a game folder uses app/ or any outside library
    (the engine wraps them), or anything but app/ uses SDL2, OpenGL, ImGui or stb;
  - the folders' uses form a cycle.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
SRC = ROOT / "src"
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)

# Outside libraries by the headers that name them, with the imported target a line lists.
OUTSIDE = [
    (re.compile(r"^(bt[A-Z]\w*\.h|LinearMath/|BulletCollision/|BulletDynamics/|BulletSoftBody/)"),
     "PkgConfig::BULLET", "Bullet"),
    (re.compile(r"^(Detour|Recast|DebugUtils/)"), "Recast::Detour", "Recast/Detour"),
    (re.compile(r"^SDL"), "SDL2::SDL2", "SDL2"),
    (re.compile(r"^GL/"), "OpenGL::GL", "OpenGL"),
    (re.compile(r"^(imgui|backends/imgui)"), "PkgConfig::IMGUI", "Dear ImGui"),
    (re.compile(r"^stb_"), "PkgConfig::STB", "stb"),
    (re.compile(r"^sqlite3"), "SQLite::SQLite3", "SQLite"),
    (re.compile(r"^curl/"), "CURL::libcurl", "libcurl"),
    (re.compile(r"^CLI/"), "CLI11::CLI11", "CLI11"),
]
WINDOW_ONLY = {"SDL2::SDL2", "OpenGL::GL", "PkgConfig::IMGUI", "PkgConfig::STB"}
RANK = {"platform": 0, "game": 1, "app": 2, "program": 3}


class Folder:
    def __init__(self, kind, name, directory, uses):
        self.kind, self.name, self.directory, self.uses = kind, name, directory, uses
        self.used = {}  # what its files use: folder or library -> one "file: include" as evidence


def read_layers(path):
    folders = {}
    for line in pathlib.Path(path).read_text().splitlines():
        if not line.strip():
            continue
        head, _, uses = line.partition(":")
        kind, name, directory = head.split()
        folders[name] = Folder(kind, name, directory, uses.split())
    return folders


def folder_of(rel, folders):
    """The declared folder a path under src/ belongs to (the longest directory that holds it)."""
    best = None
    for f in folders.values():
        if rel == f.directory or rel.startswith(f.directory + "/"):
            if best is None or len(f.directory) > len(best.directory):
                best = f
    return best


def outside_of(header):
    for pattern, target, label in OUTSIDE:
        if pattern.match(header):
            return target, label
    return None


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    folders = read_layers(sys.argv[1])
    problems = []

    files = sorted(p for p in SRC.rglob("*") if p.suffix in (".cpp", ".hpp", ".h"))
    includes = {}  # file -> [(quoted, header, resolved project file or None)]
    for path in files:
        entries = []
        for quote, header in INCLUDE.findall(path.read_text(errors="replace")):
            resolved = None
            if quote == '"':
                for candidate in (SRC / header, path.parent / header):
                    if candidate.is_file():
                        resolved = candidate.resolve()
                        break
            entries.append((quote, header, resolved))
        includes[path.resolve()] = entries

    # Outside libraries each file reaches, with the chain of project headers that leads there.
    reach = {}

    def reached(path, stack=()):
        if path in reach:
            return reach[path]
        reach[path] = {}  # a cycle of headers ends here; #pragma once makes it harmless
        found = {}
        for quote, header, resolved in includes.get(path, []):
            if resolved is not None:
                for target, chain in reached(resolved).items():
                    found.setdefault(target, [header] + chain)
            elif quote == "<" and outside_of(header):
                found.setdefault(outside_of(header)[0], ["<" + header + ">"])
        reach[path] = found
        return found

    unbuilt = set()
    for path in files:
        rel = path.relative_to(SRC).as_posix()
        owner = folder_of(rel, folders)
        if owner is None:
            unbuilt.add(str(pathlib.PurePosixPath(rel).parent))
            continue
        for quote, header, resolved in includes[path.resolve()]:
            if resolved is None or not resolved.is_relative_to(SRC):
                continue
            target = folder_of(resolved.relative_to(SRC).as_posix(), folders)
            if target is not None and target is not owner:
                owner.used.setdefault(target.name, f"src/{rel} includes \"{header}\"")
        for target, chain in reached(path.resolve()).items():
            label = next(lbl for _, t, lbl in OUTSIDE if t == target)
            how = " -> ".join(chain)
            owner.used.setdefault(target, f"src/{rel} reaches {label} ({how})")

    for directory in sorted(unbuilt):
        problems.append(
            f"src/{directory} holds code, but no line of cmake/subsystems.cmake builds it: add its name to "
            f"SD_PLATFORM_FOLDERS (an engine service) or SD_GAME_FOLDERS (the game), with its line "
            f"set(SD_USES_NAME ...)")

    for f in folders.values():
        for use, evidence in sorted(f.used.items()):
            if use not in f.uses:
                problems.append(f"{evidence}, but the line of '{f.name}' does not list {use}")
        for use in f.uses:
            if use not in f.used:
                problems.append(f"the line of '{f.name}' lists {use}, but no file of src/{f.directory} uses it")
        for use in sorted(set(f.uses) | set(f.used)):
            evidence = f.used.get(use, "its line lists it")
            if use in folders:
                other = folders[use]
                if RANK[other.kind] > RANK[f.kind]:
                    problems.append(f"'{f.name}' ({f.kind}) may not use '{use}' ({other.kind}): {evidence}")
            elif "::" in use and f.kind == "game":
                problems.append(
                    f"game folder '{f.name}' may not use {use}: the engine wraps outside libraries ({evidence})")
            elif use in WINDOW_ONLY and f.kind == "platform":
                problems.append(f"'{f.name}' may not use {use}: only app/ knows the window libraries ({evidence})")
        if set(f.used) != set(f.uses):
            problems.append(f"  so the line of '{f.name}' would read: set(SD_USES_{f.name} {' '.join(sorted(f.used))})")

    # Cycles among the folders' uses (declared and found).
    graph = {f.name: sorted(u for u in set(f.uses) | set(f.used) if u in folders)
             for f in folders.values()}
    state, path = {}, []

    def visit(name):
        state[name] = "open"
        path.append(name)
        for nxt in graph[name]:
            if state.get(nxt) == "open":
                cycle = path[path.index(nxt):] + [nxt]
                evidence = "; ".join(folders[a].used.get(b, f"the line of '{a}' lists {b}")
                                     for a, b in zip(cycle, cycle[1:]))
                problems.append(f"the folders use each other in a cycle: {' -> '.join(cycle)} ({evidence})")
            elif nxt not in state:
                visit(nxt)
        path.pop()
        state[name] = "done"

    for name in sorted(graph):
        if name not in state:
            visit(name)

    for p in problems:
        print(p)
    checked = sum(1 for p in files if folder_of(p.relative_to(SRC).as_posix(), folders))
    print(f"layers: {checked} files of {len(folders)} folders checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
