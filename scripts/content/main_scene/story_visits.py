"""The sets of the later story in "MainScene": the two spider pranks of level 5 (a side camera,
the player's double throwing the spider, the spider, and the bystander it frightens, whose
animator has the fright layer), the camera on its stand for the talk of level 5, the girlfriend
and the camera man who walk with the player in levels 6 and 7 and the pair seated at the
restaurant table, the buy button, the purchase panels and the two purchase points of level 7
(the clothes counter in the mall, the car in the show room, both "buyCar" zones of the level's
guidance), the show-room cars, and the school's teacher, handshake doubles, classroom camera and
camera man of level 9. It runs after the scene director's zones (story_director.py) and fills in
the director's fields for these scenes."""
import math

from scene_tools import comp, rect, ref

ORDER = 96

CAPSULE_RADIUS, CAPSULE_HEIGHT = 0.4, 1.8
STORY_CAMERA_DEPTH = 3  # over the gameplay and driving cameras while a scene plays
SPIDER_DROP = 2.9  # metres above the frightened character's feet: it falls onto her head


def yaw_towards(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))


def offset(p, dx=0.0, dy=0.0, dz=0.0):
    return (p[0] + dx, p[1] + dy, p[2] + dz)


def figure(s, name, parent, at, yaw, model, active=True, controller=None, clip=None):
    """A character drawn as the figure `model`, posed by an animator controller or by one looping
    legacy clip; feet at `at`."""
    parts = [comp("CharacterModel", model=model)]
    if controller:
        parts.append(comp("Animator", controller=controller))
    if clip:
        parts.append(comp("Animation", playAutomatically=True, clip=clip[0],
                          clips=[{"name": clip[0], "length": clip[1], "loop": True}]))
    return s.obj(name, parent, active=active, position=at, rotation=(0, yaw, 0), components=parts)


def follower(s, name, parent, at, yaw, model, goal, following=True, active=True):
    """A character who walks after the player's follow point on the navigation mesh (MoveTo),
    running while far from it; `following` False keeps the walker switched off until the story
    enables it."""
    o = s.obj(name, parent, active=active, position=offset(at, dy=CAPSULE_HEIGHT / 2), rotation=(0, yaw, 0),
              components=[comp("CharacterController", radius=CAPSULE_RADIUS, height=CAPSULE_HEIGHT),
                          comp("NavMeshAgent", speed=5.5, stoppingDistance=2.0, baseOffset=CAPSULE_HEIGHT / 2),
                          comp("MoveTo", enabled=following, goal=ref(goal))])
    s.obj("Model", o, position=(0, -CAPSULE_HEIGHT / 2, 0),
          components=[comp("CharacterModel", model=model), comp("Animator", controller="character")])
    return o


def camera(s, name, parent, at, pitch, yaw):
    return s.obj(name, parent, active=False, position=at, rotation=(pitch, yaw, 0),
                 components=[comp("Camera", depth=STORY_CAMERA_DEPTH)])


def spider(s, name, parent, at):
    """A hand-sized spider hanging still until the prank gives it a body."""
    o = s.obj(name, parent, active=False, position=at, components=[comp("SphereCollider", radius=0.15)])
    black = [0.05, 0.05, 0.06, 1]
    s.obj("Body", o, scale=(0.22, 0.14, 0.28), components=[comp("MeshRenderer", shape="Sphere", color=black)])
    for k in range(4):
        for side in (-1, 1):
            s.obj(f"Leg{k}{'L' if side < 0 else 'R'}", o, position=(0.16 * side, -0.03, 0.09 - 0.06 * k),
                  rotation=(0, 20 - 13 * k, 25 * side), scale=(0.22, 0.02, 0.02),
                  components=[comp("MeshRenderer", shape="Box", color=black)])
    return o


