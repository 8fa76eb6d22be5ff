"""The match arena "QuestionBase1": a floating quiz platform with four answer areas, of which a round shows as
many as its question has answers.

Layout (game coordinates, metres; the match camera sits at -Z looking toward +Z, +X is screen-right; the file
holds x negated, see bkit):
  * floor top at y = 0.23; contestants' roots stand on y = 0 (their models sit 0.23 above the root);
  * four answer areas, 2.0 x 1.7 each, made of six trapdoor tiles whose "Open" clip swings them down, 12
    standing spots each ("Area0/Spot0".."Spot11") and a pit of their own below; the file places them for four
    answers: 0 front-left (-1.45, -0.9), 1 front-right (+1.45, -0.9), 2 back-left (-1.45, 1.1), 3 back-right
    (+1.45, 1.1). The root's extras "layouts" give the area centres for 2, 3 and 4 answers (game coordinates,
    x not mirrored); the game moves the areas there and shows the matching floor "Floor2".."Floor4", whose
    holes sit under exactly those areas:
      2 answers: 0 front-left, 1 front-right (the press and UFO points of a two-answer arena);
      3 answers: 0 front-left, 1 back-centre, 2 front-right (the HUD pins buttons 0 and 2 under the front pair);
      4 answers: 0 front-left, 1 front-right, 2 back-left, 3 back-right;
  * seven start spots "Start0" (the player, centre) .. "Start6" on a row at z = +2.65 behind the areas, turned
    to face the camera;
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
AREA_Z = -0.9      # the front row
BACK_Z = 1.1       # the back row
AREA_W, AREA_D = 2.0, 1.7
START_Z = 2.65
PLATFORM = (-2.75, 2.75, -2.2, 3.35)  # x0, x1, z0, z1 of the platform's outer edge
# Area centres (x, z) per answer count, in answer order.
LAYOUTS = {
    2: [(-AREA_X, AREA_Z), (AREA_X, AREA_Z)],
    3: [(-AREA_X, AREA_Z), (0.0, BACK_Z), (AREA_X, AREA_Z)],
    4: [(-AREA_X, AREA_Z), (AREA_X, AREA_Z), (-AREA_X, BACK_Z), (AREA_X, BACK_Z)],
}
HOLE = 0.06  # the gap round an area's tiles
TILE_T = 0.08
OPEN = {"down": 0.3, "hold": 2.0, "up": 2.6}  # seconds: fully open, start closing, closed again

# Suggested match camera (CameraController values); written to the root's and the scene's extras for the scene
# builder. Both ends lie on one line of sight, 45 degrees down onto the platform's middle (0, 0.23, 0.45), at
# 16.74 and 24.84 units: the framing factor t = 1.5 - 2.75 x aspect then keeps the platform's width inside the
# picture from 3:4 (t = -0.56) to 9:19.5 (t = 0.23) and beyond, with the top and bottom thirds free for the HUD.
CAMERA = {"cameraStart": [0.0, 12.07, -11.39], "cameraEnd": [0.0, 17.79, -17.11], "rotation": [45.0, 0.0, 0.0],
          "fovStart": 42.0, "fovEnd": 42.0}


def spot_offsets():
    """12 spots per area: 4 columns x 3 rows, relative to the area centre (x, z)."""
    return [(x, z) for z in (-0.5, 0.0, 0.5) for x in (-0.72, -0.24, 0.24, 0.72)]


def start_spots():
    xs = [0.0, -0.55, 0.55, -1.1, 1.1, -1.65, 1.65]
    return [(x, 0.0, START_Z) for x in xs]


def holes_for(count):
    """The floor openings (x0, x1, z0, z1) under the areas of one layout."""
    return [(x - AREA_W / 2 - HOLE, x + AREA_W / 2 + HOLE, z - AREA_D / 2 - HOLE, z + AREA_D / 2 + HOLE)
            for (x, z) in LAYOUTS[count]]


def cover(xa, xb, za, zb, holes):
    """Rectangles that cover (xa..xb, za..zb) except the holes: bands between the holes' z edges, each cut
    into the x runs between the holes that cross it."""
    zs = sorted({za, zb} | {v for h in holes for v in (h[2], h[3]) if za < v < zb})
    out = []
    for z0, z1 in zip(zs, zs[1:]):
        zm = (z0 + z1) / 2
        cuts = sorted((h[0], h[1]) for h in holes if h[2] < zm < h[3])
        x = xa
        for c0, c1 in cuts:
            if c0 > x:
                out.append((x, c0, z0, z1))
            x = max(x, c1)
        if x < xb:
            out.append((x, xb, z0, z1))
    return out


# The arena's chamfers are one or two pixels wide from the match camera: one bevel segment each (a box of 96
# vertices rather than 216), as a second facet that narrow cannot be told apart while every vertex of it is
# shaded each frame.
BEVEL_SEGS = 1


def slab(mb, xa, xb, za, zb, m, y0, y1, bevel=0.02):
    mb.box(gM(((xa + xb) / 2, (y0 + y1) / 2, (za + zb) / 2), scale=(xb - xa, y1 - y0, zb - za)), m, bevel=bevel,
           bevel_segs=BEVEL_SEGS)


def platform(root):
    """The rim, the bulbs and the rock: everything of the platform that no layout changes."""
    rim = bkit.material("PlatformRim", "#7b5cff", 0.02)
    trim = bkit.material("PlatformTrim", "#ffd23f", 0.015)
    rock = bkit.material("PlatformRock", "#8b6fc9", 0.02, rough=0.9)
    bulb = bkit.material("Bulb", "#fff6b0", 0.0, emission="#ffe066")
    mb = MeshBuilder("Platform")
    x0, x1, z0, z1 = PLATFORM
    th = 0.3
    # chunky rim all round
    for (xa, xb, za, zb) in ((x0, x1, z1 - 0.2, z1), (x0, x1, z0, z0 + 0.2), (x0, x0 + 0.2, z0, z1),
                             (x1 - 0.2, x1, z0, z1)):
        slab(mb, xa, xb, za, zb, rim, FLOOR - th - 0.05, FLOOR + 0.06, 0.03)
    # trim line and quiz-show bulbs on the front rim
    mb.box(gM((0, FLOOR - 0.12, z0 - 0.005), scale=(x1 - x0 - 0.1, 0.05, 0.02)), trim)
    for i in range(17):
        x = x0 + 0.3 + i * (x1 - x0 - 0.6) / 16
        mb.sphere(gM((x, FLOOR - 0.03, z0 - 0.01), scale=0.045), bulb, segs=10, rings=6)
    # the floating rock below: under the start zone, the sides, the strip between the rows and the front
    # strip; every place a pit can be stays open in every layout
    for (cx, cz, rx, rz, depth) in ((0, 2.8, 2.6, 0.5, 1.6), (-2.55, 0.1, 0.25, 2.3, 1.0),
                                    (2.55, 0.1, 0.25, 2.3, 1.0), (0, -0.9, 0.32, 0.8, 0.9),
                                    (0, -2.05, 2.55, 0.18, 0.7), (0, 0.1, 2.3, 0.1, 0.6)):
        prof = [(1.0, 0.0), (0.9, -0.25), (0.6, -0.6), (0.3, -0.85), (0.0, -1.0)]
        mb.lathe([(r, z) for r, z in prof], gM((cx, FLOOR - th, cz), scale=(rx, depth, rz)), rock, segs=10,
                 smooth=False)
    for (x, y, z, r) in ((-2.4, -1.4, 2.4, 0.28), (2.5, -1.2, 3.0, 0.22), (1.9, -1.9, 2.6, 0.16),
                         (-1.6, -2.0, 3.1, 0.18)):
        mb.sphere(gM((x, y, z), scale=(r, r * 0.8, r)), rock, segs=8, rings=5, smooth=False)
    return gobj(mb, parent=root)


def floors(root):
    """One floor per answer count, with holes under exactly that layout's areas; the game shows one."""
    top = bkit.material("PlatformTop", "#c9b8ff", 0.02, rough=0.7)
    x0, x1, z0, z1 = PLATFORM
    th = 0.3
    for count in sorted(LAYOUTS):
        mb = MeshBuilder("Floor%d" % count)
        for (xa, xb, za, zb) in cover(x0 + 0.2, x1 - 0.2, z0 + 0.2, z1 - 0.2, holes_for(count)):
            slab(mb, xa, xb, za, zb, top, FLOOR - th, FLOOR)
        gobj(mb, parent=root)


