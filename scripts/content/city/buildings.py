"""The districts' buildings and the story's buildings with their insides.

Ordinary buildings are solid boxes. The story goes inside the office, the restaurant, the mall,
the car show room and the school (with its classroom): those are hollow, with walls, a door gap
where the story's door stands, a roof, and furniture; their anchors are placed with them.
"""
import math

from scene_tools import comp

from . import DARK, GLASS, STONE, WHITE, WOOD, layout, yaw_towards
from .layout import BLOCKS, KERB
from .streets import bench, car, tree

WALL = 0.4         # wall thickness
DOOR_HEIGHT = 3.2
STOREY = 4.5       # ground floor height of the hollow buildings
KITCHEN_DOOR = 2.0  # the restaurant's kitchen door gap, wide enough for a tray

TOWER_TINTS = [[0.62, 0.72, 0.82, 1], [0.55, 0.6, 0.66, 1], [0.7, 0.74, 0.78, 1], [0.5, 0.62, 0.72, 1]]
MIDRISE_TINTS = [[0.86, 0.8, 0.7, 1], [0.78, 0.66, 0.56, 1], [0.72, 0.74, 0.7, 1], [0.9, 0.86, 0.78, 1],
                 [0.66, 0.58, 0.52, 1]]
HOUSE_TINTS = [[0.86, 0.62, 0.5, 1], [0.92, 0.86, 0.72, 1], [0.74, 0.8, 0.86, 1], [0.88, 0.78, 0.62, 1]]
SHOP_TINTS = [[0.95, 0.9, 0.8, 1], [0.85, 0.55, 0.45, 1], [0.6, 0.75, 0.65, 1], [0.9, 0.8, 0.55, 1]]


def build(city):
    for i in range(BLOCKS):
        for j in range(BLOCKS):
            d = layout.district(i, j)
            maker = STORY_BLOCKS.get(d)
            if maker:
                maker(city, i, j)
            elif d == "downtown":
                fill(city, i, j, 2, (40, 95), "facade_glass", TOWER_TINTS)
            elif d == "residential":
                fill(city, i, j, 3, (6, 12), "facade_house", HOUSE_TINTS, setback=(4, 9))
            elif d == "mixed":
                fill(city, i, j, 3, (12, 32), "facade_office", MIDRISE_TINTS)
            # The park, the lake and the stunt yard are open ground.


def solid(city, name, parent, x0, z0, x1, z1, height, texture, tint, base=KERB):
    return city.box(name, parent, ((x0 + x1) / 2, base + height / 2, (z0 + z1) / 2), (x1 - x0, height, z1 - z0),
                    tint, texture=texture)


def cells(x0, z0, x1, z1, n, alley):
    w, d = (x1 - x0 - alley * (n - 1)) / n, (z1 - z0 - alley * (n - 1)) / n
    for a in range(n):
        for b in range(n):
            cx0, cz0 = x0 + a * (w + alley), z0 + b * (d + alley)
            yield a, b, (cx0, cz0, cx0 + w, cz0 + d)


def fill(city, i, j, n, heights, texture, tints, setback=(0, 3), skip=()):
    """n x n buildings on the block's lot, with alleys between them."""
    parent = city.group(f"Block_{i}_{j}_{layout.district(i, j)}", city.groups["Buildings"])
    x0, z0, x1, z1 = layout.lot_bounds(i, j)
    for a, b, (cx0, cz0, cx1, cz1) in cells(x0, z0, x1, z1, n, 6.0):
        if (a, b) in skip:
            continue
        s = city.uniform(*setback)
        # The setback faces the outer streets; inner sides keep the alley.
        bx0 = cx0 + (s if a == 0 else 0)
        bx1 = cx1 - (s if a == n - 1 else 0)
        bz0 = cz0 + (s if b == 0 else 0)
        bz1 = cz1 - (s if b == n - 1 else 0)
        h = round(city.uniform(*heights) / 3.5) * 3.5  # whole storeys, so the windows line up
        solid(city, f"Building_{a}_{b}", parent, bx0, bz0, bx1, bz1, max(h, 3.5), texture, city.pick(tints))
    return parent


