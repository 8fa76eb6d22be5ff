#!/usr/bin/env python3
"""Checks the committed 3D models for everything the game's code relies on (standard library only).

    check_models.py <assets_dir> [--node-modules DIR]

Reads the JSON chunk (and, where values matter, the binary chunk) of each .glb directly:
  * characters: the hat anchor path spine/spine.001/spine.002/spine.003/spine.004/face right below the root,
    a skinned body with JOINTS_0/WEIGHTS_0 whose weights are real, the clips Idle/Running/Fall/Cheer with
    non-zero length that move arms and legs, "DefaultHat" (if any) under the face bone, toon material extras;
  * hats: a mesh at or below the root, material extras;
  * characters and hats: every mesh names its low-detail copy, whose parts, vertices and closed edges are the
    full mesh's;
  * the arena: Area0/Area1 where the press expects them (game x = -1.45 / +1.45; the file stores x negated,
    because the engine negates x on import), 10 or more spots each, their own "Open" clip,
    seven start spots, the UFO's hover and capture anchors;
  * devices: the press's "Fire" landing 0.9 s in, the UFO's "Move" clip and its PlayAudio/GoBack events,
    the answer pad's splash;
  * the match scenery: its props' loops, nothing in the camera's view of the arena, nothing of the Factory's
    hall behind its back wall;
  * the chest's lid and sprite anchors, the home map path's level blocks and labels;
  * the world map: a node per country, every country a level uses (assets/LocalLevels/levels.json, when it
    exists) and, with --node-modules, every country of world-atlas 110m that has an ISO code.
Exit status 1 when anything is wrong; every problem is printed.
"""
import json
import math
import os
import re
import struct
import sys

HAT_PATH = ["spine", "spine.001", "spine.002", "spine.003", "spine.004", "face"]
CLIPS = ["Idle", "Running", "Fall", "Cheer"]
CAST = ["Bean", "Bunny", "Bear", "Cat", "Fox", "Frog", "Penguin", "Panda", "Robot", "Alien", "Octopus", "Chick",
        "Pig", "Monkey", "Dino", "Ghost", "Mushroom", "Donut", "Burger", "Cactus", "Owl", "Shark", "Snowman", "Koala"]
HATS = ["Crown", "Cap", "TopHat", "PartyCone", "WizardHat", "VikingHelmet", "ChefHat", "CowboyHat", "Beanie",
        "Headphones", "PropellerCap", "Halo", "Flower", "PirateHat", "BunnyEars", "SantaHat"]
AREA_X, AREA_Z = 1.45, -0.9
BACK_Z = 1.1  # the arena's back row of areas
PRESS_LAND = 0.9
FLOOR = 0.23
UFO_HOVER = (0.0, 1.5, -1.0)
UFO_CAPTURE = (0.0, 2.0, -1.0)
MIN_SPOTS = 10
EPS = 1e-3
SCENERY = ["Factory", "Space", "Ocean"]
# In front of the platform, where the match camera looks at the arena (game coordinates, x either side):
# the scenery keeps out of it, or it would stand between the camera and the contestants.
CLEAR_VIEW = ((-3.6, 3.6), (0.3, 4.0), (-10.0, 2.0))
# The Factory's back wall ends at this z; nothing of its hall is modelled behind it (no pose sees there, and
# what lies there would still be rasterised every frame).
FACTORY_BACK_WALL = 20.3

COMPONENTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
FORMATS = {5126: ("f", 4, None), 5121: ("B", 1, 255.0), 5123: ("H", 2, 65535.0), 5125: ("I", 4, None),
           5120: ("b", 1, 127.0), 5122: ("h", 2, 32767.0)}


