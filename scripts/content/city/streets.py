"""Ground, roads with lane markings, intersections, zebra crossings, the blocks' pavement slabs,
traffic routes, and the street furniture: lights, trees, benches and parked cars."""
import math

from scene_tools import comp

from . import ASPHALT, DARK, GLASS, GRASS, PAVING, STONE, WHITE, WOOD, layout
from .layout import BLOCKS, HALF, KERB, PAVEMENT, ROAD, line

CAR_COLOURS = [[0.75, 0.1, 0.1, 1], [0.1, 0.25, 0.7, 1], [0.9, 0.9, 0.88, 1], [0.15, 0.15, 0.16, 1],
               [0.85, 0.7, 0.1, 1], [0.2, 0.5, 0.3, 1], [0.55, 0.55, 0.58, 1]]
# Blocks whose edges carry no parked cars or benches (their own furniture is placed with them).
OPEN_BLOCKS = {"stage", "lake", "park", "stunts"}


def build(city):
    ground(city)
    roads(city)
    slabs(city)
    traffic_routes(city)
    street_furniture(city)


def ground(city):
    g = city.groups["Ground"]
    size = 2 * (HALF + layout.GROUND_MARGIN)
    # The ground is a thick solid so nothing falls through at speed; its top is at y = 0.
    city.box("Grass", g, (0, -1, 0), (size, 2, size), GRASS, texture="grass")
    city.scene.obj("Sun", g, rotation=(38, -30, 0), components=[
        comp("Light", type="Directional", intensity=1.0, color=[1.0, 0.96, 0.88, 1])])
    city.scene.obj("Sky", g, components=[comp("RenderEnvironment", fog=False, ambientLight=[0.42, 0.45, 0.52, 1],
                                              skyColor=[0.47, 0.66, 0.86, 1], fogColor=[0.70, 0.76, 0.82, 1],
                                              fogDensity=0.012)])


def roads(city):
    s = city.groups["Streets"]
    # Segments between intersections, so each carries its own lane markings (the pictures carry
    # the asphalt's colour: white tints leave the markings white); then the squares
    # where streets cross, and a zebra crossing on every arm of every intersection.
    for k in range(BLOCKS + 1):
        for m in range(BLOCKS):
            mid = (line(m) + line(m + 1)) / 2
            length = layout.PITCH - ROAD
            city.box(f"Road_NS_{k}_{m}", s, (line(k), 0.02, mid), (ROAD, 0.04, length), WHITE, texture="road",
                     solid=False)
            city.box(f"Road_EW_{k}_{m}", s, (mid, 0.02, line(k)), (ROAD, 0.04, length), WHITE, texture="road",
                     solid=False, yaw=90)
    for a in range(BLOCKS + 1):
        for b in range(BLOCKS + 1):
            x, z = line(a), line(b)
            city.box(f"Junction_{a}_{b}", s, (x, 0.02, z), (ROAD, 0.04, ROAD), WHITE, texture="asphalt", solid=False)
            d = ROAD / 2 + 1.6
            for name, (cx, cz), yaw in (("N", (x, z + d), 0), ("S", (x, z - d), 0), ("E", (x + d, z), 90),
                                        ("W", (x - d, z), 90)):
                if abs(cx) > HALF or abs(cz) > HALF:
                    continue  # the outer streets have no arms beyond the city
                city.box(f"Crossing_{a}_{b}_{name}", s, (cx, 0.045, cz), (ROAD, 0.01, 3.0), WHITE,
                         texture="crossing", solid=False, yaw=yaw)


def slabs(city):
    """Each block is a raised slab: its rim is the pavement, its inside carries the district."""
    s = city.groups["Streets"]
    for i in range(BLOCKS):
        for j in range(BLOCKS):
            x0, z0, x1, z1 = layout.block_bounds(i, j)
            d = layout.district(i, j)
            colour, texture = (GRASS, "grass") if d in ("lake", "park") else (PAVING, "pavement")
            h = 0.6 + KERB
            city.box(f"Block_{i}_{j}", s, ((x0 + x1) / 2, KERB - h / 2, (z0 + z1) / 2), (x1 - x0, h, z1 - z0),
                     colour, texture=texture)
            if d in ("lake", "park"):
                # A paved path ring along the kerb, so the park reads as a block of the city.
                for side, (cx, cz, w, dd) in enumerate((((x0 + x1) / 2, z0 + PAVEMENT / 2, x1 - x0, PAVEMENT),
                                                        ((x0 + x1) / 2, z1 - PAVEMENT / 2, x1 - x0, PAVEMENT),
                                                        (x0 + PAVEMENT / 2, (z0 + z1) / 2, PAVEMENT, z1 - z0),
                                                        (x1 - PAVEMENT / 2, (z0 + z1) / 2, PAVEMENT, z1 - z0))):
                    city.box(f"ParkPath_{i}_{j}_{side}", s, (cx, KERB + 0.005, cz), (w, 0.01, dd), PAVING,
                             texture="pavement", solid=False)


