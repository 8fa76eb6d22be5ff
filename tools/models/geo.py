"""Country shapes for the world map, in plain Python (no Blender): read the TopoJSON of the npm package
world-atlas (Natural Earth, public domain), name the countries by ISO 3166-1 alpha-2 from the npm package
i18n-iso-countries, project them, simplify them and find each one's visual centre.

Map space: x = east, z = north (the game's world: the camera looks toward +Z), SCALE units per degree of
longitude on a Miller cylindrical projection.
"""
import heapq
import json
import math
import os

SCALE = 2.0           # units per degree at the equator
SIMPLIFY = 0.12       # Douglas-Peucker tolerance in map units
MIN_ISLAND = 0.6      # polygons smaller than this (map units^2) are dropped unless they are a country's biggest


def load_topology(path):
    with open(path) as f:
        return json.load(f)


def decode_arcs(topo):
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
    return arcs


def ring_points(ring, arcs):
    pts = []
    for idx in ring:
        a = arcs[idx] if idx >= 0 else list(reversed(arcs[~idx]))
        pts.extend(a if not pts else a[1:])
    return pts


def _unwrap(ring):
    out = [ring[0]]
    for lon, lat in ring[1:]:
        prev = out[-1][0]
        while lon - prev > 180:
            lon -= 360
        while lon - prev < -180:
            lon += 360
        out.append((lon, lat))
    return out


def _clip(ring, x, keep_below):
    """Sutherland-Hodgman clip of a ring against the vertical line lon = x."""
    def inside(p):
        return p[0] <= x if keep_below else p[0] >= x
    out = []
    n = len(ring)
    for i in range(n):
        cur, nxt = ring[i], ring[(i + 1) % n]
        if inside(cur):
            out.append(cur)
        if inside(cur) != inside(nxt):
            t = (x - cur[0]) / (nxt[0] - cur[0])
            out.append((x, cur[1] + t * (nxt[1] - cur[1])))
    return out


# Disputed land, one rule for the map and for the question outlines (tools/content draws those with this
# module): a territory that has an ISO 3166-1 code of its own is drawn whole, within its own borders, and is
# part of no other country's shape. Natural Earth otherwise draws the line each side actually holds, which
# for Western Sahara (EH) puts the land west of the berm inside Morocco; the territory's border with Morocco
# is the parallel 27 deg 40' N, so Morocco's shape is cut there and the south joins Western Sahara.
# Areas that Natural Earth draws apart but that have no code of their own belong to no country here.
TERRITORY_CUTS = {"504": ("732", 27.0 + 40.0 / 60.0)}   # country -> (territory, latitude the country keeps north of)


def _clip_lat(ring, lat, keep_north):
    """Sutherland-Hodgman clip of a lon/lat ring against the parallel `lat`."""
    def inside(p):
        return p[1] >= lat if keep_north else p[1] <= lat
    out = []
    n = len(ring)
    for i in range(n):
        cur, nxt = ring[i], ring[(i + 1) % n]
        if inside(cur):
            out.append(cur)
        if inside(cur) != inside(nxt):
            t = (lat - cur[1]) / (nxt[1] - cur[1])
            out.append((cur[0] + t * (nxt[0] - cur[0]), lat))
    return out


def territory_parts(numeric, rings):
    """A polygon (lon/lat rings, outer first) of the country `numeric`, as [(owner numeric, rings), ...] after
    the territory rule above."""
    cut = TERRITORY_CUTS.get(numeric)
    if cut is None:
        return [(numeric, rings)]
    territory, lat = cut
    parts = []
    for owner, north in ((numeric, True), (territory, False)):
        clipped = [_clip_lat(r, lat, north) for r in rings]
        if len(clipped[0]) >= 3:
            parts.append((owner, [clipped[0]] + [h for h in clipped[1:] if len(h) >= 3]))
    return parts


def split_antimeridian(rings):
    """The atlas stitches shapes across the 180th meridian (and Antarctica round the pole); a flat map needs
    them cut. Returns a list of polygons (lists of lon/lat rings) that stay within -180..180."""
    # a ring lying on a pole is a point on the sphere; what it bounds is the ring that winds round the pole
    rings = [r for r in rings if not all(abs(lat) > 89.9 for _, lat in r)]
    if not rings:
        return []
    outer = _unwrap(rings[0])
    if abs(outer[-1][0] - outer[0][0]) > 180:
        # winds round a pole: close the ring along the pole's edge
        pole = -90.0 if sum(p[1] for p in outer) < 0 else 90.0
        outer = outer + [(outer[-1][0], pole), (outer[0][0], pole)]
    holes = [_unwrap(h) for h in rings[1:]]
    lo, hi = min(p[0] for p in outer), max(p[0] for p in outer)
    if lo >= -180.0001 and hi <= 180.0001:
        return [[outer] + holes]
    parts = []
    shift = 360 if hi > 180 else -360
    edge = 180 if hi > 180 else -180
    main = _clip(outer, edge, keep_below=(hi > 180))
    other = [(p[0] - shift, p[1]) for p in _clip(outer, edge, keep_below=not (hi > 180))]
    for part in (main, other):
        if len(part) >= 3:
            parts.append([part])
    return parts


