#!/usr/bin/env python3
"""Seed corpora of the fuzz targets, made from the shipped content.

    scripts/fuzz_seeds.py OUT_DIR STARDOM

Writes OUT_DIR/<target>/ for every target of fuzz/fuzz_targets.hpp:
  scene           the shipped scenes, whole when small, else as files of a few objects each
  template        the object trees under each root of the shipped scenes
  input_script    lines for every axis and button of the input map, clicks on the buttons of
                  the main menu, touches in every phase, the scripts of tests/fixtures/scripting
  preferences     a store written by the game itself (STARDOM, run headless)
  adsdk_settings  the shipped ad SDK settings, whole and one unit at a time
  cross_promo     small lists of games: this game and others, odd addresses, wrong types
Every seed is at most MAX_BYTES, the fuzzers' input limit. OUT_DIR/<target>.dict, where there
are any, is the target's libFuzzer dictionary: the keys and short texts of its JSON seeds, quoted as they stand
in a file (component types, field names, button names), so mutations make files the loaders
read further than their first syntax error.
"""
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"
MAX_BYTES = 65536
OBJECTS_PER_PIECE = 40
PIECES_PER_SCENE = 24
MAX_TOKEN = 40  # longer texts (paths, addresses) are not dictionary words


def write(folder, name, text):
    data = text.encode() if isinstance(text, str) else text
    if len(data) <= MAX_BYTES:
        (folder / name).write_bytes(data)


def compact(doc):
    return json.dumps(doc, separators=(",", ":"))