def route_points(x0, z0, x1, z1, clockwise, spacing=40.0):
    """Waypoints of a loop round the rectangle of street lines, in the lane right of travel."""
    off = layout.DRIVE_LANE
    if clockwise:  # north on the west street, east on the north street...: the lane is inside
        corners = [(x0 + off, z0 + off), (x0 + off, z1 - off), (x1 - off, z1 - off), (x1 - off, z0 + off)]
    else:          # the lane is outside the ring
        corners = [(x0 - off, z0 - off), (x1 + off, z0 - off), (x1 + off, z1 + off), (x0 - off, z1 + off)]
    pts = []
    for n in range(4):
        (ax, az), (bx, bz) = corners[n], corners[(n + 1) % 4]
        length = abs(bx - ax) + abs(bz - az)
        steps = max(1, int(round(length / spacing)))
        for t in range(steps):
            f = t / steps
            pts.append((ax + (bx - ax) * f, az + (bz - az) * f))
    return pts


def traffic_routes(city):
    """Loops round rings of streets, both ways; each route's children are its waypoints in
    driving order (the last leads back to the first)."""
    t = city.groups["Traffic"]
    rings = [(0, BLOCKS), (1, BLOCKS - 1), (2, BLOCKS - 2), (3, BLOCKS - 3), (0, 4), (4, BLOCKS)]
    n = 0
    for lo, hi in rings:
        if hi - lo < 2:
            continue  # a small city has no ring there
        for clockwise in (True, False):
            if lo == 0 and hi == BLOCKS and not clockwise:
                continue  # outside the outer ring is grass
            route = city.scene.obj(f"TrafficRoute{n}", t)
            for w, (x, z) in enumerate(route_points(line(lo), line(lo), line(hi), line(hi), clockwise)):
                city.scene.obj(f"WayPoint{w}", route, tag="WayPoint", position=(x, 0.05, z))
            n += 1


def street_light(city, parent, x, z, facing_yaw, name):
    g = city.group(name, parent, position=(x, KERB, z), yaw=facing_yaw)
    city.box("Post", g, (0, 3, 0), (0.18, 3, 0.18), DARK, shape="Cylinder", solid=False)
    city.box("Arm", g, (0, 5.9, 0.6), (0.1, 0.1, 1.3), DARK, solid=False)
    city.box("Lamp", g, (0, 5.8, 1.2), (0.5, 0.15, 0.3), [1.0, 0.95, 0.75, 1], solid=False,
             extra=[comp("Light", type="Point", intensity=0.8, color=[1.0, 0.9, 0.7, 1])])
    # One solid for the post, in the light's own object, so the post blocks walkers and cars.
    city.scene.add_component(g, comp("BoxCollider", size=[0.3, 6, 0.3], center=[0, 3, 0]))


def tree(city, parent, x, y, z, name):
    h = city.uniform(3.5, 5.5)
    g = city.group(name, parent, position=(x, y, z))
    city.box("Trunk", g, (0, h / 2, 0), (0.35, h / 2, 0.35), WOOD, shape="Cylinder", solid=False)
    r = city.uniform(2.6, 3.6)
    green = [0.2 + city.uniform(0, 0.1), 0.45 + city.uniform(0, 0.15), 0.18, 1]
    city.box("Crown", g, (0, h + r * 0.35, 0), (r, r * 0.9, r), green, shape="Sphere", solid=False)
    city.scene.add_component(g, comp("BoxCollider", size=[0.5, h, 0.5], center=[0, h / 2, 0]))


def bench(city, parent, x, y, z, yaw, name):
    g = city.group(name, parent, position=(x, y, z), yaw=yaw)
    city.box("Seat", g, (0, 0.45, 0), (1.8, 0.08, 0.5), WOOD, solid=False)
    city.box("Back", g, (0, 0.8, -0.22), (1.8, 0.5, 0.06), WOOD, solid=False)
    city.box("Legs", g, (0, 0.2, 0), (1.6, 0.4, 0.4), DARK, solid=False)
    city.scene.add_component(g, comp("BoxCollider", size=[1.8, 1.0, 0.6], center=[0, 0.5, 0]))


