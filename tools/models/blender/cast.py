"""The cast: one design function per character, in catalogue order.

Run: blender -b --python cast.py -- [out_dir] [Name ...]
Each design builds its parts around the shared skeleton (rig.Skeleton); see charkit.Char for the helpers.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bkit  # noqa: E402
import hats  # noqa: E402
from bkit import M  # noqa: E402
from charkit import NO_OUTLINE, Char, at  # noqa: E402
from mathutils import Vector  # noqa: E402
from rig import Skeleton  # noqa: E402

INK = "#1d1b2c"


def chibi(**kw):
    d = dict(hip=0.2, head_base=0.47, crown=0.955, leg_x=0.1, shoulder=(0.16, 0.41), arm_len=0.21, arm_down=62)
    d.update(kw)
    return Skeleton(**d)


def std_body(c, color, belly=None, center=(0, 0, 0.33), radii=(0.2, 0.18, 0.2)):
    body = c.mat("Body", color)
    c.blob(center, radii, body, 0, 2)
    if belly:
        bm = c.mat("Belly", belly, NO_OUTLINE)
        c.mb.sphere(M((center[0], center[1] - radii[1] * 0.55, center[2] - 0.01),
                      scale=(radii[0] * 0.72, radii[1] * 0.5, radii[2] * 0.78)), bm, c.spine_w(0, 2), 16, 10)
    return body


# --------------------------------------------------------------------------------------------------- designs

def bean():
    """A teal jelly bean with a cream tummy, a wide smile and orange sneakers; the sprout grows from its crown."""
    c = Char("Bean", Skeleton(hip=0.16, head_base=0.6, crown=0.99, leg_x=0.1, shoulder=(0.23, 0.5), arm_len=0.19,
                              arm_down=60))
    body = c.mat("Body", "#14968f")
    c.mb.capsule(M((0, 0, 0.58), scale=(0.28, 0.26, 0.26)), body, height=1.2, weights=c.spine_w(0, 4), segs=22,
                 rings=16)
    c.mb.sphere(M((0, -0.15, 0.38), scale=(0.19, 0.13, 0.18)), c.mat("Belly", "#fff1d2", NO_OUTLINE),
                c.spine_w(0, 4), 18, 12)
    c.head_c, c.head_r = Vector((0, 0, 0.74)), Vector((0.28, 0.26, 0.25))
    c.eyes("round", az=20, el=10, size=0.058, tall=1.2, look=(0, -0.6), bone=c.spine_w(0, 4))
    c.mouth("smile", el=-12, width=0.08, out=0.012, bone=c.spine_w(0, 4))
    c.cheeks(color="#ff9a8a", az=40, el=-6, size=0.05, bone=c.spine_w(0, 4))
    c.arms(body, c.mat("Hand", "#fff1d2"), radius=0.055, hand=0.065)
    c.legs(body, c.mat("Shoe", "#ff8c3a"), radius=0.065, foot=(0.08, 0.11, 0.055))
    return c, hats.hat_builder("DefaultHat", sprout)


def sprout(mb):
    """The bean's own little sprout: a stem with two leaves."""
    stem = hats.mat("Sprout", "Stem", "#3aa84a")
    leaf = hats.mat("Sprout", "Leaf", "#8fe04f")
    mb.tube([Vector((0, 0, -0.02)), Vector((0.0, 0.0, 0.07)), Vector((0.02, 0.0, 0.13))], [0.018, 0.015, 0.012],
            stem, segs=8)
    for side in (1, -1):
        mb.sphere(M((side * 0.065 + 0.02, 0, 0.15), rot=(0, side * -25, 0), scale=(0.07, 0.035, 0.018)), leaf,
                  segs=12, rings=8)


def bunny():
    sk = chibi(extra=[("ear.L", (0.08, 0.02, 0.9), (0.13, 0.02, 1.2), "spine.004"),
                      ("ear.R", (-0.08, 0.02, 0.9), (-0.13, 0.02, 1.2), "spine.004")])
    c = Char("Bunny", sk)
    fur = "#f1ecff"
    body = std_body(c, fur, belly="#ffffff")
    head = c.mat("Body", fur)
    c.head((0, 0, 0.7), (0.29, 0.27, 0.255), head)
    pink = c.mat("Inner", "#ffafcc", NO_OUTLINE)
    for side, b in ((1, "ear.L"), (-1, "ear.R")):
        c.mb.sphere(M((side * 0.11, 0.02, 1.07), rot=(0, side * 12, 0), scale=(0.07, 0.045, 0.2)), head, b, 14, 10)
        c.mb.sphere(M((side * 0.11, -0.012, 1.07), rot=(0, side * 12, 0), scale=(0.045, 0.02, 0.15)), pink, b, 12, 8)
    c.eyes("dot", az=26, el=10, size=0.055)
    p, n = c.surf(0, -6)
    c.mb.sphere(at(p, n, (0.03, 0.022, 0.02)), c.mat("Nose", "#ff6f9c", NO_OUTLINE), "spine.004", 10, 6)
    c.mouth("cat", el=-16, width=0.045)
    teeth = c.mat("Teeth", "#ffffff", 0.008)
    p, n = c.surf(0, -27)
    c.mb.box(at(p, n, (0.05, 0.035, 0.02)), teeth, "spine.004", bevel=0.003)
    c.cheeks(color="#ffc2d9")
    c.arms(body, radius=0.048, hand=0.058)
    c.legs(body, c.mat("Foot", "#ffd1e3"), radius=0.055, foot=(0.07, 0.13, 0.05))
    c.mb.sphere(M((0, 0.2, 0.25), scale=0.075), c.mat("Tail", "#ffffff"), "spine", 12, 8)
    return c, None


def bear():
    c = Char("Bear", chibi())
    brown, light = "#b5733e", "#f0cfa6"
    body = std_body(c, brown, belly=light)
    head = c.mat("Body", brown)
    c.head((0, 0, 0.7), (0.3, 0.27, 0.255), head)
    inner = c.mat("Muzzle", light)
    for side in (1, -1):
        p, n = c.surf(side * 48, 48)
        c.mb.sphere(at(p, n, (0.09, 0.09, 0.06)), head, "spine.004", 14, 10)
        c.mb.sphere(at(p + n * 0.02 - Vector((0, 0.02, 0)), n, (0.05, 0.05, 0.03)), inner, "spine.004", 10, 6)
    p, n = c.surf(0, -14)
    c.mb.sphere(at(p, n, (0.12, 0.09, 0.07)), inner, "spine.004", 16, 10)
    c.mb.sphere(at(p + n * 0.06 + Vector((0, 0, 0.03)), n, (0.045, 0.032, 0.03)), c.mat("Nose", INK, NO_OUTLINE),
                "spine.004", 10, 6)
    c.eyes("dot", az=27, el=12, size=0.05)
    c.mouth("smile", el=-28, width=0.035)
    c.arms(body, radius=0.055, hand=0.065)
    c.legs(body, c.mat("Paw", "#8a5228"), radius=0.062, foot=(0.075, 0.1, 0.05))
    return c, None


