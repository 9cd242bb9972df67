"""The sets of the stage show (level 1) and of the camera man's meeting and photo shoot (level 2):
the audience, lights and fireworks of the stage square, the dancing double with the stage camera
and the bodyguards on stage; the camera man with the handshake double in the park (the talk
after it is the conversations' module's); the posed pair by the pond, the cut-scene camera, the
picture camera with its "camPoint", and the photo panel with its shutter. Fills in the director's fields for them."""
import math
import random

from scene_tools import comp, rect, ref

ORDER = 96

STAGE_CAMERA_SECONDS = 16  # the three dance phases
SNAP_SECONDS = 7           # the photo shoot's cut-scene
AUDIENCE_ROWS, AUDIENCE_PER_SIDE = 3, 5
LAMP_COLOURS = [[1.0, 0.2, 0.7], [0.2, 0.8, 1.0], [1.0, 0.85, 0.2], [0.5, 1.0, 0.3]]
FIRE = [[1.0, 0.85, 0.3, 0.95], [1.0, 0.5, 0.1, 0.85], [1.0, 0.25, 0.05, 0.7]]
WHITE = [1, 1, 1, 0.9]


def local_offset(base, yaw, point):
    """`point` in the axes of an object at `base` turned `yaw` degrees (x right, z forward)."""
    dx, dy, dz = (point[i] - base[i] for i in range(3))
    s, c = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    return [dx * c - dz * s, dy, dx * s + dz * c]


def track(keys, look_at=None):
    fields = {"keys": [{"t": t, "position": list(p), "rotation": list(r)} for t, p, r in keys]}
    if look_at:
        fields["lookAt"] = ref(look_at)
    return comp("TransformTrack", **fields)


def figure(s, name, parent, at, yaw, model, active=True, animator=None, clip=None, components=()):
    parts = [comp("CharacterModel", model=model)]
    if animator:
        parts.append(comp("Animator", controller=animator))
    if clip:
        parts.append(comp("Animation", playAutomatically=True, clip=clip, clips=[{"name": clip, "length": 2.0,
                                                                                   "loop": True}]))
    return s.obj(name, parent, active=active, position=at, rotation=(0, yaw, 0), components=parts + list(components))