def hollow(city, name, parent, x0, z0, x1, z1, door_side, door_at, door_width, texture, tint, upper=0.0,
           height=STOREY):
    """A ground floor with walls round (x0, z0)-(x1, z1), a door gap of `door_width` centred at
    `door_at` along the wall of `door_side` ("N", "S", "E", "W"), a roof, and `upper` metres
    of solid storeys above. Returns the door's centre on the floor."""
    g = city.group(name, parent)
    t = WALL

    def wall(label, ax0, az0, ax1, az1, y0=0.0, y1=height):
        if ax1 - ax0 > 0.01 and az1 - az0 > 0.01:
            solid(city, label, g, ax0, az0, ax1, az1, y1 - y0, texture, tint, base=KERB + y0)

    walls = {"S": (x0, z0, x1, z0 + t), "N": (x0, z1 - t, x1, z1), "W": (x0, z0 + t, x0 + t, z1 - t),
             "E": (x1 - t, z0 + t, x1, z1 - t)}
    door = None
    for side, (ax0, az0, ax1, az1) in walls.items():
        if side != door_side:
            wall(f"Wall{side}", ax0, az0, ax1, az1)
            continue
        along_x = side in ("S", "N")
        lo, hi = (ax0, ax1) if along_x else (az0, az1)
        c = door_at
        wall_lo, wall_hi = c - door_width / 2, c + door_width / 2
        if along_x:
            wall(f"Wall{side}A", ax0, az0, wall_lo, az1)
            wall(f"Wall{side}B", wall_hi, az0, ax1, az1)
            wall(f"Wall{side}Lintel", wall_lo, az0, wall_hi, az1, DOOR_HEIGHT, height)
            door = (c, KERB, (az0 + az1) / 2)
        else:
            wall(f"Wall{side}A", ax0, az0, ax1, wall_lo)
            wall(f"Wall{side}B", ax0, wall_hi, ax1, az1)
            wall(f"Wall{side}Lintel", ax0, wall_lo, ax1, wall_hi, DOOR_HEIGHT, height)
            door = ((ax0 + ax1) / 2, KERB, c)
        assert lo < wall_lo and wall_hi < hi, name
    # The floor inside is the block's slab; a thin visible floor keeps the inside from looking paved.
    city.box("Floor", g, ((x0 + x1) / 2, KERB + 0.01, (z0 + z1) / 2), (x1 - x0 - 2 * t, 0.02, z1 - z0 - 2 * t),
             [0.72, 0.62, 0.5, 1], solid=False)
    solid(city, "Roof", g, x0, z0, x1, z1, 0.4, None, STONE, base=KERB + height)
    if upper > 0:
        solid(city, "Upper", g, x0, z0, x1, z1, upper, texture, tint, base=KERB + height + 0.4)
    return g, door


def outside(door, side, distance):
    """A point `distance` metres outside a door of the wall on `side`."""
    dx, dz = {"N": (0, 1), "S": (0, -1), "E": (1, 0), "W": (-1, 0)}[side]
    return (door[0] + dx * distance, KERB, door[2] + dz * distance)


def furniture(city, parent, name, x, z, size, colour, y=0.0):
    return city.box(name, parent, (x, KERB + y + size[1] / 2, z), size, colour)


def chair(city, parent, name, x, z, yaw):
    g = city.group(name, parent, position=(x, KERB, z), yaw=yaw)
    city.box("Seat", g, (0, 0.45, 0), (0.5, 0.08, 0.5), WOOD, solid=False)
    city.box("Back", g, (0, 0.75, -0.22), (0.5, 0.6, 0.06), WOOD, solid=False)
    city.scene.add_component(g, comp("BoxCollider", size=[0.5, 0.9, 0.5], center=[0, 0.45, 0]))
    return g


# --- the story's blocks ----------------------------------------------------------------------

