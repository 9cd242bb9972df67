"""The player of "MainScene": the three selectable characters (gameplay.count 0 to 2), each a
complete fighter with its own statistics and look, standing switched off on the first level's
start point until the level switches the chosen one on (CharacterChoice); the templates of
their punches, kicks, skill shots, damage popups and dead bodies. Provides "players" to the
level controller. The cameras, the on-screen controls and the bars are wired up by
player_hud.py once the level controller has made the HUD."""
from scene_tools import comp, ref

ORDER = 20

# name, figure model, statistics (atk, def, matk, mdef, health, mana), move speeds (walk, sprint).
# The totals that attacks read (addAtk, addMatk) start as the base values: no buff or weapon yet.
CHARACTERS = [
    ("Ryan", "Player0", (14, 5, 9, 3, 200, 90), (6.0, 12.0)),
    ("Leo", "Player1", (17, 7, 6, 4, 240, 70), (5.5, 11.0)),
    ("Maya", "Player2", (11, 4, 15, 6, 170, 130), (6.5, 13.0)),
]
# Legacy clips of the figure, by the figure clip each plays (content/figures/clips.json).
CLIPS = [("idle", 2.4, True), ("run", 0.7, True), ("walkRight", 1.0, True), ("walkLeft", 1.0, True),
         ("walkBack", 1.0, True), ("jump", 0.9, False), ("hurt", 0.45, False), ("punch1", 0.45, False),
         ("punch2", 0.45, False), ("punch3", 0.45, False), ("kick", 0.6, False), ("shoot", 0.4, False),
         ("powerSkill", 0.45, False), ("rollForward", 0.5, False), ("rollBack", 0.5, False),
         ("rollLeft", 0.5, False), ("rollRight", 0.5, False)]
CAPSULE_RADIUS, CAPSULE_HEIGHT = 0.4, 1.8


