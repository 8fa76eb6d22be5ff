"""Small toolkit for building our models procedurally inside Blender.

Everything is authored in Blender's own axes (Z up, models face -Y) and exported to glTF, where that becomes
Y up with models facing +Z. Geometry is generated with bmesh into one builder per exported mesh, so a character's
whole body (with its per-part bone weights and materials) ends up as one skinned mesh.

Colours are written as sRGB hex strings ("#ff8c00"); materials carry them both as glTF's linear base colour and,
unconverted, in the material extras "_Color" that the game's toon shader reads (see docs/content-pipeline.md).
"""
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Quaternion, Vector

HERE = os.path.dirname(os.path.abspath(__file__))
MODELS_DIR = os.path.dirname(HERE)
if MODELS_DIR not in sys.path:
    sys.path.insert(0, MODELS_DIR)

import gltfpost  # noqa: E402  (lives next to this folder; plain Python, no Blender needed)

FPS = 30
# Scripts give outline widths as line weights where 0.02 is our standard line. Files store "_OtlWidth" in the
# engine's unit (1.0 = 2.5 pixels on a 1920-pixel-tall frame), in which the game gives the player's character 2.
DEFAULT_OUTLINE = 0.02
OUTLINE_UNIT = 0.02


def script_args():
    """Arguments after '--' on the blender command line."""
    return sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0
    scene.frame_end = 0
    return scene


# ----------------------------------------------------------------------------------------------- colours/materials

def srgb(hexstr):
    h = hexstr.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def mix(a, b, t):
    """Blend two hex colours in sRGB; returns hex."""
    ca, cb = srgb(a), srgb(b)
    return "#" + "".join("%02x" % round(255 * (x + (y - x) * t)) for x, y in zip(ca, cb))


_materials = {}


def material(name, color, outline=DEFAULT_OUTLINE, rough=0.65, metal=0.0, emission=None, alpha=1.0):
    """A glTF PBR material with our toon-shader extras. Re-used by name within one build."""
    key = name
    if key in _materials and _materials[key].name in bpy.data.materials:
        return _materials[key]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    m.use_backface_culling = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    c = srgb(color)
    lin = tuple(to_linear(x) for x in c)
    bsdf.inputs["Base Color"].default_value = lin + (1.0,)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metal
    bsdf.inputs["Specular"].default_value = 0.3
    if emission:
        e = tuple(to_linear(x) for x in srgb(emission))
        bsdf.inputs["Emission"].default_value = e + (1.0,)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    if alpha < 1.0:
        bsdf.inputs["Alpha"].default_value = alpha
        m.blend_method = "BLEND"
        m.shadow_method = "NONE"
    m.diffuse_color = lin + (alpha,)
    m["_Color"] = [round(x, 4) for x in c] + [alpha]
    m["_OtlWidth"] = round(float(outline) / OUTLINE_UNIT, 3)
    if emission:
        m["_Emission"] = [round(x, 4) for x in srgb(emission)] + [1.0]
    _materials[key] = m
    return m


# ------------------------------------------------------------------------------------------------------ geometry