def stage_show(s, city):
    stage = city.anchor_named("Stage")
    sx, sy, sz = stage.position
    root = s.obj("StageShow")

    # The crowd in two blocks either side of the aisle to the steps, cheering or dancing along.
    audience = s.obj("Audience", root)
    ax, ay, az = city.anchor_named("StageAudience").position
    rng = random.Random(city.seed + 7100)
    for row in range(AUDIENCE_ROWS):
        for k in range(AUDIENCE_PER_SIDE):
            for side in (-1, 1):
                x = ax + side * (4.5 + 1.6 * k) + rng.uniform(-0.3, 0.3)
                z = az + 2.2 * row + rng.uniform(-0.3, 0.3)
                clip = ["cheer", "dance", "cheer", "dance2"][(row + k + (side > 0)) % 4]
                n = len([o for o in s.objects if o.get("parent") == audience])
                figure(s, f"Fan{n}", audience, (x, ay, z), rng.uniform(-15, 15), f"Bystander{n % 6}", clip=clip)

    # Lamps on the two light trusses and a bar between them; each lamp sweeps a beam over the stage.
    lights = s.obj("StageLights", root)
    truss_z, top = sz - 2, 8.15  # the trusses stand 3 m behind the stage's front edge
    s.obj("LightBar", lights, position=(sx, top, truss_z), scale=(26, 0.4, 0.4),
          components=[comp("MeshRenderer", shape="Box", color=[0.1, 0.1, 0.12, 1])])
    for k, x in enumerate((-12.5, -6, 0, 6, 12.5)):
        colour = LAMP_COLOURS[k % len(LAMP_COLOURS)]
        s.obj(f"Lamp{k}", lights, position=(sx + x, top - 0.4, truss_z),
                     components=[comp("MeshRenderer", shape="Box", color=colour + [1])], scale=(0.7, 0.5, 0.7))
        sweep = s.obj(f"Sweep{k}", lights, position=(sx + x, top - 0.6, truss_z),
                      rotation=(0, 180 + 25 * (k - 2), 0),
                      components=[comp("RotateObjectC", rotateX=0, rotateY=(25 if k % 2 else -25), rotateZ=0)])
        tilt = s.obj("Tilt", sweep, rotation=(55, 0, 0))
        # A cylinder stands along its y axis: turned to lie along the tilt's forward.
        s.obj("Beam", tilt, position=(0, 0, 4), rotation=(90, 0, 0), scale=(0.9, 8, 0.9),
              components=[comp("MeshRenderer", shape="Cylinder", color=colour + [0.18])])

    # Fireworks along the front edge of the stage: balls of fire that shoot up and fall back.
    fireworks = s.obj("StageFireworks", root, active=False)
    for k, x in enumerate((-10, -6, -2, 2, 6, 10)):
        burst = s.obj(f"Burst{k}", fireworks, position=(sx + x, sy, sz - 4.5))
        for m, (dx, dz, size) in enumerate(((0, 0, 0.9), (0.4, 0.2, 0.6), (-0.35, -0.2, 0.55), (0.1, -0.4, 0.5))):
            s.obj(f"Flame{m}", burst, position=(dx, 0.3 + 0.2 * m, dz), scale=(size, size, size),
                  components=[comp("MeshRenderer", shape="Sphere", color=FIRE[m % len(FIRE)]),
                              comp("UpDownObjectC", moveX=0, moveY=3.0 + 0.6 * ((k + m) % 3), moveZ=0,
                                   duration=1.0)])

    # The dancing double, in the middle of the stage facing the crowd.
    dancer = figure(s, "DancingPlayer", root, stage.position, stage.yaw, "Player0", active=False, animator="dancer")

    # The stage camera: from the crowd's right it swings across the front and in, watching the dancer.
    look = s.obj("DancerLookPoint", root, position=(sx, sy + 1.2, sz))
    cam_at = city.anchor_named("StageCamera").position
    cam_yaw = math.degrees(math.atan2(sx - cam_at[0], sz - cam_at[2]))
    arc = []
    for n in range(9):
        f = n / 8
        angle = math.radians(28 - 56 * f)  # from the right of the aisle to its left
        dist = 19 - 8 * math.sin(math.pi * f) - 3 * f
        point = (sx + dist * math.sin(angle), cam_at[1] + 1.5 * math.sin(math.pi * f), sz - dist * math.cos(angle))
        arc.append((round(STAGE_CAMERA_SECONDS * f, 2), local_offset(cam_at, cam_yaw, point), (0, 0, 0)))
    stage_cam = s.obj("StageCamera", root, active=False, position=cam_at, rotation=(0, cam_yaw, 0),
                      components=[comp("Camera", depth=2), comp("Animator", enabled=False, controller="camera_move"),
                                  track(arc, look)])

    # The bodyguards take their places either side of the steps, facing the crowd.
    guards = s.obj("BodyguardsOnStage", root, active=False)
    for k, anchor in enumerate(("StageGuardLeft", "StageGuardRight")):
        a = city.anchor_named(anchor)
        figure(s, f"StageBodyguard{k + 1}", guards, a.position, 180, "Bodyguard")
    return dict(audience=ref(audience), explosionPrtcles_parent=ref(fireworks), dancingPlayer=ref(dancer),
                danceFollowCam=ref(stage_cam), bodyguardsOnStage=ref(guards))


def camera_man_meeting(s, city, follow_point):
    meet = city.anchor_named("CameraManMeeting")
    mx, my, mz = meet.position
    root = s.obj("CameraManMeetingSet")
    # He waits facing the path the player comes by; once the talk ends he follows on the mesh.
    camera_man = figure(s, "CameraMan", root, meet.position, meet.yaw, "CameraMan", animator="handshake", components=[
        comp("NavMeshAgent", speed=5.5, stoppingDistance=2.5, acceleration=12),
        comp("MoveTo", enabled=False, goal=ref(follow_point))])
    s.obj("CameraBag", camera_man, position=(0.32, 0.95, 0), scale=(0.16, 0.3, 0.36),
          components=[comp("MeshRenderer", shape="Box", color=[0.12, 0.12, 0.14, 1])])
    ahead = math.radians(meet.yaw)
    at = (mx + 1.1 * math.sin(ahead), my, mz + 1.1 * math.cos(ahead))
    double = figure(s, "HandshakePlayer", root, at, meet.yaw + 180, "Player0", active=False, animator="handshake")
    return dict(handshake_cameraMan=ref(camera_man), handshakePlayer=ref(double))


