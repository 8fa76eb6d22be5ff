"""Props shared by the match environments and the home screen: palms, clouds, rocks, gears, crates, planets...

Every function adds geometry to a MeshBuilder in game-space coordinates (see bkit.gM) and returns nothing;
materials come from `pal`, a dict of name -> material made by the caller.
"""
import math
import random

import bkit
from bkit import MeshBuilder, gM


FLAT = {"Sea", "Shallow", "Foam", "Stripe"}  # flat, thin pieces get no outline: a hull would swallow them


def palette(prefix, colours, outline=0.02):
    return {k: bkit.material("%s%s" % (prefix, k), v, 0.0 if k.startswith("_") or k in FLAT else outline)
            for k, v in colours.items()}


def palm(mb, pal, x, y, z, h=2.6, lean=12.0, seed=0, leaf_rings=6):
    rnd = random.Random(seed)
    pts = []
    a = math.radians(lean)
    for i in range(7):
        t = i / 6
        pts.append(bkit.g(x + math.sin(a) * h * t * t, y + h * t, z))
    mb.tube(pts, [0.16 - 0.08 * (i / 6) for i in range(7)], pal["Trunk"], segs=8, smooth=False)
    tx, ty, tz = bkit.to_game(pts[-1])
    for k in range(7):
        yaw = k * 360 / 7 + rnd.uniform(-12, 12)
        mb.sphere(gM((tx, ty, tz), rot=(0, yaw, -28), scale=(1.0, 0.08, 0.28)) @ gM((0.85, 0, 0)), pal["Leaf"],
                  segs=10, rings=leaf_rings, smooth=False)
    for k in range(3):
        mb.sphere(gM((tx + 0.12 * math.cos(k * 2.1), ty - 0.12, tz + 0.12 * math.sin(k * 2.1)), scale=0.11),
                  pal["Coconut"], segs=8, rings=6)


def cloud(mb, pal, x, y, z, s=1.0, seed=0):
    rnd = random.Random(seed)
    for k in range(5):
        mb.sphere(gM((x + (k - 2) * 0.8 * s, y + rnd.uniform(0, 0.35) * s, z + rnd.uniform(-0.3, 0.3) * s),
                     scale=s * (0.75 + 0.35 * (2 - abs(k - 2)) / 2)), pal["Cloud"], segs=12, rings=8)


def rock(mb, pal, x, y, z, s=1.0, key="Rock", seed=0):
    rnd = random.Random(seed)
    verts = mb.sphere(gM((x, y, z), rot=(0, rnd.uniform(0, 360), 0), scale=(s, s * 0.7, s * 0.9)), pal[key],
                      segs=7, rings=5, smooth=False)
    for v in verts:
        v.co.x += rnd.uniform(-0.12, 0.12) * s
        v.co.y += rnd.uniform(-0.12, 0.12) * s
        v.co.z += rnd.uniform(-0.1, 0.1) * s


def island(mb, pal, x, y, z, r=3.0, h=0.5):
    mb.lathe([(0.0, 0.0), (r * 1.15, 0.0), (r * 1.1, h * 0.25), (r, h * 0.6), (r * 0.8, h), (0.0, h * 1.05)],
             gM((x, y - h * 0.4, z), scale=(1, 1, 1)), pal["Sand"], segs=24)
    ring(mb, pal["Shallow"], r * 1.35, r * 1.6, gM((x, y + 0.01, z)))


def ring(mb, m, r0, r1, matrix, h=0.02, segs=28):
    """A flat washer between radii r0 and r1."""
    mb.lathe([(r0, 0.0), (r1, 0.0), (r1, h), (r0, h), (r0, 0.0)], matrix, m, segs=segs, cap=False)