def prank_set(s, root, index, zone_anchor, girl_model):
    """One prank: the frightened bystander 3 m along the pavement from the zone, the player's
    double facing her from the zone's side, the spider above her head, and the side camera 5 m
    off their line, level, looking across at both."""
    spot, yaw = zone_anchor.position, zone_anchor.yaw
    # Along the pavement: perpendicular to the way the anchor faces (it faces the street).
    along = (math.cos(math.radians(yaw)), math.sin(math.radians(-yaw)))
    facing = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
    victim = offset(spot, 3 * along[0], 0, 3 * along[1])
    thrower = offset(spot, -1 * along[0], 0, -1 * along[1])
    group = s.obj(f"Prank{index + 1}", root)
    frightened = figure(s, "FearGirl" if index == 0 else "FearMan", group, victim, yaw_towards(victim, thrower),
                        girl_model, controller="character")
    double = figure(s, f"PlayerThrowSpider{index + 1}", group, thrower, yaw_towards(thrower, victim), "Player0",
                    active=False, clip=("shoot", 0.9))
    bug = spider(s, f"DropSpider{index + 1}", group, offset(victim, dy=SPIDER_DROP))
    middle = offset(spot, 1 * along[0], 0, 1 * along[1])
    eye = (middle[0] + 5.5 * facing[0], middle[1] + 1.9, middle[2] + 5.5 * facing[1])
    cam = camera(s, f"SideCamera{index + 1}", group, eye, 8, yaw_towards(eye, middle))
    return frightened, cam, double, bug


def panel(s, name, parent, size, label, colour, at=(0, 0), font=34):
    p = s.obj(name, parent, active=False, components=[rect(size, at), comp("Image", color=list(colour))])
    s.obj("Message", p, components=[rect((size[0] - 40, size[1] - 40)),
                                   comp("Text", text=label, fontSize=font, alignment="MiddleCenter")])
    return p


