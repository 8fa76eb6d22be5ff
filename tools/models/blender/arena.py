"""The match arena "QuestionBase1": a floating quiz platform with two answer areas.

Layout (game coordinates, metres; the match camera sits at -Z looking toward +Z, +X is screen-right; the file
holds x negated, see bkit):
  * floor top at y = 0.23; contestants' roots stand on y = 0 (their models sit 0.23 above the root);
  * answer areas centred at (-1.45, 0, -0.9) and (+1.45, 0, -0.9), 2.3 x 1.7 each, made of six trapdoor tiles
    whose "Open" clip swings them down; 12 standing spots each ("Area0/Spot0".."Spot11");
  * seven start spots "Start0" (the player, centre) .. "Start6" on a row at z = +0.85, turned to face the camera;
  * HUD anchors and the UFO's hover and capture points as empties.
Run: blender -b --python arena.py -- [out.glb]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bkit  # noqa: E402
from bkit import MeshBuilder, g, gM, gempty, gobj  # noqa: E402

FLOOR = 0.23
AREA_X = 1.45
AREA_Z = -0.9
AREA_W, AREA_D = 2.0, 1.7
START_Z = 0.85
TILE_T = 0.08
OPEN = {"down": 0.3, "hold": 2.0, "up": 2.6}  # seconds: fully open, start closing, closed again

# Suggested match camera (CameraController values); written to the scene extras for the scene builder.
# At 9:16 the framing factor is about 0, so cameraStart frames the arena there; taller screens move toward
# cameraEnd (further back along the same line of sight, wider field of view).
CAMERA = {"cameraStart": [0.0, 7.4, -9.4], "cameraEnd": [0.0, 14.9, -18.75], "rotation": [39.0, 0.0, 0.0],
          "fovStart": 46.0, "fovEnd": 56.0}


def spot_offsets():
    """12 spots per area: 4 columns x 3 rows, relative to the area centre (x, z)."""
    return [(x, z) for z in (-0.5, 0.0, 0.5) for x in (-0.72, -0.24, 0.24, 0.72)]


def start_spots():
    xs = [0.0, -0.55, 0.55, -1.1, 1.1, -1.65, 1.65]
    return [(x, 0.0, START_Z) for x in xs]


def platform(root):
    top = bkit.material("PlatformTop", "#c9b8ff", 0.02, rough=0.7)
    rim = bkit.material("PlatformRim", "#7b5cff", 0.02)
    trim = bkit.material("PlatformTrim", "#ffd23f", 0.015)
    rock = bkit.material("PlatformRock", "#8b6fc9", 0.02, rough=0.9)
    bulb = bkit.material("Bulb", "#fff6b0", 0.0, emission="#ffe066")
    mb = MeshBuilder("Platform")
    x0, x1, z0, z1 = -2.75, 2.75, -2.2, 1.65
    ax0, ax1 = AREA_X - AREA_W / 2 - 0.06, AREA_X + AREA_W / 2 + 0.06
    az0, az1 = AREA_Z - AREA_D / 2 - 0.06, AREA_Z + AREA_D / 2 + 0.06
    th = 0.3

    def slab(xa, xb, za, zb, m=top, y0=FLOOR - th, y1=FLOOR, bevel=0.02):
        mb.box(gM(((xa + xb) / 2, (y0 + y1) / 2, (za + zb) / 2), scale=(xb - xa, y1 - y0, zb - za)), m,
               bevel=bevel)
    slab(x0 + 0.2, x1 - 0.2, az1, z1 - 0.2)          # back (start zone)
    slab(x0 + 0.2, x1 - 0.2, z0 + 0.2, az0)          # front strip
    slab(x0 + 0.2, -ax1, az0, az1)                  # left of area 0
    slab(-ax0, ax0, az0, az1)                       # between the areas
    slab(ax1, x1 - 0.2, az0, az1)                   # right of area 1
    # chunky rim all round
    for (xa, xb, za, zb) in ((x0, x1, z1 - 0.2, z1), (x0, x1, z0, z0 + 0.2), (x0, x0 + 0.2, z0, z1),
                             (x1 - 0.2, x1, z0, z1)):
        slab(xa, xb, za, zb, rim, FLOOR - th - 0.05, FLOOR + 0.06, 0.03)
    # trim line and quiz-show bulbs on the front rim
    mb.box(gM((0, FLOOR - 0.12, z0 - 0.005), scale=(x1 - x0 - 0.1, 0.05, 0.02)), trim)
    for i in range(17):
        x = x0 + 0.3 + i * (x1 - x0 - 0.6) / 16
        mb.sphere(gM((x, FLOOR - 0.03, z0 - 0.01), scale=0.045), bulb, segs=10, rings=6)
    # pits under the trapdoors: short walls so an open floor shows a shaft, not the sky
    wall = bkit.material("PitWall", "#5a4a96", 0.0)
    for sx in (-1, 1):
        cx = sx * AREA_X
        for (xa, xb, za, zb) in ((cx - AREA_W / 2 - 0.06, cx + AREA_W / 2 + 0.06, az0 - 0.02, az0),
                                 (cx - AREA_W / 2 - 0.06, cx + AREA_W / 2 + 0.06, az1, az1 + 0.02),
                                 (cx - AREA_W / 2 - 0.08, cx - AREA_W / 2 - 0.06, az0, az1),
                                 (cx + AREA_W / 2 + 0.06, cx + AREA_W / 2 + 0.08, az0, az1)):
            slab(xa, xb, za, zb, wall, FLOOR - 0.6, FLOOR - 0.02, 0.0)
    # the floating rock below: under the start zone and the sides only, the pits stay open
    for (cx, cz, rx, rz, depth) in ((0, 0.95, 2.6, 0.7, 1.6), (-2.55, -0.9, 0.25, 1.2, 1.0),
                                    (2.55, -0.9, 0.25, 1.2, 1.0), (0, -0.9, 0.32, 1.0, 0.9),
                                    (0, -2.05, 2.55, 0.18, 0.7)):
        prof = [(1.0, 0.0), (0.9, -0.25), (0.6, -0.6), (0.3, -0.85), (0.0, -1.0)]
        mb.lathe([(r, z) for r, z in prof], gM((cx, FLOOR - th, cz), scale=(rx, depth, rz)), rock, segs=10,
                 smooth=False)
    for (x, y, z, r) in ((-2.4, -1.4, 0.4, 0.28), (2.5, -1.2, 1.3, 0.22), (1.9, -1.9, 0.9, 0.16),
                         (-1.6, -2.0, 1.4, 0.18)):
        mb.sphere(gM((x, y, z), scale=(r, r * 0.8, r)), rock, segs=8, rings=5, smooth=False)
    return gobj(mb, parent=root)


def area(root, i):
    sx = -1 if i == 0 else 1
    cx = sx * AREA_X
    node = gempty("Area%d" % i, (cx, 0.0, AREA_Z), root, answerIndex=i)
    floor = bkit.material("Area%dFloor" % i, "#f6f2ff", 0.015, rough=0.6)
    cols, rows = 3, 2
    tw, td = AREA_W / cols, AREA_D / rows
    tiles = []
    for r in range(rows):
        for c in range(cols):
            k = r * cols + c
            x = -AREA_W / 2 + tw * (c + 0.5)
            front = r == 0  # the row nearer the camera hinges on its front edge, the other on its back edge
            hz = -AREA_D / 2 if front else AREA_D / 2
            mb = MeshBuilder("Area%d__Tile%d" % (i, k))
            dz = td / 2 if front else -td / 2  # tile centre relative to its hinge
            mb.box(gM((0, TILE_T / 2, dz), scale=(tw - 0.05, TILE_T, td - 0.05)), floor, bevel=0.015)
            ob = gobj(mb, (x, FLOOR - TILE_T, hz), node)
            ob["hinge"] = "front" if front else "back"
            tiles.append((ob, front))
    # Each tile's origin is its hinge, on the tile's bottom edge. Turning about +X drops a free edge that lies
    # toward +Z (the front row); the back row's free edge lies toward -Z, so it turns the other way.
    for ob, front in tiles:
        ang = 100.0 if front else -100.0
        T = OPEN

        def fn(t, ang=ang):
            if t <= T["down"]:
                u = t / T["down"]
                a = ang * (u * u)  # falls open, accelerating
                a += ang * 0.08 * math.sin(math.pi * u)  # with a little overshoot
            elif t <= T["hold"]:
                u = (t - T["down"]) / 0.25
                a = ang * (1 + 0.06 * math.exp(-4 * u) * math.cos(6 * u)) if u < 3 else ang
            else:
                u = min(1.0, (t - T["hold"]) / (T["up"] - T["hold"]))
                a = ang * (1 - bkit.ease(u))
            return {"rot": (a, 0, 0)}
        bkit.gsample(ob, "Area%d__Open" % i, T["up"], fn)
    # standing spots
    for k, (ox, oz) in enumerate(spot_offsets()):
        gempty("Area%d__Spot%d" % (i, k), (ox, 0.0, oz), node)
    # the ring round the area: not a child of the area, so the floor tints do not touch it
    ring = bkit.material("Area%dRing" % i, "#ff8c00", 0.015, emission="#000000")
    mb = MeshBuilder("Area%dRing" % i)
    w, d, b = AREA_W + 0.16, AREA_D + 0.16, 0.07
    for (x, z, sx_, sz_) in ((0, -d / 2, w + b, b), (0, d / 2, w + b, b), (-w / 2, 0, b, d), (w / 2, 0, b, d)):
        mb.box(gM((x, FLOOR + 0.012, z), scale=(sx_, 0.03, sz_)), ring, bevel=0.008)
    gobj(mb, (cx, 0.0, AREA_Z), root)
    return node


def start_pads(root):
    pad = bkit.material("StartPad", "#5ad1ff", 0.015)
    mb = MeshBuilder("StartPads")
    for (x, y, z) in start_spots():
        mb.cylinder(gM((x, FLOOR + 0.01, z), scale=(0.24, 0.02, 0.24)), pad, segs=20)
    gobj(mb, parent=root)
    for k, (x, y, z) in enumerate(start_spots()):
        gempty("Start%d" % k, (x, y, z), root, yaw=180.0)


def build(out):
    bkit.reset()
    root = gempty("QuestionBase1", (0, 0, 0))
    platform(root)
    for i in (0, 1):
        area(root, i)
    start_pads(root)
    anchors = gempty("Anchors", (0, 0, 0), root)
    for i in (0, 1):
        sx = -1 if i == 0 else 1
        gempty("AnswerAnchor%d" % i, (sx * AREA_X, 0.0, AREA_Z - 1.75), anchors)
        gempty("AreaLabel%d" % i, (sx * AREA_X, FLOOR + 0.02, AREA_Z), anchors)
    gempty("QuestionAnchor", (0.0, 2.4, 1.2), anchors)
    gempty("UfoHover", (0.0, 1.5, -1.0), anchors)
    gempty("UfoCapture", (0.0, 2.0, -1.0), anchors)
    for i in (0, 1):
        gempty("PressTarget%d" % i, ((-1 if i == 0 else 1) * AREA_X, 0.0, -0.9), anchors)
    extras = {
        "animations": {"Open": {"loop": False, "opened": OPEN["down"], "closing": OPEN["hold"]}},
        "scene": {"floorHeight": FLOOR, "camera": CAMERA},
        "nodes": {"QuestionBase1": {"areas": ["Area0", "Area1"], "spotsPerArea": len(spot_offsets()),
                                    "starts": ["Start%d" % k for k in range(7)]}},
    }
    bkit.export(out, extras)


if __name__ == "__main__":
    a = bkit.script_args()
    build(os.path.abspath(a[0]) if a else os.path.join(bkit.MODELS_DIR, "..", "..", "assets", "QuestionBase1.glb"))