def office_block(city, i, j):
    x0, z0, x1, z1 = layout.lot_bounds(i, j)
    parent = fill(city, i, j, 2, (45, 80), "facade_glass", TOWER_TINTS, skip={(0, 1)})
    # The agency office: the north-west quarter, its door facing the stage square's street.
    ox0, oz1 = x0 + 2, z1
    ox1, oz0 = ox0 + 34, oz1 - 24
    door_x = ox0 + 12
    g, door = hollow(city, "Office", parent, ox0, oz0, ox1, oz1, "N", door_x, 3.0, "facade_office",
                     [0.82, 0.84, 0.88, 1], upper=38)
    furniture(city, g, "Reception", ox0 + 12, oz1 - 7, (5, 1.1, 1), WOOD)
    furniture(city, g, "Desk", ox0 + 25, oz0 + 8, (3, 0.8, 1.4), WOOD)
    chair(city, g, "OfficeChairPlayer", ox0 + 24, oz0 + 6.6, 0)
    chair(city, g, "OfficeChairCameraMan", ox0 + 26.2, oz0 + 6.6, 0)
    furniture(city, g, "Sofa", ox0 + 6, oz0 + 4, (4, 0.8, 1.2), [0.3, 0.3, 0.5, 1])
    city.anchor("OfficeEntrance", "Places", outside(door, "N", 3), 180, "pavement in front of the office door")
    city.anchor("OfficeDoor", "Places", door, 180, "the office door gap (zone \"officeDoor\", the door set)")
    city.anchor("OfficeInside", "Places", (door_x, KERB, oz1 - 10), 180, "inside the office, past the reception")
    city.anchor("OfficeChair", "Places", (ox0 + 24, KERB, oz0 + 5.4), 0,
                "in front of the player's chair at the desk (zone \"nearOfficeChair\")")
    city.anchor("OfficeSeatPlayer", "Views", (ox0 + 24, KERB, oz0 + 6.6), 0, "the player's seat (seated doubles)")
    city.anchor("OfficeSeatCameraMan", "Views", (ox0 + 26.2, KERB, oz0 + 6.6), 0, "the camera man's seat")
    city.anchor("OfficeCamera", "Views", (ox0 + 30, KERB + 3, oz0 + 14), yaw_towards((ox0 + 30, 0, oz0 + 14),
                (ox0 + 25, 0, oz0 + 6)), "a camera point for the office cut-scene")


def stage_block(city, i, j):
    x0, z0, x1, z1 = layout.lot_bounds(i, j)
    parent = city.group(f"Block_{i}_{j}_stage", city.groups["Buildings"])
    cx = (x0 + x1) / 2
    # The stage at the north end of the square, facing south, with steps up its front.
    sw, sd, sh = 24.0, 10.0, 1.2
    sz1 = z1 - 8
    sz0 = sz1 - sd
    city.box("Stage", parent, (cx, KERB + sh / 2, (sz0 + sz1) / 2), (sw, sh, sd), [0.35, 0.2, 0.15, 1])
    for k in range(3):  # three 0.4 m steps along the middle of the front
        h = sh * (k + 1) / 4
        city.box(f"Step{k}", parent, (cx, KERB + h / 2, sz0 - 0.6 * (3 - k) + 0.3), (8, h, 0.6), STONE)
    city.box("Backdrop", parent, (cx, KERB + sh + 4, sz1 - 0.3), (sw, 8, 0.4), [0.15, 0.1, 0.3, 1])
    for side in (-1, 1):
        city.box(f"Speaker{side}", parent, (cx + side * (sw / 2 - 1.2), KERB + sh + 1.5, sz1 - 2), (1.6, 3, 1.2),
                 DARK)
        city.box(f"LightTruss{side}", parent, (cx + side * (sw / 2 + 0.5), KERB + 4, sz0 + 3), (0.4, 8, 0.4), DARK,
                 solid=True)
    for k in range(8):  # benches round the square's south half
        bx = x0 + 10 + k * (x1 - x0 - 20) / 7
        bench(city, parent, bx, KERB, z0 + 6, 180, f"SquareBench{k}")
        tree(city, parent, bx, KERB, z0 + 2.5, f"SquareTree{k}")
    top = KERB + sh
    city.anchor("StageSquare", "Places", (cx, KERB, (z0 + z1) / 2 - 10), 0, "the middle of the stage square")
    city.anchor("StageFront", "Places", (cx, KERB, sz0 - 4), 0, "in front of the stage steps (zone \"stageEnter\")")
    city.anchor("Stage", "Places", (cx, top, (sz0 + sz1) / 2), 180, "on the stage (the dancing double)")
    city.anchor("StageGuardLeft", "Places", (cx - 6, KERB, sz0 - 2), 0, "a bodyguard's place at the stage")
    city.anchor("StageGuardRight", "Places", (cx + 6, KERB, sz0 - 2), 0, "the other bodyguard's place")
    city.anchor("StageAudience", "Places", (cx, KERB, sz0 - 18), 0, "where the audience stands")
    city.anchor("StageCamera", "Views", (cx + 10, KERB + 4, sz0 - 14), yaw_towards((cx + 10, 0, sz0 - 14),
                (cx, 0, sz0 + 5)), "the stage camera's start")
    city.anchor("FrontCamSpot", "Places", (x0 + 12, KERB, z0 + 14), 45,
                "the camera on a stand in a corner of the square (zone \"fronCam\")")


