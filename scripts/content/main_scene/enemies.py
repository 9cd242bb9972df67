"""The enemies of the ten story levels, the walkers of the pavements and the bodyguards.

Each level's group ("EnemiesLevelN", inactive until the quest controller switches it on) gathers
at the city's anchor EnemyAreaN-1 and holds every target its quest counts, named exactly as the
quest names them, plus the gang set-up of the levels that have one: a detection zone around the
gang (DetectPlayer) whose leader is the first enemy of the gang, with the enemy camera and the
instruction panel. The hit and dead-body templates of a group sit in its inactive "Templates"
child. Guards walk waypoint loops and hand over to their brain; robbers come back at spawn points.
Outside the levels' groups, always on: the park gang of the north park, the gangsters the ball's
explosion throws.
"""
import math
import random

from quests import QUESTS
from scene_tools import comp, ref

ORDER = 40

# Per kind (also its figure model): (health, atk, def, speed, big, stable). Big enemies punch within
# 4 units and kick or shoot.
# A hit takes (atk + the template's roll) +-15 % less the victim's defence. The bosses (Hulk,
# Wolverine, SpiderMan, Spider) are balanced so that one who is closed in on and punched falls with
# the player's health to spare, while their throws and punches (every 0.8 s) wear down a player who
# stands still: Ryan (200 health, def 5) fells the level-5 Hulk in about 9 s with some 90 health left
# and, standing 9 m off it, loses about 7 health a second to its rocks
# (tests/scripting/route/boss_fight_test.cpp, which fights every gang). They stay tougher than a
# thug: more health, harder hits, and the Hulk shrugs off knock-back. The robbers and the bullies
# are weaker than a thug because they fight beside a boss (SpiderMan, the level-10 Hulk), and the
# robbers come back: at a thug's strength either gang wore a player down before the boss was
# reached, and the player has no way to heal mid-fight.
KINDS = {
    "Thug": (60, 6, 2, 3.6, False, False),
    "GangMember": (70, 7, 3, 3.8, False, False),
    "Spider": (100, 7, 4, 4.2, False, False),
    "Guard": (90, 8, 6, 3.4, False, False),
    "Robber": (50, 3, 3, 4.0, False, False),
    "Bully": (30, 3, 2, 3.8, False, False),
    "Hulk": (200, 6, 6, 3.0, True, True),
    "SpiderMan": (180, 8, 5, 4.6, False, False),
    "Wolverine": (200, 8, 6, 4.4, True, False),
}

# Per level: the gang zone's name (the names in DetectPlayer's title-case list get that text), or
# None for a level without a gang. The targets come from the quests, named and counted as the quest
# controller counts them.
GANG_ZONES = [None, "GangZone", "SpiderCollider", None, "HulkBoxCollider1", None, "WolveBoxCollider1", None,
              "SpiderBoxCollider2", "HulkBoxCollider2"]
GUARD_LEVEL = 5     # its guards walk a loop around their area
RESPAWN_LEVEL = 8   # its robbers come back at the group's spawn points

CAPSULE_RADIUS = 0.4
CLEARANCE = 0.3      # metres between a fighter's capsule and a wall
RESPAWN_SPREAD = 4.0  # the random offset of a respawned robber, east and north of its spawn point
RESPAWN_REACH = 28.0  # metres from the area's centre to its respawn points
CAPSULE_HEIGHT = 1.8
WALKERS = 24
CIVILIANS = ["MaleCiv", "femaleCiv", "motherCiv"]


def capsule_centre(ground):
    return ground + CAPSULE_HEIGHT / 2


def look(s, parent, model, scale=1.0, controller="fighter"):
    """The character's figure: a model of content/figures/models.json posed by the fighter
    animator, its feet on the ground below the capsule's centre. Returns the model object."""
    return s.obj("Model", parent, position=(0, -CAPSULE_HEIGHT / 2, 0), scale=(scale, scale, scale),
                 components=[comp("CharacterModel", model=model), comp("Animator", controller=controller)])