def build(s, city):
    controller = s.take("levelController")
    follow_point = s.take("playerFollowPoint")
    groups = s.take("enemyGroups")  # the quest controller switches on only the level's own group
    director = [c for c in s.get(controller)["components"] if c["type"] == "UsefulFunctions"][0]["fields"]
    hud = director["canvas_hud"]["ref"]
    dialog = s.first_named("DialogCanvas")
    root = s.obj("StoryVisits")

    # --- level 5: the spider pranks and the camera on its stand ------------------------------------
    pranks = s.obj("Pranks", root)
    girl, side1, thrower1, spider1 = prank_set(s, pranks, 0, city.anchor_named("PrankSpot1"), "Bystander1")
    man, side2, thrower2, spider2 = prank_set(s, pranks, 1, city.anchor_named("PrankSpot2"), "Bystander2")
    spot = city.anchor_named("FrontCamSpot").position
    # North of the zone, looking south: the talk turns the player to face the world's forward (+Z).
    stand = s.obj("FrontCamWithStand", root, active=False, position=offset(spot, dz=3.2), rotation=(0, 180, 0))
    grey = [0.2, 0.2, 0.22, 1]
    for k, (x, z) in enumerate(((0, 0.3), (-0.26, -0.15), (0.26, -0.15))):
        s.obj(f"Leg{k}", stand, position=(x / 2, 0.7, z / 2), rotation=(z * 40, 0, -x * 40), scale=(0.04, 1.4, 0.04),
              components=[comp("MeshRenderer", shape="Box", color=grey)])
    s.obj("CameraBody", stand, position=(0, 1.5, 0), scale=(0.22, 0.18, 0.32),
          components=[comp("MeshRenderer", shape="Box", color=[0.08, 0.08, 0.1, 1])])
    s.obj("Lens", stand, position=(0, 1.5, 0.2), rotation=(90, 0, 0), scale=(0.1, 0.08, 0.1),
          components=[comp("MeshRenderer", shape="Cylinder", color=[0.3, 0.5, 0.8, 1])])
    s.obj("View", stand, position=(0, 1.6, 0.4), rotation=(4, 0, 0), components=[comp("Camera", depth=STORY_CAMERA_DEPTH)])

    # --- level 6: the girlfriend, the camera man and the restaurant table ------------------------
    level6 = groups[5]
    meeting = city.anchor_named("GirlfriendMeeting")
    girlfriend = follower(s, "GirlfriendFollowing", level6, offset(meeting.position, dz=2.4), 180, "Girlfriend",
                          follow_point, following=False)
    # He waits on the pavement by the road zone where the player gets out, and walks along from there.
    cam_man = follower(s, "CameraManFollowing", level6, (10, 0.15, 133.5), 180, "CameraMan", follow_point,
                       active=False)
    seated = s.obj("SitingPlayerAndGf", root, active=False)
    table = (158.0, 0.15, 143.0)  # the restaurant's second table, beside the zone
    figure(s, "PlayerSeated", seated, offset(table, dx=-1.2), 90, "Player0", clip=("sit", 2.0))
    figure(s, "GirlfriendSeated", seated, offset(table, dx=1.2), -90, "Girlfriend", clip=("sit", 2.0))

    # --- level 7: the clothes and the car -------------------------------------------------------
    level7 = groups[6]
    entrance = city.anchor_named("ShowroomEntrance").position
    gf7 = follower(s, "FollowingGfLevel7", level7, offset(entrance, dz=3), 90, "Girlfriend", follow_point,
                   active=False)
    car_spot = city.anchor_named("ShowroomCar").position
    show_cars = s.obj("ShowRoomCars", root, active=False)
    for k, (dx, colour) in enumerate(((-6, [0.85, 0.1, 0.15, 1]), (6, [0.1, 0.2, 0.6, 1]))):
        car = s.obj(f"ShowCar{k}", show_cars, position=offset(car_spot, dx=dx, dz=-4), rotation=(0, 30 - 60 * k, 0))
        s.obj("Body", car, position=(0, 0.65, 0), scale=(1.8, 0.7, 4.2),
              components=[comp("MeshRenderer", shape="Box", color=colour)])
        s.obj("Cabin", car, position=(0, 1.25, -0.2), scale=(1.6, 0.55, 2.2),
              components=[comp("MeshRenderer", shape="Box", color=colour)])
        for x in (-0.85, 0.85):
            for z in (-1.35, 1.35):
                s.obj("Tyre", car, position=(x, 0.34, z), rotation=(0, 0, 90), scale=(0.68, 0.12, 0.68),
                      components=[comp("MeshRenderer", shape="Cylinder", color=[0.1, 0.1, 0.12, 1])])
    # Each purchase is picked up from the counter as the buying starts; from the first on, the
    # player carries the bags (each character has its own, only the chosen one is seen).
    bags = [o["id"] for o in s.objects if o["name"] == "ShoppingBag"]
    buy = s.obj("BuyButton", hud, active=False, components=[
        rect((220, 100), (200, 160)), comp("Image", color=[0.2, 0.8, 0.35, 1]),
        comp("Button", onClick=[{"target": ref(controller), "component": "UsefulFunctions", "method": "BuyBtn_Click"},
                                {"target": ref(controller), "component": "UsefulFunctions", "method": "PickLagguage",
                                 "argument": "shoppingBags"}] +
             [{"target": ref(controller), "component": "UsefulFunctions", "method": "EnableObjects",
               "argument": ref(bag)} for bag in bags])])
    s.obj("Label", buy, components=[rect((220, 100)), comp("Text", text="BUY", fontSize=40, alignment="MiddleCenter",
                                                           color=[0.05, 0.1, 0.05, 1])])
    buy_panel = panel(s, "BuyPanel", dialog, (600, 170), "PURCHASED!\nIt is all yours.", (0.1, 0.35, 0.2, 0.94),
                      at=(0, 210))
    buy_canvas = panel(s, "BuyCanvas", dialog, (520, 160), "Thank you for shopping!", (0.1, 0.2, 0.35, 0.9),
                       at=(0, 200), font=30)
    # The level's "buyCar" zones, made with its guidance: the clothes counter first, then the car.
    buy_zones = [o["id"] for o in s.objects if o["name"].startswith("buyCar_6_")]

    # --- level 9: the teacher, the handshake and the camera man ----------------------------------
    school = s.obj("SchoolVisit", root)
    spot = city.anchor_named("TeacherSpot").position
    teacher = figure(s, "TeacherIdle", school, offset(spot, dx=1.2, dz=2.4), -120, "Teacher", controller="character")
    # After the handshake she holds her right hand out in front of her and looks at the player.
    hand_goal = s.obj("RightHandGoal", teacher, position=(0.2, 1.15, 0.55))
    s.add_component(teacher, comp("Ikscript", animator=ref(teacher), rightHandObj=ref(hand_goal),
                                  lookObj=ref(follow_point)))
    handshake = s.obj("HandshakeSet", school, active=False)
    meet = offset(spot, dz=1.0)
    teacher_double = figure(s, "TeacherHandshake", handshake, offset(meet, dx=0.55), -90, "Teacher",
                            controller="handshake_pair")
    player_double = figure(s, "PlayerHandshake", handshake, offset(meet, dx=-0.55), 90, "Player0",
                           controller="handshake_pair")
    snap_at = offset(meet, dx=-3.2, dz=-3.2)
    snapping = figure(s, "CamManTakingSnap", school, snap_at, yaw_towards(snap_at, meet), "CameraMan",
                      active=False, clip=("shoot", 1.2))
    s.obj("Camera", snapping, position=(0, 1.45, 0.45), scale=(0.2, 0.16, 0.26),
          components=[comp("MeshRenderer", shape="Box", color=[0.08, 0.08, 0.1, 1])])
    view = city.anchor_named("ClassroomCamera").position
    classroom_cam = camera(s, "ClassRoomCamera", school, view, 14, yaw_towards(view, meet))
    check = s.obj("Check", school, active=False, position=offset(meet, dy=2.6), rotation=(0, 90, 0))
    green = [0.15, 0.85, 0.3, 1]
    s.obj("Short", check, position=(-0.18, -0.1, 0), rotation=(0, 0, 45), scale=(0.35, 0.1, 0.1),
          components=[comp("MeshRenderer", shape="Box", color=green)])
    s.obj("Long", check, position=(0.12, 0.08, 0), rotation=(0, 0, -50), scale=(0.7, 0.1, 0.1),
          components=[comp("MeshRenderer", shape="Box", color=green)])
    start = city.anchor_named("StartPoint8")
    cam_man9 = follower(s, "CamManFollowingLevel9", groups[8], offset(start.position, dx=2.0, dz=-2.0), start.yaw,
                        "CameraMan", follow_point)

    s.set_fields(controller, "UsefulFunctions",
                 fearGirl=ref(girl), fearMan=ref(man), sideCamera=ref(side1), sideCamera2=ref(side2),
                 playerThrowSpider=ref(thrower1), playerThrowSpider2=ref(thrower2), dropSpider=ref(spider1),
                 dropSpider2=ref(spider2), frontCamWithStand=ref(stand),
                 gfFollowing=ref(girlfriend), cameraManFollowing=ref(cam_man), sitingPlayerAndGf=ref(seated),
                 followingGflvl7=ref(gf7), showRoomCars=ref(show_cars), buy_button=ref(buy), buyPanel=ref(buy_panel),
                 buyCanvas=ref(buy_canvas), buyCloth_p=ref(buy_zones[0]), buyCar_p=ref(buy_zones[-1]),
                 handshakeParent=ref(handshake), teacherIdle=ref(teacher), camManFollowinglvl9=ref(cam_man9),
                 camManTakingSnaplvl9=ref(snapping), ClassRoomcamera=ref(classroom_cam), check=ref(check),
                 teacherHandshake=ref(teacher_double), playerhandshakelvl10=ref(player_double))
