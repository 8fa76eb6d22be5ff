"""The reward chest for the chest room: Chest/Chest.glb.

The chest faces -Z (toward the room's camera). "Lid" has its origin on the hinge along the back top edge and an
identity rest rotation: turning it +60 degrees about its own X axis opens it (the front edge rises).
Anchors: "Glow0", "Glow1" (glow sprites inside and above the opening), "Pinwheel0".."Pinwheel2" (the light-ray
sprites behind the chest; the first is the strongest), "Reward" (where a reward card can rise from).
Run: blender -b --python chest.py -- [out_dir]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bkit  # noqa: E402
from bkit import MeshBuilder, gM, gempty, gobj  # noqa: E402

W, D, H = 1.0, 0.7, 0.55      # base width (x), depth (z), height (y)
LID_R = D / 2                 # the lid is a half cylinder over the depth
OPEN_DEG = 60.0


def build(out_dir):
    bkit.reset()
    root = gempty("Chest")
    wood = bkit.material("ChestWood", "#c97a3d", 0.02, rough=0.8)
    dark = bkit.material("ChestWoodDark", "#8a4d22", 0.02, rough=0.8)
    gold = bkit.material("ChestGold", "#ffc61a", 0.02, rough=0.3, metal=0.5)
    inside = bkit.material("ChestInside", "#5b2c12", 0.0)
    gem = bkit.material("ChestGem", "#ff3b8d", 0.01, rough=0.2)
    glow = bkit.material("ChestTreasure", "#fff1a0", 0.0, emission="#ffd21a")
    mb = MeshBuilder("Base")
    wall = 0.06
    mb.box(gM((0, wall / 2, 0), scale=(W, wall, D)), wood, bevel=0.02)                  # bottom
    for sx in (-1, 1):
        mb.box(gM((sx * (W - wall) / 2, H / 2, 0), scale=(wall, H, D)), wood, bevel=0.02)
    for sz in (-1, 1):
        mb.box(gM((0, H / 2, sz * (D - wall) / 2), scale=(W, H, wall)), wood, bevel=0.02)
    mb.box(gM((0, H * 0.75, 0), scale=(W - 2 * wall, 0.02, D - 2 * wall)), glow)           # heap of treasure
    for k in range(9):
        x = -0.32 + 0.08 * k
        mb.sphere(gM((x, H * 0.78 + 0.02 * math.sin(k * 1.7), 0.05 * math.cos(k * 2.3)), scale=(0.06, 0.03, 0.06)),
                  gold, segs=10, rings=6)
    mb.box(gM((0, H * 0.74, 0), scale=(W - 2 * wall - 0.01, 0.01, D - 2 * wall - 0.01)), inside)
    for sx in (-1, 1):  # gold straps
        mb.box(gM((sx * (W / 2 - 0.09), H / 2, 0), scale=(0.07, H + 0.02, D + 0.02)), gold, bevel=0.01)
    mb.box(gM((0, 0.04, 0), scale=(W + 0.02, 0.07, D + 0.02)), dark, bevel=0.02)
    mb.box(gM((0, H - 0.1, -D / 2 - 0.015), scale=(0.16, 0.2, 0.04)), gold, bevel=0.015)      # lock plate
    mb.sphere(gM((0, H - 0.1, -D / 2 - 0.04), scale=(0.04, 0.05, 0.02)), gem, segs=10, rings=8)
    gobj(mb, parent=root)
    lid = gempty("Lid", (0, H, D / 2), root, openAxis="x", openAngle=OPEN_DEG)
    mb = MeshBuilder("LidShell")
    # A half cylinder lying along x, from the hinge (lid origin) to the front edge. The outline is drawn in
    # (Blender y = toward the front, Blender z = up) and the prism's extrusion axis is swapped onto x.
    segs = 12

    def arc(r_out, h):
        return [(LID_R + r_out * math.cos(math.pi * k / segs), h * math.sin(math.pi * k / segs))
                for k in range(segs + 1)]

    def lay_along_x(verts):
        for v in verts:
            x, y, z = v.co.x, v.co.y, v.co.z
            v.co.x, v.co.y, v.co.z = z, x, y

    lay_along_x(mb.prism(arc(LID_R, LID_R * 0.8), -W / 2, W / 2, None, wood, smooth=True))
    for sx in (-1, 1):
        x0 = sx * (W / 2 - 0.09)
        lay_along_x(mb.prism(arc(LID_R + 0.012, LID_R * 0.8 + 0.012), x0 - 0.035, x0 + 0.035, None, gold,
                             smooth=True))
    gobj(mb, parent=lid)
    anchors = [("Glow0", (0, H * 0.85, 0)), ("Glow1", (0, H + 0.45, 0.05)), ("Pinwheel0", (0, H + 0.2, 0.6)),
               ("Pinwheel1", (0, H + 0.2, 0.62)), ("Pinwheel2", (0, H + 0.2, 0.64)), ("Reward", (0, H + 0.9, 0))]
    for name, p in anchors:
        gempty(name, p, root)
    bkit.export(os.path.join(out_dir, "Chest.glb"),
                {"nodes": {"Lid": {"openAxis": "x", "openAngle": OPEN_DEG},
                           "Chest": {"glow": ["Glow0", "Glow1"], "pinwheel": ["Pinwheel0", "Pinwheel1", "Pinwheel2"]}}})


if __name__ == "__main__":
    a = bkit.script_args()
    build(os.path.abspath(a[0]) if a else os.path.join(bkit.MODELS_DIR, "..", "..", "assets", "Chest"))