def templates(s, group, kinds=KINDS):
    """The hit templates and the dead bodies of `kinds`, in the group's inactive "Templates"
    child; the big enemies' punch and throw only where one of `kinds` is big (else None)."""
    root = s.obj("Templates", group, active=False)
    punch = s.obj("EnemyPunch", root, components=[
        comp("SphereCollider", radius=0.7, isTrigger=True),
        comp("ProjectileStatus", damage=4, damageMax=9, shooterTag="Enemy", flinch=True),
        comp("DestroyObjectC", duration=0.25)])
    big_punch = rock = None
    if any(KINDS[kind][4] for kind in kinds):
        big_punch = s.obj("BigPunch", root, components=[
            comp("SphereCollider", radius=1.1, isTrigger=True),
            comp("ProjectileStatus", damage=7, damageMax=11, shooterTag="Enemy", flinch=True),
            comp("DestroyObjectC", duration=0.25)])
        # The big enemy's throw: a rock that flies straight for 1.2 s.
        rock = s.obj("BigThrow", root, scale=(0.5, 0.5, 0.5), components=[
            comp("SphereCollider", radius=0.6, isTrigger=True),
            comp("ProjectileStatus", damage=6, damageMax=10, shooterTag="Enemy", flinch=True),
            comp("BulletShotC", Speed=16, duration=1.2, shooterTag="Enemy"),
            comp("MeshRenderer", shape="Sphere", color=[0.45, 0.4, 0.35, 1])])
    bodies = {}
    for kind in kinds:
        body = s.obj(f"{kind}DeadBody", root, components=[comp("DeadBodyDestroy")])
        s.obj("Model", body, position=(0, 1.3 - CAPSULE_HEIGHT / 2, 0), components=[
            comp("CharacterModel", model=kind),
            comp("Animation", clip={"name": "die", "length": 1.2}, clips=[{"name": "die", "length": 1.2}])])
        bodies[kind] = body
    return root, punch, big_punch, rock, bodies


def enemy(s, group, kind, at, yaw, punch, big_punch, rock, body, name=None):
    health, atk, defence, speed, big, stable = KINDS[kind]
    x, y, z = at
    e = s.obj(name or kind, group, tag="Enemy", position=(x, capsule_centre(y), z), rotation=(0, yaw, 0))
    point = s.obj("AttackPoint", e, position=(0, 0, 0.9))
    brain = "AIsetC_ForBigEnemy" if big else "AIsetC"
    model = look(s, e, kind)
    # The Hulk throws rocks from up to 9 units and punches within 4; Wolverine fights close.
    reach = (9.0 if kind == "Hulk" else 3.5) if big else 1.8
    fields = dict(approachDistance=reach, speed=speed, stability=stable, bulletPrefab=ref(rock if big else punch), attackPoint=ref(point), useMecanim=True,
                  mainModel=ref(model))
    if big:
        fields.update(MeleePrefab=ref(big_punch), attackAnimation=["Punch", "Kick"], fireAnimation="Shoot")
    else:
        fields.update(attackAnimation="Punch", attackAnimation1="Punch2")
    s.add_component(e, comp("CharacterController", radius=CAPSULE_RADIUS, height=CAPSULE_HEIGHT))
    s.add_component(e, comp("CharacterStatus", characterName=kind, maxHealth=health, health=health, atk=atk,
                            **{"def": defence}, deathBody=ref(body)))
    s.add_component(e, comp(brain, **fields))
    s.add_component(e, comp("AudioSource"))
    return e


