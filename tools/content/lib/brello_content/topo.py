"""Country shapes from the Natural Earth TopoJSON of the world-atlas package, as lon/lat rings, with the
map model's rule for disputed territories (tools/models/geo.py), so an outline and the map always agree."""
import json
import os
import sys

from . import paths

sys.path.insert(0, os.path.join(paths.REPO, "tools", "models"))
import geo  # noqa: E402  (plain Python, no Blender)

_cache = {}


def _load(resolution):
    if resolution not in _cache:
        with open(paths.node("world-atlas", f"countries-{resolution}.json"), encoding="utf-8") as f:
            topo = json.load(f)
        sx, sy = topo["transform"]["scale"]
        tx, ty = topo["transform"]["translate"]
        arcs = []
        for arc in topo["arcs"]:
            x = y = 0
            pts = []
            for dx, dy in arc:
                x += dx
                y += dy
                pts.append((x * sx + tx, y * sy + ty))
            arcs.append(pts)
        by_id = {}
        for geom in topo["objects"]["countries"]["geometries"]:
            if "id" in geom:
                by_id.setdefault(geom["id"], []).append(geom)
        _cache[resolution] = (arcs, by_id)
    return _cache[resolution]


def _ring(arcs, indices):
    pts = []
    for i in indices:
        arc = arcs[i] if i >= 0 else list(reversed(arcs[~i]))
        pts.extend(arc if not pts else arc[1:])
    return pts


def _own_polygons(arcs, by_id, numeric_code):
    result = []
    for geom in by_id.get(numeric_code, []):
        if geom["type"] == "Polygon":
            result.append([_ring(arcs, r) for r in geom["arcs"]])
        elif geom["type"] == "MultiPolygon":
            for poly in geom["arcs"]:
                result.append([_ring(arcs, r) for r in poly])
    return result


def polygons(numeric_code, resolution="50m"):
    """List of polygons (each a list of rings, the first the outer one) of a country by ISO numeric code."""
    arcs, by_id = _load(resolution)
    sources = {numeric_code} | {c for c, (t, _) in geo.TERRITORY_CUTS.items() if t == numeric_code}
    result = []
    for source in sorted(sources):
        for poly in _own_polygons(arcs, by_id, source):
            result += [rings for owner, rings in geo.territory_parts(source, poly) if owner == numeric_code]
    return result


def ring_area(ring):
    s = 0.0
    for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
        s += x0 * y1 - x1 * y0
    return abs(s) / 2
