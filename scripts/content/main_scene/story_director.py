"""The scene director's content of "MainScene": the drivable main vehicle with its start place per
level, its camera and on-screen driving controls, the two guidance arrows, the guidance targets
and trigger zones of every level along its route, the door sets with their animators and the
door zones, and the street traffic on the city's routes. It runs after the level controller
(ORDER 90) and fills in the director's fields there."""
import math

from scene_tools import comp, rect, ref

ORDER = 95

CAR_COLOURS = [[0.75, 0.1, 0.1, 1], [0.1, 0.3, 0.7, 1], [0.9, 0.8, 0.2, 1], [0.2, 0.55, 0.3, 1],
               [0.85, 0.85, 0.85, 1], [0.15, 0.15, 0.15, 1], [0.9, 0.45, 0.1, 1]]
DARK = [0.1, 0.1, 0.12, 1]
GLASS = [0.55, 0.7, 0.8, 1]
TRAFFIC_PER_ROUTE = 2
ROAD_ZONE = (16, 4, 16)  # across a 14 m street, both ways
RAMP_HALF_LENGTH, RAMP_RISE = 7.0, 2.8  # the stunt yard's ramp (city/buildings.py), metres
FOOT_ZONE = (4, 3, 4)

# Into the office: past the east end of the reception desk, to the side of the desk, to the chair.
OFFICE_WALK = [("near", "path", "OfficeDoor", 4.5, -4.8), ("near", "path", "OfficeChair", -4.0, -0.9),
               ("foot", "nearOfficeChair", "OfficeChair")]
# Each level's guidance, in the order the player reaches it (index: the story position "Quest";
# 10 is free roam). ("sitInCar",) is the main vehicle's door; ("road", tag, x, z) a zone across
# a street; ("foot", tag, anchor) a zone on an anchor of the city; ("mall", tag, anchor, arrival)
# a mall door zone whose fourth child is where the player arrives; ("near", tag, anchor, dx, dz) a
# foot zone that far from an anchor; ("stunt", ramp, landing) the
# stunt drive: the target is the landing ("DetectStuntVehicle"), from the ramp's far end to past
# the landing anchor, so the arrow points over the ramp and any car that clears it lands inside;
# its child is the ramp's zone ("stuntCutscene") at the ramp's lip, where the engine is cut only
# once the car is going over (a car that cannot climb rolls back with its engine still running).
LEVELS = [
    # Level 1: west along the street to the crossing by the stage square, where the thugs gather;
    # past them to the stage steps, where the show ends the level.
    [("sitInCar",), ("road", "path", 50, 0), ("road", "sitOutCar", 16, 0), ("foot", "path", "EnemyArea0"),
     ("foot", "stageEnter", "StageFront")],
    # Level 2: to the park and the camera man, then with him to the pond for the photo shoot that
    # ends the level (the gang waits off the route, by EnemyArea1).
    [("sitInCar",), ("road", "path", -125, 150), ("road", "sitOutCar", -187.5, 125),
     ("foot", "meetWithCamMan", "CameraManMeeting"), ("foot", "Snap", "PhotoShoot")],
    # Level 3: the stunt yard: over the ramp eastwards; the landing stops the car and ends the level.
    [("sitInCar",), ("foot", "path", "StuntStart"), ("stunt", "StuntRamp", "StuntLanding")],
    # Level 4: the agency office with the camera man, ending on the video upload.
    [("sitInCar",), ("road", "sitOutCar", 25, 0), *OFFICE_WALK],
    # Level 5: the first prank, the talk in front of the camera, the second prank and the thanks.
    [("foot", "fearGirl", "PrankSpot1"), ("foot", "fronCam", "FrontCamSpot"), ("foot", "fearGirl", "PrankSpot2"),
     ("foot", "sayThanks", "ThanksSpot")],
    # Level 6: north up the street to the girlfriend, then on foot with her to the restaurant.
    [("sitInCar",), ("road", "path", 0, 62.5), ("road", "sitOutCar", 0, 112),
     ("foot", "talkWithGF", "GirlfriendMeeting"), ("foot", "path", "RestaurantEntrance"),
     ("foot", "sitAndTalkRestourant", "RestaurantTable")],
    # Level 7: the clothes at the mall's counter (a buy zone), then south down the street to the
    # show room and its car (the other buy zone).
    [("mall", "mallOutside", "MallEntrance", "MallInside"), ("foot", "buyCar", "ClothesShop"),
     ("mall", "mallInside", "MallInside", "MallEntrance"), ("sitInCar",), ("road", "sitOutCar", 125, -18),
     ("foot", "path", "ShowroomEntrance"), ("foot", "buyCar", "ShowroomCar")],
    # Level 8: the stunt yard again.
    [("sitInCar",), ("foot", "path", "StuntStart"), ("stunt", "StuntRamp", "StuntLanding")],
    # Level 9: the school and the teacher.
    [("foot", "path", "SchoolGate"), ("foot", "path", "SchoolYard"), ("foot", "path", "SchoolHall"),
     ("foot", "path", "Classroom"), ("foot", "HandShakeLvl9", "TeacherSpot")],
    # Level 10: back to the agency office for the big upload, the camera man along.
    [("sitInCar",), ("road", "path", 0, 0), ("road", "sitOutCar", 25, 0), ("foot", "path", "OfficeEntrance"),
     *OFFICE_WALK],
    # Free roam: the car is there to take.
    [("sitInCar",)],
]
VEHICLE_SPOTS = [f"VehicleSpot{i}" for i in range(10)] + ["VehicleSpot5"]
# Levels whose car stands elsewhere than on its VehicleSpot anchor: (x, y, z), yaw. Level 1's
# faces west in the lane across the street from its spot, the way its route goes; level 6's north
# and level 7's south, each up its street; level 10's east, towards the office.
VEHICLE_STARTS = {0: ((84.7, 0.05, 5.9), -90), 5: ((5.9, 0.05, 20.0), 0), 6: ((119.1, 0.05, 40.3), 180),
                  9: ((-40.3, 0.05, -5.9), 90)}

