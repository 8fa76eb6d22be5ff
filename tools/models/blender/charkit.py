"""Building blocks for the cast: a character is one skinned "Body" mesh on the shared skeleton (rig.py).

A design function creates a `Char`, adds parts (body blobs, a head, eyes, mouth, ears, limbs...) and calls
`finish()`, which builds the armature, binds the mesh, authors the clips and exports Characters/<Name>.glb.
Coordinates are Blender's: Z up, the character faces -Y, +X is its left side, soles at z = 0.
"""
import math
import os

import bpy
from mathutils import Matrix, Vector

import bkit
import rig
from bkit import M, MeshBuilder

NO_OUTLINE = 0.0


def orient(n, up=(0, 0, 1)):
    """4x4 rotation whose local Z is `n` and local Y leans toward `up`."""
    z = Vector(n).normalized()
    u = Vector(up)
    if abs(z.dot(u)) > 0.98:
        u = Vector((0, 1, 0))
    x = u.cross(z).normalized()
    y = z.cross(x).normalized()
    m = Matrix((x, y, z)).transposed()
    return m.to_4x4()


def at(p, n, scale=(1, 1, 1), spin=0.0):
    """Place a unit primitive at p with local Z along n; `spin` turns it about n (degrees)."""
    if isinstance(scale, (int, float)):
        scale = (scale,) * 3
    return (Matrix.Translation(p) @ orient(n) @ Matrix.Rotation(math.radians(spin), 4, "Z") @
            Matrix.Diagonal((scale[0], scale[1], scale[2], 1.0)))