def build(s, city):
    start = city.anchor_named("StartPoint0")
    x, y, z = start.position

    # --- templates: switched off, copied where they appear --------------------------------------
    templates = s.obj("PlayerTemplates", active=False)
    # Hits, shots and popups come from pools: a fight reuses their copies instead of making new ones.
    popup = s.obj("DamagePopup", templates, components=[comp("DamagePopup", duration=0.8, riseSpeed=1.5),
                                                        comp("SpawnPool")])

    def hit(name, radius, reach_speed, life, damage, attack_type=0, flinch=True, penetrate=False, extra=(),
            look=None):
        parts = [comp("SphereCollider", radius=radius, isTrigger=True),
                 comp("Rigidbody", useGravity=False, isKinematic=True),
                 comp("ProjectileStatus", damage=damage[0], damageMax=damage[1], variance=15, Popup=ref(popup),
                      flinch=flinch, penetrate=penetrate, AttackType=attack_type),
                 comp("BulletShotC", Speed=reach_speed, duration=life), comp("SpawnPool")]
        if look:
            parts.append(comp("MeshRenderer", shape="Sphere", color=look))
        return s.obj(name, templates, tag="Melee", components=parts + list(extra), scale=(1, 1, 1))

    punch = hit("PunchHit", 0.45, 6.0, 0.15, (6, 11))
    kick = hit("KickHit", 0.55, 6.0, 0.18, (9, 15))
    fire = s.obj("Fire", templates, components=[comp("MeshRenderer", shape="Sphere", color=[1.0, 0.45, 0.05, 0.85])],
                 position=(0, 1.2, 0), scale=(0.5, 0.7, 0.5))
    energy_ball = hit("EnergyBall", 0.35, 22.0, 1.2, (18, 28), attack_type=1, look=[0.3, 0.85, 1.0, 1])
    s.get(energy_ball)["scale"] = [0.6, 0.6, 0.6]
    power_punch = hit("PowerPunch", 0.9, 8.0, 0.25, (22, 34), penetrate=True,
                      extra=[comp("CatchFireC", fire=ref(fire))])
    dead_body = s.obj("PlayerDeadBody", templates)
    s.obj("Body", dead_body, position=(0, 1.45, 0), rotation=(90, 0, 0),
          components=[comp("MeshRenderer", shape="Capsule", color=[0.35, 0.35, 0.4, 1])], scale=(0.5, 0.9, 0.5))

    # --- the characters ------------------------------------------------------------------------
    root = s.obj("Player")
    characters = []
    for index, (name, model, (atk, defence, matk, mdef, health, mana), (walk, sprint)) in enumerate(CHARACTERS):
        c = s.obj(f"Character{index}", root, tag="Player", active=False, position=(x, y, z),
                  rotation=(0, start.yaw, 0))
        # Legacy clips walk and fight the figure; the animator beside them holds the story's
        # poses (the pick-up) and the flying pose on its layer 1, and shows the legacy clips
        # through its other states (content/animators/player.json).
        figure = s.obj("Model", c, components=[
            comp("CharacterModel", model=model),
            comp("Animation", playAutomatically=True, clip="idle",
                 clips=[{"name": n, "length": length, "loop": loop} for n, length, loop in CLIPS]),
            comp("Animator", controller="player"),
            comp("JoystickEvent")])
        # Where the right hand carries what it picked up: beside the hip, a little forward. The
        # bags hang from it once bought (switched on by the buy button).
        hold = s.obj("CarryPoint", c, position=(0.3, 0.82, 0.12))
        s.obj("ShoppingBag", hold, active=False, position=(0, -0.22, 0), scale=(0.32, 0.36, 0.14),
              components=[comp("MeshRenderer", shape="Box", color=[0.85, 0.2, 0.55, 1])])
        s.add_component(figure, comp("Ikscript", animator=ref(figure), rightHandObj=ref(hold)))
        attack_point = s.obj("AttackPoint", c, position=(0, 1.2, 0.5))
        zoom = s.obj("ZoomPoint", c, position=(0.7, 1.5, 0))
        s.obj("rotateCamera", c, active=False, position=(0, 2, -5), rotation=(12, 0, 0), components=[comp("Camera")])
        s.get(c)["components"] = [
            comp("CharacterController", radius=CAPSULE_RADIUS, height=CAPSULE_HEIGHT,
                 center=[0, CAPSULE_HEIGHT / 2, 0], stepOffset=0.35),
            comp("CharacterMotor", movement={"maxForwardSpeed": walk, "maxSidewaysSpeed": walk - 1,
                                             "maxBackwardsSpeed": walk - 2, "gravity": 30}),
            comp("CharacterStatus", characterName=name, characterId=index, atk=atk, matk=matk, mdef=mdef,
                 addAtk=atk, addMatk=matk,
                 **{"def": defence}, maxHealth=health, health=health, maxMana=mana, mana=mana, deathBody=ref(dead_body)),
            comp("AttackTriggerC", mainModel=ref(figure), attackPoint=ref(attack_point), cameraZoomPoint=ref(zoom),
                 attackPrefab=ref(punch), skillPrefab=[ref(energy_ball), ref(power_punch), None],
                 attackCombo=["punch1", "punch2", "punch3"], attackCombo1=["kick", "punch2"],
                 skillAnimation=["shoot", "powerSkill", None], manaCost=[15, 30, 0], whileAttack="MeleeFwd",
                 fireSound="shot", sound={"attackComboVoice": ["punch", "punch", "punch"], "hurtVoice": "hit"}),
            comp("SwitchAimModeC"),
            comp("PlayerInputControllerC", walkSpeed=walk, sprintSpeed=sprint, staminaGauge="hudStaminaFill",
                 staminaBorder="hudStaminaFrame",
                 dodgeRollSetting={"canDodgeRoll": True, "staminaUse": 25, "dodgeForward": "rollForward",
                                   "dodgeBack": "rollBack", "dodgeLeft": "rollLeft", "dodgeRight": "rollRight"}),
            comp("PlayerAnimationC", idle="idle", run="run", right="walkRight", left="walkLeft", back="walkBack",
                 jump="jump", hurt="hurt"),
            comp("EnemyHealthDisplay", barTexture="hudHealthFill", frameTexture="hudStaminaFrame"),
            comp("AudioSource", playOnAwake=False),
        ]
        characters.append(c)
    s.get(root)["components"] = [comp("CharacterChoice", characters=[ref(c) for c in characters])]
    s.provide("players", (root, characters))
