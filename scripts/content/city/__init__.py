"""The city of "MainScene", generated from a seed: streets with lanes, pavements and crossings,
traffic routes, street furniture, parked cars, the districts' buildings and the story's
buildings with their insides, and an anchor object for every named place of the story.

`build(scene, seed)` adds the city to a scene and returns the City, whose `anchors` list the
places (docs/city.md tells what each is for). Every random choice comes from one generator
seeded with `seed`, in a fixed order, so the same seed gives the same objects.
"""
import math
import random

from scene_tools import comp

from . import layout

# Colours (linear RGBA) shared by the city's modules.
ASPHALT = [0.30, 0.30, 0.32, 1]
PAVING = [0.78, 0.76, 0.72, 1]
GRASS = [0.42, 0.62, 0.30, 1]
STONE = [0.62, 0.60, 0.56, 1]
GLASS = [0.35, 0.48, 0.58, 1]
DARK = [0.12, 0.12, 0.13, 1]
WOOD = [0.52, 0.36, 0.22, 1]
WHITE = [0.95, 0.95, 0.95, 1]


class Anchor:
    def __init__(self, oid, name, group, position, yaw, about):
        self.oid, self.name, self.group, self.position, self.yaw, self.about = oid, name, group, position, yaw, about


class City:
    # Anchor groups: places a walker reaches on foot (the navigation test walks to each),
    # places on the roads for vehicles, and camera points (above the ground, not walked to).
    GROUPS = ("Places", "Roads", "Views")

    def __init__(self, scene, seed):
        self.scene = scene
        self.seed = seed
        self.rng = random.Random(seed)
        self.root = scene.obj("City")
        self.groups = {}
        for name in ("Ground", "Streets", "Traffic", "Props", "Buildings"):
            self.groups[name] = scene.obj(name, self.root)
        self.anchor_root = scene.obj("CityAnchors", self.root)
        self.anchor_groups = {g: scene.obj(g, self.anchor_root) for g in self.GROUPS}
        self.anchors = []
        self.reserved = []  # (x, z, radius): kept clear of street furniture
        self._footprints = None  # solids seen from above, made on the first blocks_walker

    # --- randomness (only random() is used: its sequence is the same on every Python 3) -----
    def uniform(self, lo, hi):
        return lo + (hi - lo) * self.rng.random()

    def pick(self, items):
        return items[min(int(self.rng.random() * len(items)), len(items) - 1)]

    # --- objects -------------------------------------------------------------------------------
    def box(self, name, parent, center, size, color, texture=None, solid=True, yaw=0.0, shape="Box",
            extra=(), pitch=0.0):
        """A shape of `size` metres centred at `center`, turned `yaw` degrees about the vertical;
        `solid` gives it a box collider of the same size (walls, slabs, furniture)."""
        comps = [comp("MeshRenderer", shape=shape, color=list(color), **({"texture": texture} if texture else {}))]
        if solid:
            comps.append(comp("BoxCollider"))
        comps.extend(extra)
        return self.scene.obj(name, parent, components=comps, position=center, rotation=(pitch, yaw, 0),
                              scale=size)

    def group(self, name, parent, position=(0, 0, 0), yaw=0.0):
        return self.scene.obj(name, parent, position=position, rotation=(0, yaw, 0))

    def anchor(self, name, group, position, yaw=0.0, about=""):
        """A named place of the story: an empty object that other modules find by name."""
        assert group in self.GROUPS
        assert all(a.name != name for a in self.anchors), name
        oid = self.scene.obj(name, self.anchor_groups[group], position=position, rotation=(0, yaw, 0))
        self.anchors.append(Anchor(oid, name, group, tuple(position), yaw, about))
        return oid

    def is_free(self, x, z, radius=0.0):
        return all((x - rx) ** 2 + (z - rz) ** 2 > (r + radius) ** 2 for rx, rz, r in self.reserved)

    def blocks_walker(self, x, z, radius):
        """Whether a standing figure of `radius` metres at (x, z) would overlap a solid of the
        city that stops a walker (a wall, a building, furniture; not the ground or the slabs).
        Read from the scene's objects once the city is built, so it sees every solid it made."""
        if self._footprints is None:
            self._footprints = solid_footprints(self.scene, self.root)
        for cx, cz, hx, hz, c, s in self._footprints:
            dx, dz = x - cx, z - cz
            if abs(c * dx - s * dz) < hx + radius and abs(s * dx + c * dz) < hz + radius:
                return True
        return False

    def anchor_named(self, name):
        for a in self.anchors:
            if a.name == name:
                return a
        raise KeyError(name)


# A solid stops a walker when it reaches from below knee height to above the ground (metres).
WALKER_KNEE, WALKER_HEAD = 0.5, 2.0


def solid_footprints(scene, root):
    """(centre x, centre z, half x, half z, cos yaw, sin yaw) of every box collider under `root`
    that stands between a walker's knee and head, in world coordinates. Objects come parents
    first, so one pass composes the transforms (turns about the vertical and scales; a tilt is
    left out, which keeps a ramp's whole length as its footprint)."""
    world = {root: ((0.0, 0.0, 0.0), 0.0, (1.0, 1.0, 1.0))}
    out = []
    for o in scene.objects[root - 1:]:
        if o.get("parent") not in world:
            continue
        (px, py, pz), pyaw, (psx, psy, psz) = world[o["parent"]]
        lx, ly, lz = (o["position"][i] * (psx, psy, psz)[i] for i in range(3))
        a = math.radians(pyaw)
        at = (px + math.cos(a) * lx + math.sin(a) * lz, py + ly, pz - math.sin(a) * lx + math.cos(a) * lz)
        sx, sy, sz = (o.get("scale", (1, 1, 1))[i] * (psx, psy, psz)[i] for i in range(3))
        yaw = pyaw + o.get("rotation", (0, 0, 0))[1]
        world[o["id"]] = (at, yaw, (sx, sy, sz))
        for c in o["components"]:
            f = c.get("fields", {})
            if c["type"] != "BoxCollider" or f.get("isTrigger") or not c.get("enabled", True):
                continue
            size, centre = f.get("size", (1, 1, 1)), f.get("center", (0, 0, 0))
            b = math.radians(yaw)
            cx = at[0] + math.cos(b) * centre[0] * sx + math.sin(b) * centre[2] * sz
            cz = at[2] - math.sin(b) * centre[0] * sx + math.cos(b) * centre[2] * sz
            cy, hy = at[1] + centre[1] * sy, abs(size[1] * sy) / 2
            if cy + hy > WALKER_KNEE and cy - hy < WALKER_HEAD:
                out.append((cx, cz, abs(size[0] * sx) / 2, abs(size[2] * sz) / 2, math.cos(b), math.sin(b)))
    return out


def yaw_towards(frm, to):
    """Degrees about +Y that turn +Z (an object's forward) towards `to`."""
    return math.degrees(math.atan2(to[0] - frm[0], to[2] - frm[2]))


def build(scene, seed):
    from . import buildings, places, streets
    city = City(scene, seed)
    places.reserve(city)
    streets.build(city)
    buildings.build(city)
    places.build(city)
    scene.provide("city", city)
    return city
