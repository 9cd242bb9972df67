"""The player's side of the HUD and cameras, wired once the level controller has made them:
the follow camera on the main camera, the move stick driving the chosen character, the action
buttons (each holds the key of its keyboard binding, so touch and keyboard are one input), the
health, mana and experience bars, the damage gauge and the power cover."""
from scene_tools import comp, rect, ref

ORDER = 95

# label, key held while the button is pressed, position on the canvas (centre origin)
BUTTONS = [
    ("PUNCH", "j", (540, -250), 130),
    ("KICK", "k", (400, -290), 100),
    ("JUMP", "space", (560, -110), 100),
    ("SKILL 1", "1", (420, -160), 90),
    ("SKILL 2", "2", (300, -230), 90),
    ("SPRINT", "left shift", (-250, -290), 110),
    ("AIM", "p", (560, 20), 80),
]


def build(s, city):
    root, characters = s.take("players")
    main_cam = s.first_named("MainCamera")
    s.add_component(main_cam, comp("OrbitCamera", target=ref(characters[0]), targetHeight=1.6, distance=5.5,
                                   height=0.9))
    stick = s.first_named("MoveStick")
    # The stick turns the character with its x axis and walks it with its y axis; the speed pair
    # comes from the joystick bridge as the stick is pushed.
    s.set_fields(stick, "VirtualJoystick", joystickName="Move_Turn_Joystick", speed=[70, 10],
                 xAxisAction="Rotate", xAxisDirection=[0, 1, 0], yAxisAction="Translate",
                 yAxisDirection=[0, 0, 1])
    s.set_fields(root, "CharacterChoice", followCamera=ref(main_cam), joystick=ref(stick))
    for c in characters:
        s.set_fields(c, "AttackTriggerC", Maincam=ref(main_cam), moveJoystick=ref(stick))

    canvas = s.first_named("ActionButtonsCanvas")
    for label, key, at, size in BUTTONS:
        b = s.obj(f"{label.title().replace(' ', '')}Button", canvas, components=[
            rect((size, size), at), comp("Image", color=[0.1, 0.12, 0.18, 0.55]), comp("TouchButton", key=key)])
        s.obj("Label", b, components=[rect((size, size)), comp("Text", text=label, fontSize=20,
                                                               alignment="MiddleCenter")])

    # The bars stay in view while the player drives; the buttons go with the on-foot controls.
    s.obj("PlayerBars", s.first_named("HudCanvas"), components=[
        comp("HealthBarC", maxHpBar="hudStatusFrame", hpBar="hudHealthFill", mpBar="hudManaFill",
             expBar="hudExpFill", maxHpBarPosition=[300, 60], hpBarPosition=[390, 80], mpBarPosition=[390, 104],
             expBarPosition=[390, 128], levelPosition=[316, 84], maxHpBarWidth=290, maxHpBarHeigh=90,
             barMultiply=1.7, textStyle={"fontSize": 30}, hpTextStyle={"fontSize": 16})])
    gauge = s.obj("DamageGauge", canvas, components=[
        rect((40, 70), (-330, 250)), comp("Image", color=[0.8, 0.1, 0.1, 0.6], type="Filled", fillMethod="Vertical")])
    power = s.obj("PowerButton", canvas, components=[
        rect((90, 90), (300, -90)), comp("Image", color=[0.95, 0.6, 0.1, 0.9])])
    cover = s.obj("PowerCover", power, components=[
        rect((90, 90)), comp("Image", color=[0.05, 0.05, 0.08, 0.7], type="Filled", fillMethod="Vertical")])
    s.obj("Label", power, components=[rect((90, 90)), comp("Text", text="POWER", fontSize=18,
                                                            alignment="MiddleCenter")])
    s.add_component(power, comp("Health", image=ref(gauge), powerFront_Img=ref(cover)))
    s.add_component(power, comp("Button", onClick=[{"target": ref(power), "component": "Health",
                                                    "method": "PowerUsed"}]))
