"""The opening cut-scene sets of the ten story levels: each a small scene of figures posed by the
figure clips (walking ones move on), placed where the level's story happens, with a camera of its
own that is on for as long as its set is (it is drawn over the cut-scene camera) and moves slowly
in. The director shows a level's set for its seconds before the level's statement. Provides
"cutsceneSets": (set object, seconds) for each level, to the level controller."""
import math

from make_figures import clips
from scene_tools import comp

ORDER = 80

# The set cameras draw over the scene's cameras (the cut-scene camera is at depth 0) and under
# the mini-map.
SET_CAMERA_DEPTH = 3
WALK_SPEED = 1.3  # metres per second, about the figures' walking clip

# Each level: the anchor the set stands on (facing its yaw), the seconds it runs, its camera
# (position in the set's frame, and the point it looks at), and its figures:
# (model, clip, (x, z) in the set's frame, yaw in the set's frame, metres per second forward).
LEVELS = [
    # Level 1: the young man arrives in the city with his two bodyguards; fans cheer at the kerb.
    dict(anchor="StartPoint0", seconds=4, camera=((1.5, 2.2, 9.0), (0, 1.2, 3.0)), figures=[
        ("Player0", "walk", (0, 0), 0, WALK_SPEED),
        ("Bodyguard", "walk", (-1.3, -1.6), 0, WALK_SPEED),
        ("Bodyguard", "walk", (1.3, -1.6), 0, WALK_SPEED),
        ("Bystander0", "dance", (-3.2, 5.0), 150, 0),
        ("Bystander3", "jump", (3.0, 5.5), -150, 0),
        ("Bystander5", "dance", (-2.4, 7.0), 170, 0),
    ]),
    # Level 2: the camera man waits in the park while people stroll by.
    dict(anchor="CameraManMeeting", seconds=3, camera=((5.0, 2.0, 8.0), (0, 1.2, 0)), origin=(3.0, -4.0),
         figures=[
             ("CameraMan", "idle", (0, 0), 20, 0),
             ("Bystander1", "walk", (-5, 3), 90, WALK_SPEED),
             ("Bystander4", "walk", (4, -2), -90, WALK_SPEED),
         ]),
    # Level 3: fans wait at the stunt ramp; the camera man is ready.
    dict(anchor="StuntRamp", seconds=3, camera=((-6.0, 3.0, 10.0), (0, 1.0, 0)), origin=(0.0, -12.0),
         figures=[
             ("CameraMan", "idle", (0, 0), 90, 0),
             ("Bystander2", "jump", (-2, 2), 120, 0),
             ("Bystander0", "dance", (-3, -1), 60, 0),
             ("Bystander5", "jump", (-1, -2.5), 30, 0),
         ]),
    # Level 4: the agency's office; staff walk in for the day.
    dict(anchor="OfficeEntrance", seconds=3, camera=((4.0, 2.5, 7.0), (0, 1.2, 0)), origin=(0.0, 2.0),
         figures=[
             ("Bystander3", "walk", (-1, 3), 180, WALK_SPEED),
             ("Bystander4", "walk", (1.5, 5), 180, WALK_SPEED),
             ("Guard", "idle", (2.5, -1), 200, 0),
         ]),
    # Level 5: the prank spots: people pass by, not knowing what is coming.
    dict(anchor="PrankSpot1", seconds=3, camera=((-5.0, 2.0, 7.0), (0, 1.2, 0)), origin=(0.0, 3.0),
         figures=[
             ("Bystander1", "walk", (-3, 0), 90, WALK_SPEED),
             ("Bystander2", "walk", (3, 2), -90, WALK_SPEED),
             ("CameraMan", "sit", (4, -2), -60, 0),
         ]),
    # Level 6: the girlfriend waits for him, looking at the time.
    dict(anchor="GirlfriendMeeting", seconds=3, camera=((3.0, 1.9, 6.0), (0, 1.3, 0)), origin=(2.0, 2.0),
         figures=[
             ("Girlfriend", "idle", (0, 0), 10, 0),
             ("Bystander0", "walk", (-4, 3), 90, WALK_SPEED),
         ]),
    # Level 7: shoppers stream into the mall.
    dict(anchor="MallEntrance", seconds=3, camera=((-7.0, 2.5, 4.0), (0, 1.2, 0)), origin=(-4.0, 0.0),
         figures=[
             ("Bystander5", "walk", (-1, -1), 90, WALK_SPEED),
             ("Bystander3", "walk", (-3, 1), 90, WALK_SPEED),
             ("Girlfriend", "idle", (1, 2.5), 200, 0),
         ]),
    # Level 8: a bigger crowd at the stunt yard this time.
    dict(anchor="StuntRamp", seconds=3, camera=((-7.0, 3.5, 11.0), (0, 1.0, 0)), origin=(0.0, 12.0),
         figures=[
             ("Bystander0", "dance", (-2, 0), 150, 0),
             ("Bystander1", "jump", (0, 1), 180, 0),
             ("Bystander2", "dance", (2, 0), 210, 0),
             ("Bystander4", "jump", (-1, 2.5), 170, 0),
             ("CameraMan", "idle", (3, 2), 200, 0),
         ]),
    # Level 9: the school: the teacher greets the pupils at the gate.
    dict(anchor="SchoolGate", seconds=3, camera=((4.0, 2.2, -7.0), (0, 1.2, 1.0)), origin=(0.0, 3.0),
         figures=[
             ("Teacher", "idle", (0, 1), 180, 0),
             ("Bystander1", "walk", (-1.5, -3), 0, WALK_SPEED),
             ("Bystander4", "walk", (1.0, -4), 0, WALK_SPEED),
         ]),
    # Level 10: back to the office, where the camera man waits with good news.
    dict(anchor="OfficeEntrance", seconds=3, camera=((-4.0, 2.2, 6.0), (0, 1.2, 0)), origin=(-2.0, 3.0),
         figures=[
             ("CameraMan", "dance", (0, 0), 160, 0),
             ("Bystander2", "idle", (1.5, 0.5), 220, 0),
         ]),
]