# Door sets: (director field, anchor, zone tag, width); the zone stays and opens the door on
# every entry. The office door also serves PlayMainDoorAnim.
DOORS = [("officeDoor", "OfficeDoor", "officeDoor", 2.6), ("officeDoorAnim", "RestaurantDoor", "restaurantDoor", 2.6),
         ("shopMainGate", "MallDoor", "shopDoor", 5.0), ("garageGate", "GarageGate", "GarageGate", 7.0),
         ("schoolDoor", "SchoolDoor", "schoolDoor", 3.0), ("schoolInnerDoor", "ClassroomDoor", "schoolInnerDoor", 2.6)]


def fields_of(s, oid, type_name):
    for c in s.get(oid)["components"]:
        if c["type"] == type_name:
            return c["fields"]
    raise KeyError(type_name)


def car_body(s, parent, colour):
    """The drawn body of a car on the city's pattern; returns the four wheel objects."""
    s.obj("Body", parent, position=(0, 0.65, 0), scale=(1.8, 0.7, 4.2),
          components=[comp("MeshRenderer", shape="Box", color=list(colour))])
    s.obj("Cabin", parent, position=(0, 1.25, -0.2), scale=(1.6, 0.55, 2.2),
          components=[comp("MeshRenderer", shape="Box", color=list(colour))])
    s.obj("Windows", parent, position=(0, 1.25, -0.2), scale=(1.64, 0.42, 2.0),
          components=[comp("MeshRenderer", shape="Box", color=GLASS)])
    wheels = []
    for x, z, name in ((-0.85, 1.35, "WheelFL"), (0.85, 1.35, "WheelFR"), (-0.85, -1.35, "WheelRL"),
                       (0.85, -1.35, "WheelRR")):
        w = s.obj(name, parent, position=(x, 0.2, z))
        # A cylinder on its side; the controller turns and spins the wheel object above it.
        s.obj("Tyre", w, rotation=(0, 0, 90), scale=(0.68, 0.12, 0.68),
              components=[comp("MeshRenderer", shape="Cylinder", color=DARK)])
        wheels.append((w, x, z))
    return wheels


def car_components(wheels, **controller):
    """The solid, the body and the raycast car with its four wheels (rear-wheel drive)."""
    return [
        comp("BoxCollider", size=[1.8, 0.6, 4.2], center=[0, 0.55, 0]),
        comp("Rigidbody", mass=1200, angularDrag=0.1),
        comp("CarController", wheels=[{"model": ref(w), "position": [x, 0.5, z], "radius": 0.34, "steer": z > 0,
                                       "drive": z < 0, "handbrake": z < 0} for w, x, z in wheels], **controller),
    ]