class Glb:
    """A parsed .glb: its JSON document, binary chunk and a few lookups."""

    def __init__(self, path):
        self.file = path
        with open(path, "rb") as f:
            data = f.read()
        if len(data) < 20:
            raise ValueError("file too short")
        magic, version, length = struct.unpack_from("<III", data, 0)
        if magic != 0x46546C67 or version != 2:
            raise ValueError("not a glTF 2.0 binary")
        off, self.doc, self.bin = 12, None, b""
        while off + 8 <= min(length, len(data)):
            clen, ctype = struct.unpack_from("<II", data, off)
            chunk = data[off + 8:off + 8 + clen]
            if ctype == 0x4E4F534A and self.doc is None:
                self.doc = json.loads(chunk.decode("utf-8"))
            elif ctype == 0x004E4942:
                self.bin = chunk
            off += 8 + clen
        if self.doc is None:
            raise ValueError("no JSON chunk")
        self.nodes = self.doc.get("nodes", [])
        self.parent = {}
        for i, n in enumerate(self.nodes):
            for c in n.get("children", []):
                self.parent[c] = i
        scene = self.doc.get("scenes", [{}])[self.doc.get("scene", 0)]
        self.roots = scene.get("nodes", [])

    def child(self, index, name):
        for c in self.nodes[index].get("children", []):
            if self.nodes[c].get("name") == name:
                return c
        return None

    def find(self, name):
        for i, n in enumerate(self.nodes):
            if n.get("name") == name:
                return i
        return None

    def descendants(self, index):
        out, stack = [], [index]
        while stack:
            i = stack.pop()
            out.append(i)
            stack.extend(self.nodes[i].get("children", []))
        return out

    def path(self, index, names):
        for name in names:
            index = self.child(index, name)
            if index is None:
                return None
        return index

    def accessor(self, index):
        """Values of an accessor as a list of tuples (normalised integers become floats)."""
        acc = self.doc["accessors"][index]
        n = COMPONENTS[acc["type"]]
        fmt, size, norm = FORMATS[acc["componentType"]]
        count = acc["count"]
        if "bufferView" not in acc:
            return [(0.0,) * n] * count
        bv = self.doc["bufferViews"][acc["bufferView"]]
        base = bv.get("byteOffset", 0) + acc.get("byteOffset", 0)
        stride = bv.get("byteStride", n * size)
        if base + stride * (count - 1) + n * size > len(self.bin):
            raise ValueError("accessor %d runs past the binary chunk" % index)
        out = []
        for k in range(count):
            vals = struct.unpack_from("<%d%s" % (n, fmt), self.bin, base + k * stride)
            if norm and acc.get("normalized", False):
                vals = tuple(v / norm for v in vals)
            out.append(vals)
        return out

    def animations(self, name):
        return [a for a in self.doc.get("animations", []) if a.get("name") == name]

    def duration(self, anim):
        end = 0.0
        for s in anim.get("samplers", []):
            acc = self.doc["accessors"][s["input"]]
            end = max(end, (acc.get("max") or [0.0])[0])
        return end

    def channel(self, anim, node, path):
        for ch in anim.get("channels", []):
            t = ch.get("target", {})
            if t.get("node") == node and t.get("path") == path:
                s = anim["samplers"][ch["sampler"]]
                return [v[0] for v in self.accessor(s["input"])], self.accessor(s["output"])
        return None

    def moves(self, anim, node):
        """True when the clip changes the node's rotation or translation over time."""
        for path in ("rotation", "translation"):
            ch = self.channel(anim, node, path)
            if ch:
                vals = ch[1]
                if any(max(abs(a - b) for a, b in zip(v, vals[0])) > 1e-3 for v in vals):
                    return True
        return False