def M(loc=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    """Matrix from location, XYZ Euler degrees and scale."""
    if isinstance(scale, (int, float)):
        scale = (scale, scale, scale)
    r = Matrix.Identity(4)
    for axis, deg in zip("XYZ", rot):
        if deg:
            r = Matrix.Rotation(math.radians(deg), 4, axis) @ r
    s = Matrix.Diagonal((scale[0], scale[1], scale[2], 1.0))
    return Matrix.Translation(loc) @ r @ s


def look_rot(direction, up=(0, 0, 1)):
    """Rotation matrix (4x4) turning local +Z to `direction`."""
    d = Vector(direction).normalized()
    q = d.to_track_quat("Z", "Y" if abs(d.z) > 0.99 else "Z")
    return q.to_matrix().to_4x4()


class MeshBuilder:
    """Accumulates primitives into one bmesh, each with a material and bone weights."""

    def __init__(self, name):
        self.name = name
        self.bm = bmesh.new()
        self.deform = self.bm.verts.layers.deform.verify()
        self.uv = None
        self.materials = []
        self.groups = []

    # -- bookkeeping
    def _mat_index(self, mat):
        if mat not in self.materials:
            self.materials.append(mat)
        return self.materials.index(mat)

    def _group_index(self, name):
        if name not in self.groups:
            self.groups.append(name)
        return self.groups.index(name)

    def _finish(self, verts, matrix, mat, weights, smooth):
        verts = list(verts)
        if matrix is not None:
            bmesh.ops.transform(self.bm, matrix=matrix, verts=verts)
        faces = set()
        for v in verts:
            faces.update(v.link_faces)
        mi = self._mat_index(mat) if mat is not None else 0
        for f in faces:
            f.material_index = mi
            f.smooth = smooth
        if weights is not None:
            for v in verts:
                w = weights(v.co) if callable(weights) else weights
                if isinstance(w, str):
                    w = {w: 1.0}
                for bone, value in w.items():
                    if value > 0:
                        v[self.deform][self._group_index(bone)] = value
        return verts

    # -- primitives (all unit-sized, placed by `matrix`)
    def sphere(self, matrix, mat, weights=None, segs=16, rings=10, smooth=True):
        r = bmesh.ops.create_uvsphere(self.bm, u_segments=segs, v_segments=rings, radius=1.0)
        return self._finish(r["verts"], matrix, mat, weights, smooth)

    def cone(self, matrix, mat, r1=1.0, r2=0.0, depth=1.0, segs=16, weights=None, smooth=True, caps=True):
        """Along local Z from -depth/2 (radius r1) to +depth/2 (radius r2)."""
        r = bmesh.ops.create_cone(self.bm, cap_ends=caps, cap_tris=False, segments=segs,
                                  radius1=r1, radius2=r2, depth=depth)
        return self._finish(r["verts"], matrix, mat, weights, smooth)

    def cylinder(self, matrix, mat, segs=16, weights=None, smooth=True):
        return self.cone(matrix, mat, 1.0, 1.0, 1.0, segs, weights, smooth)

    def box(self, matrix, mat, weights=None, bevel=0.0, smooth=False, bevel_segs=2):
        r = bmesh.ops.create_cube(self.bm, size=1.0)
        verts = r["verts"]
        if bevel > 0:
            edges = list({e for v in verts for e in v.link_edges})
            res = bmesh.ops.bevel(self.bm, geom=verts + edges, offset=bevel, segments=bevel_segs,
                                  profile=0.5, affect="EDGES", clamp_overlap=True)
            verts = list({v for f in res["faces"] for v in f.verts} | set(v for v in verts if v.is_valid))
        return self._finish(verts, matrix, mat, weights, smooth)

    def rbox(self, matrix, mat, radius=0.25, weights=None, smooth=True):
        """Rounded box: a unit cube (side 1) whose edges are bevelled by `radius` (in unit-cube terms)."""
        return self.box(matrix, mat, weights, bevel=radius, smooth=smooth, bevel_segs=3)

    def capsule(self, matrix, mat, height=1.0, segs=16, rings=12, weights=None, smooth=True):
        """Unit-radius sphere stretched into a capsule whose straight part is `height` long (along Z)."""
        r = bmesh.ops.create_uvsphere(self.bm, u_segments=segs, v_segments=rings, radius=1.0)
        for v in r["verts"]:
            v.co.z += height / 2 if v.co.z > 1e-6 else (-height / 2 if v.co.z < -1e-6 else 0)
        return self._finish(r["verts"], matrix, mat, weights, smooth)

    def lathe(self, profile, matrix, mat, segs=20, weights=None, smooth=True, cap=True):
        """Revolve (radius, z) points about Z. A radius of 0 at either end closes with a pole."""
        bm = self.bm
        closed = len(profile) > 2 and abs(profile[0][0] - profile[-1][0]) < 1e-9 and \
            abs(profile[0][1] - profile[-1][1]) < 1e-9
        if closed:  # a loop profile (a washer, a band): weld the last ring back onto the first
            profile = profile[:-1]
            cap = False
        rings = []
        for rad, z in profile:
            if rad <= 1e-6:
                rings.append([bm.verts.new((0, 0, z))])
            else:
                rings.append([bm.verts.new((rad * math.cos(2 * math.pi * i / segs),
                                            rad * math.sin(2 * math.pi * i / segs), z)) for i in range(segs)])
        pairs = list(zip(rings, rings[1:])) + ([(rings[-1], rings[0])] if closed else [])
        for a, b in pairs:
            if len(a) == 1 and len(b) == 1:
                continue
            for i in range(segs):
                j = (i + 1) % segs
                if len(a) == 1:
                    bm.faces.new((a[0], b[i], b[j]))
                elif len(b) == 1:
                    bm.faces.new((a[i], b[0], a[j]))
                else:
                    bm.faces.new((a[i], b[i], b[j], a[j]))
        if cap:
            if len(rings[0]) > 1:
                bm.faces.new(list(reversed(rings[0])))
            if len(rings[-1]) > 1:
                bm.faces.new(rings[-1])
        verts = [v for ring in rings for v in ring]
        return self._finish(verts, matrix, mat, weights, smooth)

    def torus(self, matrix, mat, major=1.0, minor=0.25, segs=24, tube=10, weights=None, smooth=True,
              arc=360.0):
        """Ring in the XY plane. `arc` < 360 gives an open, capped arc starting at +X."""
        bm = self.bm
        closed = arc >= 359.99
        n = segs if closed else segs + 1
        rings = []
        for i in range(n):
            a = math.radians(arc) * i / segs
            c, s = math.cos(a), math.sin(a)
            ring = []
            for k in range(tube):
                b = 2 * math.pi * k / tube
                rr = major + minor * math.cos(b)
                ring.append(bm.verts.new((rr * c, rr * s, minor * math.sin(b))))
            rings.append(ring)
        pairs = list(zip(rings, rings[1:])) + ([(rings[-1], rings[0])] if closed else [])
        for a, b in pairs:
            for k in range(tube):
                m = (k + 1) % tube
                bm.faces.new((a[k], b[k], b[m], a[m]))
        if not closed:
            bm.faces.new(list(reversed(rings[0])))
            bm.faces.new(rings[-1])
        verts = [v for ring in rings for v in ring]
        return self._finish(verts, matrix, mat, weights, smooth)

    def tube(self, points, radii, mat, segs=8, weights=None, smooth=True, matrix=None):
        """Sweep a circle along a polyline (points in final space). `radii` per point or one value."""
        bm = self.bm
        pts = [Vector(p) for p in points]
        if isinstance(radii, (int, float)):
            radii = [radii] * len(pts)
        rings = []
        prev_side = None
        for i, p in enumerate(pts):
            d = (pts[min(i + 1, len(pts) - 1)] - pts[max(i - 1, 0)]).normalized()
            ref = Vector((0, 0, 1)) if abs(d.z) < 0.9 else Vector((1, 0, 0))
            side = prev_side if prev_side is not None else d.cross(ref).normalized()
            side = (side - d * side.dot(d)).normalized()
            prev_side = side
            up = d.cross(side).normalized()
            r = radii[i]
            if r <= 1e-6:
                rings.append([bm.verts.new(p)])
                continue
            rings.append([bm.verts.new(p + r * (math.cos(2 * math.pi * k / segs) * side +
                                                 math.sin(2 * math.pi * k / segs) * up)) for k in range(segs)])
        for a, b in zip(rings, rings[1:]):
            for k in range(segs):
                m = (k + 1) % segs
                if len(a) == 1:
                    bm.faces.new((a[0], b[k], b[m]))
                elif len(b) == 1:
                    bm.faces.new((a[k], b[0], a[m]))
                else:
                    bm.faces.new((a[k], b[k], b[m], a[m]))
        if len(rings[0]) > 1:
            bm.faces.new(list(reversed(rings[0])))
        if len(rings[-1]) > 1:
            bm.faces.new(rings[-1])
        verts = [v for ring in rings for v in ring]
        return self._finish(verts, matrix, mat, weights, smooth)

    def prism(self, outline, z0, z1, matrix, mat, weights=None, smooth=False):
        """Extrude a convex-or-concave 2D outline (list of (x, y), counter-clockwise) from z0 to z1."""
        bm = self.bm
        bottom = [bm.verts.new((x, y, z0)) for x, y in outline]
        top = [bm.verts.new((x, y, z1)) for x, y in outline]
        n = len(outline)
        for i in range(n):
            j = (i + 1) % n
            bm.faces.new((bottom[i], bottom[j], top[j], top[i]))
        bm.faces.new(top)
        bm.faces.new(list(reversed(bottom)))
        return self._finish(bottom + top, matrix, mat, weights, smooth)

    # -- output
    def build(self, parent=None, location=(0, 0, 0)):
        me = bpy.data.meshes.new(self.name)
        bm = self.bm
        bmesh.ops.recalc_face_normals(bm, faces=bm.faces[:])
        # bmesh hands out element slots in an order that varies between runs; sort so that the same script
        # always writes the same file
        order = sorted(bm.faces, key=lambda f: (f.material_index,) +
                       tuple(round(c, 5) for c in f.calc_center_median()) + tuple(round(c, 4) for c in f.normal))
        rank = {f: i for i, f in enumerate(order)}
        bm.faces.sort(key=lambda f: rank[f])
        bm.faces.index_update()
        order = sorted(bm.verts, key=lambda v: (min((f.index for f in v.link_faces), default=-1),) +
                       tuple(round(c, 6) for c in v.co))
        rank = {v: i for i, v in enumerate(order)}
        bm.verts.sort(key=lambda v: rank[v])
        bm.verts.index_update()
        bm.to_mesh(me)
        self.bm.free()
        for m in self.materials:
            me.materials.append(m)
        ob = bpy.data.objects.new(self.name, me)
        bpy.context.scene.collection.objects.link(ob)
        for g in self.groups:
            ob.vertex_groups.new(name=g)
        if parent is not None:
            ob.parent = parent
        ob.location = location
        return ob


def empty(name, loc=(0, 0, 0), parent=None, rot=(0, 0, 0), size=0.1, **extras):
    ob = bpy.data.objects.new(name, None)
    ob.empty_display_size = size
    ob.empty_display_type = "PLAIN_AXES"
    bpy.context.scene.collection.objects.link(ob)
    if parent is not None:
        ob.parent = parent
    ob.location = loc
    ob.rotation_euler = tuple(math.radians(a) for a in rot)
    for k, v in extras.items():
        ob[k] = v
    return ob


def mesh_object(builder, parent=None, loc=(0, 0, 0), rot=(0, 0, 0)):
    ob = builder.build(parent)
    ob.location = loc
    ob.rotation_euler = tuple(math.radians(a) for a in rot)
    return ob


# ----------------------------------------------------------------------------------------------------- animation

def key_object(ob, clip, frames, loc=None, rot=None, scale=None):
    """Keys an object transform on an action named after the clip, on its own NLA track.

    `frames` is a list of (frame, value) tuples for whichever of loc/rot/scale is given; rot in degrees.
    Called once per channel; all channels of one clip on one object share an action.
    """
    ad = ob.animation_data or ob.animation_data_create()
    action = _clip_action(ob, clip)
    ad.action = action
    path, values = None, None
    for name, val in (("location", loc), ("rotation_euler", rot), ("scale", scale)):
        if val is not None:
            path, values = name, val
    for frame, v in values:
        if path == "rotation_euler":
            v = tuple(math.radians(a) for a in v)
        setattr(ob, path, v)
        ob.keyframe_insert(path, frame=frame)
    ad.action = None
    _ensure_track(ob, clip, action)


def _clip_action(ob, clip):
    name = "%s|%s" % (ob.name, clip)
    return bpy.data.actions.get(name) or bpy.data.actions.new(name)


def _ensure_track(ob, clip, action):
    ad = ob.animation_data
    for tr in ad.nla_tracks:
        if tr.name == clip:
            return
    tr = ad.nla_tracks.new()
    tr.name = clip
    start = int(action.frame_range[0])
    tr.strips.new(clip, start, action)
    # Muted tracks still export (the exporter only skips muted strips) but leave the scene in its rest pose,
    # which is what the static node transforms must show.
    tr.mute = True


def set_linear(ob):
    """Linear interpolation on every keyed curve of the object (our clips are densely sampled anyway)."""
    if not ob.animation_data:
        return
    for tr in ob.animation_data.nla_tracks:
        for st in tr.strips:
            for fc in st.action.fcurves:
                for kp in fc.keyframe_points:
                    kp.interpolation = "LINEAR"


def ease(t):
    """Smoothstep 0..1."""
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def sample_clip(ob, clip, duration, fn, step=1, holds_rest=True):
    """Key object transform from fn(t) -> dict(loc=(..), rot=(deg..), scale=(..)) at every `step` frames."""
    n = int(round(duration * FPS))
    rest = (ob.location.copy(), ob.rotation_euler.copy(), ob.scale.copy())
    channels = {}
    for f in list(range(0, n, step)) + [n]:
        vals = fn(f / FPS)
        for k, v in vals.items():
            channels.setdefault(k, []).append((f, v))
    for k, frames in channels.items():
        key_object(ob, clip, frames, **{k: frames})
    if holds_rest:
        ob.location, ob.rotation_euler, ob.scale = rest


# --------------------------------------------------------------------------------------------------------- export

def export(path, extras=None, post=None):
    """Export the whole scene to a .glb and apply our post-processing (names, extras, sanity)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.context.view_layer.update()
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_yup=True, export_apply=True, export_extras=True,
        export_animations=True, export_nla_strips=True, export_frame_range=False, export_force_sampling=True, export_def_bones=False,
        export_colors=False, export_cameras=False, export_lights=False, export_materials="EXPORT",
        export_optimize_animation_size=False, export_skins=True, export_morph=False, export_texcoords=True,
        export_reset_pose_bones=True, export_anim_single_armature=True)
    gltfpost.process(path, extras or {}, post)
    print("WROTE", path, os.path.getsize(path))


# ----------------------------------------------------------------------------------------- game-space helpers
# Scenes (arena, devices, environments, map) are laid out in the game's own world: +Y up, the match camera at -Z
# looking toward +Z, +X to the right of the screen. That world is left-handed; the engine imports glTF (which is
# right-handed) by negating x. So the files hold game positions with x negated, and these helpers do that, then
# hand Blender its own axes (Blender x = glTF x, Blender y = -glTF z, Blender z = glTF y).

# columns: where the game's x, y and z axes land in Blender
_B = Matrix(((-1.0, 0.0, 0.0, 0.0), (0.0, 0.0, -1.0, 0.0), (0.0, 1.0, 0.0, 0.0), (0.0, 0.0, 0.0, 1.0)))
_B_INV = _B.inverted()


def g(x, y, z):
    """Game position -> Blender position."""
    return (-x, -z, y)


def to_game(v):
    """Blender position -> game position."""
    return (-v[0], v[2], -v[1])


def gs(sx, sy, sz):
    """Game extents -> Blender extents."""
    return (sx, sz, sy)


def gM(loc=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    """Matrix placing a primitive from a game-space location, rotation (degrees about the game's X, Y, Z, applied
    in the order X, Z, Y) and extents. The mirror is applied on both sides, so a primitive's own shape is
    mirrored as well and comes out unmirrored in the engine."""
    if isinstance(scale, (int, float)):
        scale = (scale,) * 3
    r = (Matrix.Rotation(math.radians(rot[1]), 4, "Y") @ Matrix.Rotation(math.radians(rot[2]), 4, "Z") @
         Matrix.Rotation(math.radians(rot[0]), 4, "X"))
    game = Matrix.Translation(loc) @ r @ Matrix.Diagonal(tuple(scale) + (1.0,))
    return _B @ game @ _B_INV


def _rot_to_blender(rx, ry, rz):
    """Single-axis game rotations (degrees) as Blender Euler angles: the mirror reverses turns about Y and Z."""
    return (rx, rz, -ry)


def gempty(name, loc=(0, 0, 0), parent=None, yaw=0.0, **extras):
    """An empty at a game-space location, turned `yaw` degrees about the vertical."""
    return empty(name, g(*loc), parent, _rot_to_blender(0, yaw, 0), **extras)


def gobj(builder, loc=(0, 0, 0), parent=None, yaw=0.0, pitch=0.0):
    """Build a mesh object placed at a game-space location (geometry is relative to its origin)."""
    ob = builder.build(parent)
    ob.location = g(*loc)
    ob.rotation_euler = tuple(math.radians(a) for a in _rot_to_blender(pitch, yaw, 0))
    return ob


def gkey(ob, clip, frames):
    """Keys an object in game terms. frames: list of (seconds, dict(loc=(x, y, z), rot=(degrees about X, Y, Z;
    one axis at a time), scale=(sx, sy, sz))). Missing channels are not keyed."""
    chans = {}
    for t, v in frames:
        f = round(t * FPS, 3)
        if "loc" in v:
            chans.setdefault("loc", []).append((f, g(*v["loc"])))
        if "rot" in v:
            chans.setdefault("rot", []).append((f, _rot_to_blender(*v["rot"])))
        if "scale" in v:
            chans.setdefault("scale", []).append((f, gs(*v["scale"])))
    rest = (ob.location.copy(), ob.rotation_euler.copy(), ob.scale.copy())
    for k, fr in chans.items():
        key_object(ob, clip, fr, **{k: fr})
    ob.location, ob.rotation_euler, ob.scale = rest


def gsample(ob, clip, duration, fn, step=1):
    """Samples fn(t) -> dict(loc/rot/scale in game terms) every `step` frames over `duration` seconds."""
    n = int(round(duration * FPS))
    frames = [(f / FPS, fn(f / FPS)) for f in list(range(0, n, step)) + [n]]
    gkey(ob, clip, frames)
    if ob.animation_data:
        for tr in ob.animation_data.nla_tracks:
            if tr.name == clip:
                for st in tr.strips:
                    for fc in st.action.fcurves:
                        for kp in fc.keyframe_points:
                            kp.interpolation = "LINEAR"