def scene_seeds(out):
    for path in sorted((CONTENT / "scenes").glob("*.json")):
        doc = json.loads(path.read_text())
        write(out, path.stem + ".json", compact(doc))
        objects = doc.get("objects", [])
        step = max(OBJECTS_PER_PIECE, len(objects) // PIECES_PER_SCENE)
        for n, start in enumerate(range(0, len(objects), step)):
            piece = {"objects": objects[start:start + OBJECTS_PER_PIECE]}
            write(out, "%s-%02d.json" % (path.stem, n), compact(piece))


def subtrees(objects):
    """Each root object with its descendants, in file order."""
    children = {}
    for o in objects:
        children.setdefault(o.get("parent", 0), []).append(o)
    for root in children.get(0, []) + children.get(None, []):
        tree, open_ = [], [root]
        while open_:
            o = open_.pop(0)
            tree.append(o)
            open_.extend(children.get(o.get("id"), []))
        yield root.get("name", "root"), tree


def template_seeds(out):
    for path in sorted((CONTENT / "scenes").glob("*.json")):
        objects = json.loads(path.read_text()).get("objects", [])
        kept = 0
        for _, tree in subtrees(objects):
            if len(tree) < 2 or kept >= PIECES_PER_SCENE:
                continue
            root = dict(tree[0])
            root.pop("parent", None)
            write(out, "%s-%02d.json" % (path.stem, kept), compact({"objects": [root] + tree[1:]}))
            kept += 1


def buttons_of(scene):
    """Object paths of the scene's buttons, as a click names them."""
    objects = json.loads((CONTENT / "scenes" / (scene + ".json")).read_text()).get("objects", [])
    by_id = {o.get("id"): o for o in objects}

    def path(o):
        names = []
        while o is not None:
            names.append(o.get("name", "GameObject"))
            o = by_id.get(o.get("parent"))
        return "/".join(reversed(names))

    return [path(o) for o in objects if any(c.get("type") == "Button" for c in o.get("components", []))]


def input_script_seeds(out):
    input_map = json.loads((CONTENT / "input.json").read_text())
    lines = []
    frame = 1
    for axis, keys in sorted(input_map.get("axes", {}).items()):
        lines.append({"frame": frame, "axis": axis, "value": 1})
        lines.append({"frame": frame + 1, "axis": axis, "value": -0.5})
        for key in keys.get("positive", [])[:1]:
            lines.append({"frame": frame + 2, "press": key})
            lines.append({"frame": frame + 3, "release": key})
        frame += 1
    for button in sorted(input_map.get("buttons", {})):
        lines.append({"frame": frame, "press": button})
        lines.append({"frame": frame + 1, "release": button})
        frame += 1
    write(out, "input_map.jsonl", "\n".join(json.dumps(l) for l in lines) + "\n")
    clicks = ["# clicks on the main menu's buttons"]
    for n, path in enumerate(buttons_of("MainMenu")):
        clicks.append(json.dumps({"frame": 2 + n, "click": path}))
    write(out, "clicks.jsonl", "\n".join(clicks) + "\n")
    touches = [json.dumps({"frame": 1 + n, "touch": [640 + 10 * n, 360], "phase": phase, "finger": n % 2})
               for n, phase in enumerate(["began", "moved", "stationary", "ended", "began", "canceled"])]
    write(out, "touches.jsonl", "\n".join(touches) + "\n")
    write(out, "focus.jsonl", '{"frame": 1, "focus": false}\n{"frame": 2, "pause": true}\n'
                              '{"frame": 3, "pause": false}\n{"frame": 4, "focus": true}\n')
    for path in sorted((ROOT / "tests" / "fixtures" / "scripting").glob("*.jsonl")):
        write(out, path.name, path.read_bytes())


def preferences_seeds(out, stardom):
    with tempfile.TemporaryDirectory() as data:
        subprocess.run([stardom, "--headless", "--scene", "Splash", "--frames", "1", "--data-dir", data,
                        "--pref", "TotalScore=300", "--pref", "Quest=3", "--pref-text", "Name=Ann"],
                       check=True, stderr=subprocess.DEVNULL)
        write(out, "store.sqlite3", (pathlib.Path(data) / "prefs.sqlite3").read_bytes())
    write(out, "empty", b"")


def adsdk_seeds(out):
    path = CONTENT / "ads" / "adsdk.json"
    doc = json.loads(path.read_text())
    write(out, "adsdk.json", path.read_text())
    for n, (unit, settings) in enumerate(sorted(doc.get("units", {}).items())):
        write(out, "unit-%02d.json" % n, compact({"sdkKey": doc.get("sdkKey", ""), "units": {unit: settings}}))


def cross_promo_seeds(out):
    own = "https://play.google.com/store/apps/details?id=com.quillmoor.stardom.street.days"

    def game(n, link):
        return {"GameId": "game%d" % n, "GameLink": link, "Interstitial": "https://example.com/%d-i.png" % n,
                "Banner": "https://example.com/%d-b.png" % n, "Native": "https://example.com/%d-n.png" % n}

    lists = {
        "two.json": [game(0, own), game(1, "https://play.google.com/store/apps/details?id=com.quillmoor.other")],
        "own.json": [game(0, own)],
        "addresses.json": [game(1, "market://details?id=x"), game(2, "mailto:a@b.c"), game(3, "file:///etc/passwd"),
                           game(4, "")],
        "types.json": [{"GameId": 3, "GameLink": None}, "game", [], {}],
        "empty.json": [],
    }
    for name, items in lists.items():
        write(out, name, json.dumps({"Items": items}))


def json_documents(folder):
    """The JSON documents of a seed folder: whole files, or each line of a JSON lines file."""
    for path in sorted(folder.iterdir()):
        try:
            text = path.read_text()
        except UnicodeDecodeError:
            continue
        for chunk in [text] + text.splitlines():
            try:
                yield json.loads(chunk)
            except ValueError:
                pass


def dictionary(folder):
    tokens = set()

    def walk(value):
        if isinstance(value, dict):
            for key, item in value.items():
                tokens.add(json.dumps(key))
                walk(item)
        elif isinstance(value, list):
            for item in value:
                walk(item)
        elif isinstance(value, str) and len(value) <= MAX_TOKEN:
            tokens.add(json.dumps(value))

    for doc in json_documents(folder):
        walk(doc)
    # libFuzzer's dictionary lines: a token in quotes, its quotes, backslashes and unprintable
    # bytes written as \xNN.
    def entry(token):
        body = "".join("\\x%02x" % b if b < 0x20 or b >= 0x7f or b in b'"\\' else chr(b) for b in token.encode())
        return '"%s"' % body

    return "".join(entry(t) + "\n" for t in sorted(tokens))


def main():
    out, stardom = pathlib.Path(sys.argv[1]), sys.argv[2]
    makers = {
        "scene": scene_seeds,
        "template": template_seeds,
        "input_script": input_script_seeds,
        "preferences": lambda folder: preferences_seeds(folder, stardom),
        "adsdk_settings": adsdk_seeds,
        "cross_promo": cross_promo_seeds,
    }
    for target, make in makers.items():
        folder = out / target
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        make(folder)
        words = dictionary(folder)
        if words:
            (out / (target + ".dict")).write_text(words)
        print("seeds %-15s %d files" % (target, len(list(folder.iterdir()))))


if __name__ == "__main__":
    main()
