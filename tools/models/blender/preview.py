"""Contact sheets of the exported models, rendered with EEVEE (not part of the build's outputs).

    xvfb-run -a blender -b --python preview.py -- cast <assets> <out.png> [clip] [seconds] [hats]
    xvfb-run -a blender -b --python preview.py -- hats <assets> <out.png>
    xvfb-run -a blender -b --python preview.py -- scene <out.png> <cam x,y,z> <look x,y,z> <fov> <w>x<h> <glb>...

The sheets import the .glb files back through Blender's glTF importer, so they also show that the files load.
Outlines are an inverted hull (like the game's shader). The "scene" mode takes game coordinates. The files hold
the game's (left-handed) world with x negated and Blender draws them right-handed, which together show the
picture the way the game does: +X on the right when looking down +Z.
"""
import glob
import math
import os
import sys

import bpy
import numpy
from mathutils import Matrix, Vector

if not hasattr(numpy, "bool"):  # Blender 3.4's importer still uses the alias newer numpy removed
    numpy.bool = bool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bkit  # noqa: E402

CAST = ["Bean", "Bunny", "Bear", "Cat", "Fox", "Frog", "Penguin", "Panda", "Robot", "Alien", "Octopus", "Chick",
        "Pig", "Monkey", "Dino", "Ghost", "Mushroom", "Donut", "Burger", "Cactus", "Owl", "Shark", "Snowman", "Koala"]
HATS = ["Crown", "Cap", "TopHat", "PartyCone", "WizardHat", "VikingHelmet", "ChefHat", "CowboyHat", "Beanie",
        "Headphones", "PropellerCap", "Halo", "Flower", "PirateHat", "BunnyEars", "SantaHat"]


def setup(bg="#bfe6ff", w=1600, h=1200, strength=1.0):
    bkit.reset()
    sc = bpy.context.scene
    sc.render.engine = "BLENDER_EEVEE"
    sc.render.resolution_x, sc.render.resolution_y = w, h
    sc.render.film_transparent = False
    sc.eevee.taa_render_samples = 16
    sc.view_settings.view_transform = "Standard"
    world = bpy.data.worlds.new("W")
    sc.world = world
    world.use_nodes = True
    bgn = world.node_tree.nodes["Background"]
    bgn.inputs[0].default_value = tuple(bkit.to_linear(c) for c in bkit.srgb(bg)) + (1,)
    bgn.inputs[1].default_value = strength
    sun = bpy.data.lights.new("Sun", "SUN")
    sun.energy = 3.2
    so = bpy.data.objects.new("Sun", sun)
    so.rotation_euler = (math.radians(50), math.radians(-20), math.radians(-30))
    sc.collection.objects.link(so)
    return sc


_outline = None


def outline_material():
    global _outline
    if _outline is None:
        m = bpy.data.materials.new("Outline")
        m.use_nodes = True
        m.use_backface_culling = True
        b = m.node_tree.nodes["Principled BSDF"]
        b.inputs["Base Color"].default_value = (0.02, 0.015, 0.04, 1)
        b.inputs["Roughness"].default_value = 1.0
        b.inputs["Specular"].default_value = 0.0
        _outline = m
    return _outline


def add_outlines(objs, scale=1.0):
    if os.environ.get("NO_OUTLINE"):
        return
    for ob in objs:
        if ob.type != "MESH" or not ob.data.materials:
            continue
        widths = [m.get("_OtlWidth", 1.0) * 0.02 if m else 0.02 for m in ob.data.materials]
        width = max(widths) if widths else 0.02
        if width <= 0:
            continue
        ob.data.materials.append(outline_material())
        for m in ob.data.materials:
            if m:
                m.use_backface_culling = True
        mod = ob.modifiers.new("Outline", "SOLIDIFY")
        mod.thickness = -0.5 * width * scale
        mod.use_flip_normals = True
        mod.use_rim = False
        mod.material_offset = len(ob.data.materials) - 1
        mod.offset = 1.0


def import_glb(path):
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=path)
    new = [o for o in bpy.data.objects if o not in before]
    roots = [o for o in new if o.parent is None]
    return roots, new


