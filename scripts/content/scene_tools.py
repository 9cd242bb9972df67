"""Building blocks of the scene generators: a scene as a list of objects with ids, components,
references, and a writer whose output is the same bytes for the same scene.

Objects are written with only the keys that differ from the loader's defaults (tag "Untagged",
layer 0, active, no parent, no rotation, unit scale), one object per line, numbers rounded to
millimetres, so the files stay small and their diffs readable.
"""
import json


def ref(oid):
    return {"ref": oid}


def comp(type_name, enabled=True, **fields):
    return {"type": type_name, "enabled": enabled, "fields": fields}


def rect(size, at=(0, 0), anchor=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), sizeDelta=list(size),
                anchoredPosition=list(at))


def _round(v):
    if isinstance(v, float):
        r = round(v, 3)
        return 0.0 if r == 0 else r  # no "-0.0"
    if isinstance(v, list):
        return [_round(x) for x in v]
    if isinstance(v, tuple):
        return [_round(x) for x in v]
    if isinstance(v, dict):
        return {k: _round(x) for k, x in v.items()}
    return v


class Scene:
    """The objects of one scene file. Modules hand objects to one another through `provide` and
    `take` (by a name they agree on), so a later module can use what an earlier one built without
    either importing the other."""

    def __init__(self):
        self.objects = []
        self._by_name = {}
        self._provided = {}

    def obj(self, name, parent=0, components=(), tag="Untagged", active=True, position=(0, 0, 0),
            rotation=(0, 0, 0), scale=(1, 1, 1), layer=0):
        oid = len(self.objects) + 1
        o = {"id": oid, "name": name}
        if tag != "Untagged":
            o["tag"] = tag
        if layer:
            o["layer"] = layer
        if not active:
            o["active"] = False
        if parent:
            o["parent"] = parent
        o["position"] = list(position)
        if any(rotation):
            o["rotation"] = list(rotation)
        if tuple(scale) != (1, 1, 1):
            o["scale"] = list(scale)
        o["components"] = [c for c in components if c]
        self.objects.append(o)
        self._by_name.setdefault(name, oid)
        return oid

    def get(self, oid):
        return self.objects[oid - 1]

    def first_named(self, name):
        """The id of the first object created with this name (anchors have unique names)."""
        return self._by_name[name]

    def set_fields(self, oid, type_name, **fields):
        for c in self.objects[oid - 1]["components"]:
            if c["type"] == type_name:
                c["fields"].update(fields)
                return
        raise KeyError(type_name)

    def add_component(self, oid, component):
        self.objects[oid - 1]["components"].append(component)

    def provide(self, key, value):
        if key in self._provided:
            raise KeyError(f"'{key}' is provided twice")
        self._provided[key] = value

    def take(self, key, default=None):
        """What a module provided under `key`; else `default()` (a function, so the fallback is
        built only when nothing better exists)."""
        if key in self._provided:
            return self._provided[key]
        return default() if default else None

    def write(self, path):
        lines = [json.dumps(_round(o), separators=(",", ":")) for o in self.objects]
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text('{"objects": [\n' + ",\n".join(lines) + "\n]}\n")
