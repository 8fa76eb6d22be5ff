"""The hats. Each is built around its seat point: the origin is where it touches the crown of the head
(the character's "face" bone), +Z up, front -Y (glTF: +Y up, front +Z).

Heads are roughly a sphere of radius SEAT_R whose top is the seat, so brims and bands are sized to that.
Run: blender -b --python hats.py -- [out_dir] [Name ...]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bkit  # noqa: E402
from bkit import M, MeshBuilder  # noqa: E402
from mathutils import Vector  # noqa: E402

SEAT_R = 0.28  # head radius the hats are made for
OUT = 0.022


def mat(hat, key, color, outline=OUT, **kw):
    return bkit.material("%s_%s" % (hat, key), color, outline=outline, **kw)


def dome(mb, m, r=SEAT_R + 0.012, squash=0.85, drop=0.1, segs=22):
    """A thin skull-cap shell over the top of the head, from the seat (z = 0) down to z = -drop."""
    rz = r * squash
    bottom = math.asin(max(-1.0, 1.0 - drop / rz))
    n = 8
    outer = []
    for i in range(n + 1):
        a = math.pi / 2 - (math.pi / 2 - bottom) * i / n
        outer.append((r * math.cos(a), -rz + rz * math.sin(a)))
    outer[0] = (0.0, 0.0)
    inner = [(rad * 0.9, z - 0.02) for rad, z in reversed(outer)]
    inner[-1] = (0.0, -0.03)
    return mb.lathe(outer + inner, M(), m, segs=segs, cap=False)


def crown(mb, s=1.0, name="Crown"):
    gold = mat(name, "Gold", "#ffc61a", rough=0.35, metal=0.3)
    ruby = mat(name, "Ruby", "#ff2e63", rough=0.2)
    sap = mat(name, "Sapphire", "#2ec5ff", rough=0.2)
    r = 0.16 * s
    mb.lathe([(r * 0.9, -0.05 * s), (r, -0.05 * s), (r * 1.04, 0.07 * s), (r * 0.96, 0.07 * s),
              (r * 0.9, -0.05 * s)], M(), gold, segs=20, cap=False)
    for i in range(5):
        a = 2 * math.pi * i / 5 - math.pi / 2
        x, y = r * 1.0 * math.cos(a), r * 1.0 * math.sin(a)
        mb.cone(M((x, y, 0.11 * s)), gold, r1=0.045 * s, r2=0.0, depth=0.09 * s, segs=8)
        mb.sphere(M((x, y, 0.165 * s), scale=0.018 * s), gold, segs=8, rings=6)
        gem = ruby if i % 2 == 0 else sap
        mb.sphere(M((x * 1.06, y * 1.06, 0.01 * s), scale=(0.028 * s, 0.028 * s, 0.028 * s)), gem, segs=10, rings=8)


def cap(mb, name="Cap"):
    red = mat(name, "Red", "#ff3b3b")
    white = mat(name, "White", "#ffffff")
    dome(mb, red, drop=0.13)
    # brim out the front
    mb.sphere(M((0, -0.25, -0.085), rot=(-8, 0, 0), scale=(0.2, 0.17, 0.022)), red, segs=20, rings=8)
    mb.sphere(M((0, -0.24, -0.004), scale=(0.09, 0.05, 0.06)), white, segs=12, rings=8)
    mb.sphere(M((0, 0, 0.012), scale=(0.03, 0.03, 0.018)), white, segs=10, rings=6)


def top_hat(mb, s=1.0, name="TopHat", color="#26262e", band="#e8334a"):
    black = mat(name, "Felt", color, rough=0.5)
    red = mat(name, "Band", band)
    mb.lathe([(0.0, -0.03), (0.3 * s, -0.03), (0.31 * s, -0.01), (0.3 * s, 0.0), (0.175 * s, 0.0),
              (0.165 * s, 0.2 * s), (0.18 * s, 0.34 * s), (0.0, 0.34 * s)], M(), black, segs=24)
    mb.lathe([(0.16 * s, 0.0), (0.182 * s, 0.0), (0.178 * s, 0.07 * s), (0.16 * s, 0.07 * s), (0.16 * s, 0.0)], M(),
             red, segs=24, cap=False)


def party_cone(mb, name="PartyCone"):
    cols = [mat(name, "Pink", "#ff5fa2"), mat(name, "Yellow", "#ffe14d"), mat(name, "Teal", "#2ee6c5")]
    h, r = 0.42, 0.15
    n = 6
    for i in range(n):
        z0, z1 = h * i / n, h * (i + 1) / n
        mb.cone(M((0, 0, (z0 + z1) / 2 - 0.02)), cols[i % 3], r1=r * (1 - z0 / h), r2=r * (1 - z1 / h) + 1e-4,
                depth=z1 - z0, segs=18)
    mb.sphere(M((0, 0, h - 0.01), scale=0.055), cols[1], segs=12, rings=8)
    for i in range(8):
        a = 2 * math.pi * i / 8
        mb.sphere(M((r * 0.95 * math.cos(a), r * 0.95 * math.sin(a), -0.02), scale=0.03), cols[(i + 1) % 3],
                  segs=8, rings=6)


def wizard_hat(mb, name="WizardHat"):
    blue = mat(name, "Blue", "#4b3bff")
    star = mat(name, "Star", "#ffe14d", outline=0.01)
    mb.lathe([(0.0, -0.04), (0.33, -0.05), (0.34, -0.03), (0.33, -0.02), (0.0, -0.01)], M(), blue, segs=24)
    pts, radii = [], []
    for i in range(9):
        t = i / 8
        pts.append(Vector((0, 0.06 * t * t, -0.02 + 0.52 * t - 0.08 * t * t * t)))
        radii.append(0.2 * (1 - t) + 0.004)
    mb.tube(pts, radii, blue, segs=18)
    for (x, y, z, sc) in ((0.09, -0.14, 0.1, 1.0), (-0.08, -0.1, 0.23, 0.8), (0.02, -0.075, 0.33, 0.6)):
        outline = [(sc * 0.045 * math.cos(math.pi / 2 + k * math.pi / 5) * (1 if k % 2 == 0 else 0.45),
                    sc * 0.045 * math.sin(math.pi / 2 + k * math.pi / 5) * (1 if k % 2 == 0 else 0.45))
                   for k in range(10)]
        mb.prism(outline, -0.008, 0.008, M((x, y, z), rot=(90 - 10, 0, math.degrees(math.atan2(x, -y)) * 0.8)),
                 star)


def viking_helmet(mb, name="VikingHelmet"):
    steel = mat(name, "Steel", "#b8c4d6", rough=0.3, metal=0.6)
    bronze = mat(name, "Bronze", "#d9902b", rough=0.4, metal=0.4)
    horn = mat(name, "Horn", "#fff3d6")
    dome(mb, steel, drop=0.15, r=SEAT_R + 0.02)
    mb.torus(M((0, 0, -0.135), scale=(1, 1, 1)), bronze, major=0.255, minor=0.026, segs=28, tube=8)
    mb.sphere(M((0, 0, 0.0), scale=(0.05, 0.05, 0.03)), bronze, segs=12, rings=8)
    for side in (1, -1):
        pts, radii = [], []
        for i in range(8):
            t = i / 7
            pts.append(Vector((side * (0.2 + 0.2 * t), 0.0, -0.07 + 0.26 * t * t)))
            radii.append(0.065 * (1 - t) + 0.008)
        mb.tube(pts, radii, horn, segs=12)


def chef_hat(mb, name="ChefHat"):
    white = mat(name, "Cotton", "#ffffff", rough=0.8)
    mb.lathe([(0.0, -0.06), (0.215, -0.06), (0.225, 0.09), (0.0, 0.09)], M(), white, segs=24)
    for (x, y, z, r) in ((0, 0, 0.2, 0.17), (0.13, 0.0, 0.16, 0.12), (-0.13, 0, 0.16, 0.12), (0, 0.12, 0.16, 0.12),
                         (0, -0.12, 0.16, 0.12), (0.09, 0.09, 0.2, 0.1), (-0.09, -0.09, 0.2, 0.1),
                         (0.09, -0.09, 0.2, 0.1), (-0.09, 0.09, 0.2, 0.1)):
        mb.sphere(M((x, y, z), scale=r), white, segs=14, rings=10)


def cowboy_hat(mb, name="CowboyHat"):
    tan = mat(name, "Leather", "#b8753b")
    band = mat(name, "Band", "#5b3416")
    verts = mb.lathe([(0.0, -0.045), (0.38, -0.045), (0.39, -0.03), (0.38, -0.02), (0.0, -0.02)], M(), tan, segs=32)
    for v in verts:  # curl the brim up at the sides
        v.co.z += 1.1 * (abs(v.co.x) ** 2.2) - 0.02 * (v.co.y ** 2)
    mb.lathe([(0.0, -0.03), (0.2, -0.03), (0.185, 0.15), (0.12, 0.19), (0.0, 0.16)], M(scale=(0.95, 1.15, 1)), tan,
             segs=24)
    mb.lathe([(0.19, -0.02), (0.204, -0.02), (0.197, 0.04), (0.185, 0.04), (0.19, -0.02)],
             M(scale=(0.95, 1.15, 1)), band, segs=24, cap=False)
    mb.cylinder(M((0, 0, 0.01), scale=(0.194 * 0.95, 0.194 * 1.15, 0.06)), band, segs=24)


def beanie(mb, name="Beanie", main="#2ec5ff", stripe="#ffffff"):
    m1 = mat(name, "Knit", main, rough=0.9)
    m2 = mat(name, "Stripe", stripe, rough=0.9)
    dome(mb, m1, drop=0.16, squash=1.0, r=SEAT_R + 0.018)
    mb.torus(M((0, 0, -0.15), scale=(1, 1, 1.5)), m2, major=0.265, minor=0.035, segs=28, tube=8)
    mb.torus(M((0, 0, -0.06), scale=(1, 1, 1.0)), m2, major=0.27, minor=0.018, segs=28, tube=6)
    mb.sphere(M((0, 0, 0.055), scale=0.07), m2, segs=14, rings=10)


def headphones(mb, name="Headphones"):
    band = mat(name, "Band", "#2b2b3a")
    cup = mat(name, "Cup", "#ff4f8b", rough=0.4)
    pad = mat(name, "Pad", "#2b2b3a", rough=0.9)
    m = M((0, 0, -0.23), rot=(90, 0, 0))
    mb.torus(m, band, major=0.29, minor=0.025, segs=24, tube=8, arc=180)
    for side in (1, -1):
        mb.cylinder(M((side * 0.3, 0, -0.25), rot=(0, 90, 0), scale=(0.1, 0.1, 0.07)), cup, segs=18)
        mb.cylinder(M((side * 0.26, 0, -0.25), rot=(0, 90, 0), scale=(0.085, 0.085, 0.04)), pad, segs=18)


def propeller_cap(mb, name="PropellerCap"):
    cols = [mat(name, "Red", "#ff3b3b"), mat(name, "Yellow", "#ffd21a"), mat(name, "Blue", "#3b7bff"),
            mat(name, "Green", "#35d46a")]
    verts = dome(mb, cols[0], drop=0.13, segs=24)
    for m in cols:
        mb._mat_index(m)  # fixed material order
    faces = sorted({f for v in verts for f in v.link_faces}, key=lambda f: tuple(f.calc_center_median()))
    for f in faces:  # four coloured gores
        c = f.calc_center_median()
        q = int(((math.atan2(c.y, c.x) + 2 * math.pi) % (2 * math.pi)) // (math.pi / 2))
        f.material_index = mb._mat_index(cols[q % 4])
    mb.sphere(M((0, -0.25, -0.085), rot=(-8, 0, 0), scale=(0.19, 0.15, 0.02)), cols[2], segs=20, rings=8)
    mb.cylinder(M((0, 0, 0.04), scale=(0.015, 0.015, 0.08)), cols[1], segs=8)
    for side in (1, -1):
        mb.sphere(M((side * 0.11, 0, 0.085), rot=(side * 12, 0, 0), scale=(0.11, 0.035, 0.008)),
                  cols[0] if side > 0 else cols[3], segs=12, rings=6)
    mb.sphere(M((0, 0, 0.09), scale=0.022), cols[1], segs=8, rings=6)


def halo(mb, name="Halo"):
    gold = mat(name, "Glow", "#ffe45c", emission="#ffd21a", rough=0.2)
    mb.torus(M((0, 0, 0.13)), gold, major=0.17, minor=0.028, segs=28, tube=10)


def flower(mb, s=1.0, name="Flower", petal="#ff7eb6", centre="#ffd21a"):
    pm = mat(name, "Petal", petal)
    cm = mat(name, "Centre", centre)
    lm = mat(name, "Leaf", "#42c95a")
    tilt = M((0.0, 0.0, 0.0), rot=(0, 18, 0))
    for i in range(8):
        a = 2 * math.pi * i / 8
        mb.sphere(tilt @ M((0.085 * s * math.cos(a), 0.085 * s * math.sin(a), 0.035 * s),
                           rot=(0, 0, math.degrees(a)), scale=(0.075 * s, 0.04 * s, 0.018 * s)), pm, segs=12, rings=6)
    mb.sphere(tilt @ M((0, 0, 0.05 * s), scale=(0.05 * s, 0.05 * s, 0.03 * s)), cm, segs=12, rings=8)
    for side in (1, -1):
        mb.sphere(M((side * 0.08 * s, 0.02, 0.005), rot=(0, 0, side * 30), scale=(0.07 * s, 0.03 * s, 0.01 * s)), lm,
                  segs=10, rings=6)


def pirate_hat(mb, name="PirateHat"):
    black = mat(name, "Felt", "#22222c", rough=0.6)
    gold = mat(name, "Trim", "#ffc61a", rough=0.35, metal=0.3)
    white = mat(name, "Skull", "#ffffff", outline=0.008)
    mb.lathe([(0.0, -0.06), (0.23, -0.06), (0.22, 0.06), (0.16, 0.13), (0.0, 0.14)], M(scale=(1.05, 0.9, 1)), black,
             segs=24)
    verts = mb.lathe([(0.0, -0.05), (0.36, -0.05), (0.37, -0.03), (0.36, -0.01), (0.0, -0.01)],
                     M(scale=(1.0, 0.62, 1)), black, segs=32)
    for v in verts:  # bicorne: sweep the brim up at front and back
        v.co.z += 0.9 * (v.co.y ** 2) * 6 + 0.02
    mb.torus(M((0, 0, 0.0), scale=(1.05 * 0.225, 0.9 * 0.225, 1)), gold, major=1.0, minor=0.06, segs=28, tube=6)
    mb.sphere(M((0, -0.235, 0.1), rot=(75, 0, 0), scale=(0.055, 0.05, 0.012)), white, segs=12, rings=6)
    for a in (35, -35):
        mb.box(M((0, -0.225, 0.06), rot=(75, 0, a), scale=(0.11, 0.018, 0.008)), white)


def bunny_ears(mb, name="BunnyEars"):
    band = mat(name, "Band", "#ff5fa2")
    fur = mat(name, "Fur", "#ffffff", rough=0.9)
    pink = mat(name, "Inner", "#ffb3cf", outline=0.0)
    mb.torus(M((0, 0, -0.2), rot=(90, 0, 0)), band, major=0.275, minor=0.018, segs=24, tube=6, arc=180)
    for side in (1, -1):
        base = Vector((side * 0.09, 0.0, 0.0))
        m = M(base + Vector((side * 0.03, 0, 0.17)), rot=(0, side * 14, 0), scale=(0.065, 0.035, 0.19))
        mb.sphere(m, fur, segs=14, rings=10)
        m2 = M(base + Vector((side * 0.03, -0.022, 0.17)), rot=(0, side * 14, 0), scale=(0.04, 0.02, 0.15))
        mb.sphere(m2, pink, segs=12, rings=8)


def santa_hat(mb, name="SantaHat"):
    red = mat(name, "Red", "#ff2f3f")
    white = mat(name, "Fur", "#ffffff", rough=0.9)
    pts, radii = [], []
    for i in range(10):
        t = i / 9
        pts.append(Vector((0.16 * t * t, 0.0, -0.06 + 0.3 * t - 0.12 * t ** 3)))
        radii.append(0.24 * (1 - t) ** 0.9 + 0.01)
    mb.tube(pts, radii, red, segs=18)
    mb.torus(M((0, 0, -0.07), scale=(1, 1, 1.2)), white, major=0.245, minor=0.05, segs=28, tube=10)
    mb.sphere(M(tuple(pts[-1] + Vector((0.02, 0, -0.02))), scale=0.06), white, segs=12, rings=8)


def eggshell(mb, name="EggShell"):
    shell = mat(name, "Shell", "#fff8e6", rough=0.7)
    prof = []
    for i in range(9):
        a = math.pi / 2 * (1 - i / 8)
        prof.append((0.2 * math.cos(a), -0.03 + 0.14 * math.sin(a)))
    prof[0] = (0.0, prof[0][1])
    verts = mb.lathe(prof + [(0.19, -0.03), (0.0, -0.025)], M(), shell, segs=14)
    for v in verts:  # zig-zag cracked rim
        if v.co.z < -0.02:
            a = math.atan2(v.co.y, v.co.x)
            v.co.z += 0.035 * (1 if int(round(a / (2 * math.pi / 14))) % 2 else 0)


HATS = {
    "Crown": crown, "Cap": cap, "TopHat": top_hat, "PartyCone": party_cone, "WizardHat": wizard_hat,
    "VikingHelmet": viking_helmet, "ChefHat": chef_hat, "CowboyHat": cowboy_hat, "Beanie": beanie,
    "Headphones": headphones, "PropellerCap": propeller_cap, "Halo": halo, "Flower": lambda mb: flower(mb, 1.5),
    "PirateHat": pirate_hat, "BunnyEars": bunny_ears, "SantaHat": santa_hat,
}
ORDER = ["Crown", "Cap", "TopHat", "PartyCone", "WizardHat", "VikingHelmet", "ChefHat", "CowboyHat", "Beanie",
         "Headphones", "PropellerCap", "Halo", "Flower", "PirateHat", "BunnyEars", "SantaHat"]


def hat_builder(name, fn=None, **kw):
    mb = MeshBuilder(name)
    (fn or HATS[name])(mb, **kw)
    return mb


def build_hat(name, out_dir):
    bkit.reset()
    bkit._materials.clear()
    ob = hat_builder(name).build()
    ob.name = name
    bkit.export(os.path.join(out_dir, name + ".glb"), {"nodes": {name: {"seat": [0, 0, 0]}}})


if __name__ == "__main__":
    args = bkit.script_args()
    out = os.path.abspath(args[0]) if args else os.path.join(bkit.MODELS_DIR, "..", "..", "assets", "Hats")
    for n in (args[1:] or ORDER):
        build_hat(n, out)
