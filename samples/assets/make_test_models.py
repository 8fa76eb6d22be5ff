#!/usr/bin/env python3
"""Writes the small glTF binaries the samples and render tests use until (and besides) the real cast:

  TestBean.glb  a bean-shaped character, skinned to the hat-bone chain spine/spine.001/.../spine.004/face, with
                the clips Idle, Running, Fall (linear keys) and Cheer (cubic-spline keys), body material extras
                "_Color" and "_OtlWidth", and eyes on the head bone
  TestHat.glb   a party hat (cone and brim) whose origin is its seat

Plain Python, no Blender: the files are small and fully determined by this script (run it again to rebuild).
glTF axes: +Y up, the character faces +Z.
"""
import json
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

SPINE = ["spine", "spine.001", "spine.002", "spine.003", "spine.004", "face"]
BONE_Y = [0.22, 0.36, 0.50, 0.62, 0.72, 1.02]  # heights of the bone heads, metres


class Glb:
    def __init__(self):
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "brello make_test_models.py"},
                    "buffers": [], "bufferViews": [], "accessors": [], "meshes": [], "nodes": [],
                    "materials": [], "scenes": [{"nodes": []}], "scene": 0}

    def _view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin.extend(data)
        self.doc["bufferViews"].append(view)
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, values, kind, component=5126, target=None, minmax=False, normalized=False):
        """values: list of tuples (or numbers for SCALAR)."""
        size = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[kind]
        fmt = {5126: "f", 5125: "I", 5123: "H", 5121: "B"}[component]
        flat = []
        for v in values:
            flat.extend(v if isinstance(v, (list, tuple)) else [v])
        data = struct.pack("<%d%s" % (len(flat), fmt), *flat)
        acc = {"bufferView": self._view(data, target), "componentType": component, "count": len(values),
               "type": kind}
        if normalized:
            acc["normalized"] = True
        if minmax:
            rows = [v if isinstance(v, (list, tuple)) else (v,) for v in values]
            cols = [[v[i] for v in rows] for i in range(size)]
            acc["min"] = [min(c) for c in cols]
            acc["max"] = [max(c) for c in cols]
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    def node(self, **fields):
        self.doc["nodes"].append(fields)
        return len(self.doc["nodes"]) - 1

    def material(self, name, color, outline, extras_extra=None):
        extras = {"_Color": list(color), "_OtlWidth": outline}
        extras.update(extras_extra or {})
        linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in color[:3]]
        self.doc["materials"].append({"name": name, "pbrMetallicRoughness": {
            "baseColorFactor": linear + [color[3]], "metallicFactor": 0.0, "roughnessFactor": 0.7},
            "extras": extras})
        return len(self.doc["materials"]) - 1

    def write(self, path):
        self.doc["buffers"] = [{"byteLength": len(self.bin)}]
        text = json.dumps(self.doc, separators=(",", ":")).encode()
        while len(text) % 4:
            text += b" "
        while len(self.bin) % 4:
            self.bin.append(0)
        total = 12 + 8 + len(text) + 8 + len(self.bin)
        with open(path, "wb") as f:
            f.write(struct.pack("<III", 0x46546C67, 2, total))
            f.write(struct.pack("<II", len(text), 0x4E4F534A))
            f.write(text)
            f.write(struct.pack("<II", len(self.bin), 0x004E4942))
            f.write(self.bin)
        print("wrote", path, total, "bytes")


def lathe(profile, segs, y_offset=0.0, center=(0.0, 0.0, 0.0), scale=(1.0, 1.0, 1.0)):
    """Revolve (radius, y) about Y; returns positions, normals, triangles (CCW seen from outside)."""
    pos, nrm, tri = [], [], []
    for i, (r, y) in enumerate(profile):
        # the normal of a surface of revolution: from the profile's slope
        r0, y0 = profile[max(i - 1, 0)]
        r1, y1 = profile[min(i + 1, len(profile) - 1)]
        dr, dy = r1 - r0, y1 - y0
        ny, nr = -dr, dy
        ln = math.hypot(nr, ny) or 1.0
        nr, ny = nr / ln, ny / ln
        for s in range(segs + 1):
            a = 2 * math.pi * s / segs
            c, sn = math.cos(a), math.sin(a)
            pos.append((center[0] + r * sn * scale[0], center[1] + (y + y_offset) * scale[1],
                        center[2] + r * c * scale[2]))
            n = (nr * sn / scale[0], ny / scale[1], nr * c / scale[2])
            ln = math.sqrt(sum(x * x for x in n)) or 1.0
            nrm.append(tuple(x / ln for x in n))
    for i in range(len(profile) - 1):
        for s in range(segs):
            a = i * (segs + 1) + s
            b = a + segs + 1
            tri.extend([(a, a + 1, b + 1), (a, b + 1, b)])
    return pos, nrm, tri