def cat():
    sk = chibi(extra=[("tail", (0, 0.16, 0.24), (0, 0.3, 0.6), "spine")])
    c = Char("Cat", sk)
    orange, cream = "#ffa34d", "#fff1dc"
    body = std_body(c, orange, belly=cream)
    head = c.mat("Body", orange)
    c.head((0, 0, 0.7), (0.3, 0.27, 0.25), head)
    pink = c.mat("Inner", "#ff9bb5", NO_OUTLINE)
    for side in (1, -1):
        p, n = c.surf(side * 40, 52)
        c.mb.cone(at(p + n * 0.02, n, 1.0, spin=0), head, r1=0.1, r2=0.0, depth=0.18, segs=4, weights="spine.004")
        c.mb.cone(at(p + n * 0.03 - Vector((0, 0.035, 0)), n, 1.0), pink, r1=0.06, r2=0.0, depth=0.11, segs=4,
                  weights="spine.004")
    stripe = c.mat("Stripe", "#e0741f", NO_OUTLINE)
    for az in (-14, 0, 14):
        p, n = c.surf(az, 52 if az else 58)
        c.mb.sphere(at(p, n, (0.018, 0.07, 0.015)), stripe, "spine.004", 8, 6)
    p, n = c.surf(0, -16)
    c.mb.sphere(at(p, n, (0.11, 0.07, 0.05)), c.mat("Muzzle", cream), "spine.004", 14, 8)
    c.mb.sphere(at(p + n * 0.045 + Vector((0, 0, 0.03)), n, (0.028, 0.02, 0.018)), c.mat("Nose", "#ff6f9c", 0),
                "spine.004", 8, 6)
    whisk = c.mat("Whisker", "#5a4030", NO_OUTLINE)
    for side in (1, -1):
        for dz in (0.0, -0.025):
            a = p + n * 0.03 + Vector((side * 0.07, 0, dz))
            c.mb.tube([a, a + Vector((side * 0.12, 0.02, dz * 0.8 + 0.01))], 0.004, whisk, segs=4, weights="spine.004")
    c.eyes("round", az=27, el=12, size=0.06, pupil="#2b6b2b")
    c.mouth("cat", el=-25, width=0.04)
    c.arms(body, c.mat("Paw", cream), radius=0.05, hand=0.06)
    c.legs(body, c.mat("Paw", cream), radius=0.055, foot=(0.07, 0.1, 0.05))
    pts = [Vector((0, 0.16, 0.24)), Vector((0, 0.26, 0.3)), Vector((0, 0.32, 0.45)), Vector((0.03, 0.28, 0.6)),
           Vector((0.07, 0.22, 0.64))]
    c.mb.tube(pts, [0.045, 0.042, 0.04, 0.038, 0.03], body, segs=10, weights="tail")
    return c, None


def fox():
    sk = chibi(extra=[("tail", (0, 0.16, 0.22), (0, 0.38, 0.5), "spine"),
                      ("ear.L", (0.13, 0, 0.86), (0.19, 0, 1.08), "spine.004"),
                      ("ear.R", (-0.13, 0, 0.86), (-0.19, 0, 1.08), "spine.004")])
    c = Char("Fox", sk)
    orange, white, dark = "#ff6a2b", "#ffffff", "#3a2420"
    body = std_body(c, orange, belly=white)
    head = c.mat("Body", orange)
    c.head((0, 0, 0.69), (0.31, 0.27, 0.24), head)
    tip = c.mat("Tip", dark)
    for side, b in ((1, "ear.L"), (-1, "ear.R")):
        base = Vector((side * 0.15, 0.0, 0.88))
        d = Vector((side * 0.35, 0, 1)).normalized()
        c.mb.cone(at(base + d * 0.09, d, 1.0), head, r1=0.1, r2=0.0, depth=0.22, segs=6, weights=b)
        c.mb.cone(at(base + d * 0.17, d, 1.0), tip, r1=0.045, r2=0.0, depth=0.07, segs=6, weights=b)
    p, n = c.surf(0, -18)
    c.mb.sphere(at(p + n * 0.02, n, (0.14, 0.08, 0.12)), c.mat("Muzzle", white), "spine.004", 16, 10)
    c.mb.sphere(at(p + n * 0.13 + Vector((0, 0, 0.02)), n, (0.03, 0.022, 0.022)), c.mat("Nose", INK, NO_OUTLINE),
                "spine.004", 8, 6)
    c.eyes("dot", az=28, el=8, size=0.05)
    c.mouth("smile", el=-30, width=0.03)
    c.arms(body, c.mat("Sock", dark), radius=0.05, hand=0.06)
    c.legs(body, c.mat("Sock", dark), radius=0.055, foot=(0.07, 0.1, 0.05))
    c.mb.sphere(M((0, 0.33, 0.42), rot=(-40, 0, 0), scale=(0.12, 0.12, 0.22)), body, "tail", 16, 12)
    c.mb.sphere(M((0, 0.42, 0.56), rot=(-40, 0, 0), scale=(0.075, 0.075, 0.09)), c.mat("TailTip", white), "tail",
                12, 8)
    return c, None


def frog():
    sk = Skeleton(hip=0.17, head_base=0.45, crown=0.88, leg_x=0.13, shoulder=(0.19, 0.38), arm_len=0.2, arm_down=60)
    c = Char("Frog", sk)
    green, belly = "#3fcf55", "#f4f7a8"
    body = std_body(c, green, belly=belly, center=(0, 0, 0.3), radii=(0.23, 0.2, 0.19))
    c.head((0, 0, 0.63), (0.34, 0.28, 0.22), body)
    wm = c.mat("EyeWhite", "#ffffff", 0.015)
    for side in (1, -1):
        p, n = c.surf(side * 34, 50)
        c.mb.sphere(at(p + n * 0.02, n, 0.095), body, "spine.004", 16, 12)
        c.mb.sphere(at(p + n * 0.06 + Vector((0, -0.03, 0)), Vector((0, -1, 0.2)), (0.075, 0.075, 0.05)), wm,
                    "spine.004", 14, 10)
    c.eyes("dot", az=30, el=44, size=0.06, c=(0, -0.06, 0.66), r=(0.34, 0.3, 0.22))
    c.mouth("smile", el=-8, width=0.17)
    c.cheeks(color="#ff8fab", az=55, el=-5, size=0.05)
    c.arms(body, radius=0.045, hand=0.06)
    c.legs(body, c.mat("Feet", "#2fae45"), radius=0.06, foot=(0.1, 0.13, 0.04), foot_forward=0.05)
    return c, hats.hat_builder("DefaultHat", lambda mb: hats.crown(mb, 0.8, "FrogCrown"))


