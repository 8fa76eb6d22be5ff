"""The world map for the Map scene: Map/World.glb.

One mesh node per country, named by its ISO 3166-1 alpha-2 code in upper case, under "World/Countries".
Each node's origin is the country's visual centre on its top face (y = TOP), where the walking character
(scale 2, feet at y = 1.85) stands. Countries are slabs TOP - DEPTH .. TOP on a sea plane; their UVs span the
country's bounding box (the main land and nearby islands) so a flag texture fills it; neighbours get different
base tones. Node extras: {"countryCode", "name", "flag": "Flags/<cc>"}.
Run: blender -b --python worldmap.py -- <node_modules> [out.glb]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bkit  # noqa: E402
import bmesh  # noqa: E402
import bpy  # noqa: E402
import geo  # noqa: E402
from mathutils import Vector  # noqa: E402
from mathutils.geometry import tessellate_polygon  # noqa: E402

TOP = 1.85
DEPTH = 0.45
SEA = TOP - 0.3
LAND = ["#bdf07a", "#ffe27a", "#ffb8a3", "#a8e6ff", "#d9c2ff", "#9ff0c8"]


def country_mesh(cc, entry, mats, colour):
    cx, cz = entry["centre"]
    bm = bmesh.new()
    uv = bm.loops.layers.uv.new("UVMap")

    def bl(x, z, y):  # map (x east, z north) + height -> Blender, relative to the node (game x is mirrored)
        return Vector((-(x - cx), -(z - cz), y))

    for poly, box in zip(entry["polygons"], entry["uvbox"]):
        bx0, bz0, bx1, bz1 = box
        w, h = max(bx1 - bx0, 1e-6), max(bz1 - bz0, 1e-6)

        def uvof(x, z):
            return ((x - bx0) / w, (z - bz0) / h)

        rings = poly
        flat = [p for r in rings for p in r]
        tris = tessellate_polygon([[Vector((x, z, 0)) for x, z in r] for r in rings])
        top = [bm.verts.new(bl(x, z, 0.0)) for x, z in flat]
        for a, b, c in tris:
            # tessellate_polygon gives no fixed winding. Map to Blender is a half turn (x and y both negated),
            # which keeps the winding, so a face that is counter-clockwise on the map faces up (+Z).
            pa, pb, pc = flat[a], flat[b], flat[c]
            cross = (pb[0] - pa[0]) * (pc[1] - pa[1]) - (pb[1] - pa[1]) * (pc[0] - pa[0])
            order = (a, b, c) if cross > 0 else (a, c, b)
            try:
                f = bm.faces.new([top[i] for i in order])
            except ValueError:
                continue
            f.material_index = 0
            for loop, i in zip(f.loops, order):
                loop[uv].uv = uvof(*flat[i])
        # walls
        for r in rings:
            base = [bm.verts.new(bl(x, z, -DEPTH)) for x, z in r]
            upper = [bm.verts.new(bl(x, z, 0.0)) for x, z in r]
            n = len(r)
            for i in range(n):
                j = (i + 1) % n
                try:
                    f = bm.faces.new((upper[i], base[i], base[j], upper[j]))
                except ValueError:
                    continue
                for loop, (x, z) in zip(f.loops, (r[i], r[i], r[j], r[j])):
                    loop[uv].uv = uvof(x, z)
    for v in [v for v in bm.verts if not v.link_faces]:
        bm.verts.remove(v)
    # Walls: outer rings run counter-clockwise on the map (and in Blender), holes the other way, so the quads
    # above face away from the land in both cases.
    for f in bm.faces:
        f.smooth = False
    me = bpy.data.meshes.new(cc)
    bm.to_mesh(me)
    bm.free()
    me.materials.append(mats[colour])
    return me


def build(node_modules, out):
    bkit.reset()
    data, adjacency = geo.countries(node_modules)
    colours = geo.colour_map(adjacency, len(LAND))
    mats = [bkit.material("Land%d" % i, c, 0.02, rough=0.8) for i, c in enumerate(LAND)]
    root = bkit.gempty("World")
    group = bkit.gempty("Countries", (0, 0, 0), root)
    extras = {}
    xs, zs = [], []
    for cc in sorted(data):
        entry = data[cc]
        me = country_mesh(cc, entry, mats, colours[cc])
        ob = bpy.data.objects.new(cc, me)
        bpy.context.scene.collection.objects.link(ob)
        ob.parent = group
        cx, cz = entry["centre"]
        ob.location = bkit.g(cx, TOP, cz)
        extras[cc] = {"countryCode": cc, "name": entry["name"], "flag": "Flags/" + cc.lower(),
                      "flagBox": [round(v, 3) for v in entry["bbox"]]}
        for poly in entry["polygons"]:
            xs += [p[0] for p in poly[0]]
            zs += [p[1] for p in poly[0]]
    sea = bkit.MeshBuilder("Sea")
    x0, x1, z0, z1 = min(xs) - 20, max(xs) + 20, min(zs) - 20, max(zs) + 20
    sea.box(bkit.gM(((x0 + x1) / 2, SEA - 0.05, (z0 + z1) / 2), scale=(x1 - x0, 0.1, z1 - z0)),
            bkit.material("MapSea", "#4cc3f5", 0.0, rough=0.3))
    bkit.gobj(sea, parent=root)
    extras["World"] = {"top": TOP, "unitsPerDegree": geo.SCALE, "projection": "miller",
                       "countries": sorted(data)}
    bkit.export(out, {"nodes": extras})


if __name__ == "__main__":
    a = bkit.script_args()
    nm = os.path.abspath(a[0]) if a else os.path.join(bkit.MODELS_DIR, "node_modules")
    build(nm, os.path.abspath(a[1]) if len(a) > 1 else
          os.path.join(bkit.MODELS_DIR, "..", "..", "assets", "Map", "World.glb"))