def mall_block(city, i, j):
    x0, z0, x1, z1 = layout.lot_bounds(i, j)
    parent = city.group(f"Block_{i}_{j}_mall", city.groups["Buildings"])
    mx0, mx1, mz0, mz1 = x0, x0 + 60, z0 + 20, z0 + 70
    door_z = (mz0 + mz1) / 2
    g, door = hollow(city, "Mall", parent, mx0, mz0, mx1, mz1, "W", door_z, 5.0, "facade_shop",
                     [0.92, 0.88, 0.8, 1], upper=10, height=6)
    # Inside: a clothes shop on the south side, a fountain-less hall, shop counters.
    furniture(city, g, "ClothesCounter", mx0 + 30, mz0 + 6, (6, 1.1, 1.2), WOOD)
    for k in range(4):
        furniture(city, g, f"ClothesRack{k}", mx0 + 22 + 5 * k, mz0 + 2.5, (3, 1.6, 0.6), [0.7, 0.3, 0.4, 1])
        furniture(city, g, f"ShopShelf{k}", mx0 + 22 + 5 * k, mz1 - 2.5, (3, 2, 0.8), [0.4, 0.5, 0.7, 1])
    solid(city, "MallAnnex", parent, mx1 + 6, z0, x1, z1, 18, "facade_office", [0.8, 0.76, 0.7, 1])
    solid(city, "MallShops", parent, x0, mz1 + 6, mx1, z1, 12, "facade_shop", [0.85, 0.55, 0.45, 1])
    city.anchor("MallEntrance", "Places", outside(door, "W", 3), 90, "outside the mall door (zone \"mallOutside\")")
    city.anchor("MallDoor", "Places", door, 90, "the mall's gate gap (zone \"shopDoor\", the gate set)")
    city.anchor("MallInside", "Places", (mx0 + 8, KERB, door_z), 90, "just inside the mall (zone \"mallInside\")")
    city.anchor("ClothesShop", "Places", (mx0 + 30, KERB, mz0 + 8.5), 180,
                "at the clothes counter (the clothes purchase point)")


def showroom_block(city, i, j):
    x0, z0, x1, z1 = layout.lot_bounds(i, j)
    parent = city.group(f"Block_{i}_{j}_showroom", city.groups["Buildings"])
    sx0, sx1, sz0, sz1 = x0, x0 + 40, z1 - 30, z1
    gate_z = (sz0 + sz1) / 2
    g, door = hollow(city, "Showroom", parent, sx0, sz0, sx1, sz1, "W", gate_z, 7.0, "facade_glass",
                     [0.8, 0.86, 0.9, 1], height=6)
    show = city.group("ShowroomCars", g)
    for k, colour in enumerate(([0.8, 0.1, 0.1, 1], [0.1, 0.2, 0.6, 1], [0.9, 0.75, 0.1, 1])):
        car(city, show, sx0 + 16 + 8 * k, sz0 + 8, 0, colour, f"ShowCar{k}")
    solid(city, "ShopRow", parent, x0, z0, x1, sz0 - 6, 14, "facade_shop", [0.9, 0.8, 0.55, 1])
    solid(city, "Workshop", parent, sx1 + 6, sz0, x1, z1, 9, "facade_office", [0.7, 0.72, 0.7, 1])
    city.anchor("ShowroomEntrance", "Places", outside(door, "W", 3), 90, "outside the show room's gate")
    city.anchor("GarageGate", "Places", door, 90, "the show room's gate gap (zone \"GarageGate\", the gate set)")
    city.anchor("ShowroomCar", "Places", (sx0 + 24, KERB, sz0 + 13), 180,
                "beside the show-room cars (the car purchase point, zone \"buyCar\")")