def gang_zone(s, group, name, centre, leader):
    """The detection zone around a gang: the enemy camera on its leader, then the instruction."""
    x, y, z = centre
    camera = s.obj("EnemyCamera", group, active=False, position=(x - 6, y + 4, z - 6), components=[comp("Camera")])
    canvas = s.obj("EnemyInstructionCanvas", group, components=[comp("Canvas", sortingOrder=6)])
    panel = s.obj("EnemyInstruction", canvas, active=False, components=[
        comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[640, 220],
             anchoredPosition=[0, 120]),
        comp("Image", color=[0.08, 0.1, 0.16, 0.9])])
    text = s.obj("Text", panel, components=[
        comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[600, 100],
             anchoredPosition=[0, 30]),
        comp("Text", text="", fontSize=30, alignment="MiddleCenter")])
    zone = s.obj(name, group, position=(x, y + 1.5, z), components=[
        comp("BoxCollider", size=[26, 4, 26], isTrigger=True)])
    close = s.obj("Close", panel, components=[
        comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[200, 60],
             anchoredPosition=[0, -60]),
        comp("Image", color=[0.95, 0.75, 0.2, 1]),
        comp("Button", onClick=[{"target": ref(zone), "component": "DetectPlayer",
                                 "method": "HideEnemyInsturctions"}])])
    s.obj("Label", close, components=[
        comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[200, 60]),
        comp("Text", text="OK", fontSize=26, alignment="MiddleCenter", color=[0.1, 0.1, 0.1, 1])])
    return zone, camera, panel, text, close


def guard_route(s, city, group, centre):
    x, y, z = centre
    route = s.obj("GuardRoute", group)
    for k, (dx, dz) in enumerate([(-8, -8), (8, -8), (8, 8), (-8, 8)]):
        wx, _, wz = clear_spot(city, centre, (x + dx, y, z + dz))
        s.obj(f"WayPoint{k}", route, tag="WayPoint", position=(wx, capsule_centre(y), wz),
              components=[comp("SphereCollider", radius=1.0, isTrigger=True)])
    return route


def clear_spot(city, centre, spot, taken=(), reach=0.0):
    """`spot`, or the first point on the way from it to the area's centre (a pavement point, kept
    clear of furniture) where a fighter stands clear of the city's solids and 1 m from the spots
    already `taken`. A ring round an area on a 4 m pavement reaches into the buildings beside
    it, where nobody could reach a fighter. `reach` also keeps the square `reach` metres east and
    north of the spot clear (a respawn's random offset)."""
    steps = 20
    for i in range(steps + 1):
        t = i / steps
        x, z = spot[0] + (centre[0] - spot[0]) * t, spot[2] + (centre[2] - spot[2]) * t
        corners = [(x, z)] if reach == 0 else [(x + a, z + b) for a in (0, reach) for b in (0, reach)]
        if any(city.blocks_walker(cx, cz, CAPSULE_RADIUS + CLEARANCE) for cx, cz in corners):
            continue
        if all((x - p[0]) ** 2 + (z - p[2]) ** 2 >= 1.0 for p in taken):
            return (x, spot[1], z)
    raise ValueError(f"no clear spot between {spot} and {centre}")