class Char:
    def __init__(self, name, sk, style=None):
        bkit._materials.clear()
        self.name, self.sk = name, sk
        self.style = style or {}
        self.mb = MeshBuilder("Body")
        self.head_c, self.head_r = Vector((0, 0, (sk.head_base + sk.crown) / 2)), Vector((0.28, 0.27, 0.26))
        self.mats = {}

    # -- materials
    def mat(self, key, color, outline=bkit.DEFAULT_OUTLINE, **kw):
        return bkit.material("%s_%s" % (self.name, key), color, outline=outline, **kw)

    # -- weights
    def spine_w(self, lo=0, hi=2):
        return lambda co: self.sk.spine_weights(co.z, lo, hi)

    # -- parts
    def blob(self, center, radii, mat, lo=0, hi=2, segs=20, rings=14):
        return self.mb.sphere(M(center, scale=radii), mat, self.spine_w(lo, hi), segs, rings)

    def head(self, center, radii, mat, segs=22, rings=16, bone="spine.004"):
        self.head_c, self.head_r = Vector(center), Vector(radii)
        return self.mb.sphere(M(center, scale=radii), mat, bone, segs, rings)

    def rigid(self, kind, matrix, mat, bone="spine.004", **kw):
        return getattr(self.mb, kind)(matrix=matrix, mat=mat, weights=bone, **kw)

    def surf(self, az, el, out=0.0, c=None, r=None):
        """Point and normal on the head ellipsoid; az 0 = front, + toward the character's left; el up."""
        c = Vector(c) if c is not None else self.head_c
        r = Vector(r) if r is not None else self.head_r
        a, e = math.radians(az), math.radians(el)
        d = Vector((math.sin(a) * math.cos(e), -math.cos(a) * math.cos(e), math.sin(e)))
        p = c + Vector((d.x * r.x, d.y * r.y, d.z * r.z))
        n = Vector(((p - c).x / r.x ** 2, (p - c).y / r.y ** 2, (p - c).z / r.z ** 2)).normalized()
        return p + n * out, n

    # -- face
    def eyes(self, kind="round", az=24, el=8, size=0.06, pupil="#1d1b2c", white="#ffffff", bone="spine.004",
             c=None, r=None, tall=1.15, look=(0, 0), out=0.0):
        wm = self.mat("EyeWhite", white, NO_OUTLINE, rough=0.3)
        pm = self.mat("Pupil", pupil, NO_OUTLINE, rough=0.2)
        gm = self.mat("Glint", "#ffffff", NO_OUTLINE, rough=0.1)
        for side in (1, -1):
            p, n = self.surf(side * az, el, out, c, r)
            e = size
            if kind == "round":
                self.mb.sphere(at(p, n, (e, e * tall, e * 0.55)), wm, bone, 14, 10)
                pp = p + n * (e * 0.32) + Vector((look[0] * e * 0.2, 0, look[1] * e * 0.2 - e * 0.08))
                self.mb.sphere(at(pp, n, (e * 0.62, e * 0.74 * tall, e * 0.4)), pm, bone, 12, 8)
                self.mb.sphere(at(pp + n * (e * 0.25) + Vector((-0.3 * e * side * 0 - 0.22 * e, 0, 0.3 * e)), n,
                                  e * 0.22), gm, bone, 8, 6)
            elif kind == "dot":
                self.mb.sphere(at(p, n, (e * 0.7, e * 0.85 * tall, e * 0.45)), pm, bone, 12, 8)
                self.mb.sphere(at(p + n * (e * 0.3) + Vector((-0.2 * e, 0, 0.28 * e)), n, e * 0.2), gm, bone, 8, 6)
            elif kind == "big":  # alien-style almond eyes
                self.mb.sphere(at(p, n, (e * 1.0, e * 1.35, e * 0.45), spin=side * 25), pm, bone, 16, 10)
                self.mb.sphere(at(p + n * (e * 0.3) + Vector((-0.3 * e, 0, 0.45 * e)), n, e * 0.28), gm, bone, 8, 6)
                self.mb.sphere(at(p + n * (e * 0.3) + Vector((0.25 * e, 0, -0.4 * e)), n, e * 0.13), gm, bone, 8, 6)
            elif kind == "happy":  # closed, smiling eyes
                self.mb.torus(at(p + n * 0.004, n, 1.0), pm, major=e * 0.75, minor=e * 0.2, segs=10, tube=6,
                              arc=180, weights=bone)
            elif kind == "ring":  # owl eyes: coloured ring round a big pupil
                rm = self.mat("EyeRing", self.style.get("ring", "#ffb020"), NO_OUTLINE)
                self.mb.sphere(at(p, n, (e * 1.3, e * 1.3, e * 0.45)), rm, bone, 16, 10)
                self.mb.sphere(at(p + n * e * 0.25, n, (e * 0.95, e * 0.95, e * 0.4)), wm, bone, 16, 10)
                self.mb.sphere(at(p + n * e * 0.5, n, (e * 0.6, e * 0.6, e * 0.35)), pm, bone, 12, 8)
                self.mb.sphere(at(p + n * e * 0.75 + Vector((-0.2 * e, 0, 0.25 * e)), n, e * 0.2), gm, bone, 8, 6)

    def mouth(self, kind="smile", el=-22, width=0.07, az=0, color="#3a1420", bone="spine.004", c=None, r=None,
              out=0.0):
        mm = self.mat("Mouth", color, NO_OUTLINE, rough=0.4)
        p, n = self.surf(az, el, out, c, r)
        if kind == "smile":
            self.mb.torus(at(p + n * 0.003, n, 1.0, spin=200), mm, major=width, minor=width * 0.16, segs=12, tube=6,
                          arc=140, weights=bone)
        elif kind == "open":
            self.mb.sphere(at(p, n, (width, width * 0.75, width * 0.35)), mm, bone, 14, 8)
            tm = self.mat("Tongue", "#ff6f8e", NO_OUTLINE)
            self.mb.sphere(at(p + n * width * 0.2 + Vector((0, 0, -width * 0.35)), n,
                              (width * 0.55, width * 0.35, width * 0.2)), tm, bone, 10, 6)
        elif kind == "grin":  # wide open smile with teeth line
            self.mb.sphere(at(p, n, (width, width * 0.55, width * 0.3)), mm, bone, 16, 8)
            wm = self.mat("Teeth", "#ffffff", NO_OUTLINE)
            self.mb.sphere(at(p + n * width * 0.12 + Vector((0, 0, width * 0.28)), n,
                              (width * 0.85, width * 0.18, width * 0.2)), wm, bone, 12, 6)
        elif kind == "o":
            self.mb.torus(at(p + n * 0.003, n, 1.0), mm, major=width * 0.5, minor=width * 0.18, segs=12, tube=6,
                          weights=bone)
        elif kind == "cat":  # the "w" mouth
            for side in (1, -1):
                q = p + Vector((side * width * 0.5, 0, 0))
                self.mb.torus(at(q + n * 0.003, n, 1.0, spin=200), mm, major=width * 0.5, minor=width * 0.13,
                              segs=8, tube=5, arc=140, weights=bone)

    def cheeks(self, color="#ff8fab", az=42, el=-10, size=0.045, bone="spine.004"):
        cm = self.mat("Cheek", color, NO_OUTLINE, rough=0.8)
        for side in (1, -1):
            p, n = self.surf(side * az, el)
            self.mb.sphere(at(p, n, (size, size * 0.7, size * 0.3)), cm, bone, 12, 6)

    # -- limbs
    def arms(self, mat, hand_mat=None, radius=0.05, hand=0.062, kind="tube"):
        sk = self.sk
        for side, sfx in ((1, ".L"), (-1, ".R")):
            s, el, h = sk.arm_points(side)
            w = rig.limb_weights(s, h, "upper_arm" + sfx, "forearm" + sfx)
            if kind == "tube":
                self.mb.tube([s - (h - s) * 0.1, el, h], [radius * 1.05, radius * 0.95, radius * 0.9], mat,
                             segs=10, weights=w)
                self.mb.sphere(M(h + (h - s).normalized() * hand * 0.3, scale=hand), hand_mat or mat,
                               "forearm" + sfx, 12, 8)
            elif kind == "flipper":  # flat paddle, penguin/shark
                d = (h - s)
                mid = s + d * 0.55
                m = (Matrix.Translation(mid) @ orient(Vector((0, -1, 0)), up=d) @
                     Matrix.Diagonal((radius * 0.9, d.length * 0.62, radius * 2.2, 1)))
                self.mb.sphere(m, mat, w, 14, 10)
            elif kind == "wing":  # chick/owl: feathery wing
                d = (h - s)
                mid = s + d * 0.5
                m = (Matrix.Translation(mid + Vector((0, 0.02, 0))) @ orient(Vector((0, -1, 0)), up=d) @
                     Matrix.Diagonal((radius * 2.0, d.length * 0.6, radius * 0.8, 1)))
                self.mb.sphere(m, mat, w, 14, 10)
            elif kind == "stick":  # snowman twig arms
                self.mb.tube([s - (h - s) * 0.15, el, h + (h - s) * 0.25], [radius, radius * 0.8, radius * 0.6],
                             mat, segs=6, weights=w, smooth=False)
                f = h + (h - s) * 0.1
                for k in (-1, 1):
                    self.mb.tube([f, f + Vector((side * 0.05, 0, 0.06 + k * 0.03 * 0))
                                  + Vector((0, 0, 0.0)) + Vector((0, 0, k * 0.03))], [radius * 0.6, radius * 0.4],
                                 mat, segs=5, weights="forearm" + sfx, smooth=False)
            elif kind == "tentacle":
                pts = [s, el + Vector((0, -0.02, -0.02)), h + Vector((side * 0.03, -0.03, -0.02)),
                       h + Vector((side * 0.07, -0.05, 0.03))]
                self.mb.tube(pts, [radius * 1.2, radius, radius * 0.7, radius * 0.2], mat, segs=10, weights=w)

    def legs(self, mat, foot_mat=None, radius=0.06, foot=(0.075, 0.1, 0.05), kind="tube", foot_forward=0.03):
        sk = self.sk
        for side, sfx in ((1, ".L"), (-1, ".R")):
            hip, knee, ankle = sk.leg_points(side)
            w = rig.limb_weights(hip, ankle, "thigh" + sfx, "shin" + sfx)
            if kind == "tube":
                self.mb.tube([hip + Vector((0, 0, 0.04)), knee, ankle], [radius, radius * 0.95, radius * 0.9], mat,
                             segs=10, weights=w)
            if foot:
                self.mb.sphere(M((ankle.x, ankle.y - foot_forward, foot[2] * 0.95), scale=foot),
                               foot_mat or mat, "shin" + sfx, 14, 8)

    # -- output
    def finish(self, default_hat=None, out_dir=None):
        """Build the armature, bind the body, author the clips and export the .glb."""
        arm = rig.build_armature(self.name, self.sk)
        body = self.mb.build(parent=arm)
        mod = body.modifiers.new("Armature", "ARMATURE")
        mod.object = arm
        if default_hat is not None:
            hat_builder = default_hat
            hat = hat_builder.build()
            hat.name = "DefaultHat"
            hat.data.name = "DefaultHat"
            hat.parent = arm
            hat.parent_type = "BONE"
            hat.parent_bone = "face"
            # keep the hat's world placement: its origin is the seat, i.e. the face bone's head
            seat = arm.matrix_world @ arm.data.bones["face"].head_local
            bpy.context.view_layer.update()
            hat.matrix_world = Matrix.Translation(seat)
        rig.make_clips(arm, self.sk, self.style)
        out_dir = out_dir or os.path.join(bkit.MODELS_DIR, "..", "..", "assets", "Characters")
        path = os.path.abspath(os.path.join(out_dir, self.name + ".glb"))
        extras = {
            "animations": {clip: {"loop": loops} for clip, (_, loops) in rig.CLIPS.items()},
            "nodes": {self.name: {"height": round(self.height(), 3),
                                  "seat": round(self.sk.crown, 3)}},
        }
        bkit.export(path, extras)
        return path

    def height(self):
        me = bpy.data.objects["Body"].data
        return max(v.co.z for v in me.vertices)
