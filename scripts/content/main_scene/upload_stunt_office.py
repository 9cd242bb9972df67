"""The video upload, the office visit, the stunt cameras and the bike intro of "MainScene": the
upload panel on its own canvas (bar, button with its pointing hand, the like, follower and
subscriber counters) and the component that animates it; the seated doubles of the player and
the camera man at the office desk with the office cut-scene sets of levels 4 and 10; the camera
men who walk with the player in those levels; the two fixed cameras of each stunt drive; and the
stunt biker whose intro plays during level 3's opening. It runs after the director's module
and fills in the director's fields."""
import math

from scene_tools import comp, rect, ref

ORDER = 96

CAPSULE_RADIUS, CAPSULE_HEIGHT = 0.4, 1.8
PANEL = [0.08, 0.1, 0.16, 0.94]
PINK = [0.95, 0.3, 0.6, 1]
GOLD = [0.95, 0.75, 0.2, 1]
INK = [0.1, 0.1, 0.1, 1]
# The office cut-scene's and the stunt cameras draw over the gameplay and cut-scene cameras.
STORY_CAMERA_DEPTH = 3
# Counters: the director's field, its label, its icon, its place on the panel.
COUNTERS = [("likeText", "LIKES", "iconLike", -250), ("followText", "FOLLOWERS", "iconFollower", 0),
            ("subscriberText", "SUBSCRIBERS", "iconSubscriber", 250)]


def fields_of(s, oid, type_name):
    for c in s.get(oid)["components"]:
        if c["type"] == type_name:
            return c["fields"]
    raise KeyError(type_name)


def text(s, name, parent, value, at, size, font, color=(1, 1, 1, 1), align="MiddleCenter"):
    return s.obj(name, parent, components=[rect(size, at), comp("Text", text=value, fontSize=font, alignment=align,
                                                                  color=list(color))])


def upload_panel(s, controller):
    """The panel the office cut-scene ends on; returns the director's fields of its widgets."""
    # Its own canvas: the HUD is hidden while the panel shows; the quest screens draw over it.
    canvas = s.obj("UploadCanvas", components=[comp("Canvas", sortingOrder=4), comp("uploadVideo")])
    panel = s.obj("UploadPanel", canvas, active=False, components=[rect((860, 500)), comp("Image", color=PANEL)])
    text(s, "Title", panel, "YOUR VIDEO IS READY", (0, 200), (800, 60), 40, GOLD)
    text(s, "Hint", panel, "Upload it and watch your fans grow!", (0, 150), (800, 40), 24)
    track = s.obj("UploadBar", panel, components=[rect((680, 34), (0, 95)), comp("Image", color=[0, 0, 0, 0.45])])
    fill = s.obj("Fill", track, components=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 1], sizeDelta=[0, 0], anchoredPosition=[0, 0],
             pivot=[0, 0.5]),
        comp("Image", color=PINK)])
    s.add_component(track, comp("Slider", minValue=0, maxValue=100, interactable=False, fillRect=ref(fill)))
    fields = {"uploadPanel": ref(panel), "uploadSlider": ref(track)}
    for field, label, icon, x in COUNTERS:
        box = s.obj(f"{label.title()}Counter", panel, components=[rect((230, 140), (x, -20)),
                                                                   comp("Image", color=[1, 1, 1, 0.08])])
        s.obj("Icon", box, components=[rect((48, 48), (0, 38)), comp("Image", sprite=icon)])
        counter = text(s, "Count", box, "0", (0, -8), (220, 50), 40)
        text(s, "Label", box, label, (0, -50), (220, 30), 20, (0.8, 0.85, 0.95, 1))
        fields[field] = ref(counter)
    button = s.obj("UploadButton", panel, components=[
        rect((260, 76), (0, -175)), comp("Image", color=GOLD),
        comp("Button", onClick=[{"target": ref(controller), "component": "UsefulFunctions",
                                 "method": "StartUpload_BtnClick"}])])
    text(s, "Label", button, "UPLOAD", (0, 0), (260, 76), 32, INK)
    hint = s.obj("PointingHand", panel, components=[rect((70, 70), (175, -150)), comp("Image", sprite="uploadHint")])
    fields.update(uploadBtn=ref(button), poinOutImg=ref(hint))
    return fields


def figure(s, parent, model, clip, at=(0, 0, 0), yaw=0.0, active=True, name="Model"):
    """A figure of content/figures/models.json playing one looped clip, feet at `at`."""
    return s.obj(name, parent, active=active, position=at, rotation=(0, yaw, 0), components=[
        comp("CharacterModel", model=model),
        comp("Animation", playAutomatically=True, clip=clip, clips=[{"name": clip, "length": 3.0, "loop": True}])])