def build(s, city):
    root = s.obj("EnemyGroups")
    groups = []
    cameras = []  # fields that the level controller points at the gameplay camera
    closes = []  # the instruction panels' close buttons, which the level controller wires too
    for level, ((_, targets), zone_name) in enumerate(zip(QUESTS[:10], GANG_ZONES)):
        group = s.obj(f"EnemiesLevel{level + 1}", root, active=False)
        area = city.anchor_named(f"EnemyArea{level}").position
        _, punch, big_punch, rock, bodies = templates(s, group)
        rng = random.Random(city.seed + 4000 + level)
        route = guard_route(s, city, group, area) if level == GUARD_LEVEL else None
        if level == RESPAWN_LEVEL:
            # Along the pavement, out of sight of the fight round the area (an enemy at full health
            # wakes within 15 m): a robber who comes back just after he fell would keep a player
            # who fights there from ever getting at SpiderMan.
            for k, (dx, dz) in enumerate([(0, -RESPAWN_REACH), (0, RESPAWN_REACH)]):
                at = clear_spot(city, area, (area[0] + dx, area[1], area[2] + dz), reach=RESPAWN_SPREAD)
                s.obj(f"RobberSpawn{k}", group, tag="SpawnPoint", position=at)
        made = []
        placed = []  # (kind, spot) of the fighters so far
        k = 0
        for kind, amount in targets:
            for _ in range(amount):
                # A loose ring around the area's centre, facing it.
                angle = 2 * 3.14159265 * k / max(1, sum(a for _, a in targets))
                r = 4 + rng.random() * 2
                at = clear_spot(city, area, (area[0] + r * math.cos(angle), area[1], area[2] + r * math.sin(angle)),
                                [p for _, p in placed])
                placed.append((kind, at))
                yaw = math.degrees(math.atan2(area[0] - at[0], area[2] - at[2]))
                body = bodies[kind]
                if level == RESPAWN_LEVEL and kind == "Robber":
                    body = s.obj("RobberRespawnBody", group, active=False, components=[comp("RespawnMonsterC")])
                e = enemy(s, group, kind, at, yaw, punch, big_punch, rock, body)
                if route:
                    s.add_component(e, comp("NavMeshAgent", speed=2.0, stoppingDistance=0.3,
                                            baseOffset=CAPSULE_HEIGHT / 2))
                    s.add_component(e, comp("chasing", waypoint=ref(route), modee="waypoint", script="RPG"))
                made.append((kind, e, body))
                k += 1
        if level == RESPAWN_LEVEL:
            # Respawned robbers are copies of this template, named "Robber" like the quest's target.
            tmpl_root = s.obj("RobberTemplate", group, active=False)
            tmpl = enemy(s, tmpl_root, "Robber", area, 0, punch, big_punch, rock, bodies["Robber"], name="Robber")
            for kind, _e, body in made:
                if kind == "Robber":
                    s.set_fields(body, "RespawnMonsterC", enemy=ref(tmpl), delay=3.0, randomPoint=RESPAWN_SPREAD)
        if zone_name:
            leader = made[0][1] if made[0][0] not in ("Thug", "Robber") else made[-1][1]
            zone, camera, panel, text, close = gang_zone(s, group, zone_name, area, leader)
            closes.append(close)
            s.add_component(zone, comp("DetectPlayer", EnemyCamera=ref(camera), targetObject=ref(leader),
                                       EnemyInstruction=ref(panel), instructText=ref(text), isRotate=True))
            cameras.append((zone, "DetectPlayer", "MainCamera"))
        groups.append(group)
    s.provide("enemyGroups", groups)
    s.provide("mainCameraUsers", cameras)
    s.provide("encounterCloseButtons", closes)
    walkers(s, city)
    park_gang(s, city)
    s.provide("bodyguardsFollow", bodyguards(s, city))


# The street gang of the north park, the "Gangster"s and "Gangster_Female"s that the ball's
# explosion throws as ragdolls (vehicles.py): (name, kind, east, north of the park's middle). The
# kind gives their look, numbers and dead body. No quest counts them and no level's route comes
# near them (the photo shoot's park, south of the pond, is the camera man's): a gang standing on
# a route wakes for the passing player and mobs the story's scenes.
PARK_GANG = [("Gangster", "GangMember", -4, 2), ("Gangster_Female", "Robber", -2, 5),
             ("Gangster", "GangMember", 3, 4), ("Gangster_Female", "Robber", 5, 1)]


def park_gang(s, city):
    """Fighters like the levels' (their hit, attack point and dead body), always switched on."""
    centre = city.anchor_named("NorthPark").position
    gang = s.obj("ParkGang")
    _, punch, big_punch, rock, bodies = templates(s, gang, sorted({kind for _, kind, _, _ in PARK_GANG}))
    taken = []
    for name, kind, dx, dz in PARK_GANG:
        at = clear_spot(city, centre, (centre[0] + dx, centre[1], centre[2] + dz), taken)
        taken.append(at)
        # Facing one another across their circle.
        yaw = math.degrees(math.atan2(-dx, -dz))
        enemy(s, gang, kind, at, yaw, punch, big_punch, rock, bodies[kind], name=name)