def penguin():
    sk = Skeleton(hip=0.15, head_base=0.6, crown=0.94, leg_x=0.1, shoulder=(0.24, 0.52), arm_len=0.22, arm_down=70)
    c = Char("Penguin", sk)
    navy, white, orange = "#2b3655", "#ffffff", "#ffa21a"
    body = c.mat("Body", navy)
    c.mb.sphere(M((0, 0, 0.52), scale=(0.3, 0.28, 0.42)), body, c.spine_w(0, 4), 22, 16)
    face = c.mat("Front", white)
    c.mb.sphere(M((0, -0.1, 0.46), scale=(0.23, 0.2, 0.34)), face, c.spine_w(0, 4), 20, 14)
    for side in (1, -1):
        c.mb.sphere(M((side * 0.08, -0.17, 0.72), scale=(0.11, 0.12, 0.12)), face, c.spine_w(0, 4), 16, 10)
    c.head_c, c.head_r = Vector((0, -0.02, 0.7)), Vector((0.25, 0.27, 0.22))
    c.eyes("dot", az=20, el=8, size=0.045, bone=c.spine_w(0, 4))
    p, n = c.surf(0, -6)
    c.mb.cone(at(p + n * 0.02, n, 1.0), c.mat("Beak", orange), r1=0.055, r2=0.005, depth=0.09, segs=10,
              weights=c.spine_w(0, 4))
    c.cheeks(az=36, el=-10, bone=c.spine_w(0, 4))
    c.arms(body, radius=0.05, kind="flipper")
    c.legs(body, c.mat("Feet", orange), radius=0.04, foot=(0.08, 0.12, 0.03), kind="none")
    return c, None


def panda():
    c = Char("Panda", chibi())
    white, black = "#ffffff", "#22222c"
    blk = c.mat("Black", black)
    body = std_body(c, white)
    c.mb.sphere(M((0, 0, 0.43), scale=(0.2, 0.17, 0.08)), blk, c.spine_w(0, 2), 16, 8)
    head = c.mat("Body", white)
    c.head((0, 0, 0.7), (0.3, 0.27, 0.255), head)
    for side in (1, -1):
        p, n = c.surf(side * 46, 50)
        c.mb.sphere(at(p, n, (0.085, 0.085, 0.06)), blk, "spine.004", 14, 10)
        p, n = c.surf(side * 26, 8)
        c.mb.sphere(at(p, n, (0.07, 0.085, 0.03), spin=side * -30), blk, "spine.004", 14, 8)
    c.eyes("round", az=26, el=9, size=0.035, tall=1.0)
    p, n = c.surf(0, -12)
    c.mb.sphere(at(p, n, (0.04, 0.028, 0.025)), blk, "spine.004", 10, 6)
    c.mouth("smile", el=-24, width=0.035)
    c.cheeks(az=42, el=-14)
    c.arms(blk, radius=0.058, hand=0.066)
    c.legs(blk, radius=0.064, foot=(0.075, 0.1, 0.05))
    return c, None


def robot():
    sk = chibi(head_base=0.48, crown=0.93, extra=[("antenna", (0, 0, 0.93), (0, 0, 1.1), "spine.004")])
    c = Char("Robot", sk)
    steel, panel, dark = "#8fb8ff", "#e6edf7", "#1c2a44"
    body = c.mat("Body", steel, rough=0.35, metal=0.3)
    c.mb.rbox(M((0, 0, 0.33), scale=(0.36, 0.3, 0.3)), body, radius=0.06, weights=c.spine_w(0, 2))
    c.mb.rbox(M((0, -0.15, 0.34), scale=(0.18, 0.02, 0.14)), c.mat("Chest", dark, NO_OUTLINE), radius=0.01,
              weights=c.spine_w(0, 2))
    for i, col in enumerate(("#ff4f6d", "#ffd23f", "#35d46a")):
        c.mb.sphere(M((-0.05 + 0.05 * i, -0.165, 0.35), scale=0.018),
                    c.mat("Led%d" % i, col, NO_OUTLINE, emission=col), c.spine_w(0, 2), 8, 6)
    head = c.mat("Head", panel, rough=0.35, metal=0.2)
    c.head_c, c.head_r = Vector((0, 0, 0.7)), Vector((0.27, 0.23, 0.23))
    c.mb.rbox(M((0, 0, 0.7), scale=(0.54, 0.46, 0.45)), head, radius=0.08, weights="spine.004")
    c.mb.rbox(M((0, -0.225, 0.69), scale=(0.42, 0.02, 0.3)), c.mat("Screen", dark, NO_OUTLINE), radius=0.02,
              weights="spine.004")
    led = c.mat("Eye", "#5ff7ff", NO_OUTLINE, emission="#5ff7ff")
    for side in (1, -1):
        c.mb.rbox(M((side * 0.09, -0.24, 0.72), scale=(0.07, 0.02, 0.1)), led, radius=0.02, weights="spine.004")
        c.mb.cylinder(M((side * 0.28, 0, 0.7), rot=(0, 90, 0), scale=(0.06, 0.06, 0.05)),
                      c.mat("Bolt", "#ff9f1c"), segs=12, weights="spine.004")
    c.mb.torus(M((0, -0.24, 0.62), rot=(90, 0, 200)), led, major=0.05, minor=0.01, segs=10, tube=5, arc=140,
               weights="spine.004")
    c.mb.cylinder(M((0, 0, 1.0), scale=(0.015, 0.015, 0.16)), c.mat("Rod", "#7b8aa6"), segs=8, weights="antenna")
    c.mb.sphere(M((0, 0, 1.09), scale=0.045), c.mat("Tip", "#ff4f6d", emission="#ff4f6d"), "antenna", 12, 8)
    c.arms(c.mat("Limb", "#6b7fa3", rough=0.4, metal=0.4), c.mat("Hand", "#ff9f1c"), radius=0.04, hand=0.06)
    c.legs(c.mat("Limb", "#6b7fa3"), c.mat("Boot", dark), radius=0.045, foot=(0.07, 0.1, 0.045))
    return c, None