def follower(s, parent, name, at, goal):
    """A camera man who follows the player's follow point, walking on the navigation mesh."""
    g = s.obj(name, parent, position=(at[0], at[1] + CAPSULE_HEIGHT / 2, at[2]))
    s.add_component(g, comp("CharacterController", radius=CAPSULE_RADIUS, height=CAPSULE_HEIGHT))
    s.add_component(g, comp("NavMeshAgent", speed=5.5, stoppingDistance=2.5, baseOffset=CAPSULE_HEIGHT / 2))
    s.add_component(g, comp("MoveTo", goal=ref(goal)))
    s.obj("Model", g, position=(0, -CAPSULE_HEIGHT / 2, 0),
          components=[comp("CharacterModel", model="CameraMan"), comp("Animator", controller="fighter")])
    return g


def camera(s, name, parent, at, yaw, pitch, active=False, extra=()):
    return s.obj(name, parent, active=active, position=at, rotation=(pitch, yaw, 0),
                 components=[comp("Camera", depth=STORY_CAMERA_DEPTH), *extra])


def pitch_towards(frm, to):
    """Degrees about the camera's right axis that look from `frm` down at `to`."""
    return math.degrees(math.atan2(frm[1] - to[1], math.hypot(to[0] - frm[0], to[2] - frm[2])))


def yaw_towards(frm, to):
    return math.degrees(math.atan2(to[0] - frm[0], to[2] - frm[2]))


def office(s, city, controller, groups, follow_point):
    seat_player = city.anchor_named("OfficeSeatPlayer").position
    seat_cam = city.anchor_named("OfficeSeatCameraMan").position
    root = s.obj("OfficeVisit")
    fields = {}
    # The seated doubles: the player's wears the chosen character's skin.
    for level, suffix in ((4, ""), (10, "Lvl10")):
        player = figure(s, root, "Player0", "sit", seat_player, name=f"PlayerSitInOffice{suffix or 'Lvl4'}",
                        active=False)
        s.add_component(player, comp("ChangeTexture", active=ref(controller), playerMeshes=[ref(player)]))
        cam_man = figure(s, root, "CameraMan", "sit", seat_cam, name=f"CameraManSitting{suffix or 'Lvl4'}",
                         active=False)
        fields[f"playerSitInOffice{suffix}"] = ref(player)
        fields[f"cameraManSitting{suffix}"] = ref(cam_man)

    # The cut-scene sets: a camera on the seated pair and what lies on the desk. Level 4 signs
    # the contract; level 10 comes back to upload the big video, the first award on the desk.
    desk_top = (seat_player[0] + 1.0, seat_player[1] + 0.8, seat_player[2] + 1.4)
    look_at = (seat_player[0] + 1.1, seat_player[1] + 1.0, seat_player[2])
    view = city.anchor_named("OfficeCamera").position
    set4 = s.obj("OfficeCutsceneLvl4", root, active=False)
    camera(s, "OfficeCamera", set4, view, yaw_towards(view, look_at), pitch_towards(view, look_at), active=True)
    s.obj("Contract", set4, position=(desk_top[0] - 0.4, desk_top[1] + 0.01, desk_top[2] - 0.3), scale=(0.3, 0.01, 0.42),
          components=[comp("MeshRenderer", shape="Box", color=[0.97, 0.97, 0.93, 1])])
    s.obj("Pen", set4, position=(desk_top[0] - 0.15, desk_top[1] + 0.02, desk_top[2] - 0.3), rotation=(0, 30, 0),
          scale=(0.02, 0.02, 0.16), components=[comp("MeshRenderer", shape="Box", color=[0.1, 0.1, 0.5, 1])])
    set10 = s.obj("OfficeCutsceneLvl10", root, active=False)
    # From the other side of the desk, facing the pair.
    front = (look_at[0] + 0.5, look_at[1] + 0.9, look_at[2] + 5.5)
    camera(s, "OfficeCamera", set10, front, yaw_towards(front, look_at), pitch_towards(front, look_at), active=True)
    s.obj("Laptop", set10, position=(desk_top[0], desk_top[1] + 0.02, desk_top[2] - 0.2), scale=(0.5, 0.03, 0.35),
          components=[comp("MeshRenderer", shape="Box", color=[0.2, 0.2, 0.22, 1])])
    s.obj("Screen", set10, position=(desk_top[0], desk_top[1] + 0.2, desk_top[2] + 0.0), rotation=(-15, 0, 0),
          scale=(0.5, 0.32, 0.02), components=[comp("MeshRenderer", shape="Box", color=[0.3, 0.6, 0.95, 1])])
    s.obj("Award", set10, position=(desk_top[0] + 0.9, desk_top[1] + 0.2, desk_top[2]), scale=(0.14, 0.4, 0.14),
          components=[comp("MeshRenderer", shape="Cylinder", color=[0.95, 0.8, 0.2, 1])])
    fields.update(officeCutsceneParent=ref(set4), officeCutsceneParentLvl10=ref(set10))

    # The camera men walk with the player in their level only: each is one of its level's people,
    # switched on with the level's group.
    for index, field in ((3, "cameraManWalkinglvl4"), (9, "cameraManFollowingLvl10")):
        start = city.anchor_named(f"StartPoint{index}").position
        fields[field] = ref(follower(s, groups[index], "CameraMan", (start[0] - 1.5, start[1], start[2] - 1.5),
                                     follow_point))
    return fields