def quat_axis(axis, degrees):
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def bean():
    g = Glb()
    body_mat = g.material("Body", (1.0, 0.55, 0.1, 1.0), 0.02)
    eye_mat = g.material("Eyes", (0.08, 0.07, 0.12, 1.0), 0.0)

    # Body: a bean from the soles (y = 0) to the crown (y = 1.05).
    prof = []
    n = 18
    for i in range(n + 1):
        t = i / n
        y = t * 1.05
        r = 0.34 * math.sin(math.pi * (0.02 + 0.96 * t)) ** 0.6 + 0.02
        if i == 0 or i == n:
            r = 0.0
        prof.append((r, y))
    pos, nrm, tri = lathe(prof, 24)
    joints, weights = [], []
    for p in pos:
        y = p[1]
        # tent weights between the centres of the spine bones 0..4
        centres = [(BONE_Y[i] + BONE_Y[i + 1]) / 2 for i in range(5)]
        if y <= centres[0]:
            j, w = (0, 0), (1.0, 0.0)
        elif y >= centres[-1]:
            j, w = (4, 0), (1.0, 0.0)
        else:
            for k in range(4):
                if centres[k] <= y <= centres[k + 1]:
                    t = (y - centres[k]) / (centres[k + 1] - centres[k])
                    j, w = (k, k + 1), (1 - t, t)
                    break
        joints.append((j[0], j[1], 0, 0))
        weights.append((w[0], w[1], 0.0, 0.0))

    # Eyes: two small spheres on the front of the head, rigid on spine.004.
    epos, enrm, etri = [], [], []
    for side in (-1, 1):
        sp, sn, st = lathe([(0.0, -1.0)] + [(math.sin(math.pi * k / 8), -math.cos(math.pi * k / 8))
                                             for k in range(1, 8)] + [(0.0, 1.0)], 12,
                           center=(side * 0.11, 0.80, 0.285), scale=(0.055, 0.075, 0.04))
        base = len(epos)
        epos += sp
        enrm += sn
        etri += [(a + base, b + base, c + base) for a, b, c in st]
    ejoints = [(4, 0, 0, 0)] * len(epos)
    eweights = [(1.0, 0.0, 0.0, 0.0)] * len(epos)

    def prim(p, nm, t, jn, wt, mat):
        return {"attributes": {
            "POSITION": g.accessor(p, "VEC3", target=34962, minmax=True),
            "NORMAL": g.accessor(nm, "VEC3", target=34962),
            "JOINTS_0": g.accessor(jn, "VEC4", component=5123, target=34962),
            "WEIGHTS_0": g.accessor(wt, "VEC4", target=34962)},
            "indices": g.accessor([i for tr in t for i in tr], "SCALAR", component=5123, target=34963),
            "material": mat}

    g.doc["meshes"].append({"name": "Body", "primitives": [prim(pos, nrm, tri, joints, weights, body_mat),
                                                           prim(epos, enrm, etri, ejoints, eweights, eye_mat)]})

    # Skeleton: a chain of nodes, each placed relative to its parent.
    bone_nodes = []
    for i, name in enumerate(SPINE):
        y = BONE_Y[i] - (BONE_Y[i - 1] if i else 0.0)
        bone_nodes.append(g.node(name=name, translation=[0.0, y, 0.0]))
    for a, b in zip(bone_nodes, bone_nodes[1:]):
        g.doc["nodes"][a]["children"] = [b]
    body = g.node(name="Body", mesh=0, skin=0)
    root = g.node(name="TestBean", children=[bone_nodes[0], body],
                  extras={"height": 1.05, "seat": BONE_Y[-1]})
    g.doc["scenes"][0]["nodes"] = [root]

    # Inverse bind matrices: bone heads at (0, BONE_Y[i], 0) in the model, no rotation.
    ibms = []
    for i in range(len(SPINE)):
        m = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -BONE_Y[i], 0, 1]
        ibms.append(tuple(float(x) for x in m))
    g.doc["skins"] = [{"name": "Skeleton", "joints": bone_nodes[:5] + [bone_nodes[5]],
                       "inverseBindMatrices": g.accessor(ibms, "MAT4"), "skeleton": bone_nodes[0]}]

    # Clips. Channels per bone: rotation keys (degrees about an axis) and the hip's translation.
    anims = []

    def clip(name, duration, samples, fn, loop, interpolation="LINEAR"):
        """fn(t) -> {bone: {"r": (axis, deg), "t": (x, y, z)}}."""
        times = [duration * k / samples for k in range(samples + 1)]
        tracks = {}
        for t in times:
            for bone, ch in fn(t).items():
                for key, val in ch.items():
                    tracks.setdefault((bone, key), []).append(val)
        samplers, channels = [], []
        tacc = g.accessor(times, "SCALAR", minmax=True)
        for (bone, key), vals in tracks.items():
            if key == "r":
                out = [quat_axis(a, d) for a, d in vals]
                kind = "VEC4"
            else:
                out = [tuple(v) for v in vals]
                kind = "VEC3"
            if interpolation == "CUBICSPLINE":
                # zero tangents: eases in and out of every key
                zero = tuple(0.0 for _ in out[0])
                out = [x for v in out for x in (zero, v, zero)]
            samplers.append({"input": tacc, "output": g.accessor(out, kind), "interpolation": interpolation})
            channels.append({"sampler": len(samplers) - 1,
                             "target": {"node": bone_nodes[SPINE.index(bone)],
                                        "path": "rotation" if key == "r" else "translation"}})
        anims.append({"name": name, "samplers": samplers, "channels": channels, "extras": {"loop": loop}})

    hip = BONE_Y[0]
    Z, X, Y = (0, 0, 1), (1, 0, 0), (0, 1, 0)

    def idle(t):
        w = math.sin(2 * math.pi * t / 2.0)
        return {"spine": {"t": (0.0, hip + 0.015 * math.sin(4 * math.pi * t / 2.0), 0.0), "r": (Z, 3 * w)},
                "spine.002": {"r": (Z, 3 * w)}, "spine.004": {"r": (Z, -4 * w)}}

    def running(t):
        p = 2 * math.pi * t / 0.5
        return {"spine": {"t": (0.0, hip + 0.07 * abs(math.sin(p)), 0.0), "r": (Y, 12 * math.sin(p))},
                "spine.002": {"r": (X, 14.0)}, "spine.004": {"r": (Z, 5 * math.sin(p))}}

    def fall(t):
        k = min(1.0, t / 0.8)
        k = k * k * (3 - 2 * k)
        return {"spine": {"t": (0.0, hip - 0.12 * k, -0.1 * k), "r": (X, -75 * k)},
                "spine.004": {"r": (X, -20 * k)}}

    def cheer(t):
        jump = max(0.0, math.sin(math.pi * t / 0.6)) if t < 0.6 else max(0.0, math.sin(math.pi * (t - 0.6) / 0.6))
        return {"spine": {"t": (0.0, hip + 0.25 * jump, 0.0)},
                "spine.004": {"r": (X, -15 * jump)}, "spine.002": {"r": (Z, 8 * math.sin(2 * math.pi * t / 1.2))}}

    clip("Idle", 2.0, 16, idle, True)
    clip("Running", 0.5, 8, running, True)
    clip("Fall", 1.0, 10, fall, False)
    clip("Cheer", 1.2, 12, cheer, False, "CUBICSPLINE")
    g.doc["animations"] = anims
    g.write(os.path.join(HERE, "TestBean.glb"))