def alien():
    sk = chibi(head_base=0.44, crown=0.98,
               extra=[("antenna.L", (0.09, 0, 0.92), (0.16, 0, 1.14), "spine.004"),
                      ("antenna.R", (-0.09, 0, 0.92), (-0.16, 0, 1.14), "spine.004")])
    c = Char("Alien", sk)
    teal = "#3ee0b5"
    body = std_body(c, teal, center=(0, 0, 0.31), radii=(0.17, 0.15, 0.18))
    suit = c.mat("Suit", "#7b4dff")
    c.mb.sphere(M((0, 0, 0.3), scale=(0.178, 0.158, 0.12)), suit, c.spine_w(0, 2), 18, 10)
    c.head((0, 0, 0.68), (0.33, 0.29, 0.3), body)
    c.eyes("big", az=30, el=6, size=0.085)
    c.mouth("o", el=-30, width=0.05)
    ball = c.mat("Ball", "#ff5fd2", emission="#ff5fd2")
    for side, b in ((1, "antenna.L"), (-1, "antenna.R")):
        c.mb.tube([Vector((side * 0.09, 0, 0.92)), Vector((side * 0.13, 0, 1.04)), Vector((side * 0.16, 0, 1.12))],
                  0.014, body, segs=6, weights=b)
        c.mb.sphere(M((side * 0.165, 0, 1.15), scale=0.045), ball, b, 12, 8)
    c.arms(body, radius=0.04, hand=0.055)
    c.legs(suit, radius=0.045, foot=(0.065, 0.095, 0.045))
    return c, None


def octopus():
    sk = Skeleton(hip=0.3, head_base=0.42, crown=1.0, leg_x=0.12, knee=0.18, ankle=0.04, shoulder=(0.24, 0.38),
                  arm_len=0.22, arm_down=35)
    c = Char("Octopus", sk)
    purple, spot = "#a45cff", "#d6b3ff"
    body = c.mat("Body", purple)
    c.head((0, 0, 0.64), (0.32, 0.3, 0.36), body)
    c.mb.sphere(M((0, 0, 0.36), scale=(0.27, 0.25, 0.12)), body, c.spine_w(0, 2), 18, 10)
    sm = c.mat("Spot", spot, NO_OUTLINE)
    for az, el, s in ((50, 40, 0.05), (-60, 30, 0.04), (120, 50, 0.06), (-130, 20, 0.05), (170, 60, 0.045),
                      (20, 62, 0.035)):
        p, n = c.surf(az, el)
        c.mb.sphere(at(p, n, (s, s, s * 0.3)), sm, "spine.004", 10, 6)
    c.eyes("round", az=22, el=-8, size=0.07)
    c.mouth("o", el=-32, width=0.04)
    c.cheeks(az=45, el=-24)
    for side, sfx in ((1, ".L"), (-1, ".R")):
        for k, ang in enumerate((20, 60, 110)):
            a = math.radians(ang)
            ox, oy = side * math.sin(a), -math.cos(a)
            base = Vector((ox * 0.16, oy * 0.14, 0.32))
            pts = [base, base + Vector((ox * 0.08, oy * 0.07, -0.14)), base + Vector((ox * 0.14, oy * 0.12, -0.26)),
                   base + Vector((ox * 0.22, oy * 0.18, -0.27))]
            w = {"thigh" + sfx: 0.5, "shin" + sfx: 0.5} if k != 1 else "shin" + sfx
            c.mb.tube(pts, [0.06, 0.05, 0.035, 0.012], body, segs=10, weights=w)
    c.arms(body, radius=0.045, kind="tentacle")
    return c, None


def chick():
    sk = Skeleton(hip=0.13, head_base=0.55, crown=0.8, leg_x=0.08, shoulder=(0.27, 0.42), arm_len=0.16, arm_down=70,
                  extra=[("tuft", (0, 0, 0.8), (0, 0, 0.95), "spine.004")])
    c = Char("Chick", sk)
    yellow, orange = "#ffd83b", "#ff8a1a"
    body = c.mat("Body", yellow)
    c.mb.sphere(M((0, 0, 0.46), scale=(0.32, 0.3, 0.34)), body, c.spine_w(0, 4), 22, 16)
    c.head_c, c.head_r = Vector((0, 0, 0.5)), Vector((0.32, 0.3, 0.34))
    c.eyes("dot", az=22, el=20, size=0.05, bone=c.spine_w(0, 4))
    p, n = c.surf(0, 8)
    beak = c.mat("Beak", orange)
    c.mb.cone(at(p + n * 0.02, n, 1.0), beak, r1=0.05, r2=0.004, depth=0.08, segs=8, weights=c.spine_w(0, 4))
    c.cheeks(az=40, el=4, bone=c.spine_w(0, 4))
    for k in (-1, 0, 1):
        c.mb.tube([Vector((k * 0.02, 0, 0.78)), Vector((k * 0.05, -0.01, 0.86)), Vector((k * 0.07, 0.01, 0.9))],
                  [0.02, 0.016, 0.006], body, segs=6, weights="tuft")
    c.arms(body, radius=0.05, kind="wing")
    leg = c.mat("Leg", orange)
    c.legs(leg, radius=0.02, foot=None)
    for side in (1, -1):
        for toe in (-30, 0, 30):
            a = math.radians(toe)
            s = Vector((side * sk.leg_x, 0, 0.02))
            c.mb.tube([s, s + Vector((math.sin(a) * 0.06, -math.cos(a) * 0.06, 0))], 0.015, leg, segs=5,
                      weights="shin" + (".L" if side > 0 else ".R"))
    egg = hats.hat_builder("DefaultHat", lambda mb: hats.eggshell(mb, "ChickShell"))
    return c, egg


def pig():
    sk = chibi(extra=[("tail", (0, 0.17, 0.27), (0, 0.27, 0.35), "spine")])
    c = Char("Pig", sk)
    pink, dark = "#ffa0c0", "#ff6f9c"
    body = std_body(c, pink, belly="#ffc2d6")
    c.head((0, 0, 0.7), (0.31, 0.28, 0.25), body)
    for side in (1, -1):
        p, n = c.surf(side * 48, 45)
        c.mb.sphere(at(p + n * 0.03 + Vector((0, -0.03, 0)), n, (0.07, 0.1, 0.025), spin=side * 20), body,
                    "spine.004", 12, 8)
    p, n = c.surf(0, -10)
    snout = c.mat("Snout", "#ff85ad")
    c.mb.cylinder(at(p + n * 0.02, n, (0.085, 0.065, 0.06)), snout, segs=16, weights="spine.004")
    nost = c.mat("Nostril", "#c23d6b", NO_OUTLINE)
    for side in (1, -1):
        c.mb.sphere(at(p + n * 0.05 + Vector((side * 0.03, 0, 0)), n, (0.014, 0.02, 0.01)), nost, "spine.004", 8, 6)
    c.eyes("dot", az=30, el=14, size=0.045)
    c.mouth("smile", el=-32, width=0.035)
    c.cheeks(color="#ff7aa6")
    c.arms(body, c.mat("Hoof", dark), radius=0.05, hand=0.056)
    c.legs(body, c.mat("Hoof", dark), radius=0.058, foot=(0.065, 0.08, 0.05))
    pts = [Vector((0.0, 0.18, 0.28))]
    for i in range(1, 10):
        a = i * 0.9
        pts.append(Vector((0.035 * math.sin(a), 0.19 + 0.01 * i, 0.3 + 0.035 * math.cos(a))))
    c.mb.tube(pts, 0.016, body, segs=6, weights="tail")
    return c, None


