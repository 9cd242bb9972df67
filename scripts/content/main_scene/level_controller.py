"""The level controller of "MainScene": the quest definitions of the ten story levels and free
roam, the quest screens as UI and the cameras. It is wired to the level content that earlier
modules must provide ("players", "bodyguardsFollow", "enemyGroups", and "mainCameraUsers": (object,
component, field) to point at the gameplay camera; see docs/city.md). The opening cut-scene set
and seconds of each level come from opening_cutscenes.py ("cutsceneSets"). It runs last, so it
takes what the earlier modules provided; it provides "levelController" (the controller's object
id) to modules that run after it."""
from quests import QUESTS
from scene_tools import comp, rect, ref

ORDER = 90

# One icon per target name that any quest uses, in the order the panel stacks them.
ICONS = ["Thug", "GangMember", "Spider", "Guard", "Robber", "Bully", "Hulk", "SpiderMan", "Wolverine"]
TUTORIAL_PAGES = [
    "Drag the joystick to walk; push it all the way to sprint.",
    "Tap the fist to punch; chain taps for combos.",
    "Follow the arrow: it points to your next goal.",
]


def build(s, city):
    controller = s.obj("LevelController")

    s.provide("levelController", controller)
    start_anchors = [city.anchor_named(f"StartPoint{i}") for i in range(10)]
    first = start_anchors[0].position

    # --- cameras -------------------------------------------------------------------------------
    cams = s.obj("GameplayCameras")
    main_cam = s.obj("MainCamera", cams, tag="MainCamera", position=(first[0], 6, first[2] - 10), rotation=(20, 0, 0),
                     components=[comp("Camera"), comp("AudioSource", clip="cityAmbience", loop=True)])
    cut_cam = s.obj("CutSceneCam", components=[comp("Camera"), comp("CutsceneManager", speed=4.0)],
                    position=(0, 8, -20))
    success_cam = s.obj("SuccessCam", active=False, components=[comp("Camera")], position=(0, 3, -6))

    # --- player characters, enemies and the cut-scene sets, from the modules that make them ------
    player_root, characters = required(s, "players")
    bodyguards = required(s, "bodyguardsFollow")
    for oid, component, field in s.take("mainCameraUsers", list):
        s.set_fields(oid, component, **{field: ref(main_cam)})
    starts = [a.oid for a in start_anchors]
    groups = required(s, "enemyGroups")
    cut_sets = required(s, "cutsceneSets")
    shots_root = s.obj("CutsceneShots")
    shots = []
    for i in range(11):
        view = city.anchor_named(f"LevelView{5 if i == 10 else i}").position
        start = s.obj(f"ShotStart{i}", shots_root, position=view)
        shots.append({"actor": ref(starts[5 if i == 10 else i]), "initialPoint": ref(start)})
    s.set_fields(cut_cam, "CutsceneManager", scene=shots)
    rig1 = s.obj("CelebrationCamera1", active=False, components=[comp("Camera")], position=(0, 3, -6))
    rig2 = s.obj("CelebrationCamera2", active=False, components=[comp("Camera")], position=(0, 4, -7))
    s.obj("Celebration", components=[comp("CelebrationScript", mainCamera=ref(main_cam), rotatePlayer1Camera=ref(rig1),
                                          rotatePlayer2Camera=ref(rig2), player1=ref(characters[0]),
                                          player2=ref(characters[0]))])

    # --- HUD canvas ----------------------------------------------------------------------------
    def button(name, parent, label, method, at, size=(220, 70), component="QuestManager", extra=()):
        bindings = [{"target": ref(controller), "component": component, "method": method}]
        bindings += list(extra)
        b = s.obj(name, parent, components=[rect(size, at), comp("Image", color=[0.95, 0.75, 0.2, 1]),
                                            comp("Button", onClick=bindings)])
        s.obj("Label", b, components=[rect(size), comp("Text", text=label, fontSize=26, alignment="MiddleCenter",
                                                       color=[0.1, 0.1, 0.1, 1])])
        return b

    def report(name):
        return {"target": ref(controller), "component": "QuestManager", "method": "SendActionButtonPressedEvent",
                "argument": name}

    def text(name, parent, value, at, size=(600, 60), font=28):
        return s.obj(name, parent, components=[rect(size, at), comp("Text", text=value, fontSize=font,
                                                                      alignment="MiddleCenter")])

    def panel(name, parent, size, active=False, color=(0.08, 0.1, 0.16, 0.92), at=(0, 0)):
        return s.obj(name, parent, active=active, components=[rect(size, at), comp("Image", color=list(color))])

    hud = s.obj("HudCanvas", components=[comp("Canvas", sortingOrder=0)])
    # The on-foot controls: the move stick first (the director finds the stick as this group's
    # first child), then the action buttons. Getting into the car deactivates the whole group, so
    # no on-foot button is left on screen over the car's own controls.
    def full():
        return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0], anchoredPosition=[0, 0])

    joystick = s.obj("Joystick", hud, components=[full()])
    s.obj("MoveStick", joystick, components=[rect((200, 200), (-480, -200)), comp("Image", color=[1, 1, 1, 0.3]),
                                             comp("VirtualJoystick", joystickName="MoveJoystick")])
    button("PauseButton", hud, "II", "PauseMenu", (580, 310), (80, 80), extra=[report("Pause")])
    info_button = button("InfoButton", hud, "i", "OpenInfoPanel", (480, 310), (80, 80), extra=[report("QuestInfo")])
    timer_text = text("TimerText", hud, "", (0, 320), (200, 60), 34)
    score_text = text("ScoreText", hud, "0", (-480, 320), (240, 60), 30)
    target_panel = panel("TargetPanel", hud, (220, 300), True, (0, 0, 0, 0.35), (-520, 80))
    icons = []
    for name in ICONS:
        icon = s.obj(name, target_panel, active=False,
                     components=[rect((200, 80), (0, 500)), comp("Image", color=[1, 1, 1, 0.15])])
        s.obj("Count", icon, components=[rect((80, 60), (60, 0)), comp("Text", text="0", fontSize=30,
                                                                     alignment="MiddleRight")])
        s.obj("Name", icon, components=[rect((120, 60), (-40, 0)), comp("Text", text=name, fontSize=20,
                                                                      alignment="MiddleLeft")])
        icons.append(icon)

    # Filled in by player_hud.py (the attack, jump and skill buttons) and story_director.py (the
    # on-screen driving controls). The action buttons are part of the HUD: a story scene that hides
    # the HUD canvas (a cut-scene, the stage show, the photo and upload panels) hides them with it.
    # They sit in the on-foot group, so the joystick's switches (driving, pause, the quest panel)
    # take them along.
    controls = s.obj("ActionButtonsCanvas", joystick, components=[full(), comp("Canvas", sortingOrder=1)])
    car_controls = s.obj("CarControlsCanvas", components=[comp("Canvas", enabled=False, sortingOrder=1)])

    # --- dialog canvas: the quest screens -------------------------------------------------------
    dialog = s.obj("DialogCanvas", components=[comp("Canvas", sortingOrder=5)])
    info_box = panel("InfoBox", dialog, (760, 360))
    # Narrower than the box: the rectangle advert that opens with it covers the box's left edge.
    text("Statement", info_box, "", (0, 50), (640, 200), 28)
    button("OkButton", info_box, "OK", "StartOk", (0, -120), extra=[report("StartOk")])

    pause = panel("PauseWindow", dialog, (520, 500))
    text("Title", pause, "PAUSED", (0, 190), font=40)
    button("Resume", pause, "RESUME", "Resume", (0, 90))
    button("Restart", pause, "RESTART", "Restart", (0, 0))
    button("Home", pause, "HOME", "Home", (0, -90))
    # The window's settings panel, from the foot of the pause window.
    s.add_component(pause, comp("SettingsMenu"))
    settings = s.obj("Settings", pause, components=[
        rect((220, 50), (0, -185)), comp("Image", color=[0.6, 0.65, 0.75, 1]),
        comp("Button", onClick=[{"target": ref(pause), "component": "SettingsMenu", "method": "Open"}])])
    s.obj("Label", settings, components=[rect((220, 50)), comp("Text", text="SETTINGS", fontSize=22,
                                                                alignment="MiddleCenter", color=[0.1, 0.1, 0.1, 1])])

    quest_info = panel("QuestInfoPanel", dialog, (760, 360))
    text("Statement", quest_info, "", (0, 50), (640, 200), 28)
    button("Close", quest_info, "CLOSE", "CloseInfoPanel", (0, -120))

    game_over = panel("GameOverScreen", dialog, (620, 480))
    text("Title", game_over, "YOU FAILED", (0, 180), font=40)
    button("Restart", game_over, "RESTART", "Restart", (0, 80))
    button("Home", game_over, "HOME", "Home", (0, -10))
    button("Revive", game_over, "REVIVE", "Revive", (0, -100))
    button("RateUs", game_over, "RATE US", "RateusPanel", (0, -190))

    skip = panel("SkipWindow", dialog, (620, 320))
    text("Offer", skip, "Stuck? Skip this level.", (0, 80), font=32)
    button("SkipNo", skip, "NO", "SkipNo", (-140, -80))
    button("SkipWatchVideo", skip, "SKIP", "SkipWatchVideo", (140, -80))

    rate_failed = panel("RateUsOnFailed", dialog, (560, 300))
    text("Ask", rate_failed, "Enjoying Stardom Street Days?", (0, 70), font=30)
    button("Rate", rate_failed, "RATE", "RateUs", (-130, -70))
    button("Later", rate_failed, "LATER", "ResumeRateusFailed", (130, -70))

    rate_box = panel("RateBox", dialog, (560, 300))
    text("Ask", rate_box, "Rate us on the store!", (0, 70), font=30)
    button("Rate", rate_box, "RATE", "RateUs", (0, -70))

    success = panel("SuccessBox", dialog, (720, 520))
    text("Title", success, "LEVEL COMPLETE", (0, 210), font=40)
    black_stars, stars = [], []
    for i in range(3):
        x = -150 + 150 * i
        black_stars.append(s.obj(f"Blackstar{i + 1}", success, components=[rect((110, 110), (x, 90)),
                                                                            comp("Image", color=[0.2, 0.2, 0.2, 1])]))
        stars.append(s.obj(f"Star{i + 1}", success, active=False,
                           components=[rect((110, 110), (x, 90)), comp("Image", color=[1, 0.85, 0.1, 1])]))
    star_sound = s.obj("StarSound", success, components=[comp("AudioSource", clip="coin", playOnAwake=False)])
    double = button("DoubleReward", success, "x2 COINS", "DoubleScore", (0, -30), (300, 70), extra=[report("DoubleReward")])
    button("Next", success, "NEXT", "hideSuccessStartNext", (140, -150))
    button("Home", success, "HOME", "HomeSuccess", (-140, -150))
    confirm = panel("ConfirmPanel", dialog, (520, 260))
    text("Paid", confirm, "300 more coins!", (0, 50), font=32)
    button("Close", confirm, "OK", "closepanell", (0, -70))

    banner = s.obj("GameOverPanel", dialog, components=[
        rect((900, 120), (0, 420)), comp("Image", color=[0.6, 0.05, 0.05, 0.9]),
        comp("Animation", playAutomatically=False,
             clips=[{"name": "GameOver_Open", "length": 0.5}, {"name": "GameOver_Close", "length": 0.5}])])
    text("Message", banner, "", (0, 0), (860, 100), 44)

    tutorial = panel("TutorialPanel", dialog, (760, 320))
    for i, page in enumerate(TUTORIAL_PAGES):
        p = s.obj(f"Page{i + 1}", tutorial, active=False, components=[rect((740, 300))])
        text("Hint", p, page, (0, 40), (700, 160), 28)
        button("Ok", p, "OK", "tutorialOk", (0, -100), component="Tutorials")

    # --- the ad manager, for runs that start in this scene ---------------------------------------
    s.obj("AdManager", components=[comp("AdSdkManager", SdkKey="ssd-house-7f3a9c21",
                                        InterstitialAdUnitId="ssd-interstitial", RewardedAdUnitId="ssd-rewarded",
                                        BannerAdUnitId="ssd-banner", MRecAdUnitId="ssd-mrec")])

    # --- the level controller --------------------------------------------------------------------
    all_quests = []
    for i, (statement, targets) in enumerate(QUESTS):
        kinds = {"kill": bool(targets), "reach": False, "eat": False}
        all_quests.append({"name": "Free Roam" if i == 10 else f"Level {i + 1}", "statement": statement, **kinds,
                           "targets": [{"name": n, "target": n, "amount": a} for n, a in targets]})
    quest_manager = comp(
        "QuestManager",
        **{f"zone{i + 1}enemies": ref(g) for i, g in enumerate(groups)},
        zonePositions=[ref(p) for p in starts], players=[ref(c) for c in characters],
        playerList=[ref(c) for c in characters], player=ref(player_root), CutSceneCam=ref(cut_cam),
        successCam=ref(success_cam), successSound="success", failureSound="failure",
        timerText=ref(timer_text), gameOverPanel=ref(banner), ScoreText=ref(score_text), ConfirmPanell=ref(confirm),
        Doublereward=ref(double), panel=ref(target_panel), animals=[ref(i) for i in icons],
        Starss=ref(star_sound),
        star1=ref(stars[0]), star2=ref(stars[1]), star3=ref(stars[2]), Blackstar1=ref(black_stars[0]),
        Blackstar2=ref(black_stars[1]), Blackstar3=ref(black_stars[2]), pauseWindow=ref(pause),
        Joystick=ref(joystick), infoBox=ref(info_box), info=ref(info_button), questInfoPanel=ref(quest_info),
        gameOver=ref(game_over), SkipWindow=ref(skip), RateUSOnFailed=ref(rate_failed), rateBox=ref(rate_box),
        successBox=ref(success))
    director = comp(
        "UsefulFunctions",
        strtCutscenes=[{"cutsceneParent": ref(c), "cutsceneTime": t} for c, t in cut_sets],
        player=ref(player_root), bodyguardsFollow=ref(bodyguards), canvas_hud=ref(hud), joystic=ref(joystick),
        carControlsCanvas=ref(car_controls))
    roots = comp("dogsactive", germanshepherds=ref(characters[0]), playerMeshes=[ref(c) for c in characters],
                 joysticks=ref(joystick), cams=ref(cams), canva_hud=ref(controls), canva_Dialogbox=ref(dialog))
    # Closing a gang zone's instruction shows the joysticks again but, by the encounter's own rule,
    # not the HUD canvas its intro hid, which holds the action buttons: the close button brings
    # those back too, or a touch player would face the gang without a punch.
    for close in s.take("encounterCloseButtons", list):
        for c in s.get(close)["components"]:
            if c["type"] == "Button":
                c["fields"]["onClick"].append(
                    {"target": ref(controller), "component": "dogsactive", "method": "EnableDialogBoxAndButton"})
    s.objects[controller - 1]["components"] = [
        comp("Quests", allQuests=all_quests),
        comp("CLProgress"),
        comp("Tutorials", tutorialPanel=ref(tutorial), joystick=ref(joystick)),
        roots,
        director,
        quest_manager,
        comp("AudioSource", playOnAwake=False),
    ]


def required(s, key):
    """What an earlier module provided under `key`; the scene cannot be made without it."""
    value = s.take(key)
    if value is None:
        raise KeyError(f"no module provides '{key}' for the level controller")
    return value