def restaurant_block(city, i, j):
    x0, z0, x1, z1 = layout.lot_bounds(i, j)
    parent = fill(city, i, j, 3, (8, 16), "facade_shop", SHOP_TINTS, skip={(0, 0), (1, 0)})
    rx0, rx1, rz0, rz1 = x0 + 2, x0 + 28, z0, z0 + 20
    door_x = rx0 + 13
    g, door = hollow(city, "Restaurant", parent, rx0, rz0, rx1, rz1, "S", door_x, 2.6, "facade_shop",
                     [0.75, 0.35, 0.25, 1], upper=7)
    furniture(city, g, "Counter", rx0 + 13, rz1 - 3, (8, 1.1, 1), WOOD)
    for k, (tx, tz) in enumerate(((rx0 + 6, rz0 + 7), (rx0 + 20, rz0 + 7), (rx0 + 6, rz0 + 13),
                                  (rx0 + 20, rz0 + 13))):
        furniture(city, g, f"Table{k}", tx, tz, (1.4, 0.75, 1.4), [0.9, 0.88, 0.84, 1])
        chair(city, g, f"Chair{k}A", tx - 1.2, tz, 90)
        chair(city, g, f"Chair{k}B", tx + 1.2, tz, -90)
    # The kitchen in the north-east corner, behind a wall with its own door (the kitchen door set).
    kx0, kz0 = rx1 - 7, rz1 - 4.5
    kitchen_door_x = rx1 - 3.0
    tint = [0.92, 0.9, 0.84, 1]
    solid(city, "KitchenWallWest", g, kx0, kz0, kx0 + WALL, rz1 - WALL, STOREY, None, tint)
    half = KITCHEN_DOOR / 2
    solid(city, "KitchenWallA", g, kx0 + WALL, kz0, kitchen_door_x - half, kz0 + WALL, STOREY, None, tint)
    solid(city, "KitchenWallB", g, kitchen_door_x + half, kz0, rx1 - WALL, kz0 + WALL, STOREY, None, tint)
    solid(city, "KitchenLintel", g, kitchen_door_x - half, kz0, kitchen_door_x + half, kz0 + WALL,
          STOREY - DOOR_HEIGHT, None, tint, base=KERB + DOOR_HEIGHT)
    furniture(city, g, "Stove", kx0 + 2.0, rz1 - WALL - 0.5, (2.2, 0.9, 0.8), [0.3, 0.3, 0.32, 1])
    furniture(city, g, "Fridge", rx1 - WALL - 0.5, rz1 - WALL - 0.5, (0.8, 1.9, 0.8), WHITE)
    city.box("Awning", g, (door_x, KERB + 3.6, rz0 - 1.2), (8, 0.15, 2.4), [0.8, 0.15, 0.15, 1], solid=False)
    city.anchor("RestaurantEntrance", "Places", outside(door, "S", 3), 0, "outside the restaurant door")
    city.anchor("RestaurantDoor", "Places", door, 0, "the restaurant door gap (zone \"restaurantDoor\", the door set)")
    city.anchor("RestaurantInside", "Places", (door_x, KERB, rz0 + 4), 0, "just inside the restaurant")
    city.anchor("RestaurantTable", "Places", (rx0 + 20, KERB, rz0 + 10.5), 0,
                "beside the couple's table (zone \"sitAndTalkRestourant\", the seated pair)")
    city.anchor("KitchenDoor", "Places", (kitchen_door_x, KERB, kz0 + WALL / 2), 0,
                "the restaurant's kitchen door gap (the kitchen door set, opened from either side)")
    city.anchor("Kitchen", "Places", (kitchen_door_x - 1.0, KERB, kz0 + 2.2), 0, "inside the restaurant's kitchen")