def monkey():
    sk = chibi(extra=[("tail", (0, 0.16, 0.24), (0, 0.34, 0.5), "spine")])
    c = Char("Monkey", sk)
    brown, tan = "#8e5634", "#f2c99b"
    body = std_body(c, brown, belly=tan)
    c.head((0, 0, 0.7), (0.29, 0.26, 0.255), body)
    face = c.mat("Face", tan)
    p, n = c.surf(0, 0)
    for side in (1, -1):
        q, m = c.surf(side * 18, 10)
        c.mb.sphere(at(q, m, (0.1, 0.11, 0.05)), face, "spine.004", 14, 10)
    q, m = c.surf(0, -16)
    c.mb.sphere(at(q + m * 0.02, m, (0.15, 0.1, 0.08)), face, "spine.004", 16, 10)
    for side in (1, -1):
        q, m = c.surf(side * 90, 8)
        c.mb.sphere(at(q, m, (0.09, 0.1, 0.04)), body, "spine.004", 14, 10)
        c.mb.sphere(at(q + m * 0.02, m, (0.06, 0.065, 0.03)), face, "spine.004", 12, 8)
    c.eyes("dot", az=18, el=11, size=0.045, out=0.045)
    c.mouth("smile", el=-22, width=0.06, out=0.05)
    nost = c.mat("Nostril", "#6b3a1f", NO_OUTLINE)
    for side in (1, -1):
        q, m = c.surf(side * 5, -8)
        c.mb.sphere(at(q + m * 0.05, m, (0.012, 0.01, 0.008)), nost, "spine.004", 6, 4)
    c.arms(body, c.mat("Hand", tan), radius=0.045, hand=0.058)
    c.legs(body, c.mat("Hand", tan), radius=0.05, foot=(0.065, 0.095, 0.045))
    pts = [Vector((0, 0.16, 0.24)), Vector((0, 0.3, 0.3)), Vector((0, 0.36, 0.48)), Vector((0, 0.3, 0.6)),
           Vector((0, 0.22, 0.56)), Vector((0, 0.24, 0.5))]
    c.mb.tube(pts, [0.03, 0.028, 0.026, 0.024, 0.022, 0.02], body, segs=8, weights="tail")
    return c, None


def dino():
    sk = chibi(hip=0.21, extra=[("tail", (0, 0.14, 0.25), (0, 0.45, 0.12), "spine")])
    c = Char("Dino", sk)
    green, belly, spike = "#8fdc4a", "#fff0b0", "#ff8f3d"
    body = std_body(c, green, belly=belly, radii=(0.21, 0.2, 0.21))
    c.head((0, -0.03, 0.7), (0.27, 0.3, 0.24), body)
    p, n = c.surf(0, -15)
    c.mb.sphere(at(p, n, (0.2, 0.15, 0.12)), body, "spine.004", 18, 10)
    sp = c.mat("Spike", spike)
    for i, (y, z, s) in enumerate(((0.05, 0.95, 1.0), (0.2, 0.86, 0.9), (0.27, 0.7, 0.85))):
        d = Vector((0, y, z - 0.7)).normalized()
        c.mb.cone(at(Vector((0, -0.03, 0.7)) + Vector((0, y, z - 0.7)) * 0.98, d, 1.0), sp, r1=0.055 * s, r2=0.0,
                  depth=0.12 * s, segs=6, weights="spine.004")
    for y, z in ((0.2, 0.45), (0.21, 0.3)):
        d = Vector((0, 1, 0.2)).normalized()
        c.mb.cone(at(Vector((0, y, z)), d, 1.0), sp, r1=0.05, r2=0.0, depth=0.11, segs=6, weights=c.spine_w(0, 2))
    pts = [Vector((0, 0.12, 0.3)), Vector((0, 0.3, 0.2)), Vector((0, 0.45, 0.14)), Vector((0, 0.55, 0.12))]
    c.mb.tube(pts, [0.13, 0.09, 0.05, 0.01], body, segs=12, weights="tail")
    for i, t in enumerate((0.35, 0.6)):
        q = pts[1].lerp(pts[2], t)
        c.mb.cone(at(q + Vector((0, 0, 0.06)), Vector((0, 0.4, 1)), 1.0), sp, r1=0.04, r2=0, depth=0.08, segs=6,
                  weights="tail")
    c.eyes("round", az=28, el=15, size=0.055)
    c.mouth("smile", el=-24, width=0.09, c=(0, -0.08, 0.66), r=(0.22, 0.26, 0.2))
    c.cheeks(az=50, el=-8)
    c.arms(body, radius=0.04, hand=0.05)
    c.legs(body, radius=0.065, foot=(0.08, 0.11, 0.05))
    return c, None


def ghost():
    sk = Skeleton(hip=0.2, head_base=0.6, crown=1.0, leg_x=0.08, shoulder=(0.26, 0.52), arm_len=0.16, arm_down=40)
    c = Char("Ghost", sk)
    sheet = c.mat("Body", "#eef3ff")
    prof = [(0.0, 1.0), (0.12, 0.985), (0.22, 0.93), (0.28, 0.83), (0.3, 0.7), (0.3, 0.5), (0.31, 0.35),
            (0.33, 0.22), (0.34, 0.14), (0.3, 0.12), (0.0, 0.16)]
    verts = c.mb.lathe(prof, M(), sheet, segs=24, weights=c.spine_w(0, 4))
    for v in verts:  # scalloped hem
        if v.co.z < 0.2 and (v.co.x ** 2 + v.co.y ** 2) > 0.06:
            a = math.atan2(v.co.y, v.co.x)
            v.co.z -= 0.05 * (0.5 + 0.5 * math.cos(6 * a))
    c.head_c, c.head_r = Vector((0, 0, 0.72)), Vector((0.3, 0.3, 0.28))
    eye = c.mat("Pupil", INK, NO_OUTLINE)
    for side in (1, -1):
        p, n = c.surf(side * 20, 8)
        c.mb.sphere(at(p, n, (0.045, 0.065, 0.025)), eye, c.spine_w(0, 4), 12, 8)
        c.mb.sphere(at(p + n * 0.02 + Vector((-0.012, 0, 0.025)), n, 0.013), c.mat("Glint", "#ffffff", 0),
                    c.spine_w(0, 4), 6, 4)
    c.mouth("open", el=-14, width=0.05, bone=c.spine_w(0, 4))
    c.cheeks(color="#ffb0c8", az=38, el=-6, bone=c.spine_w(0, 4))
    c.arms(sheet, radius=0.05, hand=0.055)
    return c, None