def hat():
    g = Glb()
    red = g.material("Hat", (0.9, 0.12, 0.25, 1.0), 0.02)
    band = g.material("Band", (1.0, 0.85, 0.1, 1.0), 0.02)
    cone_p, cone_n, cone_t = lathe([(0.17, 0.02), (0.12, 0.12), (0.06, 0.24), (0.0, 0.36)], 20)
    brim_p, brim_n, brim_t = lathe([(0.0, -0.01), (0.2, 0.0), (0.21, 0.015), (0.2, 0.03), (0.0, 0.03)], 20)

    def prim(p, nm, t, mat):
        return {"attributes": {"POSITION": g.accessor(p, "VEC3", target=34962, minmax=True),
                               "NORMAL": g.accessor(nm, "VEC3", target=34962)},
                "indices": g.accessor([i for tr in t for i in tr], "SCALAR", component=5123, target=34963),
                "material": mat}

    g.doc["meshes"].append({"name": "Hat", "primitives": [prim(cone_p, cone_n, cone_t, red),
                                                          prim(brim_p, brim_n, brim_t, band)]})
    root = g.node(name="TestHat", mesh=0)
    g.doc["scenes"][0]["nodes"] = [root]
    g.write(os.path.join(HERE, "TestHat.glb"))


if __name__ == "__main__":
    bean()
    hat()
