"""The country's outline as a question picture: every piece of the country filled in our picture style on a
rounded card, so players can guess the country from its shape.

Rule: an outline shows every piece of the country whose area is at least PART_SHARE of its largest piece,
wherever it lies, except far territories outside the country's window below (overseas regions, Alaska and
Hawaii, remote islands), which would shrink the known shape to a dot. Disputed land follows the map model's
rule (topo.py)."""
import math

from . import topo

# Parts of a country far from its main land (overseas regions, remote islands) make the shape
# unreadable; these windows (lon_min, lon_max, lat_min, lat_max) keep the part everyone knows.
WINDOWS = {
    "US": (-126, -66, 24, 50), "FR": (-6, 10, 41, 52), "NO": (4, 32, 57, 72), "NZ": (165, 179.9, -48, -34),
    "CL": (-76, -66, -56, -17), "PT": (-10, -6, 36.8, 42.2), "ES": (-10, 4.5, 35.8, 44), "NL": (3, 7.3, 50.7, 53.7),
    "GB": (-8.7, 2, 49.8, 61), "DK": (7.9, 15.3, 54.5, 57.8), "EC": (-81.5, -75, -5.1, 1.5), "AU": (112, 154, -44, -10),
    "IT": (6, 19, 36.5, 47.2), "GR": (19, 30, 34.7, 41.8), "JP": (128, 146, 30, 46), "RU": (19, 191, 41, 78),
    "CN": (73, 135, 18, 54), "IN": (68, 98, 6, 36), "ZA": (16, 33, -35, -22), "EG": (24, 37, 21, 32),
}

PART_SHARE = 0.001

CARD_BG = "#e8f6ff"
CARD_EDGE = "#b9e3ff"
FILL = "#ff8a2a"
FILL_DARK = "#d9620c"


def _project(rings, lat0):
    k = math.cos(math.radians(lat0))
    return [[(x * k, -y) for x, y in ring] for ring in rings]


def parts(polys):
    """The pieces an outline shows: all those of at least PART_SHARE of the largest."""
    main_area = max(topo.ring_area(p[0]) for p in polys)
    return [p for p in polys if topo.ring_area(p[0]) >= main_area * PART_SHARE]


def shape_svg(code, numeric, size=400):
    polys = topo.polygons(numeric)
    if not polys:
        raise SystemExit(f"No shape for country {code} ({numeric}) in the world atlas.")
    if code == "RU":  # unwrap Chukotka across the antimeridian
        polys = [[[(x + 360 if x < 0 else x, y) for x, y in r] for r in p] for p in polys]
    win = WINDOWS.get(code)
    if win:
        keep = []
        for p in polys:
            cx = sum(x for x, _ in p[0]) / len(p[0])
            cy = sum(y for _, y in p[0]) / len(p[0])
            if win[0] <= cx <= win[1] and win[2] <= cy <= win[3]:
                keep.append(p)
        polys = keep
    kept = parts(polys)
    lat0 = (min(y for p in kept for y in (q[1] for q in p[0])) + max(y for p in kept for y in (q[1] for q in p[0]))) / 2
    projected = [_project(p, lat0) for p in kept]
    xs = [x for p in projected for r in p for x, _ in r]
    ys = [y for p in projected for r in p for _, y in r]
    w, h = max(xs) - min(xs), max(ys) - min(ys)
    margin = size * 0.12
    scale = (size - 2 * margin) / max(w, h)
    ox = (size - w * scale) / 2 - min(xs) * scale
    oy = (size - h * scale) / 2 - min(ys) * scale
    d = []
    for p in projected:
        for r in p:
            pts = " ".join(f"{x * scale + ox:.1f},{y * scale + oy:.1f}" for x, y in r)
            d.append(f"M{pts}Z")
    path = " ".join(d)
    stroke = max(2.0, size / 110)
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">
<rect x="6" y="6" width="{size - 12}" height="{size - 12}" rx="{size * 0.12:.0f}" fill="{CARD_BG}" stroke="{CARD_EDGE}" stroke-width="6"/>
<path d="{path}" fill="{FILL_DARK}" fill-rule="evenodd" transform="translate(0,{size * 0.015:.1f})" stroke="{FILL_DARK}" stroke-width="{stroke * 2:.1f}" stroke-linejoin="round"/>
<path d="{path}" fill="{FILL}" fill-rule="evenodd" stroke="#ffffff" stroke-width="{stroke:.1f}" stroke-linejoin="round"/>
</svg>"""
