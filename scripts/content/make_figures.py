#!/usr/bin/env python3
"""Writes content/figures/models.json (each character model's proportions and colours) and
content/figures/clips.json (the keyframed clips that pose the figures).

A clip is {"length": seconds, "loop": bool, "keys": [{"t": seconds, CHANNEL: value, ...}]};
a channel a key leaves out is 0 there. Angles are degrees, rootY metres. Channels (see
src/platform/render/figure_rig.hpp): rootY (lift of the hips), rootPitch (lean forward),
rootYaw, rootRoll, spinePitch, spineYaw, headPitch, headYaw; per side L/R: shoulder (arm swung
forward), armOut (arm raised sideways), elbow (bend), hip (leg swung forward), legOut, knee
(bend backwards).

Run from the repository root: python3 scripts/content/make_figures.py [--out FOLDER]
"""
import argparse
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "content" / "figures"


def r(v):
    v = round(v, 2)
    return 0.0 if v == 0 else v


def key(t, **channels):
    k = {"t": r(t)}
    k.update({c: r(v) for c, v in channels.items() if abs(v) > 1e-3})
    return k


def cycle(length, steps, pose):
    """A looping clip: `pose(phase)` for phase 0..1 sampled at `steps` keys."""
    return {"length": length, "loop": True,
            "keys": [key(length * n / steps, **pose(n / steps)) for n in range(steps)]}


def gait(swing, knee, arm, elbow, lean, bob):
    def pose(p):
        s = math.sin(2 * math.pi * p)
        c = math.cos(2 * math.pi * p)
        # The leg swinging forward bends its knee; the body is highest mid-stride.
        return dict(hipL=swing * s, hipR=-swing * s,
                    kneeL=knee * max(0.0, c), kneeR=knee * max(0.0, -c),
                    shoulderL=-arm * s, shoulderR=arm * s, elbowL=elbow, elbowR=elbow,
                    rootPitch=lean, spinePitch=lean * 0.3, rootY=bob * abs(c) - bob,
                    rootYaw=4 * s, spineYaw=-6 * s, armOutL=6, armOutR=6)
    return pose


def once(length, keys):
    return {"length": length, "loop": False, "keys": [key(t, **k) for t, k in keys]}


GUARD = dict(shoulderL=50, elbowL=110, shoulderR=40, elbowR=120, armOutL=15, armOutR=15, hipL=10, hipR=-10,
             kneeL=15, kneeR=15, rootY=-0.05, spineYaw=-10)


def punch(side, reach_elbow, reach_shoulder, twist, rise=0.0):
    other = "L" if side == "R" else "R"
    hit = dict(GUARD)
    hit.update({f"shoulder{side}": reach_shoulder, f"elbow{side}": reach_elbow, f"armOut{side}": 5,
                "spineYaw": twist, "rootYaw": twist * 0.4, "rootY": -0.05 + rise})
    hit[f"shoulder{other}"] = 55
    return once(0.45, [(0, GUARD), (0.15, hit), (0.25, hit), (0.45, GUARD)])


