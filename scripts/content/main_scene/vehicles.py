"""The player's transformations and the city's small movers: the rolling ball with its camera,
push buttons and the explosion it sets off (ragdolls for the gangsters and bystanders it knocks
down, wrecks for the cars it bursts), flight with its buttons and panel on every character, the
touch-driven creature by the lake, and movers (a rising sign, a turning fan, a flickering lamp).
The gangsters it throws are the park gang of enemies.py. Runs after the HUD is wired
(player_hud.py)."""
from scene_tools import comp, rect, ref

ORDER = 96

# The ragdoll templates by the names the explosion gives them, with the figure each wears
# when the person knocked down has none of its own.
RAGDOLLS = {
    "badguyRagdoll": "GangMember",
    "badGirlRagdoll": "Robber",
    "civilFemaleRagDoll": "Bystander1",
    "civilFatherRagDoll": "Bystander0",
    "civilMotherRagDoll": "Bystander2",
}


def ragdoll(s, parent, name, model):
    """Ten boxes joined at the neck, shoulders and hips (cone-twist) and elbows and knees
    (hinges), feet at the origin; the torso first, as the explosion throws the first body.
    Drawn as a figure posed by the boxes (RagdollFigure), not as the boxes themselves."""
    root = s.obj(name, parent)

    def part(pname, at, size, mass):
        return s.obj(pname, root, position=at, scale=size, components=[
            comp("BoxCollider"), comp("Rigidbody", mass=mass, angularDrag=2)])

    def cone(child, parent_part, anchor, axis, swing, twist):
        s.add_component(child, comp("ConeTwistJoint", connectedBody=ref(parent_part), anchor=anchor, axis=axis,
                                    swingLimit=swing, twistLimit=twist))

    def hinge(child, parent_part, anchor, low, high):
        s.add_component(child, comp("HingeJoint", connectedBody=ref(parent_part), anchor=anchor, axis=[1, 0, 0],
                                    lowLimit=low, highLimit=high))

    torso = part("Torso", (0, 1.15, 0), (0.36, 0.6, 0.22), 15)
    head = part("Head", (0, 1.6, 0), (0.22, 0.22, 0.22), 4)
    # Anchors are in the child's own frame, which is scaled by its size: half a unit is its end.
    cone(head, torso, [0, -0.5, 0], [0, 1, 0], 30, 30)
    limbs = {}
    for side, label in ((-1, "L"), (1, "R")):
        upper_arm = part("UpperArm" + label, (0.26 * side, 1.27, 0), (0.1, 0.3, 0.1), 2)
        cone(upper_arm, torso, [0, 0.5, 0], [0, -1, 0], 70, 30)
        lower_arm = part("LowerArm" + label, (0.26 * side, 0.97, 0), (0.09, 0.3, 0.09), 1.5)
        hinge(lower_arm, upper_arm, [0, 0.5, 0], -130, 0)
        upper_leg = part("UpperLeg" + label, (0.1 * side, 0.64, 0), (0.14, 0.42, 0.14), 6)
        cone(upper_leg, torso, [0, 0.5, 0], [0, -1, 0], 60, 20)
        lower_leg = part("LowerLeg" + label, (0.1 * side, 0.22, 0), (0.12, 0.42, 0.12), 4)
        hinge(lower_leg, upper_leg, [0, 0.5, 0], 0, 130)
        limbs.update({"upperArm" + label: ref(upper_arm), "lowerArm" + label: ref(lower_arm),
                      "upperLeg" + label: ref(upper_leg), "lowerLeg" + label: ref(lower_leg)})
    s.add_component(root, comp("RagdollFigure", model=model, height=1.8, torso=ref(torso), head=ref(head),
                               **limbs))
    return root


def wreck(s, parent, name, length, colour):
    w = s.obj(name, parent)
    s.obj("Body", w, position=(0, 0.6, 0), scale=(1.9, 0.9, length),
          components=[comp("MeshRenderer", shape="Box", color=colour)])
    s.obj("Burnt", w, position=(0, 1.2, -0.2), scale=(1.6, 0.5, length * 0.5),
          components=[comp("MeshRenderer", shape="Box", color=[0.08, 0.08, 0.08, 1])])
    s.obj("Fire", w, position=(0, 1.6, 0), scale=(1.2, 1.2, 1.2),
          components=[comp("MeshRenderer", shape="Sphere", color=[1.0, 0.45, 0.1, 1])])
    return w