def photo_shoot(s, city, controller):
    spot = city.anchor_named("PhotoShoot").position
    point = city.anchor_named("PhotoCamera")
    px, py, pz = point.position
    root = s.obj("PhotoShootSet")
    towards_camera = math.degrees(math.atan2(px - spot[0], pz - spot[2]))
    posed = figure(s, "PlayerWithPos", root, spot, towards_camera, "Player0", active=False, clip="pose")
    # The camera man a step to the side of the picture's point, camera to his eye.
    side = math.radians(point.yaw + 90)
    man_at = (px + 0.9 * math.sin(side), 0.15, pz + 0.9 * math.cos(side))
    snap_man = figure(s, "CamManSnapPos", root, man_at, point.yaw, "CameraMan", active=False, clip="photo")
    s.obj("Camera", snap_man, position=(0, 1.55, 0.32), scale=(0.22, 0.16, 0.14),
          components=[comp("MeshRenderer", shape="Box", color=[0.1, 0.1, 0.1, 1])])
    s.obj("CamPoint", root, tag="camPoint", position=point.position, rotation=(6, point.yaw, 0))

    # The cut-scene: a camera circling the pair by the water.
    look = s.obj("SnapLookPoint", root, position=(spot[0], 1.3, spot[2]))
    snap_set = s.obj("SnapCutscene", root, active=False)
    start = (spot[0] + 6, 2.2, spot[2] - 5)
    circle = []
    for n in range(8):
        f = n / 7
        angle = math.radians(140 - 110 * f)
        dist = 6.5 - 2.5 * f
        p = (spot[0] + dist * math.sin(angle), 2.2 - 0.6 * f, spot[2] + dist * math.cos(angle))
        circle.append((round(SNAP_SECONDS * f, 2), local_offset(start, 0, p), (0, 0, 0)))
    s.obj("SnapCutsceneCamera", snap_set, position=start,
          components=[comp("Camera", depth=3), comp("Animator", controller="camera_move"), track(circle, look)])

    # The picture camera: at the camPoint once the panel shows; the shutter gives it a short kick.
    kick = [(0, (0, 0, 0), (0, 0, 0)), (0.15, (0, 0, 0.35), (-2, 0, 0)), (0.45, (0, 0, 0.05), (1, 0, 0)),
            (2.0, (0, 0, 0), (0, 0, 0))]
    picture_cam = s.obj("SnapPictureCamera", root, active=False, position=point.position,
                        rotation=(6, point.yaw, 0),
                        components=[comp("Camera", depth=3, fieldOfView=45),
                                    comp("Animator", enabled=False, controller="camera_move"), track(kick)])

    # The photo panel: a viewfinder over the picture camera's view, and the shutter.
    canvas = s.obj("PhotoCanvas", components=[comp("Canvas", sortingOrder=4)])
    panel = s.obj("PhotoPanel", canvas, active=False, components=[rect((1280, 720))])
    for k, (x, y) in enumerate(((-1, 1), (1, 1), (-1, -1), (1, -1))):
        s.obj(f"CornerH{k}", panel, components=[rect((90, 8), (x * 395, y * 246)), comp("Image", color=WHITE)])
        s.obj(f"CornerV{k}", panel, components=[rect((8, 90), (x * 436, y * 205)), comp("Image", color=WHITE)])
    s.obj("CrossH", panel, components=[rect((40, 4)), comp("Image", color=WHITE)])
    s.obj("CrossV", panel, components=[rect((4, 40)), comp("Image", color=WHITE)])
    s.obj("Rec", panel, components=[rect((22, 22), (-400, 280)), comp("Image", color=[0.95, 0.1, 0.1, 1])])
    s.obj("RecLabel", panel, components=[rect((120, 40), (-330, 280)),
                                         comp("Text", text="REC", fontSize=26, alignment="MiddleLeft")])
    s.obj("Hint", panel, components=[rect((700, 50), (0, -300)),
                                     comp("Text", text="Frame the shot and press the shutter", fontSize=28,
                                          alignment="MiddleCenter")])
    shutter = s.obj("CamButton", panel, components=[
        rect((140, 140), (540, 0)), comp("Image", color=[0.95, 0.95, 0.95, 0.9]),
        comp("Button", onClick=[{"target": ref(controller), "component": "UsefulFunctions",
                                 "method": "Cam_Btn_Click"}])])
    s.obj("Ring", shutter, components=[rect((100, 100)), comp("Image", color=[0.85, 0.15, 0.15, 1])])
    s.obj("Label", shutter, components=[rect((140, 40), (0, -95)),
                                        comp("Text", text="SNAP", fontSize=26, alignment="MiddleCenter")])
    return dict(camManSnapPos=ref(snap_man), playerWithPos=ref(posed), snapImage_Parent=ref(snap_set),
                snapPictureCamera=ref(picture_cam), panel_camera=ref(panel), camButton=ref(shutter))


def build(s, city):
    controller = s.take("levelController")
    follow_point = s.take("playerFollowPoint")
    fields = {}
    fields.update(stage_show(s, city))
    fields.update(camera_man_meeting(s, city, follow_point))
    fields.update(photo_shoot(s, city, controller))
    s.set_fields(controller, "UsefulFunctions", **fields)