def walkers(s, city):
    """Bystanders ("civil") walking loops around the pavements of the blocks near the story.

    The walkers of one block share one loop and walk it the same way round: any waypoint a
    walker touches advances its loop, so a walker must never cross another loop's corners."""
    root = s.obj("Walkers")
    rng = random.Random(city.seed + 5000)
    blocks = [(3, 3), (4, 3), (4, 5), (5, 4), (5, 5), (2, 5), (3, 4), (6, 5)]
    per_block = WALKERS // len(blocks)
    n = 0
    for b, (i, j) in enumerate(blocks):
        inset = 2.0  # metres from the kerb, on the 4 m pavement
        x0, z0 = -500 + 125 * i + 7 + inset, -500 + 125 * j + 7 + inset
        x1, z1 = x0 + 125 - 14 - 2 * inset, z0 + 125 - 14 - 2 * inset
        corners = [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
        if rng.random() < 0.5:
            corners.reverse()
        route = s.obj(f"WalkRoute{b}", root)
        for k, (cx, cz) in enumerate(corners):
            s.obj(f"WayPoint{k}", route, tag="WayPoint", position=(cx, 0.15 + CAPSULE_HEIGHT / 2, cz),
                  components=[comp("SphereCollider", radius=0.45, isTrigger=True)])
        for side in range(per_block):
            t = 0.15 + 0.7 * rng.random()  # along its side, clear of both corners
            (ax, az), (bx, bz) = corners[side], corners[(side + 1) % 4]
            at = (ax + (bx - ax) * t, 0.15, az + (bz - az) * t)
            # Named by kind: an explosion gives each kind its own ragdoll.
            w = s.obj(CIVILIANS[n % len(CIVILIANS)], root, tag="civil",
                      position=(at[0], capsule_centre(at[1]), at[2]))
            s.add_component(w, comp("CharacterController", radius=CAPSULE_RADIUS, height=CAPSULE_HEIGHT))
            s.add_component(w, comp("NavMeshAgent", speed=1.2 + rng.random() * 0.6, stoppingDistance=0.2,
                                    baseOffset=CAPSULE_HEIGHT / 2))
            model = look(s, w, f"Bystander{n % 6}", controller="walker")
            s.add_component(w, comp("chasing", waypoint=ref(route), modee="waypoint", waypointNum=(side + 1) % 4,
                                    use_mechanim=True, mainmodal=ref(model)))
            n += 1


def bodyguards(s, city):
    """The two bodyguards who follow the player in the street; level scripts switch them. They
    walk to a point that keeps to whichever character was chosen (also provided as
    "playerFollowPoint" for the story's other followers)."""
    point = s.obj("PlayerFollowPoint", components=[comp("FollowActivePlayer")])
    s.provide("playerFollowPoint", point)
    group = s.obj("BodyguardsFollow")
    start = city.anchor_named("StartPoint0").position
    for k, dx in enumerate((-1.5, 1.5)):
        # Followers only: not "Ally", so the enemies neither target nor hurt them.
        g = s.obj(f"Bodyguard{k + 1}", group, position=(start[0] + dx, capsule_centre(start[1]), start[2] - 2))
        s.add_component(g, comp("CharacterController", radius=CAPSULE_RADIUS, height=CAPSULE_HEIGHT))
        s.add_component(g, comp("NavMeshAgent", speed=5.5, stoppingDistance=2.5, baseOffset=CAPSULE_HEIGHT / 2))
        s.add_component(g, comp("MoveTo", goal=ref(point)))
        look(s, g, "Bodyguard")
    return group