def set_clip(objs, clip, seconds):
    """Plays `clip` on each imported armature, using the action the importer made for that armature."""
    for ob in objs:
        if ob.type != "ARMATURE" or not ob.animation_data:
            continue
        for tr in ob.animation_data.nla_tracks:
            for st in tr.strips:
                if st.action and (st.action.name == clip or st.action.name.startswith(clip + "_")):
                    ob.animation_data.action = st.action
            tr.mute = True
    bpy.context.scene.frame_set(int(round(seconds * bpy.context.scene.render.fps)))


def label(text, loc, size=0.12):
    cu = bpy.data.curves.new("T", "FONT")
    cu.body = text
    cu.size = size
    cu.align_x = "CENTER"
    ob = bpy.data.objects.new("Label", cu)
    bpy.context.scene.collection.objects.link(ob)
    ob.location = loc
    ob.rotation_euler = (math.radians(90), 0, 0)
    m = bkit.material("LabelMat", "#1d1b2c", 0)
    cu.materials.append(m)
    return ob


def camera(loc, look, fov=None, ortho=None):
    cam = bpy.data.cameras.new("Cam")
    if ortho:
        cam.type = "ORTHO"
        cam.ortho_scale = ortho
    else:
        cam.angle_y = math.radians(fov)
        cam.sensor_fit = "VERTICAL"
    ob = bpy.data.objects.new("Cam", cam)
    bpy.context.scene.collection.objects.link(ob)
    ob.location = loc
    d = Vector(look) - Vector(loc)
    ob.rotation_euler = d.to_track_quat("-Z", "Y").to_euler()
    bpy.context.scene.camera = ob
    return ob


def render(path, mirror=False):
    sc = bpy.context.scene
    sc.render.filepath = path
    bpy.ops.render.render(write_still=True)
    if mirror:
        img = bpy.data.images.load(path)
        w, h = img.size
        px = list(img.pixels)
        out = [0.0] * len(px)
        for y in range(h):
            row = y * w * 4
            for x in range(w):
                s = row + (w - 1 - x) * 4
                d = row + x * 4
                out[d:d + 4] = px[s:s + 4]
        img.pixels = out
        img.filepath_raw = path
        img.file_format = "PNG"
        img.save()