def stunt_cameras(s, city):
    """Two fixed cameras per stunt level, turning to follow the car over the jump; level 8's
    stand across the yard from level 3's."""
    ramp = city.anchor_named("StuntRamp").position
    root = s.obj("StuntCameras")
    fields = {}
    for k, name in ((1, "StuntCamera1"), (2, "StuntCamera2")):
        a = city.anchor_named(name).position
        mirrored = (a[0], a[1], 2 * ramp[2] - a[2])
        for at, field in ((a, f"camAnglePoint{k}"), (mirrored, f"camAnglePoint{k}lvl8")):
            target = (ramp[0] + 6 * (k - 1), ramp[1] + 1.5, ramp[2])
            oid = camera(s, f"CamAnglePoint{k}{'Lvl8' if field.endswith('lvl8') else ''}", root, at,
                         yaw_towards(at, target), pitch_towards(at, target), extra=[comp("LookAt")])
            fields[field] = ref(oid)
    return fields


def bike_intro(s, city, controller, level_set, player, main_cam):
    """A stunt biker circling by level 3's start while its opening cut-scene plays."""
    start = city.anchor_named("StartPoint2").position
    centre = (start[0], start[1], start[2] + 30)  # in the stunt yard, before the opening's camera
    loop = s.obj("BikeLoop", position=centre, components=[comp("RotateObjectC", rotateY=70)])
    rider = s.obj("BikeRider", loop, active=False, position=(7, 0, 0),
                  components=[comp("AudioSource", enabled=False, clip="engine", loop=True, pitch=1.7)])
    # Riding round the loop's centre: the bike's forward is along the circle.
    bike = s.obj("Bike", rider, rotation=(0, 180, 0))
    for z, wheel in ((0.65, "FrontWheel"), (-0.65, "RearWheel")):
        s.obj(wheel, bike, position=(0, 0.33, z), rotation=(0, 0, 90), scale=(0.66, 0.08, 0.66),
              components=[comp("MeshRenderer", shape="Cylinder", color=[0.1, 0.1, 0.12, 1])])
    s.obj("Frame", bike, position=(0, 0.6, 0), scale=(0.2, 0.3, 1.2),
          components=[comp("MeshRenderer", shape="Box", color=[0.9, 0.15, 0.1, 1])])
    s.obj("Bars", bike, position=(0, 0.95, 0.55), scale=(0.7, 0.05, 0.05),
          components=[comp("MeshRenderer", shape="Box", color=[0.7, 0.7, 0.72, 1])])
    figure(s, bike, "Bystander3", "drive", (0, 0.15, -0.1), name="Rider")
    s.obj("BikeStart", components=[comp("startBike", level=level_set, bikePlayer=ref(rider), player=ref(player),
                                         gameManager=ref(controller), mainCamera=ref(main_cam))])


def build(s, city):
    controller = s.take("levelController")
    director = fields_of(s, controller, "UsefulFunctions")
    _, characters = s.take("players")
    groups = s.take("enemyGroups")
    follow_point = s.take("playerFollowPoint")
    main_cam = s.first_named("MainCamera")

    fields = upload_panel(s, controller)
    fields.update(office(s, city, controller, groups, follow_point))
    fields.update(stunt_cameras(s, city))
    bike_intro(s, city, controller, director["strtCutscenes"][2]["cutsceneParent"], characters[0], main_cam)
    s.set_fields(controller, "UsefulFunctions", **fields)