def project(lon, lat):
    lat = max(-89.5, min(89.5, lat))
    phi = math.radians(lat)
    y = 1.25 * math.log(math.tan(math.pi / 4 + 0.4 * phi))
    return (lon * SCALE, math.degrees(y) * SCALE)


def area(ring):
    s = 0.0
    for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
        s += x0 * y1 - x1 * y0
    return s / 2


def dedupe(ring):
    out = []
    for p in ring:
        if not out or abs(p[0] - out[-1][0]) > 1e-9 or abs(p[1] - out[-1][1]) > 1e-9:
            out.append(p)
    if len(out) > 1 and abs(out[0][0] - out[-1][0]) < 1e-9 and abs(out[0][1] - out[-1][1]) < 1e-9:
        out.pop()
    return out


def simplify(ring, tol):
    """Douglas-Peucker on a closed ring; keeps at least four points."""
    if len(ring) <= 4:
        return ring
    # split at the point farthest from the first so both halves are open polylines
    far = max(range(len(ring)), key=lambda i: (ring[i][0] - ring[0][0]) ** 2 + (ring[i][1] - ring[0][1]) ** 2)
    a = _dp(ring[:far + 1], tol)
    b = _dp(ring[far:] + [ring[0]], tol)
    out = a[:-1] + b[:-1]
    if len(out) < 4:
        return simplify(ring, tol / 3) if tol > 1e-4 else ring
    return out


def _dp(pts, tol):
    keep = [False] * len(pts)
    keep[0] = keep[-1] = True
    stack = [(0, len(pts) - 1)]
    while stack:
        i, j = stack.pop()
        (x0, y0), (x1, y1) = pts[i], pts[j]
        dx, dy = x1 - x0, y1 - y0
        ln = math.hypot(dx, dy) or 1e-12
        best, bi = -1.0, -1
        for k in range(i + 1, j):
            d = abs((pts[k][0] - x0) * dy - (pts[k][1] - y0) * dx) / ln
            if d > best:
                best, bi = d, k
        if best > tol:
            keep[bi] = True
            stack += [(i, bi), (bi, j)]
    return [p for p, k in zip(pts, keep) if k]


def point_in_ring(x, y, ring):
    inside = False
    n = len(ring)
    for i in range(n):
        x0, y0 = ring[i]
        x1, y1 = ring[(i + 1) % n]
        if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
            inside = not inside
    return inside


def _seg_dist2(px, py, a, b):
    x, y = a
    dx, dy = b[0] - x, b[1] - y
    if dx or dy:
        t = ((px - x) * dx + (py - y) * dy) / (dx * dx + dy * dy)
        if t > 1:
            x, y = b
        elif t > 0:
            x += dx * t
            y += dy * t
    return (px - x) ** 2 + (py - y) ** 2


def _signed_dist(x, y, polygon):
    d = min(_seg_dist2(x, y, r[i], r[(i + 1) % len(r)]) for r in polygon for i in range(len(r)))
    inside = point_in_ring(x, y, polygon[0]) and not any(point_in_ring(x, y, h) for h in polygon[1:])
    return math.sqrt(d) if inside else -math.sqrt(d)


def visual_centre(polygon, precision=0.05):
    """Pole of inaccessibility of a polygon (outer ring + holes): the inside point farthest from any edge."""
    outer = polygon[0]
    xs, ys = [p[0] for p in outer], [p[1] for p in outer]
    x0, y0, x1, y1 = min(xs), min(ys), max(xs), max(ys)
    size = min(x1 - x0, y1 - y0)
    if size <= 0:
        return (x0, y0)
    h = size / 2
    heap = []

    def push(cx, cy, h):
        d = _signed_dist(cx, cy, polygon)
        heapq.heappush(heap, (-(d + h * math.sqrt(2)), d, cx, cy, h))

    cx = x0
    while cx < x1:
        cy = y0
        while cy < y1:
            push(cx + h, cy + h, h)
            cy += size
        cx += size
    # centroid as a first guess
    a = area(outer) or 1e-12
    gx = sum((p[0] + q[0]) * (p[0] * q[1] - q[0] * p[1]) for p, q in zip(outer, outer[1:] + outer[:1])) / (6 * a)
    gy = sum((p[1] + q[1]) * (p[0] * q[1] - q[0] * p[1]) for p, q in zip(outer, outer[1:] + outer[:1])) / (6 * a)
    best = (_signed_dist(gx, gy, polygon), gx, gy)
    bb = ((x0 + x1) / 2, (y0 + y1) / 2)
    d = _signed_dist(bb[0], bb[1], polygon)
    if d > best[0]:
        best = (d, bb[0], bb[1])
    while heap:
        _, d, cx, cy, h = heapq.heappop(heap)
        if d > best[0]:
            best = (d, cx, cy)
        if d + h * math.sqrt(2) - best[0] <= precision:
            continue
        h /= 2
        for ox in (-h, h):
            for oy in (-h, h):
                push(cx + ox, cy + oy, h)
    return (best[1], best[2])