def zone(s, name, tag, position, size, parent=0, active=False, components=()):
    return s.obj(name, parent, tag=tag, active=active, position=position,
                 components=[comp("BoxCollider", isTrigger=True, size=list(size))] + list(components))


def yaw_between(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))


def build(s, city):
    controller = s.take("levelController")
    director = fields_of(s, controller, "UsefulFunctions")
    player = director["player"]["ref"]
    car_controls = director["carControlsCanvas"]["ref"]
    main_cam = s.first_named("MainCamera")

    # --- the main vehicle --------------------------------------------------------------------
    vehicle_set = s.obj("PlayerVehicleSet")
    spot0 = city.anchor_named(VEHICLE_SPOTS[0])
    vehicle = s.obj("PlayerVehicle", vehicle_set, tag="PlayerVehicle", position=spot0.position,
                    rotation=(0, spot0.yaw, 0))
    wheels = car_body(s, vehicle, [0.95, 0.55, 0.05, 1])
    for c in car_components(wheels) + [comp("CarUserControl", controls=ref(car_controls)), comp("PlayerCollider")]:
        s.add_component(vehicle, c)
    exit_point = s.obj("ExitPoint", vehicle, position=(-2.0, 0.15, 0.3))
    arrow_car = s.obj("ArrowCar", vehicle, tag="arrowCar", position=(0, 3.0, 0), components=[comp("arrow")])
    model = s.obj("ArrowModel", arrow_car, active=False)
    s.obj("Shaft", model, position=(0, 0, 0.2), scale=(0.35, 0.3, 1.6),
          components=[comp("MeshRenderer", shape="Box", color=[0.2, 0.95, 0.3, 1])])
    s.obj("Head", model, position=(0, 0, 1.25), rotation=(0, 45, 0), scale=(0.9, 0.3, 0.9),
          components=[comp("MeshRenderer", shape="Box", color=[0.2, 0.95, 0.3, 1])])
    vehicle_cam = s.obj("VehicleCamera", active=False, position=(spot0.position[0], 3, spot0.position[2] - 7),
                        components=[comp("Camera", depth=1), comp("CarCamera", target=ref(vehicle))])
    scene_manager = s.obj("CarSceneManager", components=[comp("CarSceneManager", activePlayerVehicle=ref(vehicle))])

    # Each selectable character is a walking player (the chosen one is switched on): it sets off
    # the zones, and the walking arrow floats over it.
    choice = [c for c in s.get(player)["components"] if c["type"] == "CharacterChoice"]
    walkers = [r["ref"] for r in choice[0]["fields"]["characters"]] if choice else [player]
    for walker in walkers:
        arrow = s.obj("Arrow", walker, tag="arrow", position=(0, 2.6, 0), components=[comp("arrow")])
        model = s.obj("ArrowModel", arrow)
        s.obj("Shaft", model, position=(0, 0, 0.15), scale=(0.2, 0.15, 0.9),
              components=[comp("MeshRenderer", shape="Box", color=[1.0, 0.85, 0.1, 1])])
        s.obj("Head", model, position=(0, 0, 0.75), rotation=(0, 45, 0), scale=(0.5, 0.15, 0.5),
              components=[comp("MeshRenderer", shape="Box", color=[1.0, 0.85, 0.1, 1])])
        s.add_component(walker, comp("PlayerCollider"))

    # --- the on-screen driving controls --------------------------------------------------------
    def control(name, parent, kind, at, size=(120, 120), colour=(1, 1, 1, 0.35), label=""):
        b = s.obj(name, parent, components=[rect(size, at), comp("Image", color=list(colour)),
                                            comp("CarControlButton", control=kind)])
        if label:
            s.obj("Label", b, components=[rect(size), comp("Text", text=label, fontSize=28, alignment="MiddleCenter",
                                                           color=[0.1, 0.1, 0.1, 1])])
        return b

    steering = s.obj("TouchSteering", car_controls, components=[rect((1280, 720))])
    control("Left", steering, "Left", (-540, -250), label="<")
    control("Right", steering, "Right", (-390, -250), label=">")
    wheel = s.obj("SteeringWheel", car_controls, active=False,
                  components=[rect((230, 230), (-470, -210)), comp("Image", color=[1, 1, 1, 0.3]),
                              comp("SteeringWheel")])
    control("Brake", car_controls, "Brake", (390, -250), label="BRAKE", colour=(0.9, 0.3, 0.3, 0.55))
    control("Gas", car_controls, "Gas", (540, -250), label="GAS", colour=(0.3, 0.9, 0.4, 0.55))
    control("Handbrake", car_controls, "Handbrake", (465, -115), (140, 80), label="HAND")
    gears = s.obj("GearButtons", car_controls, active=False, components=[rect((1280, 720))])
    control("GearUp", gears, "GearUp", (580, 20), (90, 80), label="+")
    control("GearDown", gears, "GearDown", (580, -70), (90, 80), label="-")
    s.get(car_controls)["components"] = [
        # Over the walking controls' canvas, so its buttons take the touches while driving.
        comp("Canvas", enabled=False, sortingOrder=2),
        comp("MobileCarControls", touchSteering=ref(steering), steeringWheel=ref(wheel), gearButtons=ref(gears)),
    ]

    # --- the levels' guidance targets and zones ------------------------------------------------
    zones_root = s.obj("StoryZones")
    arrow_targets = []
    for level, route in enumerate(LEVELS):
        group = s.obj(f"ZonesLevel{level + 1}" if level < 10 else "ZonesFreeRoam", zones_root)
        targets = []
        for k, step in enumerate(route):
            kind, tag = step[0], step[1] if len(step) > 1 else "sitInCar"
            name = f"{tag}_{level}_{k}"
            if kind == "sitInCar":
                # Round the car, a step out from either side; it rides with the car.
                oid = zone(s, name, "sitInCar", (0, 1.0, 0.3), (6.0, 2.0, 4.4), parent=vehicle)
            elif kind == "road":
                oid = zone(s, name, tag, (step[2], 2, step[3]), ROAD_ZONE, parent=group)
            elif kind == "stunt":
                ramp, land = city.anchor_named(step[1]).position, city.anchor_named(step[2]).position
                x0, x1 = ramp[0] + RAMP_HALF_LENGTH + 1, land[0] + 5
                oid = zone(s, f"DetectStuntVehicle_{level}_{k}", "DetectStuntVehicle",
                           ((x0 + x1) / 2, land[1] + 1.5, land[2]), (x1 - x0, 4, 14), parent=group)
                lip = (ramp[0] + RAMP_HALF_LENGTH - 1 - (x0 + x1) / 2, RAMP_RISE, ramp[2] - land[2])
                zone(s, f"stuntCutscene_{level}_{k}", "stuntCutscene", lip, (4, 4, 10), parent=oid, active=True)
            elif kind == "near":
                a = city.anchor_named(step[2]).position
                oid = zone(s, name, tag, (a[0] + step[3], a[1] + 1.5, a[2] + step[4]), FOOT_ZONE, parent=group)
            elif kind == "foot":
                a = city.anchor_named(step[2])
                size = (10, 4, 10) if step[2].startswith("Stunt") else FOOT_ZONE
                if step[2].startswith("EnemyArea"):
                    size = (10, 3, 10)  # where a gang stands about
                oid = zone(s, name, tag, (a.position[0], a.position[1] + 1.5, a.position[2]), size, parent=group)
            else:  # a mall door: its fourth child is the arrival point (children sit in the zone's frame)
                a, arrive = city.anchor_named(step[2]), city.anchor_named(step[3])
                at = (a.position[0], a.position[1] + 1.5, a.position[2])
                oid = zone(s, name, tag, at, FOOT_ZONE, parent=group)
                for i in range(3):
                    s.obj(f"Marker{i}", oid, position=(0, -1.5, 0))
                s.obj("Arrival", oid, position=tuple(arrive.position[i] - at[i] for i in range(3)))
            targets.append(ref(oid))
        arrow_targets.append({"targets": targets})
    # The lake: fog while the player is in it.
    lake = city.anchor_named("Lake")
    zone(s, "lake", "Untagged", lake.position, (40, 4, 40), parent=zones_root, active=True)

    # --- doors with their animators, and the zones that open them ----------------------------------
    doors = s.obj("StoryDoors")
    door_fields = {}
    for field, anchor, tag, width in DOORS:
        a = city.anchor_named(anchor)
        door = s.obj(f"{anchor}Set", doors, position=a.position, rotation=(0, a.yaw, 0),
                     components=[comp("Animator", controller="story_doors")])
        s.obj("Leaf", door, position=(0, 1.5, 0), scale=(width, 3.0, 0.12),
              components=[comp("MeshRenderer", shape="Box", color=[0.45, 0.3, 0.18, 1])])
        zone(s, f"{tag}Zone", tag, (a.position[0], a.position[1] + 1.5, a.position[2]), (width + 2, 3, 4),
             parent=doors, active=True)
        door_fields[field] = ref(door)

    # --- street traffic ------------------------------------------------------------------------
    traffic = s.obj("TrafficCars")
    routes = [o for o in s.objects if o["name"].startswith("TrafficRoute")]
    n = 0
    placed = []  # routes share lanes: no car starts within 15 m of another
    for route in routes:
        points = [o["position"] for o in s.objects if o.get("parent") == route["id"]]
        if len(points) < 4:
            continue
        for k in range(TRAFFIC_PER_ROUTE):
            i = (k * len(points)) // TRAFFIC_PER_ROUTE + len(placed)
            for _ in range(len(points)):
                i %= len(points)
                if all((points[i][0] - x) ** 2 + (points[i][2] - z) ** 2 > 15 ** 2 for x, z in placed):
                    break
                i += 1
            here, ahead = points[i], points[(i + 1) % len(points)]
            placed.append((here[0], here[2]))
            car = s.obj(f"TrafficCar{n}", traffic, tag="TrafficCar", position=(here[0], 0.05, here[2]),
                        rotation=(0, yaw_between(here, ahead), 0))
            for c in car_components(car_body(s, car, CAR_COLOURS[n % len(CAR_COLOURS)])):
                s.add_component(car, c)
            s.add_component(car, comp("CarAIControl", route=ref(route["id"]), waypointIndex=(i + 1) % len(points),
                                      cruiseSpeed=40, reachRadius=3))
            n += 1

    starts_root = s.obj("VehicleStarts")
    vehicle_starts = []
    for level, spot in enumerate(VEHICLE_SPOTS):
        if level in VEHICLE_STARTS:
            at, yaw = VEHICLE_STARTS[level]
            vehicle_starts.append(ref(s.obj(f"VehicleStartLevel{level + 1}", starts_root, position=at,
                                            rotation=(0, yaw, 0))))
        else:
            vehicle_starts.append(ref(city.anchor_named(spot).oid))

    # --- props -------------------------------------------------------------------------------------
    props = s.obj("StoryProps")
    s.obj("ScreenshotKey", props, components=[comp("TakeScreenshot")])
    # The minimap and its switch are in the HUD (minimap.py).
    park = city.anchor_named("Park").position
    chest = s.obj("TreasureChest", props, position=(park[0] + 6, park[1], park[2] + 4),
                  components=[comp("BoxCollider", size=[1.2, 0.8, 0.8], center=[0, 0.4, 0]),
                              comp("MeshRenderer", shape="Box", color=[0.5, 0.32, 0.12, 1])])
    lid = s.obj("Lid", chest, position=(0, 0.8, -0.4))
    s.obj("LidBoard", lid, position=(0, 0.08, 0.4), scale=(1.25, 0.16, 0.85),
          components=[comp("MeshRenderer", shape="Box", color=[0.6, 0.4, 0.15, 1])])
    s.add_component(chest, comp("ActivateChest", lid=ref(lid), canClose=True, angletobe=100))
    square = city.anchor_named("StageSquare").position
    s.obj("FanBoard", props, position=(square[0] - 10, square[1] + 2.5, square[2]),
          components=[comp("MeshRenderer", shape="Box", color=[0.95, 0.3, 0.6, 1]), comp("LookAt", isPlayer=True)],
          scale=(2.0, 1.2, 0.1))
    s.set_fields(controller, "dogsactive", playerTexture=["skin0", "skin1", "skin2"])

    s.set_fields(controller, "UsefulFunctions",
                 vehicleCamera=ref(vehicle_cam), joystickk=director["joystic"], PlayerVehicleParent=ref(vehicle_set),
                 PlayerCamera=ref(main_cam), playerpos=ref(exit_point), _carSceneManager=ref(scene_manager),
                 arrowTargets=arrow_targets, mainVehicle=ref(vehicle),
                 vehiclePosition=vehicle_starts,
                 mainDoorAnim=door_fields["officeDoor"], doorOpenRight="DoorOpenRight", doorCloseRight="DoorCloseRight",
                 activePlayerIndex=[0] * 11, **door_fields)
