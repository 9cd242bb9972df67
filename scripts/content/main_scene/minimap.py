"""The minimap: a square map in the HUD's top right corner, left of the information and pause
buttons and above the aim button, drawn by an orthographic camera straight above the player
(the car while the player drives, the ball while the player is one), north up, framed, with a
"N" at its top. The player and the car carry an arrow on the map's own layer, and a disc marks
the target the guidance arrow points at, kept inside the map's edge when the target is farther
(content/layers.json names the layer).
Every other camera leaves the map's layer out, so the markers are seen on the map alone.

The map sits in the HUD canvas, so it hides with the HUD (cut-scenes, panels); "m" (the
minimap switch on the "Minimap" object) shows and hides it. Runs after every module that makes
a camera, the players, the car, the ball and the guidance arrows."""
from scene_tools import comp, rect, ref

ORDER = 99

LAYER = 9  # "Minimap" in content/layers.json
ALL_BUT_MAP = 0xFFFFFFFF & ~(1 << LAYER)

# Pixels of the 1280 x 720 layout (from its centre, y up): a 200 px square whose right edge is
# 10 px left of the information button and whose top is 18 px below the screen's (room for the north tab).
SIDE = 200
CENTRE = (330, 242)
FRAME = 6        # the dark frame's width; a light line runs along its inner edge
LINE = 2
# Metres: half the map's height (it shows 180 m of the city across); the camera stands above
# every roof. The marks are above trees and lamps, stacked so that the player's arrow stays on
# top, then the target's disc (often the car itself), then the car's arrow.
HALF_SIZE = 90
HEIGHT = 150
MARK_HEIGHT = 12
TARGET_HEIGHT = 11
CAR_MARK_HEIGHT = 10
FRAME_COLOUR = [0.08, 0.1, 0.16, 0.95]  # the HUD's panels' navy
LINE_COLOUR = [0.92, 0.94, 0.97, 1]
OUTLINE = [0.08, 0.1, 0.16, 1]  # under each marker, so it reads on pale roofs and roads alike
PLAYER_MARK = [1.0, 0.85, 0.1, 1]   # the walking guidance arrow's yellow
CAR_MARK = [0.2, 0.95, 0.3, 1]      # the car's guidance arrow's green
TARGET_MARK = [0.95, 0.15, 0.35, 1]


def viewport():
    """The camera's rect in screen fractions (origin bottom left) for the square above."""
    left = 640 + CENTRE[0] - SIDE / 2
    bottom = 360 + CENTRE[1] - SIDE / 2
    return [left / 1280, bottom / 720, SIDE / 1280, SIDE / 720]


def arrow_mark(s, parent, colour, length, height):
    """A flat arrow pointing along its parent's heading, seen from above, on a dark outline."""
    mark = s.obj("MinimapMark", parent, layer=LAYER, position=(0, height, 0))
    for name, grow, y, c in (("Outline", 1.5, 0.0, OUTLINE), ("Fill", 0.0, 0.5, colour)):
        s.obj(f"{name}Shaft", mark, layer=LAYER, position=(0, y, -0.1 * length),
              scale=(0.3 * length + grow, 0.3, 0.7 * length + grow),
              components=[comp("MeshRenderer", shape="Box", color=c)])
        s.obj(f"{name}Head", mark, layer=LAYER, position=(0, y, 0.2 * length), rotation=(0, 45, 0),
              scale=(0.55 * length + grow, 0.3, 0.55 * length + grow),
              components=[comp("MeshRenderer", shape="Box", color=c)])
    return mark


def frame(s, parent):
    """The dark frame round the map's square with a light line along its inside (placed from the
    square's centre), and the north tab."""
    for name, width, colour in (("Frame", FRAME, FRAME_COLOUR), ("Line", LINE, LINE_COLOUR)):
        half = SIDE / 2 + width / 2
        for side, size, at in (("Top", (SIDE + 2 * width, width), (0, half)),
                               ("Bottom", (SIDE + 2 * width, width), (0, -half)),
                               ("Left", (width, SIDE), (-half, 0)),
                               ("Right", (width, SIDE), (half, 0))):
            s.obj(f"{name}{side}", parent, components=[rect(size, at), comp("Image", color=colour)])
    north = s.obj("North", parent, components=[rect((28, 24), (0, SIDE / 2 + FRAME)),
                                               comp("Image", color=FRAME_COLOUR)])
    s.obj("Label", north, components=[rect((28, 24)), comp("Text", text="N", fontSize=16, alignment="MiddleCenter",
                                                           color=LINE_COLOUR)])


def build(s, city):
    # Every camera made so far draws everything but the map's markers.
    for o in s.objects:
        for c in o["components"]:
            if c["type"] == "Camera":
                c["fields"]["cullingMask"] = ALL_BUT_MAP

    hud = s.first_named("HudCanvas")
    switch = s.obj("Minimap", hud, tag="Minimap", components=[rect((0, 0))])
    view = s.obj("MinimapView", switch, components=[rect((SIDE, SIDE), CENTRE)])
    frame(s, view)
    stand_ins = [ref(s.first_named("Ball")), ref(s.first_named("PlayerVehicle"))]
    camera = s.obj("MinimapCamera", view, position=(0, HEIGHT, 0), rotation=(90, 0, 0), components=[
        comp("Camera", orthographic=True, orthographicSize=HALF_SIZE, depth=5, rect=viewport(),
             nearClipPlane=1, farClipPlane=HEIGHT + 60),
        comp("MinimapCamera", height=HEIGHT, followWhenHidden=stand_ins)])
    s.add_component(switch, comp("MinimapOnOffC", minimapCam=ref(view)))

    _, characters = s.take("players")
    for character in characters:
        arrow_mark(s, character, PLAYER_MARK, 16, MARK_HEIGHT)
    arrow_mark(s, s.first_named("PlayerVehicle"), CAR_MARK, 16, CAR_MARK_HEIGHT)

    arrows = [o["id"] for o in s.objects if o.get("tag") in ("arrow", "arrowCar")]
    target = s.obj("MinimapTarget", view, layer=LAYER)
    disc = s.obj("Disc", target, layer=LAYER)
    s.obj("Ring", disc, layer=LAYER, scale=(14, 0.2, 14),
          components=[comp("MeshRenderer", shape="Cylinder", color=OUTLINE)])
    s.obj("Spot", disc, layer=LAYER, position=(0, 0.5, 0), scale=(10, 0.2, 10),
          components=[comp("MeshRenderer", shape="Cylinder", color=TARGET_MARK)])
    s.add_component(target, comp("MinimapTargetMarker", arrows=[ref(a) for a in arrows], minimapCam=ref(camera),
                                 marker=ref(disc), below=HEIGHT - TARGET_HEIGHT, edgeMargin=8))