def countries(node_modules, resolution="50m"):
    """Returns {alpha2: {"name", "numeric", "polygons": [[outer, hole...], ...], "centre", "bbox"}} in map space,
    biggest polygon first, plus the adjacency between countries (shared borders)."""
    topo = load_topology(os.path.join(node_modules, "world-atlas", "countries-%s.json" % resolution))
    with open(os.path.join(node_modules, "i18n-iso-countries", "codes.json")) as f:
        codes = {row[2]: row[0] for row in json.load(f)}
    with open(os.path.join(node_modules, "i18n-iso-countries", "langs", "en.json")) as f:
        names = json.load(f)["countries"]
    arcs = decode_arcs(topo)
    result = {}
    arc_owner = {}
    pieces = []   # (numeric, lon/lat rings) after the territory rule
    for geom in topo["objects"]["countries"]["geometries"]:
        num = geom.get("id")
        if num not in codes:
            continue  # disputed areas without an ISO code
        cc = codes[num]
        polys = geom["arcs"] if geom["type"] == "MultiPolygon" else [geom["arcs"]]
        for poly in polys:
            for ring in poly:
                for idx in ring:
                    arc_owner.setdefault(idx if idx >= 0 else ~idx, set()).add(cc)
            pieces += territory_parts(num, [ring_points(ring, arcs) for ring in poly])
    for num, lonlat in pieces:
        cc = codes[num]
        entry = result.setdefault(cc, {"numeric": num, "polygons": []})
        nm = names.get(cc, cc)
        entry["name"] = nm[0] if isinstance(nm, list) else nm
        for part in split_antimeridian(lonlat):
            rings = []
            for r in part:
                pts = dedupe([project(lon, lat) for lon, lat in r])
                if len(pts) >= 3:
                    rings.append(pts)
            if rings:
                entry["polygons"].append(rings)
    adjacency = {cc: set() for cc in result}
    for owners in arc_owner.values():
        for a in owners:
            adjacency[a] |= owners - {a}
    for cc, entry in result.items():
        polys = sorted(entry["polygons"], key=lambda p: -abs(area(p[0])))
        kept = []
        for k, poly in enumerate(polys):
            a = abs(area(poly[0]))
            if k > 0 and a < MIN_ISLAND:
                continue
            tol = min(SIMPLIFY, 0.08 * math.sqrt(a))
            rings = [simplify(r, tol) for r in poly]
            rings = [rings[0]] + [h for h in rings[1:] if abs(area(h)) > 0.05]
            # outer rings counter-clockwise, holes clockwise (x east, z north)
            if area(rings[0]) < 0:
                rings[0] = list(reversed(rings[0]))
            rings = [rings[0]] + [list(reversed(h)) if area(h) > 0 else h for h in rings[1:]]
            kept.append(rings)
        entry["polygons"] = kept
        entry["centre"] = visual_centre(kept[0])
        xs = [p[0] for p in kept[0][0]]
        zs = [p[1] for p in kept[0][0]]
        main = (min(xs), min(zs), max(xs), max(zs))
        # the flag spans the main polygon and the islands close to it (not far-away territories)
        w, h = main[2] - main[0], main[3] - main[1]
        reach = min(max(w, h) * 0.5, 30.0) + 2.0
        bx0, bz0, bx1, bz1 = main
        near = [True]
        for poly in kept[1:]:
            px = [p[0] for p in poly[0]]
            pz = [p[1] for p in poly[0]]
            close = not (min(px) > main[2] + reach or max(px) < main[0] - reach or
                         min(pz) > main[3] + reach or max(pz) < main[1] - reach)
            near.append(close)
            if close:
                bx0, bz0 = min(bx0, min(px)), min(bz0, min(pz))
                bx1, bz1 = max(bx1, max(px)), max(bz1, max(pz))
        entry["bbox"] = (bx0, bz0, bx1, bz1)
        # texture box per polygon: the country's box for the main cluster, its own box for far territories
        entry["uvbox"] = []
        for poly, close in zip(kept, near):
            if close:
                entry["uvbox"].append(entry["bbox"])
            else:
                px = [p[0] for p in poly[0]]
                pz = [p[1] for p in poly[0]]
                entry["uvbox"].append((min(px), min(pz), max(px), max(pz)))
    return result, adjacency


def colour_map(adjacency, n):
    """Greedy colouring so neighbours get different base tones (biggest neighbourhoods first)."""
    colour = {}
    for cc in sorted(adjacency, key=lambda c: (-len(adjacency[c]), c)):
        used = {colour[o] for o in adjacency[cc] if o in colour}
        colour[cc] = next((k for k in range(n) if k not in used), sum(map(ord, cc)) % n)
    return colour
