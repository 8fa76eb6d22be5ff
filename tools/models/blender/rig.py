"""The character skeleton and its four clips.

Every character shares one bone layout so that the game can find the hat anchor by path and so that the clips
below work on all of them:

    <Root>                      armature object, named after the character (the model root)
      spine                     hips
        spine.001               belly
          spine.002             chest; arms hang from here
            spine.003           neck
              spine.004         head
                face            crown of the head: the hat seat (hats and "DefaultHat" hang here)
        thigh.L / shin.L        legs (L = the character's left, +X in Blender and glTF)
      (spine.002) upper_arm.L / forearm.L
    plus optional extra bones (ears, tails, antennae) that wobble.

Poses are written in "armature axes" (Blender: X = character's left, -Y = front, Z = up) and converted to each
bone's local rotation, so the clip code reads like stage directions.
"""
import math

import bpy
from mathutils import Euler, Matrix, Quaternion, Vector

from bkit import FPS, ease

SPINE = ["spine", "spine.001", "spine.002", "spine.003", "spine.004", "face"]
CLIPS = {  # name: (seconds, loops)
    "Idle": (2.0, True),
    "Running": (0.5, True),
    "Fall": (1.6, False),
    "Cheer": (1.2, False),
}


class Skeleton:
    """Joint positions of one character (Blender coordinates, metres, soles at z = 0)."""

    def __init__(self, hip=0.2, head_base=0.55, crown=0.95, leg_x=0.11, knee=None, ankle=0.07,
                 shoulder=(0.18, 0.45), arm_len=0.26, arm_down=55.0, extra=()):
        self.hip, self.head_base, self.crown = hip, head_base, crown
        self.leg_x, self.ankle = leg_x, ankle
        self.knee = knee if knee is not None else (hip + ankle) / 2
        self.shoulder, self.arm_len, self.arm_down = shoulder, arm_len, arm_down
        self.extra = list(extra)  # (name, head, tail, parent)
        h, b = hip, head_base
        self.spine_z = [h, h + (b - h) * 0.35, h + (b - h) * 0.7, h + (b - h) * 0.92, b, crown, crown + 0.12]

    def arm_points(self, side):
        sx, sz = self.shoulder
        a = math.radians(self.arm_down)
        d = Vector((side * math.cos(a), 0.0, -math.sin(a)))
        s = Vector((side * sx, 0.0, sz))
        return s, s + d * (self.arm_len * 0.5), s + d * self.arm_len

    def leg_points(self, side):
        x = side * self.leg_x
        return Vector((x, 0, self.hip)), Vector((x, -0.005, self.knee)), Vector((x, 0, self.ankle))

    def spine_weights(self, z, lo=0, hi=4):
        """Smooth weights over spine bones lo..hi for a point at height z (tent functions on bone centres)."""
        zs = self.spine_z
        centres = [(zs[i] + zs[i + 1]) / 2 for i in range(lo, hi + 1)]
        if z <= centres[0]:
            return {SPINE[lo]: 1.0}
        if z >= centres[-1]:
            return {SPINE[hi]: 1.0}
        for i in range(len(centres) - 1):
            if centres[i] <= z <= centres[i + 1]:
                t = (z - centres[i]) / max(1e-6, centres[i + 1] - centres[i])
                t = t * t * (3 - 2 * t)
                return {SPINE[lo + i]: 1 - t, SPINE[lo + i + 1]: t}
        return {SPINE[hi]: 1.0}


def limb_weights(a, b, upper, lower, blend=(0.4, 0.6)):
    """Weights for a two-bone limb from a to b: upper bone near a, lower bone near b, blended at the joint."""
    a, b = Vector(a), Vector(b)
    d = b - a
    ln2 = max(1e-9, d.length_squared)

    def fn(co):
        u = (Vector(co) - a).dot(d) / ln2
        t = ease((u - blend[0]) / (blend[1] - blend[0]))
        return {upper: 1 - t, lower: t}
    return fn