def gear(mb, m, teeth=10, r=1.0, w=0.3, hole=0.3):
    """A gear in the XY plane, centred at the builder's origin, axis along the game's Z."""
    outline = []
    for k in range(teeth * 4):
        a = 2 * math.pi * k / (teeth * 4)
        rr = r * (1.0 if (k % 4) in (1, 2) else 0.8)
        outline.append((rr * math.cos(a), rr * math.sin(a)))
    # prism builds along its local Z (the game's Y once placed); turn it so its axis is the game's Z
    mb.prism(outline, -w / 2, w / 2, gM(rot=(90, 0, 0)), m)
    mb.cylinder(gM((0, 0, 0), rot=(90, 0, 0), scale=(r * 0.35, w * 1.3, r * 0.35)), m, segs=16)


def crate(mb, pal, x, y, z, s=0.6, yaw=0.0):
    mb.box(gM((x, y + s / 2, z), rot=(0, yaw, 0), scale=s), pal["Crate"], bevel=0.03 * s)
    for dy in (0.1, 0.9):
        mb.box(gM((x, y + s * dy, z), rot=(0, yaw, 0), scale=(s * 1.02, s * 0.12, s * 1.02)), pal["CrateBand"])


def planet(mb, pal, x, y, z, r, key, ring=None, craters=0, seed=0):
    rnd = random.Random(seed)
    mb.sphere(gM((x, y, z), scale=r), pal[key], segs=24, rings=16)
    if ring:
        mb.torus(gM((x, y, z), rot=(18, 0, 12), scale=(1, 0.12, 1)), pal[ring], major=r * 1.6, minor=r * 0.22,
                 segs=36, tube=6)
    for k in range(craters):
        a, e = rnd.uniform(0, 2 * math.pi), rnd.uniform(-1.0, 1.0)
        d = (math.cos(a) * math.cos(e), math.sin(e), -abs(math.sin(a)) * math.cos(e))
        p = (x + d[0] * r, y + d[1] * r, z + d[2] * r)
        cr = r * rnd.uniform(0.08, 0.18)
        mb.sphere(gM(p, scale=cr), pal[key + "Dark"], segs=10, rings=6)


def stars(mb, pal, n, seed, box):
    rnd = random.Random(seed)
    (x0, x1), (y0, y1), (z0, z1) = box
    for k in range(n):
        p = (rnd.uniform(x0, x1), rnd.uniform(y0, y1), rnd.uniform(z0, z1))
        s = rnd.uniform(0.06, 0.16)
        mb.sphere(gM(p, scale=s), pal["_Star%d" % (k % 3)], segs=4, rings=2, smooth=False)


def asteroid(mb, pal, x, y, z, s, seed):
    rock(mb, pal, x, y, z, s, "Asteroid", seed)


def crystal(mb, pal, x, y, z, s, key, yaw=0.0, tilt=0.0):
    mb.cone(gM((x, y + s * 0.6, z), rot=(tilt, yaw, 0), scale=(s * 0.35, s * 1.2, s * 0.35)), pal[key], r1=1.0, r2=0.0,
            depth=1.0, segs=5, smooth=False)
    mb.cone(gM((x, y, z), rot=(180 + tilt, yaw, 0), scale=(s * 0.35, s * 0.5, s * 0.35)), pal[key], r1=1.0, r2=0.0,
            depth=1.0, segs=5, smooth=False)


def star_shell(mb, pal, n, seed, r0, r1, centre=(0.0, 0.0, 6.0)):
    """Stars all round the arena (also below it), leaving out the camera's side."""
    rnd = random.Random(seed)
    k = 0
    while k < n:
        d = [rnd.gauss(0, 1) for _ in range(3)]
        ln = math.sqrt(sum(c * c for c in d)) or 1.0
        d = [c / ln for c in d]
        if d[2] < -0.35:
            continue
        r = rnd.uniform(r0, r1)
        p = tuple(centre[i] + d[i] * r for i in range(3))
        s = rnd.uniform(0.12, 0.3)
        mb.sphere(gM(p, scale=s), pal["_Star%d" % (k % 3)], segs=4, rings=2, smooth=False)
        k += 1
