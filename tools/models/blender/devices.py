"""The elimination devices: Devices/Press.glb, Devices/Ufo.glb and Devices/AnswerPad.glb.

Each file has one root node named after the device whose transform is the device's start transform in the
match (the controller moves that node). Clips animate the parts below it.
  * Press: the root rests at (0, 0, 4.6), behind the arena's start row; the controller slides it over a wrong
    area (x = +-1.45, z = -0.9 in a two-answer round; each wrong area of a larger round) at the same height. "Fire" drives the stamp down onto the floor (y = 0.23), landing
    0.9 s after the clip starts, holds, and lifts it again.
  * Ufo: the root rests at the hover point (0, 1.5, -1); its "Saucer" waits out of view above and behind and the
    "Move" clip flies it in, switches the beam on, and flies it out again. The clip's events (glTF has none) are
    in the root node's extras: {"events": [{"clip", "time", "name"}]}, calling PlayAudio and GoBack.
  * AnswerPad: the water under the trapdoors (for the theme "Ocean") and the "Splash" effect model, kept at
    scale 0 until its "Splash" clip grows it; its up axis is local +Z because the game spawns it turned -90 deg
    about X.
Run: blender -b --python devices.py -- [out_dir] [Press|Ufo|AnswerPad ...]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bkit  # noqa: E402
from bkit import M, MeshBuilder, gM, gempty, gobj  # noqa: E402

FLOOR = 0.23
PRESS_REST = (0.0, 0.0, 4.6)
STAMP_UP = 2.3        # stamp bottom height at rest (relative to the root)
STAMP_H = 0.32
PISTON_TOP = 4.6
LAND = 0.9            # seconds from the start of "Fire" to the stamp touching the floor
UFO_HOVER = (0.0, 1.5, -1.0)
UFO_AWAY = (0.0, 3.2, 4.0)  # the saucer's offset while parked out of view
UFO_EVENTS = [{"clip": "Move", "time": 1.2, "name": "PlayAudio"}, {"clip": "Move", "time": 3.8, "name": "GoBack"}]


def press(out_dir):
    bkit.reset()
    root = gempty("Press", PRESS_REST)
    steel = bkit.material("PressSteel", "#8f9bb3", 0.02, rough=0.35, metal=0.5)
    yellow = bkit.material("PressYellow", "#ffc21a", 0.02)
    black = bkit.material("PressBlack", "#2a2a36", 0.015)
    red = bkit.material("PressRed", "#ff3b3b", 0.02)
    plate = bkit.material("PressPlate", "#4a5068", 0.015, rough=0.4, metal=0.4)
    # housing up top (mostly above the match camera's view)
    mb = MeshBuilder("Housing")
    mb.box(gM((0, PISTON_TOP + 0.35, 0), scale=(1.1, 0.7, 0.9)), yellow, bevel=0.06)
    for k in range(5):
        mb.box(gM((-0.44 + 0.22 * k, PISTON_TOP + 0.35, -0.455), rot=(0, 0, 35), scale=(0.09, 0.75, 0.01)), black)
    mb.cylinder(gM((0, PISTON_TOP - 0.05, 0), scale=(0.3, 0.12, 0.3)), steel, segs=20)
    gobj(mb, parent=root)
    # piston: a unit-length rod hanging from the housing, stretched by its scale
    mb = MeshBuilder("Piston")
    mb.cylinder(gM((0, -0.5, 0), scale=(0.14, 1.0, 0.14)), steel, segs=16)
    piston = gobj(mb, (0, PISTON_TOP, 0), root)
    rest_len = PISTON_TOP - (STAMP_UP + STAMP_H)
    piston.scale = (1, 1, rest_len)
    # stamp: origin at its bottom face centre
    mb = MeshBuilder("Stamp")
    mb.box(gM((0, STAMP_H / 2 + 0.04, 0), scale=(2.3, STAMP_H - 0.08, 1.85)), red, bevel=0.05)
    mb.box(gM((0, 0.03, 0), scale=(2.36, 0.06, 1.9)), plate, bevel=0.02)
    for k in range(9):  # hazard stripes round the sides
        x = -1.05 + k * 0.2625
        mb.box(gM((x, STAMP_H / 2 + 0.04, -0.93), rot=(0, 0, 40), scale=(0.1, STAMP_H - 0.06, 0.02)), yellow)
        mb.box(gM((x, STAMP_H / 2 + 0.04, 0.93), rot=(0, 0, 40), scale=(0.1, STAMP_H - 0.06, 0.02)), yellow)
    mb.cylinder(gM((0, STAMP_H + 0.06, 0), scale=(0.3, 0.12, 0.3)), steel, segs=20)
    stamp = gobj(mb, (0, STAMP_UP, 0), root)

    def stamp_y(t):
        wind = 0.3
        if t < wind:                      # a short lift before the drop
            return STAMP_UP + 0.18 * bkit.ease(t / wind)
        if t < LAND:                      # falls, accelerating, to the floor
            u = (t - wind) / (LAND - wind)
            return (STAMP_UP + 0.18) + (FLOOR - STAMP_UP - 0.18) * u * u
        if t < LAND + 0.12:               # small rebound
            u = (t - LAND) / 0.12
            return FLOOR + 0.05 * math.sin(math.pi * u)
        if t < 1.8:
            return FLOOR
        u = min(1.0, (t - 1.8) / 1.0)
        return FLOOR + (STAMP_UP - FLOOR) * bkit.ease(u)

    def squash(t):
        if LAND <= t < LAND + 0.25:
            u = (t - LAND) / 0.25
            s = 0.12 * math.sin(math.pi * u) * (1 - u)
            return (1 + s * 0.5, 1 - s, 1 + s * 0.5)
        return (1, 1, 1)

    duration = 3.0
    bkit.gsample(stamp, "Fire", duration, lambda t: {"loc": (0, stamp_y(t), 0), "scale": squash(t)})
    bkit.gsample(piston, "Fire", duration,
                 lambda t: {"scale": (1, PISTON_TOP - (stamp_y(t) + STAMP_H), 1)})
    bkit.gsample(stamp, "Idle", 2.0, lambda t: {"loc": (0, STAMP_UP + 0.04 * math.sin(math.pi * t), 0),
                                                  "scale": (1, 1, 1)})
    bkit.gsample(piston, "Idle", 2.0, lambda t: {"scale": (1, PISTON_TOP - (STAMP_UP + 0.04 * math.sin(math.pi * t)
                                                                            + STAMP_H), 1)})
    extras = {"animations": {"Fire": {"loop": False, "land": LAND}, "Idle": {"loop": True}},
              "nodes": {"Press": {"land": LAND, "landHeight": FLOOR, "restPosition": list(PRESS_REST)}}}
    bkit.export(os.path.join(out_dir, "Press.glb"), extras)


def ufo(out_dir):
    bkit.reset()
    root = gempty("Ufo", UFO_HOVER)
    hull = bkit.material("UfoHull", "#c7d3e8", 0.02, rough=0.3, metal=0.4)
    rim = bkit.material("UfoRim", "#7b5cff", 0.02)
    dome = bkit.material("UfoDome", "#7ff0ff", 0.015, rough=0.1, alpha=0.75)
    beam = bkit.material("UfoBeam", "#e6ff9e", 0.0, emission="#b8ff4d", alpha=0.28)
    alien = bkit.material("UfoPilot", "#3ee0b5", 0.01)
    saucer = gempty("Saucer", UFO_AWAY, root)
    mb = MeshBuilder("Hull")
    mb.lathe([(0.0, -0.2), (0.35, -0.2), (0.75, -0.08), (0.95, 0.0), (0.75, 0.1), (0.4, 0.16), (0.0, 0.17)],
             gM(), hull, segs=32)
    mb.torus(gM((0, 0, 0)), rim, major=0.92, minor=0.05, segs=32, tube=8)
    mb.lathe([(0.0, -0.26), (0.3, -0.26), (0.34, -0.2), (0.0, -0.2)], gM(), rim, segs=20)
    gobj(mb, parent=saucer)
    mb = MeshBuilder("Dome")
    mb.sphere(gM((0, 0.14, 0), scale=(0.42, 0.34, 0.42)), dome, segs=20, rings=12)
    gobj(mb, parent=saucer)
    mb = MeshBuilder("Pilot")
    mb.sphere(gM((0, 0.28, 0), scale=0.14), alien, segs=14, rings=10)
    for s in (-1, 1):
        mb.sphere(gM((s * 0.055, 0.3, -0.11), scale=(0.04, 0.05, 0.02)), bkit.material("UfoPilotEye", "#1d1b2c", 0),
                  segs=10, rings=6)
    gobj(mb, parent=saucer)
    lights = gempty("Lights", (0, 0, 0), saucer)
    mb = MeshBuilder("LightRing")
    cols = ["#ff5fd2", "#ffe14d", "#5ff7ff"]
    for k in range(12):
        a = 2 * math.pi * k / 12
        c = cols[k % 3]
        mb.sphere(gM((0.86 * math.cos(a), 0.02, 0.86 * math.sin(a)), scale=0.06),
                  bkit.material("UfoLight%d" % (k % 3), c, 0.0, emission=c), segs=10, rings=6)
    gobj(mb, parent=lights)
    mb = MeshBuilder("Beam")
    depth = UFO_HOVER[1] - FLOOR - 0.2
    mb.cone(gM((0, -depth / 2, 0)), beam, r1=1.6, r2=0.32, depth=depth, segs=28, caps=False)
    beam_ob = gobj(mb, (0, -0.2, 0), saucer)
    beam_ob.scale = (0.0, 0.0, 0.0)

    away, T = UFO_AWAY, 4.6

    def saucer_pose(t):
        if t < 1.0:
            u = bkit.ease(t / 1.0)
            p = tuple(a * (1 - u) for a in away)
            tilt = 12 * math.sin(math.pi * u)
        elif t < 3.8:
            p = (0.0, 0.05 * math.sin(2 * math.pi * (t - 1.0) / 1.4), 0.0)
            tilt = 3 * math.sin(2 * math.pi * (t - 1.0) / 1.1)
        else:
            u = bkit.ease((t - 3.8) / (T - 3.8))
            p = tuple(a * u for a in away)
            tilt = -14 * math.sin(math.pi * u)
        return {"loc": p, "rot": (tilt, 0, 0.6 * tilt)}

    def beam_scale(t):
        if t < 1.2:
            s = 0.0
        elif t < 1.5:
            s = bkit.ease((t - 1.2) / 0.3)
        elif t < 3.55:
            s = 1.0 + 0.03 * math.sin(2 * math.pi * t * 3)
        elif t < 3.8:
            s = 1 - bkit.ease((t - 3.55) / 0.25)
        else:
            s = 0.0
        return {"scale": (max(s, 0.0), max(s, 0.0), max(s, 0.0))}

    bkit.gsample(saucer, "Move", T, saucer_pose)
    bkit.gsample(beam_ob, "Move", T, beam_scale)
    bkit.gsample(lights, "Move", T, lambda t: {"rot": (0, t * 240.0, 0)})
    bkit.gsample(saucer, "Idle", 2.0, lambda t: {"loc": (away[0], away[1] + 0.05 * math.sin(math.pi * t), away[2]),
                                                 "rot": (0, 0, 0)})
    bkit.gsample(beam_ob, "Idle", 2.0, lambda t: {"scale": (0, 0, 0)})
    bkit.gsample(lights, "Idle", 2.0, lambda t: {"rot": (0, 180.0 * t, 0)})
    extras = {"animations": {"Move": {"loop": False}, "Idle": {"loop": True}},
              "nodes": {"Ufo": {"events": UFO_EVENTS, "hover": list(UFO_HOVER), "capture": [0.0, 2.0, -1.0]}}}
    bkit.export(os.path.join(out_dir, "Ufo.glb"), extras)


def answer_pad(out_dir, water_y=-1.45):
    bkit.reset()
    root = gempty("AnswerPad", (0, 0, 0))
    water = bkit.material("PadWater", "#33c9e8", 0.0, rough=0.15)
    foam = bkit.material("PadFoam", "#ffffff", 0.0, rough=0.6)
    splash = bkit.material("Splash", "#b8f4ff", 0.01, rough=0.2)
    drop = bkit.material("SplashDrop", "#ffffff", 0.01)
    # a pool under each of the arena's four areas (as laid out for four answers; the game moves them under
    # the areas a round shows)
    pools = gempty("Water", (0, water_y, 0), root)
    for i, (x, z) in enumerate(((-1.45, -0.9), (1.45, -0.9), (-1.45, 1.1), (1.45, 1.1))):
        mb = MeshBuilder("Pool%d" % i)
        mb.cylinder(gM((0, 0, 0), scale=(1.4, 0.02, 1.1)), water, segs=28)
        mb.torus(gM((0, 0.02, 0), scale=(1.4, 1, 1.1)), foam, major=1.0, minor=0.05, segs=28,
                 tube=6)
        ob = gobj(mb, (x, 0, z), pools)
        rip = MeshBuilder("Ripple%d" % i)
        rip.torus(gM((0, 0.03, 0)), foam, major=0.6, minor=0.03, segs=24, tube=5)
        rob = gobj(rip, (0, 0, 0), ob)
        bkit.gsample(rob, "Idle", 2.0, lambda t: {"scale": (0.6 + 0.5 * t / 2.0, 1, 0.6 + 0.5 * t / 2.0)})
    # the splash: built upright along local +Z (the game turns it -90 deg about X when spawning it)
    sp = bkit.empty("Splash", (0, 0, 0), root)
    sp.scale = (0, 0, 0)
    mb = MeshBuilder("SplashCrown")
    verts = mb.lathe([(0.0, 0.0), (0.28, 0.0), (0.34, 0.05), (0.3, 0.3), (0.26, 0.32), (0.22, 0.05), (0.0, 0.04)],
                     M(), splash, segs=16)
    for v in verts:  # jagged crown rim
        if v.co.z > 0.25:
            a = math.atan2(v.co.y, v.co.x)
            v.co.z += 0.12 * max(0.0, math.cos(8 * a))
    for k in range(8):
        a = 2 * math.pi * (k + 0.5) / 8
        mb.sphere(M((0.42 * math.cos(a), 0.42 * math.sin(a), 0.42 + 0.06 * (k % 2)), scale=0.05), drop, segs=8,
                  rings=6)
    crown = mb.build(sp)
    crown.rotation_euler = (math.pi / 2, 0, 0)  # Blender +Z (glTF +Y) -> glTF +Z

    def splash_fn(t):
        if t < 0.15:
            s = bkit.ease(t / 0.15) * 1.1
        elif t < 0.9:
            s = 1.1 - 1.1 * bkit.ease((t - 0.15) / 0.75)
        else:
            s = 0.0
        return s

    bkit.sample_clip(sp, "Splash", 0.9, lambda t: {"scale": (splash_fn(t),) * 3})
    bkit.sample_clip(crown, "Splash", 0.9, lambda t: {"scale": (1 + 0.6 * t, 1 + 0.6 * t, 0.6 + 1.2 * min(t, 0.4))})
    extras = {"animations": {"Idle": {"loop": True}, "Splash": {"loop": False}},
              "nodes": {"AnswerPad": {"waterHeight": water_y}, "Splash": {"template": True, "up": "+Z"}}}
    bkit.export(os.path.join(out_dir, "AnswerPad.glb"), extras)


DEVICES = {"Press": press, "Ufo": ufo, "AnswerPad": answer_pad}

if __name__ == "__main__":
    a = bkit.script_args()
    out = os.path.abspath(a[0]) if a else os.path.join(bkit.MODELS_DIR, "..", "..", "assets", "Devices")
    for n in (a[1:] or list(DEVICES)):
        DEVICES[n](out)