def build_armature(name, sk):
    arm = bpy.data.armatures.new(name + "Armature")
    ob = bpy.data.objects.new(name, arm)
    bpy.context.scene.collection.objects.link(ob)
    bpy.context.view_layer.objects.active = ob
    bpy.ops.object.mode_set(mode="EDIT")
    eb = arm.edit_bones
    prev = None
    for i, bname in enumerate(SPINE):
        b = eb.new(bname)
        b.head = (0, 0, sk.spine_z[i])
        b.tail = (0, 0, sk.spine_z[i + 1])
        if prev:
            b.parent = prev
            b.use_connect = True
        prev = b
    for side, sfx in ((1, ".L"), (-1, ".R")):
        hip, knee, ankle = sk.leg_points(side)
        t = eb.new("thigh" + sfx)
        t.head, t.tail, t.parent = hip, knee, eb["spine"]
        s = eb.new("shin" + sfx)
        s.head, s.tail, s.parent, s.use_connect = knee, ankle, t, True
        sh, el, hand = sk.arm_points(side)
        u = eb.new("upper_arm" + sfx)
        u.head, u.tail, u.parent = sh, el, eb["spine.002"]
        f = eb.new("forearm" + sfx)
        f.head, f.tail, f.parent, f.use_connect = el, hand, u, True
    for bname, head, tail, parent in sk.extra:
        b = eb.new(bname)
        b.head, b.tail, b.parent = head, tail, eb[parent]
    for b in eb:
        b.roll = 0.0
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in ob.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return ob


# ------------------------------------------------------------------------------------------------------ posing

def _rot(deg):
    x, y, z = (math.radians(a) for a in deg)
    return Euler((x, y, z), "XYZ").to_matrix()


def pose(ob, spec):
    """spec: bone -> dict(rot=(x, y, z) degrees about armature axes, loc=(x, y, z) armature axes, scl=(..))."""
    for pb in ob.pose.bones:
        s = spec.get(pb.name, {})
        b = pb.bone.matrix_local.to_3x3()
        bi = b.inverted()
        r = _rot(s.get("rot", (0, 0, 0)))
        pb.rotation_quaternion = (bi @ r @ b).to_quaternion()
        pb.location = bi @ Vector(s.get("loc", (0, 0, 0)))
        pb.scale = s.get("scl", (1, 1, 1))


def key_all(ob, frame):
    for pb in ob.pose.bones:
        pb.keyframe_insert("rotation_quaternion", frame=frame)
        pb.keyframe_insert("location", frame=frame)
        pb.keyframe_insert("scale", frame=frame)


def make_clips(ob, sk, style):
    """Creates the four clips as NLA tracks on the armature, each sampled at 30 fps."""
    ad = ob.animation_data_create()
    for clip, (seconds, _) in CLIPS.items():
        action = bpy.data.actions.new(clip)
        ad.action = action
        n = int(round(seconds * FPS))
        for f in range(n + 1):
            t = f / FPS
            pose(ob, POSES[clip](t, seconds, sk, style, ob))
            key_all(ob, f)
        for fc in action.fcurves:
            for kp in fc.keyframe_points:
                kp.interpolation = "LINEAR"
        ad.action = None
        tr = ad.nla_tracks.new()
        tr.name = clip
        tr.strips.new(clip, 0, action)
        tr.mute = True
    pose(ob, {})


def _arms(spec, raise_l, raise_r, swing_l=0.0, swing_r=0.0, bend_l=0.0, bend_r=0.0):
    """Arm helpers: raise = out and up (degrees), swing = forward, bend = elbow bends forward."""
    spec["upper_arm.L"] = {"rot": (-swing_l, -raise_l, 0)}
    spec["upper_arm.R"] = {"rot": (-swing_r, raise_r, 0)}
    spec["forearm.L"] = {"rot": (-bend_l, 0, 0)}
    spec["forearm.R"] = {"rot": (-bend_r, 0, 0)}


def _legs(spec, swing_l, swing_r, knee_l=0.0, knee_r=0.0):
    spec["thigh.L"] = {"rot": (-swing_l, 0, 0)}
    spec["thigh.R"] = {"rot": (-swing_r, 0, 0)}
    spec["shin.L"] = {"rot": (knee_l, 0, 0)}
    spec["shin.R"] = {"rot": (knee_r, 0, 0)}


def pose_idle(t, T, sk, st, ob):
    w = 2 * math.pi / T
    b = (1 - math.cos(w * t)) / 2  # breath in 0..1
    spec = {
        "spine": {"loc": (0, 0, -0.006 * b)},
        "spine.001": {"scl": (1 + 0.035 * b, 1 + 0.02 * b, 1 + 0.035 * b)},
        "spine.002": {"rot": (-1.5 * b, 0, 0), "scl": (1 + 0.02 * b, 1, 1 + 0.02 * b)},
        "spine.004": {"rot": (-2.5 * b, 3.0 * math.sin(w * t), 0)},
    }
    _arms(spec, 5 * b, 5 * b, 3 * math.sin(w * t), -3 * math.sin(w * t), 8, 8)
    _wobble(ob, spec, 5, w, t, 0)
    return spec