def clips():
    c = {}
    c["idle"] = {"length": 2.4, "loop": True, "keys": [
        key(0, armOutL=7, armOutR=7, elbowL=8, elbowR=8),
        key(1.2, armOutL=9, armOutR=9, elbowL=12, elbowR=12, spinePitch=-2, headPitch=-2, rootY=0.01),
    ]}
    c["walk"] = cycle(1.0, 8, gait(28, 40, 22, 12, 3, 0.03))
    c["run"] = cycle(0.7, 8, gait(45, 85, 45, 80, 10, 0.06))
    c["sprint"] = cycle(0.55, 8, gait(60, 105, 65, 90, 18, 0.08))
    tuck = dict(hipL=110, hipR=110, kneeL=130, kneeR=130, shoulderL=70, shoulderR=70, elbowL=90, elbowR=90,
                spinePitch=40, headPitch=30)
    c["roll"] = once(0.8, [(0, dict(rootPitch=20, hipL=40, hipR=40, kneeL=60, kneeR=60, rootY=-0.3)),
                           (0.2, dict(tuck, rootPitch=120, rootY=-0.55)),
                           (0.4, dict(tuck, rootPitch=220, rootY=-0.5)),
                           (0.6, dict(tuck, rootPitch=320, rootY=-0.45)),
                           (0.8, dict(rootPitch=360, hipL=20, hipR=20, kneeL=30, kneeR=30, rootY=-0.1))])
    c["jump"] = once(0.9, [(0, dict(hipL=35, hipR=35, kneeL=70, kneeR=70, rootY=-0.3, rootPitch=15,
                                    shoulderL=-30, shoulderR=-30)),
                           (0.2, dict(shoulderL=160, shoulderR=160, armOutL=10, armOutR=10, hipL=-5, hipR=-5)),
                           (0.5, dict(hipL=60, hipR=30, kneeL=90, kneeR=60, shoulderL=120, shoulderR=120,
                                      elbowL=30, elbowR=30)),
                           (0.75, dict(hipL=20, hipR=20, kneeL=20, kneeR=20, shoulderL=40, shoulderR=40)),
                           (0.9, dict(hipL=30, hipR=30, kneeL=55, kneeR=55, rootY=-0.2, rootPitch=10))])
    c["punch1"] = punch("R", 5, 88, -25)
    c["punch2"] = punch("L", 5, 88, 25)
    c["punch3"] = punch("R", 40, 150, -10, rise=0.08)  # the uppercut that ends the chain
    kick = dict(GUARD)
    kick.update(hipR=95, kneeR=5, rootPitch=-15, hipL=-5, kneeL=10, spinePitch=-10)
    c["kick"] = once(0.6, [(0, GUARD), (0.2, dict(GUARD, hipR=70, kneeR=100)), (0.3, kick), (0.4, kick),
                           (0.6, GUARD)])
    aim = dict(shoulderR=90, elbowR=0, shoulderL=80, elbowL=25, armOutL=-20, spineYaw=-15, headYaw=-5)
    c["shoot"] = once(0.4, [(0, aim), (0.08, dict(aim, shoulderR=100, spinePitch=-5)), (0.4, aim)])
    c["hurt"] = once(0.45, [(0, {}), (0.1, dict(rootPitch=-18, spinePitch=-15, headPitch=-20, shoulderL=30,
                                                 shoulderR=30, armOutL=30, armOutR=30, kneeL=20, kneeR=20,
                                                 rootY=-0.05)),
                            (0.45, {})])
    c["die"] = once(1.2, [(0, {}), (0.25, dict(rootPitch=-20, kneeL=40, kneeR=40, rootY=-0.25, armOutL=30,
                                               armOutR=30)),
                          (0.7, dict(rootPitch=-70, kneeL=60, kneeR=20, rootY=-0.65, armOutL=60, armOutR=60)),
                          (1.2, dict(rootPitch=-90, rootY=-0.8, armOutL=80, armOutR=70, hipL=10, kneeL=10))])
    c["dance"] = cycle(2.0, 8, lambda p: dict(
        armOutL=120 + 40 * math.sin(2 * math.pi * p * 2), armOutR=120 - 40 * math.sin(2 * math.pi * p * 2),
        elbowL=40, elbowR=40, rootRoll=8 * math.sin(2 * math.pi * p), rootY=-0.05 * abs(math.sin(4 * math.pi * p)),
        hipL=15 * max(0.0, math.sin(2 * math.pi * p)), hipR=15 * max(0.0, -math.sin(2 * math.pi * p)),
        kneeL=25 * max(0.0, math.sin(2 * math.pi * p)), kneeR=25 * max(0.0, -math.sin(2 * math.pi * p)),
        headYaw=20 * math.sin(2 * math.pi * p), spineYaw=-10 * math.sin(2 * math.pi * p)))
    # The stage show's second and third phases: arm pumps over a bouncing step, then a spin with
    # the arms thrown out; the audience cheers with both arms up.
    c["dance2"] = cycle(1.0, 8, lambda p: dict(
        shoulderL=150 * max(0.0, math.sin(2 * math.pi * p)) + 20, shoulderR=150 * max(0.0, -math.sin(2 * math.pi * p)) + 20,
        elbowL=30, elbowR=30, armOutL=20, armOutR=20, rootY=-0.12 * abs(math.sin(2 * math.pi * p)),
        kneeL=30 * abs(math.sin(2 * math.pi * p)), kneeR=30 * abs(math.sin(2 * math.pi * p)),
        hipL=15 * abs(math.sin(2 * math.pi * p)), hipR=15 * abs(math.sin(2 * math.pi * p)),
        spinePitch=8 * abs(math.sin(2 * math.pi * p)), headPitch=10 * math.sin(4 * math.pi * p)))
    c["dance3"] = cycle(2.0, 16, lambda p: dict(
        rootYaw=360 * p, armOutL=85, armOutR=85, elbowL=10, elbowR=10, headPitch=-10,
        hipL=20 * max(0.0, math.sin(4 * math.pi * p)), kneeL=40 * max(0.0, math.sin(4 * math.pi * p)),
        rootY=0.05 * abs(math.sin(4 * math.pi * p))))
    c["cheer"] = cycle(1.2, 6, lambda p: dict(
        shoulderL=165, shoulderR=165, armOutL=25 + 15 * math.sin(2 * math.pi * p),
        armOutR=25 - 15 * math.sin(2 * math.pi * p), elbowL=15, elbowR=15, headPitch=-12,
        rootY=0.06 * max(0.0, math.sin(2 * math.pi * p)), kneeL=10, kneeR=10))
    # The photo shoot: the player strikes a pose, the camera man holds the camera to his eye.
    pose = dict(shoulderR=170, armOutR=20, elbowR=5, shoulderL=-10, armOutL=40, elbowL=100, hipL=8, legOutL=12,
                headYaw=-10, spineYaw=8)
    c["pose"] = {"length": 2.0, "loop": True, "keys": [key(0, **pose), key(1.0, **dict(pose, armOutR=28, headYaw=-4))]}
    aim_camera = dict(shoulderL=70, shoulderR=70, elbowL=120, elbowR=120, armOutL=-10, armOutR=-10, headPitch=5,
                      kneeL=15, kneeR=15, rootY=-0.04)
    c["photo"] = {"length": 2.0, "loop": True, "keys": [key(0, **aim_camera),
                                                         key(1.0, **dict(aim_camera, spineYaw=5, rootY=-0.06))]}
    seated = dict(hipL=90, hipR=90, kneeL=90, kneeR=90, rootY=-0.45, shoulderL=20, shoulderR=20, elbowL=40, elbowR=40)
    c["sit"] = {"length": 3.0, "loop": True, "keys": [key(0, **seated),
                                                       key(1.5, **dict(seated, headYaw=12, spinePitch=3))]}
    shake = dict(shoulderR=45, elbowR=45, armOutR=-8)
    c["handshake"] = {"length": 0.8, "loop": True, "keys": [key(0, **shake),
                                                             key(0.4, **dict(shake, shoulderR=30, elbowR=55))]}
    wheel = dict(seated, shoulderL=60, shoulderR=60, elbowL=45, elbowR=45, armOutL=-5, armOutR=-5)
    c["drive"] = {"length": 2.0, "loop": True, "keys": [key(0, **wheel),
                                                         key(1.0, **dict(wheel, shoulderL=65, shoulderR=55,
                                                                         spineYaw=4))]}
    c["fright"] = cycle(0.5, 4, lambda p: dict(shoulderL=120, shoulderR=120, elbowL=100, elbowR=100,
                                               armOutL=30, armOutR=30, rootPitch=-10,
                                               rootY=0.03 * math.sin(2 * math.pi * p), headPitch=-15))
    # Level 7's pick-up: down on the haunches, the right hand to the floor, and up again with
    # the bags in it (the hand then reaches for what it carries).
    crouch = dict(hipL=75, hipR=75, kneeL=115, kneeR=115, rootY=-0.42, spinePitch=35, headPitch=12,
                  shoulderR=80, elbowR=10, armOutR=8, shoulderL=20, elbowL=40, armOutL=15)
    c["pickAndStand"] = once(1.6, [(0, {}), (0.45, crouch), (0.75, dict(crouch, shoulderR=70, elbowR=20)),
                                   (1.2, dict(hipL=15, hipR=15, kneeL=20, kneeR=20, rootY=-0.06, spinePitch=8,
                                              shoulderR=10, elbowR=15, armOutR=14)),
                                   (1.6, dict(elbowR=12, armOutR=12, armOutL=7, elbowL=8))])
    # Hovering in flight: legs trailing together, arms out for balance, a slow bob.
    c["fly"] = cycle(2.0, 8, lambda p: dict(
        hipL=-6, hipR=4, kneeL=30 + 8 * math.sin(2 * math.pi * p), kneeR=40 - 8 * math.sin(2 * math.pi * p),
        armOutL=40 + 6 * math.sin(2 * math.pi * p), armOutR=40 - 6 * math.sin(2 * math.pi * p),
        elbowL=25, elbowR=25, shoulderL=15, shoulderR=15, rootPitch=8, headPitch=-6,
        rootY=0.05 * math.sin(2 * math.pi * p)))
    return c


