"""Scenery around the arena for the three themes, the home screen's three environments and the home map path.

Match environments (Environments/<Theme>.glb) are placed at the origin around QuestionBase1 and keep the
camera's view of the arena clear (nothing between z = -10 and z = +2 above the floor).
Home environments (Home/<Theme>.glb) put a stage under the home character, whose feet stand at (0, 1.23, 0),
with decorative "Block0".. nodes (the environment's blocks). Home/LevelPath.glb is the map view's path of level
blocks "Level0".. with a "Label" anchor 3.25 above each.

The theme list (name, device, fog, colours) is written to tools/models/themes.json for the theme assets.
Run: blender -b --python environments.py -- <assets_dir> [Ocean|Space|Factory|Home|LevelPath|themes ...]
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bkit  # noqa: E402
import scenery as sc  # noqa: E402
from bkit import MeshBuilder, gM, gempty, gobj  # noqa: E402

HOME_FEET = 1.23
WATER = -1.45
BACK_WALL = 20.3  # the Factory's back wall, from z = 19.7 to here
# The palms' leaves in the match: seen from 15 m and more, rings across a leaf's few centimetres of thickness
# are detail under a pixel (the leaf's outline, its ten segments round, stays).
MATCH_LEAF_RINGS = 4

# Theme order = theme number (Theme_0..Theme_2); the device of each number is fixed by the catalogue tool
# (0 press, 1 UFO, 2 the "Ocean" floor). The game picks theme (level + 2) mod 3, so the first level plays
# theme 2, the Ocean.
THEMES = [
    {"name": "Factory", "inGameEnvironment": "Environments/Factory", "finisherController": "Devices/Press",
     "homeEnvironment": "Home/Factory", "fogEnabled": True, "fogColor": "#ffe1bd", "fogStart": 16.0,
     "fogEnd": 60.0, "cameraBackgroundColor": "#ffd9a8"},
    {"name": "Space", "inGameEnvironment": "Environments/Space", "finisherController": "Devices/Ufo",
     "homeEnvironment": "Home/Space", "fogEnabled": True, "fogColor": "#2e1f66", "fogStart": 24.0,
     "fogEnd": 95.0, "cameraBackgroundColor": "#1d1147"},
    {"name": "Ocean", "inGameEnvironment": "Environments/Ocean", "finisherController": "Devices/AnswerPad",
     "homeEnvironment": "Home/Ocean", "fogEnabled": True, "fogColor": "#aee6ff", "fogStart": 18.0,
     "fogEnd": 70.0, "cameraBackgroundColor": "#8fd8ff"},
]


def rgba(hexstr):
    return [round(c, 4) for c in bkit.srgb(hexstr)] + [1.0]


def write_themes(path):
    out = []
    for i, t in enumerate(THEMES):
        d = dict(t)
        d["index"] = i
        d["fogColor"] = rgba(t["fogColor"])
        d["cameraBackgroundColor"] = rgba(t["cameraBackgroundColor"])
        out.append(d)
    with open(path, "w") as f:
        json.dump({"themes": out}, f, indent=2)
        f.write("\n")


# --------------------------------------------------------------------------------------------- match scenery

def ocean(out_dir):
    bkit.reset()
    root = gempty("Ocean")
    pal = sc.palette("Ocean", {"Sea": "#2fc6e8", "Shallow": "#7fe8f0", "Sand": "#ffe3a3", "Trunk": "#b07a45",
                               "Leaf": "#3fcf55", "Coconut": "#7a4a24", "Rock": "#9aa3b8", "Cloud": "#ffffff",
                               "Post": "#a8703f", "Foam": "#ffffff", "Red": "#ff4b4b", "White": "#ffffff",
                               "Hull": "#ffb13b", "Sail": "#fffaf0"})
    sea = MeshBuilder("Sea")
    sea.cylinder(gM((0, WATER - 0.05, 10), scale=(90, 0.1, 90)), pal["Sea"], segs=48)
    gobj(sea, parent=root)
    mb = MeshBuilder("Pier")
    for x in (-2.45, 2.45):
        for z in (-1.95, 1.35):
            mb.cylinder(gM((x, (WATER - 0.3 + 0.0) / 2 - 0.15, z), scale=(0.14, 1.6, 0.14)), pal["Post"], segs=10)
            mb.torus(gM((x, WATER + 0.02, z)), pal["Foam"], major=0.26, minor=0.04, segs=16, tube=5)
    gobj(mb, parent=root)
    mb = MeshBuilder("Islands")
    sc.island(mb, pal, -8.0, WATER, 9.0, 3.2, 0.9)
    sc.island(mb, pal, 9.0, WATER, 6.0, 2.4, 0.7)
    sc.island(mb, pal, 1.5, WATER, 24.0, 5.0, 1.2)
    for (x, z, h, lean, s) in ((-8.6, 9.4, 2.8, -10, 1), (-7.2, 8.2, 2.2, 14, 2), (9.3, 6.3, 2.4, 12, 3),
                               (0.5, 23.5, 3.0, -8, 4), (3.0, 24.5, 2.6, 10, 5)):
        sc.palm(mb, pal, x, WATER + 0.6, z, h, lean, s, leaf_rings=MATCH_LEAF_RINGS)
    for (x, z, s, k) in ((-5.5, 4.5, 0.5, 1), (6.5, 2.5, 0.4, 2), (-10.5, 11.5, 0.8, 3), (11.0, 7.5, 0.6, 4),
                         (4.0, 10.0, 0.35, 5)):
        sc.rock(mb, pal, x, WATER + 0.1, z, s, seed=k)
    gobj(mb, parent=root)
    mb = MeshBuilder("Lighthouse")
    base = (12.5, WATER, 16.0)
    sc.island(mb, pal, base[0], base[1], base[2], 1.6, 0.6)
    for k in range(5):
        m = pal["Red"] if k % 2 == 0 else pal["White"]
        r0, r1 = 0.8 - 0.08 * k, 0.8 - 0.08 * (k + 1)
        mb.cone(gM((base[0], base[1] + 0.6 + 0.7 * k + 0.35, base[2])), m, r1=r0, r2=r1, depth=0.7, segs=16)
    mb.cylinder(gM((base[0], base[1] + 4.35, base[2]), scale=(0.45, 0.5, 0.45)),
                bkit.material("OceanLamp", "#fff6b0", 0.0, emission="#ffe066"), segs=12)
    mb.cone(gM((base[0], base[1] + 4.9, base[2])), pal["Red"], r1=0.55, r2=0.0, depth=0.6, segs=12)
    gobj(mb, parent=root)
    mb = MeshBuilder("Clouds")
    for (x, y, z, s, k) in ((-9, 7.5, 22, 1.4, 1), (7, 9, 28, 1.8, 2), (-2, 10.5, 34, 2.0, 3), (13, 6.5, 20, 1.1, 4),
                            (-14, 5.5, 14, 1.0, 5)):
        sc.cloud(mb, pal, x, y, z, s, k)
    gobj(mb, parent=root)
    boat = MeshBuilder("Boat")
    boat.lathe([(0.0, 0.0), (0.5, 0.05), (0.6, 0.35), (0.0, 0.36)], gM((0, 0, 0), scale=(1.8, 1, 0.7)),
               pal["Hull"], segs=12)
    boat.cylinder(gM((0, 1.0, 0), scale=(0.04, 1.4, 0.04)), pal["Post"], segs=6)
    boat.prism([(0.05, 0.1), (0.9, 0.15), (0.05, 1.35)], -0.02, 0.02, gM((0, 0.35, 0), rot=(90, 0, 0)), pal["Sail"])
    bob = gobj(boat, (-6.0, WATER - 0.05, 2.5), root, yaw=30)
    bkit.gsample(bob, "Idle", 4.0, lambda t: {"loc": (-6.0, WATER - 0.05 + 0.06 * math.sin(math.pi * t / 2), 2.5),
                                              "rot": (4 * math.sin(math.pi * t / 2), 30, 3 * math.cos(math.pi * t))},
                 step=2)
    ring = MeshBuilder("LifeRing")
    for k in range(4):
        ring.torus(gM((0, 0, 0), rot=(0, 90 * k, 0)), pal["Red"] if k % 2 == 0 else pal["White"], major=0.35,
                   minor=0.1, segs=6, tube=8, arc=90)
    lr = gobj(ring, (1.9, WATER + 0.02, -4.6), root)
    bkit.gsample(lr, "Idle", 4.0, lambda t: {"loc": (1.9, WATER + 0.02 + 0.04 * math.sin(math.pi * t / 2), -4.6),
                                             "rot": (0, 20 * t, 0)}, step=2)
    duck = MeshBuilder("Duck")
    yellow, orange = bkit.material("OceanDuck", "#ffd93b", 0.02), bkit.material("OceanBeak", "#ff8a1a", 0.02)
    duck.sphere(gM((0, 0.18, 0), scale=(0.32, 0.22, 0.4)), yellow, segs=14, rings=10)
    duck.sphere(gM((0, 0.48, -0.2), scale=0.18), yellow, segs=12, rings=8)
    duck.sphere(gM((0, 0.46, -0.38), scale=(0.08, 0.04, 0.08)), orange, segs=8, rings=6)
    for s_ in (-1, 1):
        duck.sphere(gM((s_ * 0.08, 0.54, -0.34), scale=0.03), bkit.material("OceanDuckEye", "#1d1b2c", 0.0),
                    segs=6, rings=4)
    dk = gobj(duck, (-1.7, WATER - 0.06, -3.7), root, yaw=-30)
    bkit.gsample(dk, "Idle", 4.0, lambda t: {"loc": (-1.7, WATER - 0.06 + 0.05 * math.sin(math.pi * t / 2 + 1),
                                                     -3.7), "rot": (6 * math.sin(math.pi * t / 2), 150, 0)}, step=2)
    mb = MeshBuilder("Shoals")
    for (x, z, s_, k) in ((-3.4, -3.2, 0.45, 11), (-3.0, -3.8, 0.3, 12), (3.3, -2.8, 0.4, 13), (2.8, -7.6, 0.55, 14),
                          (-2.6, -8.0, 0.35, 15)):
        sc.rock(mb, pal, x, WATER + 0.05, z, s_, seed=k)
        sc.ring(mb, pal["Foam"], s_ * 1.1, s_ * 1.3, gM((x, WATER + 0.01, z)), segs=16)
    for (x, z) in ((-2.9, -2.6), (0.5, -4.2)):  # buoys
        mb.cone(gM((x, WATER + 0.35, z)), pal["Red"], r1=0.22, r2=0.08, depth=0.7, segs=10)
        mb.sphere(gM((x, WATER + 0.75, z), scale=0.08), bkit.material("OceanBuoyLamp", "#fff6b0", 0.0,
                                                                      emission="#ffe066"), segs=8, rings=6)
    gobj(mb, parent=root)
    export(root, out_dir, "Ocean", {"Idle": {"loop": True}})


def space(out_dir):
    bkit.reset()
    root = gempty("Space")
    pal = sc.palette("Space", {"Planet": "#ff7eb6", "PlanetDark": "#d9579a", "Moon": "#c9c3ff", "MoonDark": "#9a90e8",
                               "Gas": "#ffb13b", "GasDark": "#e0862a", "Ring": "#fff0a8", "Asteroid": "#8c7ab8",
                               "CrystalA": "#5ff7ff", "CrystalB": "#ff5fd2", "Ground": "#4b3a8f",
                               "GroundDark": "#3a2c75"})
    for k, c in enumerate(("#ffffff", "#fff3a8", "#a8f0ff")):
        pal["_Star%d" % k] = bkit.material("SpaceStar%d" % k, c, 0.0, emission=c)
    mb = MeshBuilder("Planets")
    sc.planet(mb, pal, 9.0, -9.0, 24.0, 5.0, "Gas", ring="Ring", seed=1)
    sc.planet(mb, pal, -10.0, -5.0, 13.0, 2.6, "Planet", craters=6, seed=2)
    sc.planet(mb, pal, -5.0, -13.0, 32.0, 1.8, "Moon", craters=4, seed=3)
    sc.planet(mb, pal, 14.0, 10.0, 42.0, 3.0, "Moon", craters=5, seed=5)
    gobj(mb, parent=root)
    mb = MeshBuilder("Stars")
    sc.star_shell(mb, pal, 320, 7, 38.0, 55.0)
    gobj(mb, parent=root)
    rocks = []
    rnd = random.Random(11)
    for k, (x, y, z, s) in enumerate(((-5.2, -0.8, 0.5, 0.7), (5.5, -1.2, -1.0, 0.55), (-6.5, 2.0, 6.0, 0.5),
                                      (6.8, 2.8, 7.0, 0.8), (-3.5, -3.0, -3.0, 0.6), (3.8, -3.4, 2.0, 0.45),
                                      (0.0, 4.5, 12.0, 0.9))):
        mb = MeshBuilder("Asteroid%d" % k)
        sc.asteroid(mb, pal, 0, 0, 0, s, k)
        ob = gobj(mb, (x, y, z), root)
        ph = rnd.uniform(0, 6.28)
        bkit.gsample(ob, "Idle", 6.0, lambda t, x=x, y=y, z=z, ph=ph: {
            "loc": (x, y + 0.15 * math.sin(2 * math.pi * t / 6 + ph), z),
            "rot": (0, 60 * t, 10 * math.sin(2 * math.pi * t / 6))}, step=3)
        rocks.append(ob)
    mb = MeshBuilder("Crystals")
    for (x, y, z, s, key, yaw) in ((-4.4, -1.6, 1.2, 0.7, "CrystalA", 10), (4.6, -2.0, 0.5, 0.9, "CrystalB", 40),
                                   (-3.2, -3.8, 4.5, 1.1, "CrystalB", 70), (3.4, -4.2, 6.0, 1.2, "CrystalA", 20)):
        sc.crystal(mb, pal, x, y, z, s, key, yaw)
    gobj(mb, parent=root)
    export(root, out_dir, "Space", {"Idle": {"loop": True}})


def factory(out_dir):
    bkit.reset()
    root = gempty("Factory")
    pal = sc.palette("Factory", {"Wall": "#ffc98f", "Floor": "#7b7fa3", "Stripe": "#ffd21a", "GearA": "#ff8a3d",
                                 "GearB": "#ffc21a", "GearC": "#2ec5b6", "Pipe": "#2ec5b6", "PipeJoint": "#1f8f86",
                                 "Belt": "#3b3f55", "Roller": "#9aa3b8", "Crate": "#d99a5b", "CrateBand": "#8a5a2b",
                                 "Chimney": "#e85d5d", "Smoke": "#ffffff", "Lamp": "#fff0a8", "Frame": "#5b5f7a"})
    mb = MeshBuilder("Hall")
    # The floor ends inside the back wall (its back face at z = 20.3): no camera pose sees past the wall, and
    # a floor running on behind it would still be rasterised there every frame.
    mb.box(gM((0, -4.0, (-20 + BACK_WALL) / 2), scale=(60, 0.4, BACK_WALL + 20)), pal["Floor"])
    tile = bkit.material("FactoryTile", "#9aa0c4", 0.0)
    for i in range(-7, 8):
        for j in range(-4, 6):
            if (i + j) % 2 == 0:
                # the last row ends at the wall's face
                z0, z1 = j * 4.0 - 2.0, min(j * 4.0 + 2.0, BACK_WALL - 0.6)
                mb.box(gM((i * 4.0, -3.79, (z0 + z1) / 2), scale=(4.0, 0.03, z1 - z0)), tile)
    for x in (-2.8, 2.8):  # a yellow walkway under the arena
        mb.box(gM((x, -3.76, 0), scale=(0.35, 0.03, 40)), pal["Stripe"])
    mb.box(gM((0, 6.0, 20), scale=(60, 20, 0.6)), pal["Wall"])
    for x in (-12, -4, 4, 12):
        mb.box(gM((x, 6.0, 19.6), scale=(0.6, 20, 0.4)), pal["Frame"])
    for x in (-14, 14):
        mb.box(gM((x, 6.0, 6.0), scale=(0.6, 20, 28)), pal["Wall"])
    gobj(mb, parent=root)
    gears = []
    for k, (x, y, z, r, key, teeth, speed) in enumerate(((-6.5, 5.5, 19.0, 2.6, "GearA", 12, 25),
                                                         (-2.5, 8.0, 19.1, 1.7, "GearB", 9, -36),
                                                         (5.5, 4.5, 19.0, 3.0, "GearC", 14, -20),
                                                         (9.8, 8.6, 19.1, 1.5, "GearA", 8, 40),
                                                         (1.5, 2.0, 19.2, 1.2, "GearB", 8, 50))):
        mb = MeshBuilder("Gear%d" % k)
        sc.gear(mb, pal[key], teeth, r, 0.4)
        ob = gobj(mb, (x, y, z), root)
        bkit.gsample(ob, "Idle", 6.0, lambda t, s=speed: {"rot": (0, 0, s * t)}, step=3)
        gears.append(ob)
    mb = MeshBuilder("Pipes")
    for (x0, y0, z0, x1, y1, z1) in ((-13.5, 1.0, 15, -13.5, 1.0, -4), (-13.5, 1.0, 15, -8, 1.0, 19.3),
                                     (13.5, 3.0, 17, 13.5, 3.0, -4), (13.5, 3.0, 17, 8, 12, 19.3),
                                     (-9, -3.8, 12, -9, 10, 12)):
        mb.tube([bkit.g(x0, y0, z0), bkit.g(x1, y1, z1)], 0.35, pal["Pipe"], segs=12)
        for (x, y, z) in ((x0, y0, z0), (x1, y1, z1)):
            mb.sphere(gM((x, y, z), scale=0.45), pal["PipeJoint"], segs=12, rings=8)
    gobj(mb, parent=root)
    mb = MeshBuilder("Machines")
    for (x, z, w, h, key) in ((-3.6, -5.5, 1.6, 1.8, "GearB"), (3.8, -6.5, 2.0, 1.4, "Chimney"),
                              (-1.2, -8.5, 1.2, 1.2, "Pipe"), (5.6, -3.0, 1.2, 2.2, "GearA")):
        mb.box(gM((x, -3.8 + h / 2, z), scale=(w, h, w * 0.8)), pal[key], bevel=0.08)
        mb.box(gM((x, -3.8 + h + 0.08, z), scale=(w * 0.7, 0.16, w * 0.55)), pal["Frame"], bevel=0.03)
        mb.cylinder(gM((x - w * 0.2, -3.8 + h * 0.6, z - w * 0.41), rot=(90, 0, 0), scale=(0.2, 0.04, 0.2)),
                    pal["Lamp"], segs=12)
        mb.cylinder(gM((x + w * 0.2, -3.8 + h * 0.6, z - w * 0.41), rot=(90, 0, 0), scale=(0.14, 0.04, 0.14)),
                    bkit.material("FactoryButton", "#ff3b3b", 0.01, emission="#ff3b3b"), segs=10)
    for (x, z, yaw) in ((-5.0, -3.5, 10), (-5.6, -2.6, 35), (1.6, -6.0, -20), (4.6, -8.8, 5)):
        sc.crate(mb, pal, x, -3.8, z, 0.9, yaw)
    sc.crate(mb, pal, -5.2, -2.9, -3.1, 0.7, 50)
    gobj(mb, parent=root)
    for side in (-1, 1):
        mb = MeshBuilder("Conveyor%s" % ("L" if side < 0 else "R"))
        x = side * 3.9
        mb.box(gM((x, -1.8, 2.0), scale=(1.4, 0.3, 18)), pal["Belt"], bevel=0.05)
        for k in range(10):
            mb.cylinder(gM((x, -1.98, -6.5 + 1.8 * k), rot=(0, 0, 90), scale=(0.16, 1.5, 0.16)), pal["Roller"],
                        segs=10)
        for leg in range(4):
            mb.box(gM((x, -2.9, -5.0 + 4.5 * leg), scale=(1.0, 1.9, 0.2)), pal["Frame"])
        gobj(mb, parent=root)
        for k in range(3):
            cb = MeshBuilder("Crates%s%d" % ("L" if side < 0 else "R", k))
            sc.crate(cb, pal, 0, 0, 0, 0.8, 15 * k)
            z0 = -4.0 + 5.0 * k
            ob = gobj(cb, (x, -1.65, z0), root)
            bkit.gsample(ob, "Idle", 6.0, lambda t, x=x, z0=z0, side=side: {
                "loc": (x, -1.65, -7.0 + ((z0 + 7.0 + side * 17.0 / 6.0 * t) % 17.0))}, step=1)
    mb = MeshBuilder("Chimneys")
    for (x, z, h) in ((-10, 16, 9), (10.5, 15, 11)):
        mb.cylinder(gM((x, -4 + h / 2, z), scale=(0.9, h, 0.9)), pal["Chimney"], segs=14)
        for k in range(3):
            mb.box(gM((x, -4 + h * (0.3 + 0.25 * k), z), scale=(1.9, 0.2, 1.9)), pal["Stripe"])
        sc.cloud(mb, {"Cloud": pal["Smoke"]}, x, -4 + h + 1.0, z, 0.8, int(x))
    gobj(mb, parent=root)
    mb = MeshBuilder("Lamps")
    for x in (-6, 0, 6):
        mb.cylinder(gM((x, 11, 5), scale=(0.04, 6, 0.04)), pal["Frame"], segs=6)
        mb.cone(gM((x, 7.8, 5)), pal["Frame"], r1=0.8, r2=0.25, depth=0.5, segs=16)
        mb.sphere(gM((x, 7.55, 5), scale=0.3), bkit.material("FactoryBulb", "#fff6b0", 0.0, emission="#ffe066"),
                  segs=10, rings=6)
    gobj(mb, parent=root)
    export(root, out_dir, "Factory", {"Idle": {"loop": True}})


def export(root, out_dir, name, anims):
    bkit.export(os.path.join(out_dir, name + ".glb"), {"animations": anims})


# ---------------------------------------------------------------------------------------------------- home

def _stage(pal, root, top=HOME_FEET, r=1.5):
    mb = MeshBuilder("Stage")
    mb.lathe([(0.0, 0.0), (r * 0.75, 0.0), (r, top * 0.55), (r * 1.02, top - 0.1), (r, top), (0.0, top)],
             gM(), pal["Stage"], segs=28)
    mb.torus(gM((0, top - 0.02, 0)), pal["StageRim"], major=r * 0.98, minor=0.07, segs=28, tube=6)
    return gobj(mb, parent=root)


def _blocks(pal, root, spots, key="Block"):
    blocks = gempty("Blocks", (0, 0, 0), root)
    for k, (x, y, z, s, yaw) in enumerate(spots):
        mb = MeshBuilder("Block%d" % k)
        mb.box(gM((0, 0, 0), rot=(0, yaw, 0), scale=s), pal[key if k % 2 == 0 else key + "Alt"], bevel=0.08 * s)
        ob = gobj(mb, (x, y, z), blocks)
        bkit.gsample(ob, "Idle", 4.0, lambda t, x=x, y=y, z=z, k=k: {
            "loc": (x, y + 0.12 * math.sin(2 * math.pi * t / 4 + k), z)}, step=2)


BLOCK_SPOTS = [(-2.4, 1.6, 2.5, 0.55, 20), (2.6, 2.1, 3.0, 0.7, -15), (-3.6, 2.8, 5.5, 0.8, 35),
               (3.8, 3.4, 6.5, 0.6, 10), (-1.4, 3.9, 7.5, 0.5, -30), (1.2, 0.6, 3.6, 0.45, 5)]


def home(out_dir):
    # Ocean: sandy island on the sea with palms
    bkit.reset()
    root = gempty("HomeOcean")
    pal = sc.palette("HomeOcean", {"Stage": "#ffe3a3", "StageRim": "#ffffff", "Sea": "#2fc6e8", "Shallow": "#7fe8f0",
                                   "Sand": "#ffe3a3", "Trunk": "#b07a45", "Leaf": "#3fcf55", "Coconut": "#7a4a24",
                                   "Cloud": "#ffffff", "Rock": "#9aa3b8", "Block": "#5ad1ff", "BlockAlt": "#ff7eb6",
                                   "Ball0": "#ff4b4b", "Ball1": "#ffffff", "Ball2": "#3b7bff"})
    mb = MeshBuilder("Sea")
    mb.cylinder(gM((0, -0.05, 20), scale=(80, 0.1, 80)), pal["Sea"], segs=40)
    sc.ring(mb, pal["Shallow"], 1.6, 2.4, gM((0, 0.01, 0)))
    gobj(mb, parent=root)
    _stage(pal, root)
    mb = MeshBuilder("Decor")
    for (x, z, h, lean, s) in ((-2.6, 3.5, 3.2, -12, 1), (3.0, 4.5, 3.6, 10, 2), (-5.5, 9.0, 3.0, 8, 3)):
        sc.island(mb, pal, x, 0.0, z, 1.2, 0.5)
        sc.palm(mb, pal, x, 0.5, z, h, lean, s)
    for (x, y, z, s, k) in ((-6, 6.5, 18, 1.4, 1), (6, 8, 22, 1.8, 2), (0, 10, 28, 2.0, 3)):
        sc.cloud(mb, pal, x, y, z, s, k)
    for k in range(3):
        mb.sphere(gM((1.1, HOME_FEET + 0.22, -0.5), rot=(0, 120 * k, 0), scale=0.22) @ gM(scale=(1, 1, 0.58)),
                  pal["Ball%d" % k], segs=12, rings=8)
    gobj(mb, parent=root)
    _blocks(pal, root, BLOCK_SPOTS)
    bkit.export(os.path.join(out_dir, "Ocean.glb"), {"animations": {"Idle": {"loop": True}},
                                                     "nodes": {"HomeOcean": {"feet": [0, HOME_FEET, 0]}}})
    # Space: a little planetoid with crystals and planets
    bkit.reset()
    root = gempty("HomeSpace")
    pal = sc.palette("HomeSpace", {"Stage": "#8c7ab8", "StageRim": "#5ff7ff", "Planet": "#ff7eb6",
                                   "PlanetDark": "#d9579a", "Gas": "#ffb13b", "GasDark": "#e0862a", "Ring": "#fff0a8",
                                   "CrystalA": "#5ff7ff", "CrystalB": "#ff5fd2", "Asteroid": "#8c7ab8",
                                   "Block": "#7b5cff", "BlockAlt": "#5ff7ff", "Ground": "#4b3a8f",
                                   "GroundDark": "#3a2c75"})
    for k, c in enumerate(("#ffffff", "#fff3a8", "#a8f0ff")):
        pal["_Star%d" % k] = bkit.material("HomeSpaceStar%d" % k, c, 0.0, emission=c)
    _stage(pal, root)
    mb = MeshBuilder("Decor")
    sc.planet(mb, pal, 7.0, 6.0, 24.0, 3.5, "Gas", ring="Ring", seed=1)
    sc.planet(mb, pal, -6.0, 4.0, 16.0, 1.8, "Planet", craters=5, seed=2)
    sc.planet(mb, pal, 0.0, -14.0, 10.0, 13.0, "Ground", craters=12, seed=4)
    sc.stars(mb, pal, 140, 5, ((-30, 30), (0, 22), (18, 40)))
    for (x, z, s, key) in ((-1.2, 0.8, 0.5, "CrystalA"), (1.3, 0.6, 0.4, "CrystalB"), (-2.5, 3.0, 0.9, "CrystalB"),
                           (2.8, 3.5, 1.0, "CrystalA")):
        sc.crystal(mb, pal, x, HOME_FEET if abs(x) < 1.5 else 0.6, z, s, key, yaw=x * 20)
    gobj(mb, parent=root)
    _blocks(pal, root, BLOCK_SPOTS)
    bkit.export(os.path.join(out_dir, "Space.glb"), {"animations": {"Idle": {"loop": True}},
                                                     "nodes": {"HomeSpace": {"feet": [0, HOME_FEET, 0]}}})
    # Factory: a round lift platform with gears and crates behind
    bkit.reset()
    root = gempty("HomeFactory")
    pal = sc.palette("HomeFactory", {"Stage": "#7b7fa3", "StageRim": "#ffd21a", "Wall": "#ffc98f", "Floor": "#9aa0c4",
                                     "GearA": "#ff8a3d", "GearB": "#ffc21a", "GearC": "#2ec5b6", "Crate": "#d99a5b",
                                     "CrateBand": "#8a5a2b", "Block": "#ffc21a", "BlockAlt": "#2ec5b6",
                                     "Pipe": "#2ec5b6"})
    mb = MeshBuilder("Hall")
    mb.box(gM((0, -0.2, 10), scale=(40, 0.4, 40)), pal["Floor"])
    mb.box(gM((0, 6, 14), scale=(40, 14, 0.5)), pal["Wall"])
    mb.tube([bkit.g(-9, 5, 13.5), bkit.g(9, 5, 13.5)], 0.3, pal["Pipe"], segs=10)
    for (x, z, yaw) in ((-2.4, 2.0, 10), (-3.1, 2.6, -20), (2.6, 2.4, 30)):
        sc.crate(mb, pal, x, 0.0, z, 0.9, yaw)
    sc.crate(mb, pal, -2.7, 0.9, 2.3, 0.7, 40)
    gobj(mb, parent=root)
    _stage(pal, root)
    for k, (x, y, r, key, teeth, speed) in enumerate(((-4, 5, 2.4, "GearA", 12, 20), (0.5, 7.5, 1.6, "GearB", 9, -32),
                                                      (4.5, 4.0, 2.8, "GearC", 14, -18))):
        mb = MeshBuilder("Gear%d" % k)
        sc.gear(mb, pal[key], teeth, r, 0.4)
        ob = gobj(mb, (x, y, 13.4), root)
        bkit.gsample(ob, "Idle", 6.0, lambda t, s=speed: {"rot": (0, 0, s * t)}, step=3)
    _blocks(pal, root, BLOCK_SPOTS)
    bkit.export(os.path.join(out_dir, "Factory.glb"), {"animations": {"Idle": {"loop": True}},
                                                       "nodes": {"HomeFactory": {"feet": [0, HOME_FEET, 0]}}})


LEVEL_COUNT = 12
LABEL_UP = 3.25
MAP_CAMERA_Z = -2.0  # the map view's camera z (it looks down 45 degrees from height 10)


def level_path(out_dir):
    bkit.reset()
    root = gempty("LevelPath")
    cols = ["#ff7eb6", "#5ad1ff", "#ffd23f", "#7bdc5a", "#b68cff", "#ff9f43"]
    side = bkit.material("LevelBlockSide", "#fff4e3", 0.02)
    stone = bkit.material("PathStone", "#e8ddff", 0.015)
    pts = []
    for i in range(LEVEL_COUNT):
        z = 3.2 + i * 1.75
        x = 1.7 * math.sin(i * 1.1)
        pts.append((x, 0.0, z))
    for i, (x, y, z) in enumerate(pts):
        top = bkit.material("LevelBlock%d" % i, cols[i % len(cols)], 0.02)
        mb = MeshBuilder("Level%d" % i)
        mb.cylinder(gM((0, 0.25, 0), scale=(0.7, 0.5, 0.7)), side, segs=6, smooth=False)
        mb.cylinder(gM((0, 0.56, 0), scale=(0.74, 0.12, 0.74)), top, segs=6, smooth=False)
        ob = gobj(mb, (x, y, z), root)
        gempty("Level%d__Label" % i, (0, LABEL_UP, 0), ob)
    mb = MeshBuilder("Stones")
    for a, b in zip(pts, pts[1:]):
        for t in (0.33, 0.66):
            x = a[0] + (b[0] - a[0]) * t
            z = a[2] + (b[2] - a[2]) * t
            mb.cylinder(gM((x, 0.08, z), scale=(0.18, 0.16, 0.18)), stone, segs=8)
    gobj(mb, parent=root)
    bkit.export(os.path.join(out_dir, "LevelPath.glb"),
                {"nodes": {"LevelPath": {"levels": ["Level%d" % i for i in range(LEVEL_COUNT)],
                                         "labelOffset": [0, LABEL_UP, 0], "mapCameraZ": MAP_CAMERA_Z}}})


if __name__ == "__main__":
    a = bkit.script_args()
    assets = os.path.abspath(a[0]) if a else os.path.join(bkit.MODELS_DIR, "..", "..", "assets")
    what = a[1:] or ["Ocean", "Space", "Factory", "Home", "LevelPath", "themes"]
    for w in what:
        if w == "Ocean":
            ocean(os.path.join(assets, "Environments"))
        elif w == "Space":
            space(os.path.join(assets, "Environments"))
        elif w == "Factory":
            factory(os.path.join(assets, "Environments"))
        elif w == "Home":
            home(os.path.join(assets, "Home"))
        elif w == "LevelPath":
            level_path(os.path.join(assets, "Home"))
        elif w == "themes":
            write_themes(os.path.join(bkit.MODELS_DIR, "themes.json"))