def pose_running(t, T, sk, st, ob):
    p = 2 * math.pi * t / T
    sp, cp = math.sin(p), math.cos(p)
    stride = st.get("stride", 42)
    spec = {
        "spine": {"rot": (st.get("lean", 12), 0, 7 * sp), "loc": (0, 0, 0.035 * abs(math.sin(p)))},
        "spine.002": {"rot": (2, 0, -12 * sp)},
        "spine.004": {"rot": (-7, 0, 4 * sp)},
    }
    _legs(spec, stride * sp, -stride * sp, 18 + 55 * max(0.0, cp), 18 + 55 * max(0.0, -cp))
    arm = st.get("arm_swing", 50)
    _arms(spec, 18, 18, -arm * sp, arm * sp, 55, 55)
    _wobble(ob, spec, 12, 4 * math.pi / T, t, -8)
    return spec


def _wobble(ob, spec, amp, speed, t, base):
    """Secondary motion for the extra bones (ears, tails, antennae): a swing about their side axis."""
    for pb in ob.pose.bones:
        n = pb.name
        if n in SPINE or n.split(".")[0] in ("thigh", "shin", "upper_arm", "forearm"):
            continue
        ph = (sum(map(ord, n)) % 7) * 0.7
        spec[n] = {"rot": (base + amp * math.sin(speed * t + ph), 0, 0)}


def pose_fall(t, T, sk, st, ob):
    k = ease(t / 0.7)
    flail = 2 * math.pi * 4.0 * t
    spec = {
        "spine": {"rot": (-62 * k, 0, 6 * math.sin(flail * 0.5)), "loc": (0, 0, -0.04 * k)},
        "spine.002": {"rot": (-8 * k, 0, 0)},
        "spine.004": {"rot": (18 * k, 0, 0)},
    }
    _arms(spec, 105 + 40 * math.sin(flail), 105 + 40 * math.sin(flail + math.pi),
          45 + 25 * math.sin(flail * 0.5), 45 - 25 * math.sin(flail * 0.5),
          30 + 25 * math.sin(flail + 1), 30 + 25 * math.sin(flail + 2))
    kick = 2 * math.pi * 3.0 * t
    _legs(spec, 25 * k + 22 * math.sin(kick), 25 * k + 22 * math.sin(kick + math.pi),
          25 + 20 * math.sin(kick + 1), 25 + 20 * math.sin(kick + 2))
    _wobble(ob, spec, 25, 2 * math.pi * 4, t, 10)
    return spec


def pose_cheer(t, T, sk, st, ob):
    # crouch 0-0.2, jump 0.2-0.65 (peak ~0.42), land 0.65-0.85, settle to rest by 1.2
    jump = st.get("jump", 0.32)
    if t < 0.2:
        z, crouch = -0.06 * ease(t / 0.2), ease(t / 0.2)
    elif t < 0.65:
        u = (t - 0.2) / 0.45
        z, crouch = -0.06 + (jump + 0.06) * (4 * u * (1 - u)) + 0.06 * u, 1 - ease(u * 3)
    elif t < 0.85:
        u = (t - 0.65) / 0.2
        z, crouch = -0.05 * math.sin(math.pi * u), 0.6 * math.sin(math.pi * u)
    else:
        z, crouch = 0.0, 0.0
    up = ease(t / 0.25) * (1 - ease((t - 0.9) / 0.3))
    wave = 15 * math.sin(2 * math.pi * 3 * t) * up
    spec = {
        "spine": {"loc": (0, 0, z), "rot": (6 * crouch, 0, 0),
                  "scl": (1 + 0.06 * crouch, 1 - 0.06 * crouch, 1 + 0.06 * crouch)},
        "spine.002": {"rot": (-6 * up, 0, 0)},
        "spine.004": {"rot": (-12 * up, 0, 0)},
    }
    _arms(spec, 10 + 105 * up + wave, 10 + 105 * up - wave, 30 * up, 30 * up, 25 * up, 25 * up)
    _legs(spec, 35 * crouch + 10 * up, 35 * crouch - 5 * up, 60 * crouch + 25 * up, 60 * crouch + 15 * up)
    _wobble(ob, spec, 15 * up + 2, 2 * math.pi * 3, t, 0)
    return spec


POSES = {"Idle": pose_idle, "Running": pose_running, "Fall": pose_fall, "Cheer": pose_cheer}