def mushroom():
    sk = chibi(hip=0.16, head_base=0.55, crown=1.0, shoulder=(0.15, 0.38), arm_len=0.18)
    c = Char("Mushroom", sk)
    stem, red, white = "#fff0d4", "#ff4444", "#ffffff"
    sm = c.mat("Body", stem)
    c.mb.lathe([(0.0, 0.14), (0.17, 0.15), (0.2, 0.25), (0.2, 0.45), (0.18, 0.62), (0.0, 0.63)], M(), sm, segs=20,
               weights=c.spine_w(0, 3))
    cap = c.mat("Cap", red)
    c.mb.lathe([(0.0, 1.0), (0.18, 0.98), (0.32, 0.9), (0.41, 0.77), (0.44, 0.66), (0.4, 0.6), (0.15, 0.6),
                (0.0, 0.62)], M(), cap, segs=28, weights="spine.004")
    dm = c.mat("Dot", white, 0.01)
    for az, el, s in ((0, 40, 0.07), (60, 25, 0.06), (-60, 25, 0.06), (120, 35, 0.065), (-120, 35, 0.065),
                      (180, 30, 0.06), (30, 70, 0.05), (-150, 70, 0.05)):
        p, n = c.surf(az, el, c=(0, 0, 0.66), r=(0.43, 0.43, 0.34))
        c.mb.sphere(at(p, n, (s, s, s * 0.3)), dm, "spine.004", 12, 6)
    c.head_c, c.head_r = Vector((0, 0, 0.45)), Vector((0.2, 0.2, 0.2))
    c.eyes("dot", az=24, el=4, size=0.045, bone=c.spine_w(0, 3))
    c.mouth("smile", el=-24, width=0.04, bone=c.spine_w(0, 3))
    c.cheeks(az=40, el=-12, size=0.035, bone=c.spine_w(0, 3))
    c.arms(sm, radius=0.04, hand=0.05)
    c.legs(sm, c.mat("Shoe", "#8a5a3a"), radius=0.05, foot=(0.07, 0.095, 0.045))
    return c, None


def donut():
    sk = Skeleton(hip=0.16, head_base=0.6, crown=0.99, leg_x=0.12, shoulder=(0.28, 0.52), arm_len=0.17, arm_down=45)
    c = Char("Donut", sk)
    dough, icing = "#e7a45d", "#ff7eb6"
    dm = c.mat("Body", dough)
    c.mb.torus(M((0, 0, 0.57), rot=(90, 0, 0)), dm, major=0.29, minor=0.13, segs=28, tube=14,
               weights=c.spine_w(0, 4))
    im = c.mat("Icing", icing)
    c.mb.torus(M((0, -0.03, 0.57), rot=(90, 0, 0), scale=(1.0, 1.0, 0.85)), im, major=0.29, minor=0.125, segs=28,
               tube=14, weights=c.spine_w(0, 4))
    cols = ["#ffffff", "#ffd23f", "#5fd3ff", "#7bff6b", "#b37bff"]
    for i in range(22):
        a = 2 * math.pi * (i * 0.618 % 1)
        rr = 0.29 + 0.075 * math.cos(i * 2.3)
        p = Vector((rr * math.cos(a), -0.14, 0.57 + rr * math.sin(a)))
        if abs(p.x) < 0.12 and 0.5 < p.z < 0.95:
            continue
        c.mb.capsule(M(p, rot=(90, 0, i * 47), scale=(0.009, 0.009, 0.009)), c.mat("Sprinkle%d" % (i % 5),
                     cols[i % 5], NO_OUTLINE), height=2.5, segs=6, rings=4, weights=c.spine_w(0, 4))
    c.head_c, c.head_r = Vector((0, 0.0, 0.82)), Vector((0.14, 0.165, 0.13))
    c.eyes("round", az=30, el=10, size=0.045, bone=c.spine_w(0, 4))
    c.mouth("smile", el=-36, width=0.05, bone=c.spine_w(0, 4))
    c.arms(dm, radius=0.04, hand=0.05)
    c.legs(dm, c.mat("Shoe", "#ff5a6e"), radius=0.045, foot=(0.07, 0.1, 0.045))
    return c, None


def burger():
    sk = Skeleton(hip=0.17, head_base=0.5, crown=0.81, leg_x=0.12, shoulder=(0.28, 0.37), arm_len=0.17, arm_down=50)
    c = Char("Burger", sk)
    bun = c.mat("Body", "#f0a94a")
    w = c.spine_w(0, 4)
    c.mb.lathe([(0.0, 0.15), (0.26, 0.15), (0.3, 0.2), (0.3, 0.26), (0.0, 0.26)], M(), bun, segs=24, weights=w)
    c.mb.lathe([(0.0, 0.26), (0.32, 0.26), (0.33, 0.3), (0.32, 0.34), (0.0, 0.34)], M(), c.mat("Patty", "#7a3f1e"),
               segs=24, weights=w)
    ch = c.mat("Cheese", "#ffd21a", 0.015)
    c.mb.box(M((0, 0, 0.355), rot=(0, 0, 45), scale=(0.5, 0.5, 0.025)), ch, weights=w)
    lt = c.mat("Lettuce", "#5fd35f")
    verts = c.mb.torus(M((0, 0, 0.38)), lt, major=0.3, minor=0.035, segs=32, tube=6, weights=w)
    for v in verts:
        a = math.atan2(v.co.y, v.co.x)
        v.co.z += 0.015 * math.sin(8 * a)
    c.mb.cylinder(M((0, 0, 0.395), scale=(0.29, 0.29, 0.03)), c.mat("Tomato", "#ff4040"), segs=24, weights=w)
    c.mb.lathe([(0.0, 0.41), (0.31, 0.41), (0.33, 0.47), (0.3, 0.6), (0.22, 0.74), (0.1, 0.8), (0.0, 0.81)], M(),
               bun, segs=24, weights=w)
    seed = c.mat("Seed", "#fff6dc", NO_OUTLINE)
    for i in range(12):
        a = 2 * math.pi * i / 12 + (0.3 if i % 2 else 0)
        el = 50 if i % 2 else 30
        p, n = c.surf(math.degrees(a), el, c=(0, 0, 0.41), r=(0.33, 0.33, 0.4))
        if -40 < math.degrees(a) % 360 - 270 < 40 and el < 40:
            continue
        c.mb.sphere(at(p, n, (0.022, 0.012, 0.008), spin=i * 30), seed, w, 8, 4)
    c.head_c, c.head_r = Vector((0, 0, 0.47)), Vector((0.32, 0.32, 0.3))
    c.eyes("round", az=22, el=14, size=0.05, bone=w)
    c.mouth("smile", el=3, width=0.06, bone=w)
    c.cheeks(az=40, el=6, bone=w)
    c.arms(bun, radius=0.04, hand=0.05)
    c.legs(bun, c.mat("Shoe", "#ff4040"), radius=0.045, foot=(0.07, 0.1, 0.045))
    return c, None


