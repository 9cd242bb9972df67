"""The doors that swing on their hinges in "MainScene", and the scene events that work them:
the restaurant's kitchen door (opened from the dining room or from the kitchen, by
OpenKitchenDoor) and the player's front door at home, by level 9's start (OpenDoor). Each door is
a solid leaf on a hinge with its animator ("swing_door": the bool "RightDoor" swings it open, and
clearing it swings it shut) and a zone before it whose events open it for a moment, the collider
off meanwhile. The car's door zones of every level let go of the joystick's touch as the player
gets in (DisableJoyStick). Runs after the story director's zones (story_director.py)."""
import math

from city.buildings import DOOR_HEIGHT, KITCHEN_DOOR
from city.places import DOOR_STEP
from scene_tools import comp, ref

ORDER = 97

HOUSE_DOOR_HEIGHT = 2.4
SWING = 95  # degrees the leaf turns open
SWING_SECONDS = 0.6  # matches the controller's clips
ZONE_HEIGHT = 3.0


def swing_door(s, parent, name, at, yaw, width, height, colour, outward):
    """A door set whose gap is centred at `at`, facing `yaw`; the leaf opens towards the set's
    forward (+Z) or, `outward`, its back. Returns the hinge object, which carries the door's
    collider and animator (what the door sequences are given)."""
    door_set = s.obj(name, parent, position=at, rotation=(0, yaw, 0))
    turn = SWING if outward else -SWING
    opened = [0, turn, 0]
    hinge = s.obj("Door", door_set, position=(-width / 2, 0, 0), components=[
        comp("BoxCollider", size=[width, height, 0.1], center=[width / 2, height / 2, 0]),
        comp("Animator", controller="swing_door"),
        comp("TransformTrack", state="Open", keys=[{"t": 0}, {"t": SWING_SECONDS, "rotation": opened}]),
        comp("TransformTrack", state="Closing", keys=[{"t": 0, "rotation": opened}, {"t": SWING_SECONDS}]),
    ])
    s.obj("Leaf", hinge, position=(width / 2, height / 2, 0), scale=(width - 0.04, height - 0.02, 0.08),
          components=[comp("MeshRenderer", shape="Box", color=list(colour))])
    for side in (-1, 1):
        s.obj("Knob", hinge, position=(width - 0.14, 1.0, 0.07 * side), scale=(0.07, 0.07, 0.07),
              components=[comp("MeshRenderer", shape="Sphere", color=[0.85, 0.75, 0.3, 1])])
    return door_set, hinge


def door_zone(s, parent, name, at, size, method, door):
    """A trigger before a door whose scene event opens it on every entry of the walking player."""
    return s.obj(name, parent, position=at, components=[
        comp("BoxCollider", isTrigger=True, size=list(size)),
        comp("ZoneEvents", onPlayerEnter=[{"target": ref(s.take("levelController")), "component": "UsefulFunctions",
                                           "method": method, "argument": ref(door)}])])


def build(s, city):
    controller = s.take("levelController")
    root = s.obj("SceneDoors")

    # --- the restaurant's kitchen door: it opens into the kitchen ------------------------------
    gap = city.anchor_named("KitchenDoor")
    x, y, z = gap.position
    # The gap's full height: the lintel of the city's inner doors starts at its DOOR_HEIGHT.
    _, kitchen = swing_door(s, root, "KitchenDoorSet", gap.position, gap.yaw, KITCHEN_DOOR - 0.04, DOOR_HEIGHT - 0.02,
                            [0.85, 0.85, 0.8, 1], outward=False)
    # One zone on each side of the wall (the anchor faces into the kitchen, +Z).
    door_zone(s, root, "KitchenDoorDiningSide", (x, y + ZONE_HEIGHT / 2, z - 1.1), (2.8, ZONE_HEIGHT, 1.4),
              "OpenKitchenDoor", kitchen)
    door_zone(s, root, "KitchenDoorKitchenSide", (x, y + ZONE_HEIGHT / 2, z + 1.1), (2.8, ZONE_HEIGHT, 1.4),
              "OpenKitchenDoor", kitchen)

    # --- the player's front door: the house is solid, so it opens outwards onto the step ---------
    step = next((a for a in city.anchors if a.name == "HomeDoorStep"), None)
    if step:
        sx, sy, sz = step.position
        # The step faces the house; the door stands a hand's width off its wall.
        fx, fz = math.sin(math.radians(step.yaw)), math.cos(math.radians(step.yaw))
        ahead = DOOR_STEP - 0.1
        front = (sx + fx * ahead, sy, sz + fz * ahead)
        door_set, home = swing_door(s, root, "HomeDoorSet", front, step.yaw, 1.2, HOUSE_DOOR_HEIGHT,
                                    [0.45, 0.18, 0.12, 1], outward=True)
        # The dark hall behind the door, seen while it stands open.
        s.obj("Doorway", door_set, position=(0, HOUSE_DOOR_HEIGHT / 2, 0.07), scale=(1.2, HOUSE_DOOR_HEIGHT, 0.02),
              components=[comp("MeshRenderer", shape="Box", color=[0.08, 0.07, 0.07, 1])])
        door_zone(s, root, "HomeDoorZone", (sx + fx * 0.3, sy + ZONE_HEIGHT / 2, sz + fz * 0.3),
                  (2.4, ZONE_HEIGHT, 2.0), "OpenDoor", home)

    # --- the car's door zones let go of the joystick ---------------------------------------------
    for o in s.objects:
        if o["name"].startswith("sitInCar_"):
            s.add_component(o["id"], comp("ZoneEvents", onPlayerEnter=[
                {"target": ref(controller), "component": "UsefulFunctions", "method": "DisableJoyStick"}]))