def hold_button(s, parent, name, label, at, size, target, component, press, release=None):
    def binding(method):
        return [{"target": ref(target), "component": component, "method": method}]
    fields = {"onPress": binding(press)}
    if release:
        fields["onRelease"] = binding(release)
    b = s.obj(name, parent, components=[rect((size, size), at), comp("Image", color=[0.1, 0.12, 0.18, 0.55]),
                                        comp("TouchButton", **fields)])
    s.obj("Label", b, components=[rect((size, size)), comp("Text", text=label, fontSize=18,
                                                           alignment="MiddleCenter")])
    return b


def build(s, city):
    follow = s.take("playerFollowPoint")
    level = s.first_named("LevelController")
    hud = s.first_named("ActionButtonsCanvas")
    joystick = s.first_named("Joystick")
    group = s.obj("Transformations")

    # --- templates: ragdolls, wrecks, the blast ----------------------------------------------
    templates = s.obj("TransformationTemplates", group, active=False)
    dolls = {name: ragdoll(s, templates, name.replace("RagDoll", "Ragdoll"), model)
             for name, model in RAGDOLLS.items()}
    car_wreck = wreck(s, templates, "CarWreck", 4.2, [0.25, 0.22, 0.2, 1])
    suv_wreck = wreck(s, templates, "SuvWreck", 4.8, [0.22, 0.24, 0.2, 1])
    blast = s.obj("Blast", group, active=False, scale=(5, 5, 5),
                  components=[comp("MeshRenderer", shape="Sphere", color=[1.0, 0.6, 0.15, 0.8])])

    # --- the ball, its camera and its controls ------------------------------------------------
    start = city.anchor_named("StartPoint0").position
    ball = s.obj("Ball", group, tag="Ball", active=False, position=(start[0], 1.2, start[2]), scale=(2, 2, 2),
                 components=[comp("SphereCollider", radius=0.5), comp("Rigidbody", mass=80, drag=0.2, angularDrag=0.5),
                             comp("MeshRenderer", shape="Sphere", color=[0.75, 0.75, 0.8, 1]),
                             comp("MoveBall", speed=2400, BlastCarPrefab=ref(car_wreck),
                                  suvBlastCarPrefab=ref(suv_wreck), BlastParticle=ref(blast))])
    ball_camera_mark = s.obj("BallCameraPosition", follow, position=(0, 8, -11))
    ball_camera = s.obj("BallCamera", group, active=False, rotation=(32, 0, 0),
                        components=[comp("Camera"), comp("BallCamera", BallPlayer=ref(ball))])
    controller = s.obj("BallController", group)
    ball_canvas = s.obj("BallCanvas", group, active=False, components=[comp("Canvas", sortingOrder=2)])
    # The pushes go along fixed world directions; the camera looks north (+Z), so "forward" (-X)
    # pushes to the screen's left as the buttons are laid out.
    for name, label, at, method in (("Forward", "W", (-470, -160), "Move"), ("Left", "N", (-560, -250), "Left"),
                                    ("Right", "S", (-380, -250), "Right"), ("Back", "E", (-470, -312), "Back")):
        hold_button(s, ball_canvas, name + "Push", label, at, 90, ball, "MoveBall", f"On{method}ButtonDown",
                    f"On{method}ButtonUp")
    hold_button(s, ball_canvas, "RobotButton", "ROBOT", (560, -250), 110, controller, "BallTransformation",
                "ConvetToRobot")
    ball_button = hold_button(s, hud, "BallButton", "BALL", (180, -290), 90, controller, "BallTransformation",
                              "ConvetToBall")
    effect = s.obj("ConvertEffect", group, active=False, scale=(3, 3, 3),
                   components=[comp("MeshRenderer", shape="Sphere", color=[0.5, 0.8, 1.0, 0.7])])
    back_effect = s.obj("BackEffect", group, active=False, scale=(3, 3, 3),
                        components=[comp("MeshRenderer", shape="Sphere", color=[1.0, 0.9, 0.5, 0.7])])

    # --- flight: one flight component on the level controller; it moves whichever character
    # is the active player, found through the controller's scene roots ---------------------------
    fly_button = hold_button(s, hud, "FlyButton", "FLY", (60, -290), 90, level, "flying", "flyingin")
    # In the free stretch of the foot between SPRINT and BALL, LAND where FLY stands (hidden in
    # flight): clear of the joystick and of the other action buttons.
    fly_panel = s.obj("FlightPanel", hud, active=False, components=[rect((320, 120), (-35, -290))])
    up = hold_button(s, fly_panel, "Up", "UP", (-100, 0), 90, level, "flying", "ups", "stop")
    down = hold_button(s, fly_panel, "Down", "DOWN", (0, 0), 90, level, "flying", "dows", "stop")
    land = hold_button(s, fly_panel, "Land", "LAND", (95, 0), 90, level, "flying", "flyingout")
    s.add_component(level, comp("flying", btn_flyin=ref(fly_button), btn_flyout=ref(land), btn_up=ref(up),
                                btn_down=ref(down), Questmanager=ref(level)))
    s.add_component(group, comp("EnableFlyControls", FlyingButton=ref(fly_button), FlyingContPanel=ref(fly_panel),
                                player=ref(level)))

    explosion_fields = {name: ref(doll) for name, doll in dolls.items()}
    s.add_component(controller, comp("BallTransformation", Ball_canva=ref(ball_canvas), Fly_canva=ref(fly_panel),
                                     flybtn=ref(fly_button), ballBtn=ref(ball_button), ball=ref(ball),
                                     # the on-foot action buttons go while the player is the ball
                                     cfpp=ref(hud),
                                     joystick=ref(joystick), MainCamera=ref(ball), BallCamera=ref(ball_camera),
                                     BallCameraPoition=ref(ball_camera_mark), convertParticle=ref(effect),
                                     ballConvertParticle=ref(back_effect)))
    s.add_component(controller, comp("ExplosionScript", ball=ref(ball), **explosion_fields))

    # --- the creature by the lake and its three touch targets -----------------------------------
    shore = city.anchor_named("LakeShore").position
    demon = s.obj("demon", group, position=(shore[0] + 6, shore[1] + 0.6, shore[2]), scale=(0.7, 0.7, 0.7))
    s.add_component(demon, comp("CharacterController", radius=0.4, height=1.2))
    s.add_component(demon, comp("Animation", clip="idle", clips=[{"name": n, "length": 1.0, "loop": True}
                                                                 for n in ("idle", "walk", "jump")]))
    s.obj("Model", demon, position=(0, -0.6, 0), components=[comp("CharacterModel", model="Hulk")])
    targets = s.obj("DemonTargets", group, position=(shore[0] + 6, shore[1] + 3.2, shore[2] + 3))
    for name, dx, dy in (("Left", -1.5, 0), ("Right", 1.5, 0), ("Up", 0, 1.2)):
        s.obj(name, targets, position=(dx, dy, 0), scale=(0.8, 0.8, 0.2), components=[
            comp("BoxCollider"), comp("MeshRenderer", shape="Box", color=[0.95, 0.8, 0.2, 1])])
    s.add_component(group, comp("DemonController"))

    # --- small movers ------------------------------------------------------------------------
    square = city.anchor_named("StageSquare").position
    s.obj("RisingSign", group, position=(square[0] - 12, 3, square[2]), scale=(3, 1, 0.2), components=[
        comp("MeshRenderer", shape="Box", color=[0.9, 0.2, 0.5, 1]),
        comp("UpDownObjectC", moveY=0.6, duration=2)])
    s.obj("Fan", group, position=(square[0] + 12, 3, square[2]), scale=(2.5, 0.2, 0.4), components=[
        comp("MeshRenderer", shape="Box", color=[0.8, 0.8, 0.85, 1]),
        comp("RotateObjectC", rotateY=90)])
    s.obj("FlickeringLamp", group, position=(square[0], 4, square[2] - 12), components=[
        comp("Light", type="Point", color=[1, 0.85, 0.6, 1], intensity=1.5),
        comp("FlickeringLight", minWaitTime=0.05, maxWaitTime=0.6)])