def cactus():
    sk = Skeleton(hip=0.12, head_base=0.62, crown=0.98, leg_x=0.1, shoulder=(0.17, 0.55), arm_len=0.2, arm_down=20)
    c = Char("Cactus", sk)
    green, pot = "#3fbf6a", "#e0733c"
    g = c.mat("Body", green)
    c.mb.lathe([(0.0, 0.12), (0.25, 0.13), (0.23, 0.34), (0.0, 0.34)], M(), c.mat("Pot", pot), segs=20,
               weights=c.spine_w(0, 1))
    c.mb.lathe([(0.265, 0.3), (0.27, 0.38), (0.22, 0.38), (0.22, 0.3), (0.265, 0.3)], M(), c.mat("Rim", "#f08a50"),
               segs=20, weights=c.spine_w(0, 1), cap=False)
    c.mb.capsule(M((0, 0, 0.65), scale=(0.19, 0.19, 0.19)), g, height=1.5, weights=c.spine_w(0, 4), segs=16,
                 rings=14)
    sp = c.mat("Spine", "#fffbe6", NO_OUTLINE)
    for i in range(14):
        a = 2 * math.pi * i / 7 + (0.4 if i >= 7 else 0)
        z = 0.5 + (0.22 if i >= 7 else 0.0) + (i % 2) * 0.05
        p = Vector((0.19 * math.cos(a), 0.19 * math.sin(a), z))
        if math.sin(a) < -0.5 and z > 0.55:
            continue
        c.mb.cone(at(p, Vector((math.cos(a), math.sin(a), 0.2)), 1.0), sp, r1=0.012, r2=0.0, depth=0.04, segs=4,
                  weights=c.spine_w(0, 4))
    for side, sfx in ((1, ".L"), (-1, ".R")):
        s = Vector((side * 0.17, 0, 0.55))
        pts = [s, s + Vector((side * 0.1, 0, -0.02)), s + Vector((side * 0.14, 0, 0.06)),
               s + Vector((side * 0.14, 0, 0.18))]
        c.mb.tube(pts, [0.065, 0.065, 0.06, 0.05], g, segs=12,
                  weights=lambda co, s=s, sfx=sfx: {"upper_arm" + sfx: 1.0} if abs(co.x) < abs(s.x) + 0.1
                  else {"forearm" + sfx: 1.0})
        c.mb.sphere(M(pts[-1], scale=0.05), g, "forearm" + sfx, 12, 8)
    c.head_c, c.head_r = Vector((0, 0, 0.72)), Vector((0.19, 0.19, 0.2))
    c.eyes("dot", az=28, el=6, size=0.045, bone=c.spine_w(0, 4))
    c.mouth("smile", el=-22, width=0.045, bone=c.spine_w(0, 4))
    c.cheeks(az=44, el=-10, size=0.035, bone=c.spine_w(0, 4))
    c.legs(c.mat("Pot", pot), radius=0.045, foot=(0.065, 0.09, 0.045))
    return c, hats.hat_builder("DefaultHat", lambda mb: hats.flower(mb, 1.4, "CactusBloom"))


def owl():
    sk = Skeleton(hip=0.14, head_base=0.52, crown=0.87, leg_x=0.09, shoulder=(0.27, 0.5), arm_len=0.2, arm_down=72,
                  extra=[("ear.L", (0.16, 0, 0.86), (0.24, 0, 1.0), "spine.004"),
                         ("ear.R", (-0.16, 0, 0.86), (-0.24, 0, 1.0), "spine.004")])
    c = Char("Owl", sk, style={"ring": "#ff9f1c"})
    blue, belly = "#5b6ee8", "#cfd6ff"
    body = c.mat("Body", blue)
    c.mb.sphere(M((0, 0, 0.5), scale=(0.33, 0.3, 0.38)), body, c.spine_w(0, 4), 22, 16)
    bm = c.mat("Belly", belly, NO_OUTLINE)
    c.mb.sphere(M((0, -0.13, 0.4), scale=(0.23, 0.2, 0.24)), bm, c.spine_w(0, 4), 18, 12)
    feather = c.mat("Feather", "#9aa6ff", NO_OUTLINE)
    for i, (x, z) in enumerate(((0, 0.42), (-0.07, 0.36), (0.07, 0.36), (0, 0.3), (-0.06, 0.24), (0.06, 0.24))):
        c.mb.torus(M((x, -0.325 + 0.02 * abs(x) / 0.07 + (0.02 if z < 0.3 else 0), z), rot=(90, 0, 200)), feather,
                   major=0.03, minor=0.007, segs=6, tube=4, arc=140, weights=c.spine_w(0, 4))
    c.head_c, c.head_r = Vector((0, 0, 0.62)), Vector((0.31, 0.3, 0.28))
    c.eyes("ring", az=26, el=8, size=0.075, bone=c.spine_w(0, 4))
    p, n = c.surf(0, -6)
    c.mb.cone(at(p + n * 0.01, Vector((0, -0.6, -1)), 1.0), c.mat("Beak", "#ffc21a"), r1=0.04, r2=0.0, depth=0.09,
              segs=6, weights=c.spine_w(0, 4))
    for side, b in ((1, "ear.L"), (-1, "ear.R")):
        d = Vector((side * 0.5, 0, 1)).normalized()
        c.mb.cone(at(Vector((side * 0.18, 0, 0.86)) + d * 0.05, d, 1.0), body, r1=0.07, r2=0.0, depth=0.16, segs=6,
                  weights=b)
    c.arms(body, radius=0.06, kind="wing")
    leg = c.mat("Leg", "#ffc21a")
    c.legs(leg, leg, radius=0.025, foot=(0.06, 0.07, 0.025))
    return c, None


