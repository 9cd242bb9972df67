"""The level start points, the vehicle spots beside them, the enemies' areas and the story's
street places, all on pavements or in parking lanes. `reserve` runs before the furniture is
placed, so no lamp post, tree, bench or parked car stands on them."""
from . import layout, yaw_towards
from .layout import KERB

# Per level (index 0 to 9): the pavement of the start point, as block (i, j), side and the
# fraction along that side, and the place the level heads for first (an anchor name).
LEVEL_STARTS = [
    ((4, 3), "N", 0.7, "StageFront"),         # level 1: the stage show
    ((3, 5), "W", 0.5, "CameraManMeeting"),   # level 2: the camera man and the photo shoot
    ((6, 3), "N", 0.3, "StuntRamp"),          # level 3: the first stunt drive
    ((3, 3), "E", 0.8, "OfficeEntrance"),     # level 4: the office visit
    ((4, 5), "S", 0.5, "PrankSpot1"),         # level 5: the pranks
    ((4, 4), "S", 0.2, "GirlfriendMeeting"),  # level 6: the restaurant date (also free roam)
    ((4, 4), "E", 0.3, "MallEntrance"),       # level 7: shopping and the car
    ((6, 5), "S", 0.3, "StuntRamp"),          # level 8: the second stunt drive
    ((2, 1), "N", 0.5, "SchoolGate"),         # level 9: the school visit
    ((3, 4), "S", 0.7, "OfficeEntrance"),     # level 10: the second office visit
]
# Where each level's enemies gather, on the way to its first place.
ENEMY_AREAS = [((4, 4), "W", 0.4), ((3, 5), "N", 0.3), ((6, 3), "W", 0.6), ((3, 3), "N", 0.5),
               ((4, 5), "W", 0.5), ((4, 5), "E", 0.3), ((5, 4), "S", 0.6), ((6, 5), "W", 0.6),
               ((2, 1), "E", 0.5), ((3, 4), "E", 0.3)]
STREET_PLACES = [
    ("PrankSpot1", (4, 5), "S", 0.8, "the first spider prank (zone \"fearGirl\", the girl's set)"),
    ("PrankSpot2", (5, 5), "W", 0.7, "the second spider prank (the man's set)"),
    ("ThanksSpot", (4, 5), "E", 0.6, "the closing thanks of level 5 (zone \"sayThanks\")"),
    ("GirlfriendMeeting", (4, 5), "S", 0.25, "where the girlfriend waits (zone \"talkWithGF\")"),
]
INSET = 2.6  # metres inside the kerb: clear of the lamps and trees


def pavement_point(block, side, f, inset=INSET):
    x0, z0, x1, z1 = layout.block_bounds(*block)
    return {"N": (x0 + f * (x1 - x0), KERB, z1 - inset), "S": (x0 + f * (x1 - x0), KERB, z0 + inset),
            "E": (x1 - inset, KERB, z0 + f * (z1 - z0)), "W": (x0 + inset, KERB, z0 + f * (z1 - z0))}[side]


def parking_spot(block, side, f):
    """The parking lane beyond that kerb, and the heading with the kerb on the car's right."""
    x, _, z = pavement_point(block, side, f, inset=-(layout.ROAD / 2 - layout.PARKING_LANE))
    yaw = {"N": 90, "S": -90, "E": 0, "W": 180}[side]
    return (x, 0.05, z), yaw


def reserve(city):
    for block, side, f, _ in LEVEL_STARTS:
        x, _, z = pavement_point(block, side, f)
        city.reserved.append((x, z, 4.0))
        (vx, _, vz), _ = parking_spot(block, side, f)
        city.reserved.append((vx, vz, 8.0))
    for block, side, f in ENEMY_AREAS:
        x, _, z = pavement_point(block, side, f)
        city.reserved.append((x, z, 4.0))
    for _, block, side, f, _ in STREET_PLACES:
        x, _, z = pavement_point(block, side, f)
        city.reserved.append((x, z, 4.0))


def build(city):
    for name, block, side, f, about in STREET_PLACES:
        p = pavement_point(block, side, f)
        city.anchor(name, "Places", p, {"N": 0, "S": 180, "E": 90, "W": -90}[side], about)
    for level, (block, side, f, heads_for) in enumerate(LEVEL_STARTS):
        p = pavement_point(block, side, f)
        # A city too small for that place (the benchmarks' half city) faces north instead.
        goal = next((a.position for a in city.anchors if a.name == heads_for), (p[0], p[1], p[2] + 1))
        about = f"level {level + 1} starts here, heading for {heads_for}"
        if level == 5:
            about += "; free roam starts here too"
        city.anchor(f"StartPoint{level}", "Places", p, yaw_towards(p, goal), about)
        spot, yaw = parking_spot(block, side, f)
        city.anchor(f"VehicleSpot{level}", "Roads", spot, yaw, f"the main vehicle's place in level {level + 1}")
        view = (p[0] - 12, p[1] + 8, p[2] - 12)
        city.anchor(f"LevelView{level}", "Views", view, yaw_towards(view, p),
                    f"a camera point looking at level {level + 1}'s start")
    home_door_step(city)
    for level, (block, side, f) in enumerate(ENEMY_AREAS):
        city.anchor(f"EnemyArea{level}", "Places", pavement_point(block, side, f), 0,
                    f"where level {level + 1}'s enemies gather")


# The player's home: the house behind level 9's start point (he sets off from it to his old
# school across the street), cell (1, 2) of its residential block, whose front faces north.
HOME_BLOCK, HOME_HOUSE = (2, 1), "Building_1_2"
DOOR_STEP = 1.4  # metres from the front wall to where the walker stands at the door


def home_door_step(city):
    scene = city.scene
    group = next((o["id"] for o in scene.objects
                  if o["name"] == f"Block_{HOME_BLOCK[0]}_{HOME_BLOCK[1]}_residential"), None)
    house = next((o for o in scene.objects if o.get("parent") == group and o["name"] == HOME_HOUSE), None)
    if house is None:
        return  # a city too small for that block (the benchmarks' half city)
    (hx, _, hz), (sx, _, sz) = house["position"], house["scale"]
    start = city.anchor_named("StartPoint8").position
    # Facing the start point, moved along the front to fall between two of its windows.
    x = min(max(start[0] - 0.7, hx - sx / 2 + 2), hx + sx / 2 - 2)
    city.anchor("HomeDoorStep", "Places", (x, KERB, hz + sz / 2 + DOOR_STEP), 180,
                "at the player's front door, facing it (the home door set)")