SKINS = [[0.94, 0.78, 0.64, 1], [0.78, 0.57, 0.42, 1], [0.55, 0.38, 0.26, 1], [0.36, 0.24, 0.17, 1]]
HAIR = [[0.1, 0.08, 0.06, 1], [0.35, 0.22, 0.1, 1], [0.8, 0.65, 0.35, 1], [0.5, 0.5, 0.5, 1]]


def model(height=1.8, build=1.0, skin=0, hair=0, shirt=(0.5, 0.5, 0.5), trousers=(0.2, 0.22, 0.3),
          shoes=(0.1, 0.1, 0.1), hat=None, hair_style="short"):
    m = {"height": height, "build": build, "skin": SKINS[skin], "hair": HAIR[hair], "hairStyle": hair_style,
         "shirt": list(shirt) + [1], "trousers": list(trousers) + [1], "shoes": list(shoes) + [1]}
    if hat:
        m["hat"] = list(hat) + [1]
    return m


def models():
    m = {}
    # The three playable characters: bright, each its own colour, told apart at a glance.
    m["Player0"] = model(1.8, 1.0, 0, 0, shirt=(0.15, 0.45, 0.95), trousers=(0.12, 0.14, 0.25),
                         shoes=(0.95, 0.95, 0.95))
    m["Player1"] = model(1.78, 0.95, 1, 2, shirt=(0.98, 0.55, 0.1), trousers=(0.25, 0.25, 0.28),
                         shoes=(0.9, 0.2, 0.2), hat=(0.95, 0.85, 0.1))
    m["Player2"] = model(1.86, 1.08, 2, 0, shirt=(0.1, 0.75, 0.55), trousers=(0.9, 0.9, 0.88),
                         shoes=(0.1, 0.1, 0.1), hair_style="long")
    # Enemies: dark reds and blacks, the named bosses larger.
    m["Thug"] = model(1.8, 1.1, 1, 0, shirt=(0.7, 0.1, 0.1), trousers=(0.1, 0.1, 0.1), hat=(0.1, 0.1, 0.1))
    m["GangMember"] = model(1.78, 1.05, 2, 0, shirt=(0.45, 0.05, 0.1), trousers=(0.2, 0.2, 0.25),
                            hat=(0.6, 0.05, 0.05))
    m["Robber"] = model(1.8, 1.0, 0, 3, shirt=(0.15, 0.15, 0.15), trousers=(0.15, 0.15, 0.15),
                        hat=(0.05, 0.05, 0.05))
    m["Bully"] = model(1.7, 1.15, 0, 2, shirt=(0.8, 0.3, 0.1), trousers=(0.25, 0.3, 0.5))
    m["Guard"] = model(1.88, 1.15, 3, 0, shirt=(0.2, 0.2, 0.25), trousers=(0.15, 0.15, 0.2), hat=(0.15, 0.15, 0.2))
    m["Spider"] = model(1.75, 0.95, 0, 0, shirt=(0.1, 0.1, 0.12), trousers=(0.5, 0.05, 0.05))
    m["SpiderMan"] = model(1.8, 1.0, 0, 0, shirt=(0.85, 0.05, 0.08), trousers=(0.1, 0.2, 0.7),
                           shoes=(0.85, 0.05, 0.08), hat=(0.85, 0.05, 0.08))
    m["Hulk"] = model(2.3, 1.6, 0, 0, shirt=(0.3, 0.6, 0.2), trousers=(0.4, 0.2, 0.5), shoes=(0.3, 0.6, 0.2))
    m["Hulk"]["skin"] = [0.3, 0.6, 0.2, 1]
    m["Wolverine"] = model(1.7, 1.2, 0, 0, shirt=(0.95, 0.8, 0.1), trousers=(0.1, 0.25, 0.6),
                           hat=(0.1, 0.25, 0.6))
    # Friends and the story's people.
    m["Bodyguard"] = model(1.9, 1.2, 3, 0, shirt=(0.05, 0.05, 0.06), trousers=(0.05, 0.05, 0.06))
    m["CameraMan"] = model(1.76, 1.05, 1, 3, shirt=(0.55, 0.5, 0.35), trousers=(0.3, 0.3, 0.32),
                           hat=(0.3, 0.3, 0.32))
    m["Girlfriend"] = model(1.68, 0.85, 0, 2, shirt=(0.9, 0.3, 0.55), trousers=(0.95, 0.9, 0.95),
                            hair_style="long")
    m["Teacher"] = model(1.74, 1.0, 0, 3, shirt=(0.6, 0.6, 0.75), trousers=(0.3, 0.3, 0.35))
    # Bystanders: muted everyday colours.
    tones = [(0.55, 0.6, 0.5), (0.7, 0.68, 0.6), (0.45, 0.5, 0.6), (0.65, 0.55, 0.5), (0.5, 0.45, 0.55),
             (0.6, 0.62, 0.66)]
    for k, shirt in enumerate(tones):
        m[f"Bystander{k}"] = model(1.65 + 0.04 * k, 0.9 + 0.04 * (k % 3), k % 4, (k + 1) % 4, shirt=shirt,
                                   trousers=(0.3 + 0.05 * (k % 2), 0.3, 0.35),
                                   hair_style="long" if k % 2 else "short")
    return m


def write(path, doc):
    path.parent.mkdir(parents=True, exist_ok=True)
    lines = [f" {json.dumps(k)}: {json.dumps(v, separators=(',', ':'))}" for k, v in doc.items()]
    path.write_text("{\n" + ",\n".join(lines) + "\n}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=OUT)
    args = parser.parse_args()
    write(args.out / "models.json", models())
    write(args.out / "clips.json", clips())
    print(f"wrote {args.out / 'models.json'} and {args.out / 'clips.json'}")


if __name__ == "__main__":
    main()