def school_block(city, i, j):
    x0, z0, x1, z1 = layout.lot_bounds(i, j)
    parent = city.group(f"Block_{i}_{j}_school", city.groups["Buildings"])
    bx0, bx1, bz0, bz1 = x0 + 20, x0 + 80, z1 - 34, z1 - 4
    door_x = (bx0 + bx1) / 2
    # The school faces its yard to the south; the classroom is behind an inner wall in the east wing.
    g, door = hollow(city, "School", parent, bx0, bz0, bx1, bz1, "S", door_x, 3.0, "facade_brick",
                     [0.8, 0.5, 0.4, 1], upper=8)
    inner_x = bx0 + 40
    inner_door_z = bz0 + 8
    solid(city, "ClassroomWallA", g, inner_x, bz0 + WALL, inner_x + WALL, inner_door_z - 1.5, STOREY, "facade_brick",
          [0.9, 0.85, 0.75, 1])
    solid(city, "ClassroomWallB", g, inner_x, inner_door_z + 1.5, inner_x + WALL, bz1 - WALL, STOREY, "facade_brick",
          [0.9, 0.85, 0.75, 1])
    solid(city, "ClassroomLintel", g, inner_x, inner_door_z - 1.5, inner_x + WALL, inner_door_z + 1.5,
          STOREY - DOOR_HEIGHT, None, [0.9, 0.85, 0.75, 1], base=KERB + DOOR_HEIGHT)
    for r in range(3):
        for c in range(4):
            furniture(city, g, f"PupilDesk{r}{c}", inner_x + 5 + 3 * c, bz0 + 8 + 4 * r, (1.2, 0.75, 0.6), WOOD)
    furniture(city, g, "TeacherDesk", bx1 - 3, bz1 - 8, (1, 0.8, 2.2), WOOD)
    city.box("Blackboard", g, (bx1 - WALL - 0.06, KERB + 1.8, bz0 + 15), (0.05, 1.4, 5), [0.1, 0.25, 0.15, 1],
             solid=False)
    # The yard: a fence round the south with the gate gap in front of the door.
    fz = z0 + 4
    solid(city, "FenceWest", parent, x0 + 2, fz, door_x - 3, fz + 0.2, 1.6, None, DARK)
    solid(city, "FenceEast", parent, door_x + 3, fz, x1 - 2, fz + 0.2, 1.6, None, DARK)
    solid(city, "Gym", parent, x0 + 86, z1 - 40, x1, z1, 9, "facade_brick", [0.7, 0.55, 0.45, 1])
    city.anchor("SchoolGate", "Places", (door_x, KERB, fz - 2), 0, "outside the school yard's gate")
    city.anchor("SchoolYard", "Places", (door_x, KERB, bz0 - 12), 0, "in the school yard")
    city.anchor("SchoolDoor", "Places", door, 0, "the school door gap (zone \"schoolDoor\", the door set)")
    city.anchor("SchoolHall", "Places", (door_x - 6, KERB, bz0 + 6), 0, "the hall inside the school")
    city.anchor("ClassroomDoor", "Places", (inner_x + WALL / 2, KERB, inner_door_z), 90,
                "the classroom door gap (zone \"schoolInnerDoor\", the door set)")
    city.anchor("Classroom", "Places", (inner_x + 10, KERB, bz0 + 4.5), 90, "inside the classroom")
    city.anchor("TeacherSpot", "Places", (bx1 - 5, KERB, bz1 - 8), -90,
                "the teacher's place by the desk (zone \"HandShakeLvl9\", the handshake set)")
    city.anchor("ClassroomCamera", "Views", (inner_x + 3, KERB + 3, bz1 - 3),
                yaw_towards((inner_x + 3, 0, bz1 - 3), (bx1 - 5, 0, bz1 - 8)), "the classroom camera point")


def lake_block(city, i, j):
    x0, z0, x1, z1 = layout.lot_bounds(i, j)
    parent = city.group(f"Block_{i}_{j}_lake", city.groups["Buildings"])
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2 + 5
    hw, hd = 30.0, 22.0
    # A pond with a stone rim too high to step over; the water stands inside the rim.
    rim, rh = 0.8, 0.7
    for name, (a0, b0, a1, b1) in (("RimS", (cx - hw, cz - hd, cx + hw, cz - hd + rim)),
                                   ("RimN", (cx - hw, cz + hd - rim, cx + hw, cz + hd)),
                                   ("RimW", (cx - hw, cz - hd + rim, cx - hw + rim, cz + hd - rim)),
                                   ("RimE", (cx + hw - rim, cz - hd + rim, cx + hw, cz + hd - rim))):
        solid(city, name, parent, a0, b0, a1, b1, rh, None, STONE)
    city.box("Water", parent, (cx, KERB + rh - 0.25, cz), (2 * hw - 2 * rim, 0.4, 2 * hd - 2 * rim),
             [0.25, 0.45, 0.6, 1], texture="water")
    for k in range(6):
        bench(city, parent, cx - hw + 8 + k * 9, KERB, cz - hd - 3, 180, f"LakeBench{k}")
    for k in range(10):
        a = x0 + 4 + k * (x1 - x0 - 8) / 9
        tree(city, parent, a, KERB, z1 - 5, f"LakeTree{k}")
    city.box("Jetty", parent, (cx + 10, KERB + rh + 0.05, cz - hd + 4), (3, 0.1, 6), WOOD, solid=False)
    city.anchor("Lake", "Views", (cx, KERB + rh - 0.05, cz), 0, "the middle of the pond (the zone named \"lake\")")
    city.anchor("LakeShore", "Places", (cx, KERB, cz - hd - 6), 0, "on the path by the pond's south rim")
    city.anchor("PhotoShoot", "Places", (cx + hw + 6, KERB, cz), -90, "the photo shoot by the pond (zone \"Snap\")")
    city.anchor("PhotoCamera", "Views", (cx + hw + 14, KERB + 1.7, cz - 4),
                yaw_towards((cx + hw + 14, 0, cz - 4), (cx + hw + 6, 0, cz)), "the \"camPoint\" of the photo shoot")