def car(city, parent, x, z, yaw, colour, name, solid=True):
    """A car's body, cabin with windows and four wheels; feet at the road, facing +Z."""
    g = city.group(name, parent, position=(x, 0.04, z), yaw=yaw)
    city.box("Body", g, (0, 0.65, 0), (1.8, 0.7, 4.2), colour, solid=False)
    city.box("Cabin", g, (0, 1.25, -0.2), (1.6, 0.55, 2.2), colour, solid=False)
    city.box("Windows", g, (0, 1.25, -0.2), (1.64, 0.42, 2.0), GLASS, solid=False)
    city.box("Windscreen", g, (0, 1.25, 0.92), (1.5, 0.45, 0.04), GLASS, solid=False)
    # A wheel is a cylinder on its side: its axle is the object's local Y turned onto X.
    for wx, wz, wn in ((-0.85, 1.35, "WheelFL"), (0.85, 1.35, "WheelFR"), (-0.85, -1.35, "WheelRL"),
                       (0.85, -1.35, "WheelRR")):
        city.scene.obj(wn, g, position=(wx, 0.35, wz), rotation=(0, 0, 90), scale=(0.7, 0.12, 0.7),
                       components=[comp("MeshRenderer", shape="Cylinder", color=list(DARK))])
    if solid:
        city.scene.add_component(g, comp("BoxCollider", size=[1.8, 1.6, 4.2], center=[0, 0.8, 0]))
    return g


def street_furniture(city):
    p = city.groups["Props"]
    lights = city.scene.obj("StreetLights", p)
    trees = city.scene.obj("StreetTrees", p)
    benches = city.scene.obj("Benches", p)
    parked = city.scene.obj("ParkedCars", p)
    kerb_in = 0.8  # furniture stands this far inside the kerb
    n = 0
    for i in range(BLOCKS):
        for j in range(BLOCKS):
            d = layout.district(i, j)
            x0, z0, x1, z1 = layout.block_bounds(i, j)
            # The four edges of the block: the kerb line, the direction along it and the inward side.
            edges = [((x0, z0), (x1, z0), (0, 1)), ((x1, z1), (x0, z1), (0, -1)),
                     ((x0, z1), (x0, z0), (1, 0)), ((x1, z0), (x1, z1), (-1, 0))]
            for e, ((ax, az), (bx, bz), (nx, nz)) in enumerate(edges):
                length = abs(bx - ax) + abs(bz - az)
                ux, uz = (bx - ax) / length, (bz - az) / length
                face_road = layout_yaw(-nx, -nz)
                # Lights every 36 m from 10 m in; trees between them on the green and shopping streets.
                t = 10.0
                while t < length - 8:
                    lx, lz = ax + ux * t + nx * kerb_in, az + uz * t + nz * kerb_in
                    if city.is_free(lx, lz, 0.5):
                        street_light(city, lights, lx, lz, face_road, f"StreetLight{n}")
                    n += 1
                    tx, tz = ax + ux * (t + 18) + nx * 1.6, az + uz * (t + 18) + nz * 1.6
                    if d != "stunts" and t + 18 < length - 8 and city.is_free(tx, tz, 1.0):
                        tree(city, trees, tx, KERB, tz, f"Tree{n}")
                    t += 36
                if d in OPEN_BLOCKS:
                    continue
                # A bench on most edges, facing the street; parked cars along some kerbs.
                if city.rng.random() < 0.6:
                    f = city.uniform(0.3, 0.7)
                    bx, bz = ax + ux * length * f + nx * 2.6, az + uz * length * f + nz * 2.6
                    if city.is_free(bx, bz, 1.0):
                        bench(city, benches, bx, KERB, bz, face_road, f"Bench{i}_{j}_{e}")
                if city.rng.random() < 0.5:
                    t = 20.0 + city.uniform(0, 10)
                    while t < length - 20:
                        # In the parking lane of the road beyond this kerb, facing the traffic's way.
                        off = ROAD / 2 - layout.PARKING_LANE
                        cx, cz = ax + ux * t - nx * off, az + uz * t - nz * off
                        if city.rng.random() < 0.35 and city.is_free(cx, cz, 2.5):
                            # Kerb on the car's right: it faces the way traffic drives in this lane.
                            car(city, parked, cx, cz, layout_yaw(-nz, nx), city.pick(CAR_COLOURS),
                                f"ParkedCar{len(city.scene.objects)}")
                        t += 7.5


def layout_yaw(dx, dz):
    """Degrees about +Y that turn +Z along (dx, dz)."""
    return math.degrees(math.atan2(dx, dz))