def look_rotation(frm, to):
    """(pitch, yaw, 0) in degrees that turns +Z from `frm` towards `to` (a positive pitch looks down)."""
    dx, dy, dz = (to[i] - frm[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return (pitch, yaw, 0)


def clip_lengths():
    return {name: (c["length"], c.get("loop", False)) for name, c in clips().items()}


def build(s, city):
    lengths = clip_lengths()
    root = s.obj("OpeningCutscenes")
    sets = []
    for level, spec in enumerate(LEVELS):
        a = city.anchor_named(spec["anchor"])
        yaw = math.radians(a.yaw)
        ox, oz = spec.get("origin", (0.0, 0.0))
        # The set's origin, moved in the anchor's frame so that it stands clear of the story's props.
        at = (a.position[0] + ox * math.cos(yaw) + oz * math.sin(yaw), a.position[1],
              a.position[2] - ox * math.sin(yaw) + oz * math.cos(yaw))
        cut = s.obj(f"OpeningCutsceneLevel{level + 1}", root, active=False, position=at, rotation=(0, a.yaw, 0))
        for k, (model, clip, (x, z), face, speed) in enumerate(spec["figures"]):
            length, loop = lengths[clip]
            parts = [comp("CharacterModel", model=model),
                     comp("Animation", playAutomatically=True, clip=clip,
                          clips=[{"name": clip, "length": length, "loop": True}])]
            if speed:
                parts.append(comp("UpDownObjectC", moveX=0, moveY=0, moveZ=speed, duration=60))
            s.obj(f"{model}{k}", cut, position=(x, 0, z), rotation=(0, face, 0), components=parts)
        eye, target = spec["camera"]
        toward = [target[i] - eye[i] for i in range(3)]
        dist = math.sqrt(sum(v * v for v in toward))
        # It moves in along its view by a fifth of the way over the cut-scene.
        speed = 0.2 * dist / spec["seconds"]
        s.obj("SetCamera", cut, position=eye, rotation=look_rotation(eye, target),
              components=[comp("Camera", depth=SET_CAMERA_DEPTH),
                          comp("UpDownObjectC", moveX=0, moveY=0, moveZ=speed, duration=60)])
        sets.append((cut, spec["seconds"]))
    s.provide("cutsceneSets", sets)