def park_block(city, i, j):
    x0, z0, x1, z1 = layout.lot_bounds(i, j)
    parent = city.group(f"Block_{i}_{j}_park", city.groups["Buildings"])
    for k in range(18):
        tx, tz = city.uniform(x0 + 6, x1 - 6), city.uniform(z0 + 6, z1 - 6)
        if abs(tx - (x0 + x1) / 2) < 8 and abs(tz - (z0 + z1) / 2) < 8:
            continue  # the middle stays open
        tree(city, parent, tx, KERB, tz, f"ParkTree{k}")
    for k in range(4):
        bench(city, parent, (x0 + x1) / 2 - 6 + 4 * k, KERB, (z0 + z1) / 2 - 6, 0, f"ParkBench{k}")
    if (i, j) == (2, 5):
        city.anchor("Park", "Places", ((x0 + x1) / 2, KERB, (z0 + z1) / 2), 0, "the open middle of the park")
        city.anchor("CameraManMeeting", "Places", ((x0 + x1) / 2 + 3, KERB, (z0 + z1) / 2 + 3), 180,
                    "where the camera man waits (zone \"meetWithCamMan\", the handshake doubles)")
    elif (i, j) == (1, 6):
        city.anchor("NorthPark", "Places", ((x0 + x1) / 2, KERB, (z0 + z1) / 2), 0,
                    "the open middle of the park north of the pond, off every level's route (the park gang)")


def stunt_block(city, i, j):
    x0, z0, x1, z1 = layout.lot_bounds(i, j)
    parent = city.group(f"Block_{i}_{j}_stunts", city.groups["Buildings"])
    # An asphalt yard open to the west street; a ramp in its middle that cars jump from eastwards.
    city.box("Yard", parent, ((x0 + x1) / 2, KERB + 0.01, (z0 + z1) / 2), (x1 - x0, 0.02, z1 - z0), [0.34, 0.34, 0.36, 1],
             texture="asphalt", solid=False)
    cz = (z0 + z1) / 2
    rx = x0 + 40
    length, rise = 14.0, 2.8
    pitch = math.degrees(math.atan2(rise, length))
    # Tilted up towards the east.
    city.box("Ramp", parent, (rx, KERB + rise / 2 - 0.2, cz), (6, 0.4, math.hypot(length, rise)), [0.8, 0.6, 0.1, 1],
             yaw=90, pitch=-pitch)
    for k in range(5):
        city.box(f"Barrel{k}", parent, (x1 - 6, KERB + 0.6, z0 + 20 + 12 * k), (1.2, 0.6, 1.2), [0.8, 0.2, 0.1, 1],
                 shape="Cylinder")
    city.anchor("StuntStart", "Roads", (x0 + 8, KERB, cz), 90, "the yard's run-up to the ramp, facing east")
    city.anchor("StuntRamp", "Roads", (rx, KERB, cz), 90, "the ramp (zone \"stuntCutscene\")")
    city.anchor("StuntLanding", "Roads", (rx + 35, KERB, cz), 90, "where the jump lands (zone \"DetectStuntVehicle\")")
    city.anchor("StuntCamera1", "Views", (rx - 10, KERB + 3, cz - 14),
                yaw_towards((rx - 10, 0, cz - 14), (rx, 0, cz)), "the first stunt camera point")
    city.anchor("StuntCamera2", "Views", (rx + 25, KERB + 4, cz + 16),
                yaw_towards((rx + 25, 0, cz + 16), (rx + 10, 0, cz)), "the second stunt camera point")


def restaurant_street(city, i, j):
    if (i, j) == (5, 5):
        restaurant_block(city, i, j)
    else:
        fill(city, i, j, 3, (8, 16), "facade_shop", SHOP_TINTS)


STORY_BLOCKS = {"office": office_block, "stage": stage_block, "mall": mall_block, "showroom": showroom_block,
                "restaurants": restaurant_street, "school": school_block, "lake": lake_block, "park": park_block,
                "stunts": stunt_block}