def area(root, i, cx, cz):
    node = gempty("Area%d" % i, (cx, 0.0, cz), root, answerIndex=i)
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
            mb.box(gM((0, TILE_T / 2, dz), scale=(tw - 0.05, TILE_T, td - 0.05)), floor, bevel=0.015,
                   bevel_segs=BEVEL_SEGS)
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
    # the pit under the trapdoors: short walls so an open floor shows a shaft, not the sky; it goes where the
    # area goes
    wall = bkit.material("PitWall", "#5a4a96", 0.0)
    mb = MeshBuilder("Area%d__Pit" % i)
    w, d = AREA_W / 2 + HOLE, AREA_D / 2 + HOLE
    for (xa, xb, za, zb) in ((-w, w, -d - 0.02, -d), (-w, w, d, d + 0.02), (-w - 0.02, -w, -d, d),
                             (w, w + 0.02, -d, d)):
        slab(mb, xa, xb, za, zb, wall, FLOOR - 0.6, FLOOR - 0.02, 0.0)
    gobj(mb, parent=node)
    # the ring round the area: not a child of the area, so the floor tints do not touch it
    ring = bkit.material("Area%dRing" % i, "#ff8c00", 0.015, emission="#000000")
    mb = MeshBuilder("Area%dRing" % i)
    w, d, b = AREA_W + 0.16, AREA_D + 0.16, 0.07
    for (x, z, sx_, sz_) in ((0, -d / 2, w + b, b), (0, d / 2, w + b, b), (-w / 2, 0, b, d), (w / 2, 0, b, d)):
        mb.box(gM((x, FLOOR + 0.012, z), scale=(sx_, 0.03, sz_)), ring, bevel=0.008, bevel_segs=BEVEL_SEGS)
    gobj(mb, (cx, 0.0, cz), root)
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
    floors(root)
    for i, (cx, cz) in enumerate(LAYOUTS[4]):
        area(root, i, cx, cz)
    start_pads(root)
    anchors = gempty("Anchors", (0, 0, 0), root)
    for i, (cx, cz) in enumerate(LAYOUTS[4]):
        gempty("AnswerAnchor%d" % i, (cx, 0.0, cz - 1.75), anchors)
        gempty("AreaLabel%d" % i, (cx, FLOOR + 0.02, cz), anchors)
    gempty("QuestionAnchor", (0.0, 2.4, START_Z + 0.35), anchors)
    gempty("UfoHover", (0.0, 1.5, -1.0), anchors)
    gempty("UfoCapture", (0.0, 2.0, -1.0), anchors)
    for i in (0, 1):
        gempty("PressTarget%d" % i, ((-1 if i == 0 else 1) * AREA_X, 0.0, -0.9), anchors)
    layouts = {str(n): [[round(x, 4), round(z, 4)] for (x, z) in LAYOUTS[n]] for n in sorted(LAYOUTS)}
    extras = {
        "animations": {"Open": {"loop": False, "opened": OPEN["down"], "closing": OPEN["hold"]}},
        "scene": {"floorHeight": FLOOR, "camera": CAMERA},
        "nodes": {"QuestionBase1": {"areas": ["Area%d" % i for i in range(4)], "spotsPerArea": len(spot_offsets()),
                                    "starts": ["Start%d" % k for k in range(7)], "layouts": layouts,
                                    "floors": ["Floor%d" % n for n in sorted(LAYOUTS)], "camera": CAMERA}},
    }
    bkit.export(out, extras)


if __name__ == "__main__":
    a = bkit.script_args()
    build(os.path.abspath(a[0]) if a else os.path.join(bkit.MODELS_DIR, "..", "..", "assets", "QuestionBase1.glb"))