def cast_sheet(assets, out, clip="Idle", seconds=0.0, with_hats=False, turn=0.0):
    setup(w=2000, h=1500)
    cols = 8
    for i, name in enumerate(CAST):
        x, y = (i % cols) * 1.2, -(i // cols) * 1.5
        roots, objs = import_glb(os.path.join(assets, "Characters", name + ".glb"))
        for r in roots:
            r.location = (x, 0, y)
            r.rotation_mode = "XYZ"
            r.rotation_euler = (0, 0, math.radians(turn))
        set_clip(objs, clip, seconds)
        if with_hats:
            hat = HATS[i % len(HATS)]
            arm = [o for o in objs if o.type == "ARMATURE"][0]
            hroots, hobjs = import_glb(os.path.join(assets, "Hats", hat + ".glb"))
            for h in hroots:
                h.parent = arm
                h.parent_type = "BONE"
                h.parent_bone = "face"
                bpy.context.view_layer.update()
                face = arm.pose.bones["face"]
                h.matrix_world = Matrix.Translation(arm.matrix_world @ face.head)
            for o in objs:
                if o.name.startswith("DefaultHat"):
                    o.hide_render = True
            add_outlines(hobjs)
        add_outlines(objs)
        label(name + ((" + " + HATS[i % len(HATS)]) if with_hats else ""), (x, 0, y - 0.12), 0.1)
    camera(((cols - 1) * 0.6, -10, -1.1 + 0.45), ((cols - 1) * 0.6, 0, -1.1 + 0.45), ortho=10.2)
    render(out)


def hats_sheet(assets, out):
    setup(w=1600, h=900)
    cols = 8
    for i, name in enumerate(HATS):
        x, y = (i % cols) * 0.8, -(i // cols) * 0.8
        roots, objs = import_glb(os.path.join(assets, "Hats", name + ".glb"))
        for r in roots:
            r.location = (x, 0, y + 0.3)
        head = bpy.data.objects.new("Head", bpy.data.meshes.new("Head"))
        bpy.context.scene.collection.objects.link(head)
        import bmesh
        bm = bmesh.new()
        bmesh.ops.create_uvsphere(bm, u_segments=24, v_segments=16, radius=0.28)
        bm.to_mesh(head.data)
        head.data.materials.append(bkit.material("HeadMat", "#ffd9b8", 0.02))
        for p in head.data.polygons:
            p.use_smooth = True
        head.location = (x, 0, y + 0.3 - 0.28)
        add_outlines(objs + [head])
        label(name, (x, 0, y - 0.25), 0.08)
    camera(((cols - 1) * 0.4, -10, -0.1), ((cols - 1) * 0.4, 0, -0.1), ortho=6.6)
    render(out)


def scene_sheet(out, cam, look, fov, size, files, bg="#bfe6ff", outline_scale=1.0, clip=None, seconds=0.0,
                puts=(), turns=()):
    """puts: "path.glb:x,y,z:scale:yaw" (game coordinates) places extra models, e.g. characters on spots."""
    w, h = (int(v) for v in size.split("x"))
    setup(bg=bg, w=w, h=h)
    allobjs = []
    for f in files:
        roots, objs = import_glb(f)
        allobjs += objs
    for p in puts:
        path, pos, sc, yaw = p.split(":")
        x, y, z = (float(v) for v in pos.split(","))
        roots, objs = import_glb(path)
        for r in roots:
            r.location = bkit.g(x, y, z)
            r.scale = (float(sc),) * 3
            r.rotation_mode = "XYZ"
            r.rotation_euler = (0, 0, math.radians(-float(yaw)))
        allobjs += objs
    if clip:
        set_clip_any(allobjs, clip, seconds)
    for t in turns:  # "Name:deg" turns an object about its local X
        name, deg = t.split(":")
        ob = bpy.data.objects[name]
        ob.rotation_mode = "XYZ"
        ob.rotation_euler.x += math.radians(float(deg))
    add_outlines(allobjs, outline_scale)
    c = [float(v) for v in cam.split(",")]
    l = [float(v) for v in look.split(",")]
    camera(bkit.g(*c), bkit.g(*l), fov=float(fov))
    render(out)


def set_clip_any(objs, clip, seconds):
    """Plays the named clip on every object that has it (object animations, as the devices use)."""
    for ob in objs:
        ad = ob.animation_data
        if not ad:
            continue
        ad.action = None
        for tr in ad.nla_tracks:
            for st in tr.strips:
                if st.action and (st.action.name == clip or st.action.name.startswith(clip + "_")):
                    ad.action = st.action
            tr.mute = True
    bpy.context.scene.frame_set(int(round(seconds * bpy.context.scene.render.fps)))


if __name__ == "__main__":
    a = bkit.script_args()
    if a[0] == "cast":
        cast_sheet(a[1], a[2], a[3] if len(a) > 3 else "Idle", float(a[4]) if len(a) > 4 else 0.0,
                   len(a) > 5 and a[5] == "hats", float(a[6]) if len(a) > 6 else 0.0)
    elif a[0] == "hats":
        hats_sheet(a[1], a[2])
    elif a[0] == "scene":
        kw = {}
        files = []
        puts, turns = [], []
        for x in a[7:]:
            if x.startswith("put="):
                puts.append(x[4:])
            elif x.startswith("turnx="):
                turns.append(x[6:])
            elif "=" in x:
                k, v = x.split("=", 1)
                kw[k] = v
            else:
                files.append(x)
        scene_sheet(a[1], a[2], a[3], a[4], a[5], [a[6]] + files, bg=kw.get("bg", "#bfe6ff"),
                    outline_scale=float(kw.get("outline", 1.0)), clip=kw.get("clip"),
                    seconds=float(kw.get("t", 0.0)), puts=puts, turns=turns)