def quat_matrix(q):
    x, y, z, w = q
    return [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
            [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
            [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]


def node_points(g, i, points):
    """`points` (node-local) placed by node i and its parents, in the file's space."""
    while i is not None:
        n = g.nodes[i]
        r = quat_matrix(n.get("rotation", [0, 0, 0, 1]))
        s = n.get("scale", [1, 1, 1])
        t = n.get("translation", [0, 0, 0])
        points = [tuple(sum(r[a][b] * p[b] * s[b] for b in range(3)) + t[a] for a in range(3)) for p in points]
        i = g.parent.get(i)
    return points


def open_edges(positions, indices):
    """The edges used by one triangle only, between corners welded by position (to a tenth of a millimetre,
    as the engine welds them for the outline's normals)."""
    def weld(c):  # float arithmetic, halves away from zero, as the engine rounds
        scaled = struct.unpack("<f", struct.pack("<f", c * 10000))[0]
        return int(math.copysign(math.floor(abs(scaled) + 0.5), scaled))
    key = [tuple(weld(c) for c in p) for p in positions]
    count = {}
    for t in range(0, len(indices) - 2, 3):
        for a, b in ((0, 1), (1, 2), (2, 0)):
            e = tuple(sorted((key[indices[t + a]], key[indices[t + b]])))
            if e[0] != e[1]:
                count[e] = count.get(e, 0) + 1
    return {e for e, n in count.items() if n == 1}


def near(a, b, eps=EPS):
    return all(abs(x - y) <= eps for x, y in zip(a, b))


class Checker:
    def __init__(self, assets):
        self.assets = assets
        self.problems = []
        self.checked = 0

    def fail(self, what, msg):
        self.problems.append("%s: %s" % (what, msg))

    def load(self, rel):
        path = os.path.join(self.assets, rel)
        if not os.path.isfile(path):
            self.fail(rel, "missing")
            return None
        try:
            g = Glb(path)
        except (ValueError, KeyError, json.JSONDecodeError, UnicodeDecodeError) as e:
            self.fail(rel, "cannot be read: %s" % e)
            return None
        self.checked += 1
        if len(g.roots) != 1:
            self.fail(rel, "expected one root node, found %d" % len(g.roots))
        return g

    def root_named(self, g, rel, name):
        if not g.roots:
            return None
        r = g.roots[0]
        if g.nodes[r].get("name") != name:
            self.fail(rel, "root node is %r, expected %r" % (g.nodes[r].get("name"), name))
        return r

    def materials(self, g, rel):
        for m in g.doc.get("materials", []):
            ex = m.get("extras", {})
            col = ex.get("_Color")
            if not (isinstance(col, list) and len(col) == 4 and all(isinstance(v, (int, float)) for v in col)):
                self.fail(rel, "material %r lacks extras _Color [r, g, b, a]" % m.get("name"))
            if not isinstance(ex.get("_OtlWidth"), (int, float)):
                self.fail(rel, "material %r lacks extras _OtlWidth" % m.get("name"))

    # ------------------------------------------------------------------------------------------- characters
    def character(self, name):
        rel = "Characters/%s.glb" % name
        g = self.load(rel)
        if not g:
            return
        root = self.root_named(g, rel, name)
        if root is None:
            return
        face = g.path(root, HAT_PATH)
        if face is None:
            self.fail(rel, "no bone path %s below the root" % "/".join(HAT_PATH))
        skinned = [i for i in g.descendants(root) if "skin" in g.nodes[i] and "mesh" in g.nodes[i]]
        if not skinned:
            self.fail(rel, "no skinned mesh")
        for i in skinned:
            skin = g.doc["skins"][g.nodes[i]["skin"]]
            joints = set(skin.get("joints", []))
            if face is not None:
                chain = [g.path(root, HAT_PATH[:k + 1]) for k in range(len(HAT_PATH))]
                if not set(chain) <= joints:
                    self.fail(rel, "the spine bones are not joints of the skin")
            for p, prim in enumerate(g.doc["meshes"][g.nodes[i]["mesh"]]["primitives"]):
                at = prim.get("attributes", {})
                if "JOINTS_0" not in at or "WEIGHTS_0" not in at:
                    self.fail(rel, "primitive %d has no JOINTS_0/WEIGHTS_0" % p)
                    continue
                weights = g.accessor(at["WEIGHTS_0"])
                if len(weights) != g.doc["accessors"][at["POSITION"]]["count"]:
                    self.fail(rel, "primitive %d: weight count differs from vertex count" % p)
                bad = sum(1 for w in weights if abs(sum(w) - 1.0) > 0.02)
                if bad:
                    self.fail(rel, "primitive %d: %d vertices whose weights do not add up to 1" % (p, bad))
        limbs = {n: g.find(n) for n in ("upper_arm.L", "upper_arm.R", "thigh.L", "thigh.R")}
        for clip in CLIPS:
            anims = g.animations(clip)
            if not anims:
                self.fail(rel, "no clip %r" % clip)
                continue
            a = anims[0]
            if g.duration(a) <= 0:
                self.fail(rel, "clip %r has no length" % clip)
            inside = set(g.descendants(root))
            if any(ch["target"].get("node") not in inside for ch in a.get("channels", [])):
                self.fail(rel, "clip %r animates nodes outside the model" % clip)
            moving = [n for n, i in limbs.items() if i is not None and g.moves(a, i)]
            if clip != "Idle" and not (any(n.startswith("upper_arm") for n in moving) and
                                       any(n.startswith("thigh") for n in moving)):
                self.fail(rel, "clip %r does not move arms and legs" % clip)
        hat = g.find("DefaultHat")
        if hat is not None and g.parent.get(hat) != face:
            self.fail(rel, "DefaultHat is not a child of the face bone")
        self.materials(g, rel)
        self.low_detail(g, rel)

    def hat(self, name):
        rel = "Hats/%s.glb" % name
        g = self.load(rel)
        if not g:
            return
        root = self.root_named(g, rel, name)
        if root is None:
            return
        if not any("mesh" in g.nodes[i] for i in g.descendants(root)):
            self.fail(rel, "no mesh")
        n = g.nodes[root]
        if any(abs(v) > EPS for v in n.get("translation", [0, 0, 0])) or "rotation" in n and \
                not near(n["rotation"], [0, 0, 0, 1]):
            self.fail(rel, "the root must sit at the seat point with no rotation")
        self.materials(g, rel)
        self.low_detail(g, rel)

    # ------------------------------------------------------------------------------------ low-detail copies
    def low_detail(self, g, rel):
        """Every mesh of a character or hat names its low-detail copy (tools/models/lod.js), which the match draws
        with the full mesh's materials and skin: the same parts on the same materials, only vertices of the full
        mesh (so skin weights, normals and colour seams are the drawn ones), and no edge left open that the full
        mesh closes (the outline hull would show a crack)."""
        meshes = g.doc.get("meshes", [])
        for m in sorted({n["mesh"] for n in g.nodes if "mesh" in n}):
            full = meshes[m]
            name = full.get("name", m)
            low_index = (full.get("extras") or {}).get("lowDetail")
            if not isinstance(low_index, int) or not 0 <= low_index < len(meshes) or low_index == m:
                self.fail(rel, "mesh %r has no low-detail copy (extras lowDetail; tools/models/lod.js)" % name)
                continue
            low = meshes[low_index]
            if [p.get("material") for p in low["primitives"]] != [p.get("material") for p in full["primitives"]]:
                self.fail(rel, "the low-detail copy of %r has other parts than the mesh" % name)
                continue
            full_open, low_open = set(), set()
            full_tris = low_tris = 0
            for p, (fp, lp) in enumerate(zip(full["primitives"], low["primitives"])):
                if sorted(fp["attributes"]) != sorted(lp["attributes"]) or "indices" not in lp:
                    self.fail(rel, "the low-detail copy of %r: part %d has other streams" % (name, p))
                    continue
                names = sorted(fp["attributes"])
                full_vertices = list(zip(*(g.accessor(fp["attributes"][a]) for a in names)))
                low_vertices = list(zip(*(g.accessor(lp["attributes"][a]) for a in names)))
                known = set(full_vertices)
                strange = sum(1 for v in low_vertices if v not in known)
                if strange:
                    self.fail(rel, "the low-detail copy of %r: part %d has %d vertices that are not the mesh's"
                              % (name, p, strange))
                low_idx = [i[0] for i in g.accessor(lp["indices"])]
                if not low_idx:
                    self.fail(rel, "the low-detail copy of %r lost part %d" % (name, p))
                full_tris += g.doc["accessors"][fp["indices"]]["count"] // 3
                low_tris += len(low_idx) // 3
                position = names.index("POSITION")
                full_open |= open_edges([v[position] for v in full_vertices],
                                        [i[0] for i in g.accessor(fp["indices"])])
                low_open |= open_edges([v[position] for v in low_vertices], low_idx)
            if low_tris > full_tris:
                self.fail(rel, "the low-detail copy of %r has more triangles than the mesh" % name)
            cracks = len(low_open - full_open)
            if cracks:
                self.fail(rel, "the low-detail copy of %r opens %d edges the mesh closes" % (name, cracks))

    # ----------------------------------------------------------------------------------------------- arena
    def arena(self):
        rel = "QuestionBase1.glb"
        g = self.load(rel)
        if not g:
            return
        root = self.root_named(g, rel, "QuestionBase1")
        if root is None:
            return
        # the file lays the areas out for four answers; the first two stand where a two-answer round has them
        for i, x, z in ((0, -AREA_X, AREA_Z), (1, AREA_X, AREA_Z), (2, -AREA_X, BACK_Z), (3, AREA_X, BACK_Z)):
            area = g.child(root, "Area%d" % i)
            if area is None:
                self.fail(rel, "no node Area%d below the root" % i)
                continue
            t = g.nodes[area].get("translation", [0, 0, 0])
            # the engine negates x on import, so the file holds the game's x mirrored
            if not (abs(-t[0] - x) <= EPS and abs(t[2] - z) <= EPS):
                self.fail(rel, "Area%d is at game x=%.3f z=%.3f, expected x=%.2f z=%.2f"
                          % (i, -t[0], t[2], x, z))
            kids = [g.nodes[c].get("name", "") for c in g.nodes[area].get("children", [])]
            spots = [k for k in kids if re.fullmatch(r"Spot\d+", k)]
            if len(spots) < MIN_SPOTS:
                self.fail(rel, "Area%d has %d standing spots, needs %d" % (i, len(spots), MIN_SPOTS))
            floors = [c for c in g.descendants(area) if "mesh" in g.nodes[c]]
            if not floors:
                self.fail(rel, "Area%d has no floor meshes" % i)
            opens = [a for a in g.animations("Open") if a.get("extras", {}).get("node") == "Area%d" % i]
            if not opens:
                self.fail(rel, "Area%d has no \"Open\" clip" % i)
            else:
                a = opens[0]
                inside = set(g.descendants(area))
                if g.duration(a) <= 0:
                    self.fail(rel, "Area%d's \"Open\" clip has no length" % i)
                if any(ch["target"].get("node") not in inside for ch in a.get("channels", [])):
                    self.fail(rel, "Area%d's \"Open\" clip moves nodes outside the area" % i)
                if not any(g.moves(a, c) for c in floors):
                    self.fail(rel, "Area%d's \"Open\" clip does not move the floor" % i)
        for k in range(7):
            if g.child(root, "Start%d" % k) is None:
                self.fail(rel, "no start spot Start%d" % k)
        # a round shows as many areas as its question has answers: a layout and a floor for 2, 3 and 4
        layouts = g.nodes[root].get("extras", {}).get("layouts", {})
        for n in (2, 3, 4):
            points = layouts.get(str(n))
            if not isinstance(points, list) or len(points) != n:
                self.fail(rel, "no layout of %d area centres for %d answers in the root's extras" % (n, n))
            if g.child(root, "Floor%d" % n) is None:
                self.fail(rel, "no floor Floor%d for rounds of %d answers" % (n, n))
        for name, want in (("UfoHover", UFO_HOVER), ("UfoCapture", UFO_CAPTURE)):
            i = g.find(name)
            if i is None:
                self.fail(rel, "no anchor %s" % name)
            elif not near(self.world(g, i), want):
                self.fail(rel, "%s is at %s, expected %s" % (name, self.world(g, i), want))
        self.materials(g, rel)

    def scenery(self):
        """The match scenery: named roots, looping props, the arena's view kept clear, nothing behind the
        Factory's back wall."""
        for name in SCENERY:
            rel = "Environments/%s.glb" % name
            g = self.load(rel)
            if not g:
                continue
            if self.root_named(g, rel, name) is None:
                continue
            idle = g.animations("Idle")
            if idle and not idle[0].get("extras", {}).get("loop", False):
                self.fail(rel, "the \"Idle\" clip does not loop")
            for i, n in enumerate(g.nodes):
                if "mesh" not in n:
                    continue
                points = []
                for prim in g.doc["meshes"][n["mesh"]].get("primitives", []):
                    if "POSITION" in prim.get("attributes", {}):
                        points.extend(g.accessor(prim["attributes"]["POSITION"]))
                world = node_points(g, i, points)
                (x0, x1), (y0, y1), (z0, z1) = CLEAR_VIEW
                inside = [p for p in world if x0 < -p[0] < x1 and y0 < p[1] < y1 and z0 < p[2] < z1]
                if inside:
                    p = inside[0]
                    self.fail(rel, "%s stands in the camera's view of the arena (at game %.2f, %.2f, %.2f)"
                              % (n.get("name", "node %d" % i), -p[0], p[1], p[2]))
                if name == "Factory" and n.get("name") == "Hall" and world and \
                        max(p[2] for p in world) > FACTORY_BACK_WALL + EPS:
                    self.fail(rel, "the hall reaches past its back wall (z = %.2f, the wall ends at %.2f)"
                              % (max(p[2] for p in world), FACTORY_BACK_WALL))
            self.materials(g, rel)

    @staticmethod
    def world(g, i):
        """World position of a node (translation only; the arena's anchors hang from unrotated parents)."""
        p = [0.0, 0.0, 0.0]
        while i is not None:
            t = g.nodes[i].get("translation", [0, 0, 0])
            p = [a + b for a, b in zip(p, t)]
            i = g.parent.get(i)
        return [round(v, 4) for v in p]

    # --------------------------------------------------------------------------------------------- devices
    def press(self):
        rel = "Devices/Press.glb"
        g = self.load(rel)
        if not g:
            return
        root = self.root_named(g, rel, "Press")
        fire = g.animations("Fire")
        if not fire or g.duration(fire[0]) <= 0:
            self.fail(rel, "no \"Fire\" clip with a length")
            return
        stamp = g.find("Stamp")
        ch = g.channel(fire[0], stamp, "translation") if stamp is not None else None
        if not ch:
            self.fail(rel, "\"Fire\" does not move the Stamp")
            return
        times, vals = ch
        rest_y = g.nodes[root].get("translation", [0, 0, 0])[1] if root is not None else 0.0
        low = min(range(len(vals)), key=lambda k: vals[k][1])
        first_floor = next(k for k in range(len(vals)) if vals[k][1] <= vals[low][1] + EPS)
        if abs(times[first_floor] - PRESS_LAND) > 1.0 / 30 + EPS:
            self.fail(rel, "the stamp lands at %.3f s, expected %.2f s" % (times[first_floor], PRESS_LAND))
        if abs(rest_y + vals[low][1] - FLOOR) > 0.02:
            self.fail(rel, "the stamp stops at y=%.3f, the floor is at %.2f" % (rest_y + vals[low][1], FLOOR))

    def ufo(self):
        rel = "Devices/Ufo.glb"
        g = self.load(rel)
        if not g:
            return
        root = self.root_named(g, rel, "Ufo")
        move = g.animations("Move")
        if not move or g.duration(move[0]) <= 0:
            self.fail(rel, "no \"Move\" clip with a length")
            return
        length = g.duration(move[0])
        events = g.nodes[root].get("extras", {}).get("events", []) if root is not None else []
        for want in ("PlayAudio", "GoBack"):
            hits = [e for e in events if isinstance(e, dict) and e.get("name") == want and e.get("clip") == "Move"]
            if not hits:
                self.fail(rel, "no %s event on the \"Move\" clip" % want)
            elif not all(isinstance(e.get("time"), (int, float)) and 0 <= e["time"] <= length for e in hits):
                self.fail(rel, "%s event time outside the clip (0..%.2f s)" % (want, length))
        times = {e.get("name"): e.get("time") for e in events if isinstance(e, dict)}
        if isinstance(times.get("PlayAudio"), (int, float)) and isinstance(times.get("GoBack"), (int, float)) \
                and times["GoBack"] <= times["PlayAudio"]:
            self.fail(rel, "GoBack comes before PlayAudio")
        if root is not None and not near(g.nodes[root].get("translation", [0, 0, 0]), UFO_HOVER):
            self.fail(rel, "the UFO should rest at its hover point %s" % (UFO_HOVER,))

    def answer_pad(self):
        rel = "Devices/AnswerPad.glb"
        g = self.load(rel)
        if not g:
            return
        self.root_named(g, rel, "AnswerPad")
        if g.find("Splash") is None or not g.animations("Splash"):
            self.fail(rel, "no Splash node with its \"Splash\" clip")
        if g.find("Water") is None:
            self.fail(rel, "no Water node")

    # ----------------------------------------------------------------------------------------- home, chest
    def chest(self):
        rel = "Chest/Chest.glb"
        g = self.load(rel)
        if not g:
            return
        root = self.root_named(g, rel, "Chest")
        lid = g.find("Lid")
        if lid is None or g.parent.get(lid) != root:
            self.fail(rel, "no Lid below the root")
        elif "rotation" in g.nodes[lid] and not near(g.nodes[lid]["rotation"], [0, 0, 0, 1]):
            self.fail(rel, "the lid must rest unrotated (the game turns it 60 degrees about x)")
        for name in ("Glow0", "Pinwheel0"):
            if g.find(name) is None:
                self.fail(rel, "no anchor %s" % name)

    def level_path(self):
        rel = "Home/LevelPath.glb"
        g = self.load(rel)
        if not g:
            return
        root = self.root_named(g, rel, "LevelPath")
        levels = [c for c in g.nodes[root].get("children", []) if re.fullmatch(r"Level\d+", g.nodes[c].get("name", ""))]
        if len(levels) < 10:
            self.fail(rel, "%d level blocks, needs 10" % len(levels))
        for c in levels:
            if "mesh" not in g.nodes[c]:
                self.fail(rel, "%s has no mesh" % g.nodes[c]["name"])
            if g.child(c, "Label") is None:
                self.fail(rel, "%s has no Label anchor" % g.nodes[c]["name"])

    def themes(self):
        """Every theme's environment and device file must exist (Theme_N.json when present)."""
        paths = []
        for n in range(3):
            p = os.path.join(self.assets, "Theme_%d.json" % n)
            if os.path.isfile(p):
                with open(p) as f:
                    t = json.load(f)
                paths += [t.get("inGameEnvironment"), t.get("finisherController")]
        here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "themes.json")
        if os.path.isfile(here):
            with open(here) as f:
                for t in json.load(f)["themes"]:
                    paths += [t["inGameEnvironment"], t["finisherController"], t.get("homeEnvironment")]
        for p in paths:
            if p and self.load(p + ".glb"):
                pass

    # ------------------------------------------------------------------------------------------------- map
    def world_map(self, required):
        rel = "Map/World.glb"
        g = self.load(rel)
        if not g:
            return
        root = self.root_named(g, rel, "World")
        group = g.child(root, "Countries") if root is not None else None
        if group is None:
            self.fail(rel, "no World/Countries node")
            return
        names = {}
        for c in g.nodes[group].get("children", []):
            n = g.nodes[c].get("name", "")
            if not re.fullmatch(r"[A-Z]{2}", n):
                self.fail(rel, "country node %r is not an upper-case ISO alpha-2 code" % n)
            if n in names:
                self.fail(rel, "country %s appears twice" % n)
            names[n] = c
            if "mesh" not in g.nodes[c]:
                self.fail(rel, "country %s has no mesh" % n)
                continue
            for prim in g.doc["meshes"][g.nodes[c]["mesh"]]["primitives"]:
                if "TEXCOORD_0" not in prim.get("attributes", {}):
                    self.fail(rel, "country %s has no UVs for its flag" % n)
        for code, why in sorted(required.items()):
            if code not in names:
                self.fail(rel, "no country node %s (%s)" % (code, why))
        self.materials(g, rel)


def level_codes(assets):
    """Country codes of the built-in levels and of the downloadable level set, when they exist."""
    codes = {}
    for rel in (("LocalLevels", "levels.json"), ("Cloud", "source", "levels.json")):
        path = os.path.join(assets, *rel)
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as f:
            levels = json.load(f).get("levels", [])
        for lv in levels:
            if lv.get("countryCode"):
                codes.setdefault(str(lv["countryCode"]).upper(), "used by level %r" % lv.get("name"))
    return codes


def atlas_codes(node_modules):
    with open(os.path.join(node_modules, "world-atlas", "countries-110m.json")) as f:
        topo = json.load(f)
    with open(os.path.join(node_modules, "i18n-iso-countries", "codes.json")) as f:
        codes = {row[2]: row[0] for row in json.load(f)}
    return {codes[g["id"]]: "in world-atlas 110m" for g in topo["objects"]["countries"]["geometries"]
            if g.get("id") in codes}


def catalogue(assets):
    """Model and hat names: from ShopData.json when it exists (what the game loads), else the fixed cast."""
    path = os.path.join(assets, "ShopData.json")
    if os.path.isfile(path):
        with open(path, encoding="utf-8") as f:
            shop = json.load(f)
        models = [m["name"] for m in shop.get("modelItems", [])]
        hats = [h["name"] for h in shop.get("hatItems", [])[1:]]  # index 0 is "no hat"
        return models, hats
    return CAST, HATS


def run(assets, node_modules=None):
    c = Checker(assets)
    models, hats = catalogue(assets)
    if len(models) < 20:
        c.fail("Characters", "%d models; the bots draw from the first 20" % len(models))
    for m in models:
        c.character(m)
    for h in hats:
        c.hat(h)
    c.arena()
    c.press()
    c.ufo()
    c.answer_pad()
    c.scenery()
    c.chest()
    c.level_path()
    c.themes()
    required = dict(level_codes(assets))
    if node_modules:
        for k, v in atlas_codes(node_modules).items():
            required.setdefault(k, v)
    c.world_map(required)
    return c


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    nm = None
    if "--node-modules" in argv:
        nm = argv[argv.index("--node-modules") + 1]
        args.remove(nm)
    if len(args) != 1:
        print(__doc__.strip().splitlines()[2].strip())
        return 2
    c = run(args[0], nm)
    for p in c.problems:
        print("FAIL " + p)
    print("checked %d model files, %d problems" % (c.checked, len(c.problems)))
    return 1 if c.problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