def shark():
    sk = Skeleton(hip=0.17, head_base=0.6, crown=0.95, leg_x=0.1, shoulder=(0.26, 0.48), arm_len=0.2, arm_down=60,
                  extra=[("tail", (0, 0.24, 0.3), (0, 0.46, 0.4), "spine")])
    c = Char("Shark", sk)
    blue, white = "#5a8fd6", "#f4f8ff"
    body = c.mat("Body", blue)
    c.mb.capsule(M((0, 0, 0.56), scale=(0.28, 0.28, 0.27)), body, height=1.0, weights=c.spine_w(0, 4), segs=22,
                 rings=16)
    bm = c.mat("Belly", white)
    c.mb.sphere(M((0, -0.12, 0.44), scale=(0.22, 0.18, 0.3)), bm, c.spine_w(0, 4), 18, 12)
    c.head_c, c.head_r = Vector((0, 0, 0.68)), Vector((0.28, 0.28, 0.27))
    c.eyes("dot", az=38, el=22, size=0.045, bone=c.spine_w(0, 4))
    c.mouth("grin", el=-6, width=0.13, bone=c.spine_w(0, 4))
    c.mb.cone(M((0, 0.2, 0.8), rot=(-35, 0, 0), scale=(0.35, 1.0, 1.0)), body, r1=0.14, r2=0.0, depth=0.26, segs=8,
              weights=c.spine_w(0, 4))
    c.mb.cone(M((0, 0.36, 0.32), rot=(-75, 0, 0), scale=(0.3, 1.0, 1.0)), body, r1=0.14, r2=0.0, depth=0.3, segs=8,
              weights="tail")
    for side in (1, -1):
        for k in range(3):
            q, n = c.surf(side * (70 + k * 10), -2)
            c.mb.box(at(q, n, (0.01, 0.07, 0.01)), c.mat("Gill", "#3d6fb5", NO_OUTLINE), c.spine_w(0, 4))
    c.arms(body, radius=0.05, kind="flipper")
    c.legs(body, c.mat("Shoe", "#ffd23f"), radius=0.05, foot=(0.07, 0.1, 0.045))
    return c, None


def snowman():
    sk = Skeleton(hip=0.22, head_base=0.66, crown=1.05, leg_x=0.1, shoulder=(0.18, 0.58), arm_len=0.24, arm_down=20)
    c = Char("Snowman", sk)
    snow = c.mat("Body", "#ffffff", rough=0.9)
    c.blob((0, 0, 0.26), (0.27, 0.26, 0.25), snow, 0, 1)
    c.blob((0, 0, 0.56), (0.2, 0.19, 0.18), snow, 1, 3)
    c.head((0, 0, 0.84), (0.22, 0.21, 0.21), snow)
    coal = c.mat("Coal", "#2a2a33", NO_OUTLINE)
    c.eyes("dot", az=24, el=12, size=0.04)
    p, n = c.surf(0, 0)
    c.mb.cone(at(p, Vector((0, -1, 0.1)), 1.0), c.mat("Carrot", "#ff8a1a"), r1=0.035, r2=0.0, depth=0.16, segs=8,
              weights="spine.004")
    for k in range(5):
        q, m = c.surf((k - 2) * 12, -30 + abs(k - 2) * 5)
        c.mb.sphere(at(q, m, 0.014), coal, "spine.004", 6, 4)
    for z in (0.58, 0.46, 0.32):
        r = 0.19 if z > 0.4 else 0.25
        c.mb.sphere(M((0, -math.sqrt(max(0.0, r * r - (z - (0.56 if z > 0.4 else 0.26)) ** 2)) - 0.005, z),
                      scale=0.022), coal, c.spine_w(0, 3), 8, 6)
    scarf = c.mat("Scarf", "#ff3b5c")
    c.mb.torus(M((0, 0, 0.69), scale=(1, 1, 1.3)), scarf, major=0.16, minor=0.04, segs=24, tube=8,
               weights="spine.003")
    c.mb.rbox(M((0.1, -0.15, 0.6), rot=(10, 0, 12), scale=(0.07, 0.03, 0.18)), scarf, radius=0.01,
              weights="spine.003")
    c.arms(c.mat("Stick", "#7a4a24"), radius=0.018, kind="stick")
    return c, hats.hat_builder("DefaultHat", lambda mb: hats.top_hat(mb, 0.8, "SnowmanHat"))


def koala():
    c = Char("Koala", chibi())
    grey, light = "#9ba7b8", "#eef1f6"
    body = std_body(c, grey, belly=light)
    c.head((0, 0, 0.7), (0.3, 0.27, 0.25), body)
    inner = c.mat("Inner", light)
    for side in (1, -1):
        p, n = c.surf(side * 72, 30)
        c.mb.sphere(at(p + n * 0.03, n, (0.13, 0.13, 0.06)), body, "spine.004", 16, 10)
        c.mb.sphere(at(p + n * 0.06, n, (0.085, 0.085, 0.03)), inner, "spine.004", 14, 8)
    p, n = c.surf(0, -6)
    c.mb.sphere(at(p + n * 0.01, n, (0.065, 0.085, 0.05)), c.mat("Nose", "#2a2a36", NO_OUTLINE, rough=0.3),
                "spine.004", 14, 10)
    c.eyes("dot", az=30, el=10, size=0.04)
    c.mouth("smile", el=-30, width=0.035)
    c.cheeks(az=46, el=-14)
    c.arms(body, radius=0.05, hand=0.06)
    c.legs(body, radius=0.058, foot=(0.07, 0.095, 0.05))
    return c, None


CAST = [bean, bunny, bear, cat, fox, frog, penguin, panda, robot, alien, octopus, chick, pig, monkey, dino, ghost,
        mushroom, donut, burger, cactus, owl, shark, snowman, koala]
NAMES = ["Bean", "Bunny", "Bear", "Cat", "Fox", "Frog", "Penguin", "Panda", "Robot", "Alien", "Octopus", "Chick",
         "Pig", "Monkey", "Dino", "Ghost", "Mushroom", "Donut", "Burger", "Cactus", "Owl", "Shark", "Snowman", "Koala"]


def build(name, out_dir):
    bkit.reset()
    c, hat = CAST[NAMES.index(name)]()
    return c.finish(default_hat=hat, out_dir=out_dir)


if __name__ == "__main__":
    args = bkit.script_args()
    out = os.path.abspath(args[0]) if args else os.path.join(bkit.MODELS_DIR, "..", "..", "assets", "Characters")
    for n in (args[1:] or NAMES):
        build(n, out)
