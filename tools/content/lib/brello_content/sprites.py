"""The UI sprites, drawn as SVG templates in one style (rounded shapes, a darker outline and a bottom lip,
a soft top highlight) and packed into atlases with a JSON of named rectangles and nine-slice borders.

Atlases written (see docs/content-pipeline.md for the JSON format):
  assets/Sprites/ui.png + ui.json               buttons, panels, icons, markers, bars, effects
  assets/Sprites/splash.png + splash.json       the few sprites the splash draws, cut from ui.png so they
                                                look the same: the first frame uploads this small picture
  assets/Sprites/reactions.png + reactions.json  reaction pictures (Twemoji)
"""
import json
import math
import os
import tempfile

import numpy as np

from . import paths, pngio, raster, svgkit

# Palette: body colour and its darker outline/lip shade.
COLOURS = {
    "orange": ("#ff7700", "#c45200"), "green": ("#3ecf4a", "#23962e"), "blue": ("#2f9bff", "#1767c4"),
    "purple": ("#8a4cf0", "#5a24b0"), "pink": ("#ff4f9a", "#c42566"), "yellow": ("#ffc629", "#d69200"),
    "red": ("#ff3b4e", "#c01a2c"), "grey": ("#b5bfcc", "#7d8898"), "white": ("#ffffff", "#c9d2df"),
}
INK = "#2b2f4a"      # outline of icons drawn on light backgrounds
GOLD = ("#ffd23f", "#e09a00")


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{w}" '
            f'height="{h}" viewBox="0 0 {w} {h}"><defs>{defs}</defs>{body}</svg>')


# -- nine-slice shapes ---------------------------------------------------------------------------------------
def button(colour, w=192, h=128, r=44, lip=14):
    body, dark = COLOURS[colour]
    hi = "#ffffff"
    return svg(w, h, f"""
<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="{r}" fill="{dark}"/>
<rect x="7" y="7" width="{w - 14}" height="{h - 14 - lip}" rx="{r - 4}" fill="{body}"/>
<rect x="{r * 0.6}" y="14" width="{w - r * 1.2}" height="{(h - lip) * 0.22}" rx="{(h - lip) * 0.11}" fill="{hi}" opacity="0.35"/>
"""), (r + 4, r, r + 4, r + lip)


def panel(fill="#ffffff", edge="#c9d2df", w=160, h=160, r=48, lip=10, opacity=1.0):
    return svg(w, h, f"""
<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="{r}" fill="{edge}" opacity="{opacity}"/>
<rect x="7" y="7" width="{w - 14}" height="{h - 14 - lip}" rx="{r - 4}" fill="{fill}" opacity="{opacity}"/>
"""), (r + 4, r + 4, r + 4, r + lip + 4)


def plain_round(fill, w=96, h=96, r=36, stroke=None, sw=0, opacity=1.0):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    o = sw / 2
    return svg(w, h, f'<rect x="{o}" y="{o}" width="{w - sw}" height="{h - sw}" rx="{r}" fill="{fill}" '
                     f'opacity="{opacity}"{s}/>'), (r + 2, r + 2, r + 2, r + 2)


def outline_frame(colour="#ffffff", w=160, h=160, r=44, sw=12):
    return svg(w, h, f'<rect x="{sw / 2 + 2}" y="{sw / 2 + 2}" width="{w - sw - 4}" height="{h - sw - 4}" rx="{r}" '
                     f'fill="none" stroke="{colour}" stroke-width="{sw}"/>'), (r + sw, r + sw, r + sw, r + sw)


def ribbon(w=320, h=128):
    body, dark = COLOURS["pink"]
    return svg(w, h, f"""
<path d="M4 40 L56 40 L56 116 L4 116 L28 78 Z" fill="{dark}"/>
<path d="M{w - 4} 40 L{w - 56} 40 L{w - 56} 116 L{w - 4} 116 L{w - 28} 78 Z" fill="{dark}"/>
<rect x="32" y="12" width="{w - 64}" height="88" rx="20" fill="{dark}"/>
<rect x="36" y="14" width="{w - 72}" height="76" rx="18" fill="{body}"/>
<rect x="60" y="22" width="{w - 120}" height="16" rx="8" fill="#fff" opacity="0.3"/>
"""), (64, 30, 64, 40)


def bar_back(w=128, h=48):
    return svg(w, h, f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{(h - 4) / 2}" fill="#2b2f4a" opacity="0.35"/>'
                     f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{(h - 4) / 2}" fill="none" '
                     f'stroke="#ffffff" stroke-width="4"/>'), (24, 22, 24, 22)


def bar_fill(colour, w=512, h=48, sliced=False):
    body, dark = COLOURS[colour]
    s = svg(w, h, f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="{(h - 12) / 2}" fill="{dark}"/>'
                  f'<rect x="6" y="6" width="{w - 12}" height="{h - 20}" rx="{(h - 20) / 2}" fill="{body}"/>'
                  f'<rect x="{h / 2}" y="11" width="{w - h}" height="7" rx="3.5" fill="#fff" opacity="0.45"/>')
    return s, ((24, 22, 24, 22) if sliced else None)


# -- icons -----------------------------------------------------------------------------------------------------
def gem(size=128):
    return svg(size, size, """
<g transform="scale(%s)">
<path d="M30 18 L98 18 L122 48 L64 116 L6 48 Z" fill="#0b6fb8" stroke="#0b4f86" stroke-width="8" stroke-linejoin="round"/>
<path d="M30 18 L98 18 L122 48 L6 48 Z" fill="#7fe3ff"/>
<path d="M6 48 L64 116 L40 48 Z" fill="#33b6f5"/>
<path d="M122 48 L64 116 L88 48 Z" fill="#1592d8"/>
<path d="M40 48 L64 116 L88 48 Z" fill="#56cdfb"/>
<path d="M30 18 L40 48 L64 18 Z M64 18 L88 48 L98 18 Z" fill="#b9f2ff"/>
<path d="M30 18 L98 18 L122 48 L64 116 L6 48 Z" fill="none" stroke="#0b4f86" stroke-width="8" stroke-linejoin="round"/>
<circle cx="44" cy="30" r="6" fill="#fff"/>
</g>""" % (size / 128))


def video(size=128):
    body, dark = COLOURS["pink"]
    return svg(size, size, f"""<g transform="scale({size / 128})">
<rect x="8" y="24" width="112" height="84" rx="22" fill="{dark}"/>
<rect x="12" y="26" width="104" height="74" rx="19" fill="{body}"/>
<path d="M52 44 L86 63 L52 82 Z" fill="#fff" stroke="#fff" stroke-width="8" stroke-linejoin="round"/></g>""")


def lock(size=128, colour=GOLD):
    body, dark = colour
    return svg(size, size, f"""<g transform="scale({size / 128})">
<path d="M38 60 V42 a26 26 0 0 1 52 0 V60" fill="none" stroke="{INK}" stroke-width="22" stroke-linecap="round"/>
<path d="M38 60 V42 a26 26 0 0 1 52 0 V60" fill="none" stroke="#c9d2df" stroke-width="10" stroke-linecap="round"/>
<rect x="18" y="54" width="92" height="66" rx="18" fill="{INK}"/>
<rect x="23" y="58" width="82" height="54" rx="14" fill="{body}"/>
<rect x="23" y="98" width="82" height="14" rx="7" fill="{dark}"/>
<circle cx="64" cy="80" r="9" fill="{INK}"/><rect x="60" y="82" width="8" height="16" rx="4" fill="{INK}"/></g>""")


def check(size=128, colour="green"):
    body, dark = COLOURS[colour]
    return svg(size, size, f"""<g transform="scale({size / 128})">
<path d="M22 66 L52 96 L108 34" fill="none" stroke="{dark}" stroke-width="34" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M22 62 L52 92 L108 30" fill="none" stroke="{body}" stroke-width="20" stroke-linecap="round" stroke-linejoin="round"/></g>""")


def cross(size=128, colour="red"):
    body, dark = COLOURS[colour]
    return svg(size, size, f"""<g transform="scale({size / 128})">
<path d="M32 32 L96 96 M96 32 L32 96" fill="none" stroke="{dark}" stroke-width="34" stroke-linecap="round"/>
<path d="M32 30 L96 94 M96 30 L32 94" fill="none" stroke="{body}" stroke-width="20" stroke-linecap="round"/></g>""")


def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


def star(size=128, filled=True):
    body, dark = GOLD if filled else ("#dfe5ee", "#aab4c3")
    p = star_path(64, 68, 58, 28)
    return svg(size, size, f"""<g transform="scale({size / 128})">
<path d="{p}" fill="{dark}" stroke="{dark}" stroke-width="12" stroke-linejoin="round"/>
<path d="{star_path(64, 64, 54, 26)}" fill="{body}" stroke="{body}" stroke-width="6" stroke-linejoin="round"/>
<path d="M40 50 Q50 40 60 38" fill="none" stroke="#fff" stroke-width="7" stroke-linecap="round" opacity="{0.7 if filled else 0.5}"/></g>""")


def white_icon(paths_markup, size=128):
    """A white glyph with a dark soft shadow, for use on coloured round buttons (tint-friendly)."""
    return svg(size, size, f'<g transform="scale({size / 128})"><g transform="translate(0,5)" opacity="0.25">'
                           f'{paths_markup.replace("#fff", "#000")}</g>{paths_markup}</g>')


GLYPHS = {
    "back": '<path d="M76 28 L40 64 L76 100" fill="none" stroke="#fff" stroke-width="20" stroke-linecap="round" stroke-linejoin="round"/>',
    "close": '<path d="M36 36 L92 92 M92 36 L36 92" fill="none" stroke="#fff" stroke-width="20" stroke-linecap="round"/>',
    "play": '<path d="M46 30 L96 64 L46 98 Z" fill="#fff" stroke="#fff" stroke-width="14" stroke-linejoin="round"/>',
    "home": '<path d="M20 62 L64 24 L108 62" fill="none" stroke="#fff" stroke-width="16" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="M34 58 V104 H94 V58" fill="#fff"/><rect x="56" y="78" width="16" height="26" rx="4" fill="#000" opacity="0.25"/>',
    "replay": '<path d="M94 50 A34 34 0 1 0 98 78" fill="none" stroke="#fff" stroke-width="16" stroke-linecap="round"/>'
              '<path d="M100 22 L102 58 L68 50 Z" fill="#fff" stroke="#fff" stroke-width="6" stroke-linejoin="round"/>',
    "settings": '<circle cx="64" cy="64" r="30" fill="none" stroke="#fff" stroke-width="18"/>'
                + "".join(f'<rect x="56" y="12" width="16" height="24" rx="5" fill="#fff" transform="rotate({a} 64 64)"/>'
                          for a in range(0, 360, 45)),
    "shop": '<path d="M22 44 H106 L98 108 H30 Z" fill="#fff" stroke="#fff" stroke-width="8" stroke-linejoin="round"/>'
            '<path d="M44 48 V38 a20 20 0 0 1 40 0 V48" fill="none" stroke="#fff" stroke-width="10" stroke-linecap="round"/>',
    "map": '<path d="M16 34 L46 22 L82 34 L112 22 V94 L82 106 L46 94 L16 106 Z" fill="#fff" stroke="#fff" stroke-width="6" stroke-linejoin="round"/>'
           '<path d="M46 22 V94 M82 34 V106" stroke="#000" stroke-opacity="0.2" stroke-width="6"/>',
    "sound": '<path d="M20 50 H40 L66 28 V100 L40 78 H20 Z" fill="#fff" stroke="#fff" stroke-width="6" stroke-linejoin="round"/>'
             '<path d="M82 44 Q94 64 82 84 M94 32 Q114 64 94 96" fill="none" stroke="#fff" stroke-width="10" stroke-linecap="round"/>',
    "music": '<path d="M50 92 V30 L100 20 V82" fill="none" stroke="#fff" stroke-width="12" stroke-linejoin="round"/>'
             '<ellipse cx="38" cy="94" rx="18" ry="14" fill="#fff"/><ellipse cx="88" cy="84" rx="18" ry="14" fill="#fff"/>',
    "vibration": '<rect x="42" y="20" width="44" height="88" rx="10" fill="#fff"/>'
                 '<path d="M26 44 L18 54 L26 64 L18 74 L26 84 M102 44 L110 54 L102 64 L110 74 L102 84" fill="none" '
                 'stroke="#fff" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>',
    "language": '<circle cx="64" cy="64" r="42" fill="none" stroke="#fff" stroke-width="10"/>'
                '<ellipse cx="64" cy="64" rx="18" ry="42" fill="none" stroke="#fff" stroke-width="8"/>'
                '<path d="M24 52 H104 M24 76 H104" stroke="#fff" stroke-width="8"/>',
    "joker": '<text x="64" y="80" font-family="Comfortaa" font-weight="bold" font-size="44" text-anchor="middle" '
             'fill="#fff">50:50</text>',
    "privacy": '<path d="M64 16 L104 30 V62 C104 88 86 104 64 112 C42 104 24 88 24 62 V30 Z" fill="#fff"/>'
               '<path d="M46 64 L60 78 L84 50" fill="none" stroke="#000" stroke-opacity="0.3" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>',
}


def round_button(colour, glyph, size=144):
    body, dark = COLOURS[colour]
    g = GLYPHS[glyph] if glyph else ""
    inner = f'<g transform="translate({size * 0.2},{size * 0.16}) scale({size * 0.6 / 128})">' \
            f'<g transform="translate(0,5)" opacity="0.22">{g.replace("#fff", "#000")}</g>{g}</g>'
    return svg(size, size, f"""
<circle cx="{size / 2}" cy="{size / 2}" r="{size / 2 - 3}" fill="{dark}"/>
<circle cx="{size / 2}" cy="{size / 2 - 5}" r="{size / 2 - 9}" fill="{body}"/>
<ellipse cx="{size / 2}" cy="{size * 0.24}" rx="{size * 0.26}" ry="{size * 0.08}" fill="#fff" opacity="0.3"/>{inner}""")


def marker(kind, size=96):
    if kind == "passed":
        body, dark = COLOURS["green"]
        inner = '<path d="M28 50 L42 64 L68 36" fill="none" stroke="#fff" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>'
    elif kind == "current":
        body, dark = COLOURS["orange"]
        inner = f'<path d="{star_path(48, 47, 26, 12)}" fill="#fff" stroke="#fff" stroke-width="4" stroke-linejoin="round"/>'
    else:
        body, dark = COLOURS["grey"]
        inner = '<path d="M36 44 V36 a12 12 0 0 1 24 0 V44" fill="none" stroke="#fff" stroke-width="8"/>' \
                '<rect x="28" y="42" width="40" height="30" rx="8" fill="#fff"/>'
    ring = '<circle cx="48" cy="48" r="44" fill="none" stroke="#fff" stroke-width="6"/>' if kind == "current" else ""
    return svg(size, size, f'<g transform="scale({size / 96})"><circle cx="48" cy="48" r="44" fill="{dark}"/>'
                           f'<circle cx="48" cy="45" r="38" fill="{body}"/>{inner}{ring}</g>')


def theme_marker(current, size=160):
    if current:
        body, dark = COLOURS["yellow"]
        return svg(size, size, f"""<g transform="scale({size / 160})">
<circle cx="80" cy="80" r="74" fill="none" stroke="{dark}" stroke-width="14"/>
<circle cx="80" cy="80" r="74" fill="none" stroke="{body}" stroke-width="8"/>
<circle cx="128" cy="128" r="24" fill="{COLOURS['green'][1]}"/><circle cx="128" cy="126" r="20" fill="{COLOURS['green'][0]}"/>
<path d="M117 126 L125 134 L140 118" fill="none" stroke="#fff" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/></g>""")
    return svg(size, size, f"""<g transform="scale({size / 160})">
<circle cx="80" cy="80" r="74" fill="#2b2f4a" opacity="0.45"/>
<circle cx="80" cy="80" r="74" fill="none" stroke="#ffffff" stroke-width="6" opacity="0.7"/>
<path d="M66 78 V68 a14 14 0 0 1 28 0 V78" fill="none" stroke="#fff" stroke-width="9"/>
<rect x="56" y="76" width="48" height="36" rx="9" fill="#fff"/></g>""")


def ring(size=64, fill=False):
    if fill:
        body, dark = COLOURS["yellow"]
        return svg(size, size, f'<circle cx="{size / 2}" cy="{size / 2}" r="{size / 2 - 10}" fill="{dark}"/>'
                               f'<circle cx="{size / 2}" cy="{size / 2 - 2}" r="{size / 2 - 13}" fill="{body}"/>'
                               f'<circle cx="{size * 0.4}" cy="{size * 0.36}" r="{size * 0.07}" fill="#fff" opacity="0.7"/>')
    return svg(size, size, f'<circle cx="{size / 2}" cy="{size / 2}" r="{size / 2 - 4}" fill="#2b2f4a" opacity="0.35"/>'
                           f'<circle cx="{size / 2}" cy="{size / 2}" r="{size / 2 - 4}" fill="none" stroke="#fff" stroke-width="6"/>')


def time_up(size=384):
    body, dark = COLOURS["red"]
    ticks = "".join(f'<rect x="188" y="104" width="8" height="20" rx="4" fill="{INK}" transform="rotate({a} 192 210)"/>'
                    for a in range(0, 360, 30))
    return svg(size, size, f"""<g transform="scale({size / 384})">
<path d="M70 96 A46 46 0 0 1 138 54" fill="none" stroke="{dark}" stroke-width="30" stroke-linecap="round"/>
<path d="M314 96 A46 46 0 0 0 246 54" fill="none" stroke="{dark}" stroke-width="30" stroke-linecap="round"/>
<path d="M110 330 L84 362 M274 330 L300 362" stroke="{INK}" stroke-width="20" stroke-linecap="round"/>
<circle cx="192" cy="210" r="140" fill="{dark}"/>
<circle cx="192" cy="204" r="128" fill="{body}"/>
<circle cx="192" cy="210" r="104" fill="#ffffff"/>{ticks}
<path d="M192 210 L192 134 M192 210 L246 238" stroke="{INK}" stroke-width="16" stroke-linecap="round"/>
<circle cx="192" cy="210" r="14" fill="{INK}"/>
<path d="M26 200 L56 200 M358 200 L328 200 M40 140 L64 152 M344 140 L320 152 M40 262 L64 250 M344 262 L320 250"
      stroke="{GOLD[0]}" stroke-width="12" stroke-linecap="round"/>
<ellipse cx="140" cy="150" rx="34" ry="16" fill="#fff" opacity="0.35" transform="rotate(-30 140 150)"/></g>""")


def hand(size=192):
    """The pointing hand of the hints: Twemoji's index pointing up, with our thick white rim and shadow."""
    vb, body, attrs = svgkit.inner(svgkit.emoji_svg("1f446"))
    m = size * 0.1
    emoji = (f'<svg x="{m}" y="{m}" width="{size - 2 * m}" height="{size - 2 * m}" viewBox="{vb}"{attrs}>{body}</svg>')
    return svg(size, size, f'<g filter="url(#rim)">{emoji}</g>',
               '<filter id="rim" x="-20%" y="-20%" width="140%" height="140%">'
               '<feMorphology in="SourceAlpha" operator="dilate" radius="7" result="grown"/>'
               '<feFlood flood-color="#ffffff"/><feComposite in2="grown" operator="in" result="white"/>'
               '<feOffset in="grown" dy="5" result="down"/><feFlood flood-color="#2b2f4a" flood-opacity="0.35"/>'
               '<feComposite in2="down" operator="in" result="shadow"/>'
               '<feMerge><feMergeNode in="shadow"/><feMergeNode in="white"/><feMergeNode in="SourceGraphic"/></feMerge>'
               '</filter>')


def alert(kind, size=192):
    if kind == "success":
        body, dark = COLOURS["green"]
        inner = '<path d="M56 98 L84 126 L138 70" fill="none" stroke="#fff" stroke-width="22" stroke-linecap="round" stroke-linejoin="round"/>'
    elif kind == "error":
        body, dark = COLOURS["red"]
        inner = '<rect x="84" y="44" width="24" height="72" rx="12" fill="#fff"/><circle cx="96" cy="142" r="14" fill="#fff"/>'
    else:
        body, dark = COLOURS["purple"]
        inner = (f'<rect x="50" y="92" width="92" height="62" rx="10" fill="{GOLD[0]}" stroke="{GOLD[1]}" stroke-width="6"/>'
                 f'<rect x="42" y="70" width="108" height="30" rx="10" fill="{GOLD[0]}" stroke="{GOLD[1]}" stroke-width="6"/>'
                 f'<rect x="88" y="70" width="16" height="84" fill="{COLOURS["red"][0]}"/>'
                 f'<path d="M96 70 C80 40 56 48 66 66 Z M96 70 C112 40 136 48 126 66 Z" fill="{COLOURS["red"][0]}" '
                 f'stroke="{COLOURS["red"][1]}" stroke-width="5" stroke-linejoin="round"/>')
    return svg(size, size, f'<g transform="scale({size / 192})"><circle cx="96" cy="96" r="90" fill="{dark}"/>'
                           f'<circle cx="96" cy="90" r="82" fill="{body}"/>'
                           f'<ellipse cx="96" cy="36" rx="44" ry="12" fill="#fff" opacity="0.3"/>{inner}</g>')


def glow(size=256):
    return svg(size, size, f'<circle cx="{size / 2}" cy="{size / 2}" r="{size / 2}" fill="url(#g)"/>',
               '<radialGradient id="g"><stop offset="0" stop-color="#fff7c2" stop-opacity="1"/>'
               '<stop offset="0.35" stop-color="#ffd84a" stop-opacity="0.75"/>'
               '<stop offset="1" stop-color="#ffb300" stop-opacity="0"/></radialGradient>')


def pinwheel(size=512, rays=12):
    c = size / 2
    shapes = []
    for i in range(rays):
        a0 = math.radians(i * 360 / rays - 360 / rays / 4)
        a1 = math.radians(i * 360 / rays + 360 / rays / 4)
        shapes.append(f'M{c},{c} L{c + c * math.cos(a0):.1f},{c + c * math.sin(a0):.1f} '
                      f'L{c + c * math.cos(a1):.1f},{c + c * math.sin(a1):.1f} Z')
    return svg(size, size, f'<path d="{" ".join(shapes)}" fill="url(#p)"/>',
               '<radialGradient id="p"><stop offset="0" stop-color="#ffffff" stop-opacity="1"/>'
               '<stop offset="0.7" stop-color="#ffffff" stop-opacity="0.6"/>'
               '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')


def sparkle(size=64):
    return svg(size, size, f'<path d="{star_path(size / 2, size / 2, size / 2 - 1, size / 9, 4, -90)}" fill="#fff"/>')


def dot(size=32):
    return svg(size, size, f'<circle cx="{size / 2}" cy="{size / 2}" r="{size / 2 - 1}" fill="#fff"/>')


def square(size=16):
    return svg(size, size, f'<rect x="0" y="0" width="{size}" height="{size}" fill="#fff"/>')


def bubble(w=160, h=160):
    return svg(w, h, f"""<path d="M30 10 H130 a24 24 0 0 1 24 24 V106 a24 24 0 0 1 -24 24 H96 L80 152 L64 130 H30
 a24 24 0 0 1 -24 -24 V34 a24 24 0 0 1 24 -24 Z" fill="#fff" stroke="#c9d2df" stroke-width="6" stroke-linejoin="round"/>""")


def logo(w=768, h=320):
    body, dark = COLOURS["orange"]
    return svg(w, h, f"""
<text x="{w / 2}" y="200" font-family="Comfortaa" font-weight="bold" font-size="170" text-anchor="middle"
      fill="{INK}" stroke="{INK}" stroke-width="36" stroke-linejoin="round">Brello</text>
<text x="{w / 2}" y="190" font-family="Comfortaa" font-weight="bold" font-size="170" text-anchor="middle"
      fill="{body}" stroke="#fff" stroke-width="10" stroke-linejoin="round" paint-order="stroke">Brello</text>
<rect x="{w / 2 - 170}" y="226" width="340" height="72" rx="36" fill="{COLOURS['blue'][1]}"/>
<rect x="{w / 2 - 166}" y="226" width="332" height="62" rx="31" fill="{COLOURS['blue'][0]}"/>
<text x="{w / 2}" y="274" font-family="Comfortaa" font-weight="bold" font-size="46" text-anchor="middle" fill="#fff">QUIZ</text>""")


# -- the sprite list --------------------------------------------------------------------------------------
def ui_sprites():
    """(name, svg, width, height, border or None)"""
    out = []

    def add(name, pair_or_svg, w, h):
        if isinstance(pair_or_svg, tuple):
            s, border = pair_or_svg
        else:
            s, border = pair_or_svg, None
        out.append((name, s, w, h, border))

    for colour in ("white", "orange", "green", "blue", "purple", "pink", "yellow", "red", "grey"):
        add(f"button_{colour}", button(colour), 192, 128)
    add("panel", panel(), 160, 160)
    add("panel_blue", panel("#dff2ff", "#9fd3ff"), 160, 160)
    add("panel_dark", plain_round("#1d2140", 128, 128, 40, opacity=0.72), 128, 128)
    add("cell", panel("#f3f6fb", "#c9d2df", 128, 128, 32, 8), 128, 128)
    add("frame_selected", outline_frame(COLOURS["green"][0], 128, 128, 32, 10), 128, 128)
    add("frame_outline", outline_frame("#ffffff", 128, 128, 32, 8), 128, 128)
    add("frame_picture", panel("#ffffff", "#c9d2df", 128, 128, 36, 6), 128, 128)
    add("input_field", plain_round("#ffffff", 128, 96, 30, "#c9d2df", 6), 128, 96)
    add("tab_active", button("blue", 160, 112, 36, 10), 160, 112)
    add("tab_inactive", button("grey", 160, 112, 36, 10), 160, 112)
    add("ribbon", ribbon(), 320, 128)
    add("bubble", bubble(), 160, 160)
    add("white", square(16), 16, 16)
    add("timer_back", bar_back(), 128, 48)
    add("timer_fill", bar_fill("green", 512, 48), 512, 48)
    add("progress_back", bar_back(), 128, 48)
    add("progress_fill", bar_fill("yellow", 128, 48, sliced=True), 128, 48)
    add("gem", gem(128), 128, 128)
    add("gem_small", gem(48), 48, 48)
    add("video", video(128), 128, 128)
    add("lock", lock(128), 128, 128)
    add("check", check(128), 128, 128)
    add("cross", cross(128), 128, 128)
    add("star", star(128, True), 128, 128)
    add("star_empty", star(128, False), 128, 128)
    for glyph in ("back", "close", "play", "home", "replay", "settings", "shop", "map", "sound", "music",
                  "vibration", "language", "privacy"):
        add(f"icon_{glyph}", white_icon(GLYPHS[glyph]), 128, 128)
    for colour, glyph in (("blue", "back"), ("red", "close"), ("green", "play"), ("blue", "home"),
                          ("orange", "replay"), ("blue", "settings"), ("purple", "shop"), ("green", "map"),
                          ("blue", "language"), ("purple", "joker"), ("white", None)):
        add(f"round_{colour}" if glyph is None else f"round_{glyph}", round_button(colour, glyph), 144, 144)
    for kind in ("passed", "current", "locked"):
        add(f"tournament_{kind}", marker(kind), 96, 96)
    add("theme_current", theme_marker(True), 160, 160)
    add("theme_locked", theme_marker(False), 160, 160)
    add("round_ring", ring(64, False), 64, 64)
    add("round_fill", ring(64, True), 64, 64)
    add("time_up", time_up(384), 384, 384)
    add("hand", hand(192), 192, 192)
    for kind in ("success", "error", "reward"):
        add(f"alert_{kind}", alert(kind), 192, 192)
    add("chest_glow", glow(256), 256, 256)
    add("chest_pinwheel", pinwheel(512), 512, 512)
    add("sparkle", sparkle(64), 64, 64)
    add("particle_dot", dot(32), 32, 32)
    add("logo", logo(), 768, 320)
    return out


# Sprites a rich-text label can draw inline with "<sprite=N>", in index order (2 is the claimed check mark).
INLINE = ["gem_small", "video", "check", "star", "lock"]

# Reaction pictures: name -> Twemoji code points. "react_happy" is the bots' right-answer reaction and
# "react_star" their question-start reaction; the player's list shows the REACT_LIST entries in order.
REACTIONS = {"react_happy": "1f604", "react_star": "1f929", "react_laugh": "1f602", "react_love": "1f60d",
             "react_wow": "1f62e", "react_angry": "1f621", "react_thumbs": "1f44d", "react_cry": "1f622",
             "react_fire": "1f525", "react_party": "1f389"}
REACT_LIST = ["react_laugh", "react_love", "react_wow", "react_cry", "react_angry", "react_thumbs"]
REACTION_SIZE = 128


# -- packing --------------------------------------------------------------------------------------------------
def pack(images, width, pad=2, phase=None):
    """Shelf packing, tallest first. Returns {name: (x, y)} and the used height (a multiple of 4).

    `phase` ({name: (x, y)}): each sprite is placed at a position equal to the given one modulo PHASE, so the
    first mip levels below the full size (one texel for 2 x 2 and for 4 x 4 pixels, with the 2-pixel gap) hold
    the same texels for it as a picture where it lay at the given position."""
    order = sorted(images, key=lambda n: (-images[n].shape[0], -images[n].shape[1], n))
    x = y = shelf = 0
    places = {}
    for name in order:
        h, w = images[name].shape[:2]
        dx = dy = 0
        if phase is not None:
            dx = (phase[name][0] - (x + pad)) % PHASE
        if x + dx + w + pad > width:
            x, y, shelf = 0, y + shelf + pad, 0
            if phase is not None:
                dx = (phase[name][0] - (x + pad)) % PHASE
        if phase is not None:
            dy = (phase[name][1] - (y + pad)) % PHASE
        places[name] = (x + dx + pad, y + dy + pad)
        x += dx + w + pad
        shelf = max(shelf, dy + h + pad)
    height = (y + shelf + pad + 3) // 4 * 4   # ES 3.0 samples non-power-of-two textures fine
    return places, height


# Cut atlases keep each sprite's position in the picture of all sprites modulo this (see pack).
PHASE = 4


def write_atlas(stem, images, borders, extra, width, optimise=True, out=None, phase=None):
    """Packs and writes <stem>.png and <stem>.json (into `out`, else the assets' Sprites folder); returns the
    picture's size and the path of the PNG."""
    places, height = pack(images, width, phase=phase)
    atlas = np.zeros((height, width, 4), dtype=np.uint8)
    sprites = {}
    for name, img in images.items():
        x, y = places[name]
        h, w = img.shape[:2]
        atlas[y:y + h, x:x + w] = img
        entry = {"x": x, "y": y, "w": w, "h": h}
        if borders.get(name):
            l, t, r, b = borders[name]
            entry["border"] = [int(math.ceil(l)), int(math.ceil(t)), int(math.ceil(r)), int(math.ceil(b))]
        sprites[name] = entry
    out = paths.ensure_dir(out or paths.asset("Sprites"))
    png = os.path.join(out, stem + ".png")
    pngio.write(png, atlas)
    if optimise:
        raster.optimise(png)
    doc = {"image": stem + ".png", "width": width, "height": height, "origin": "top-left",
           "sprites": dict(sorted(sprites.items()))}
    doc.update(extra)
    with open(os.path.join(out, stem + ".json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    return width, height, png


# The splash's sprites (game/scenes/SplashScene.cpp): its first frame draws only these. The logo is drawn by
# the splash alone, so the UI atlas leaves it out.
SPLASH = ["logo", "progress_back", "progress_fill"]
SPLASH_ONLY = ["logo"]
# The chest room's world-space sprites (game/scenes/ChestRoomScene.cpp): only that scene draws them, from an
# atlas that goes with it, so the UI atlas every screen holds leaves them out.
CHEST = ["chest_glow", "chest_pinwheel"]


def cut_atlas(stem, names, master, rects, borders, extra, width, mipmapped=True):
    """Writes the atlas <stem> of the sprites `names`, cut from the finished (quantised) picture `master` of
    every sprite, so each atlas shows the same pixels for a sprite; a mipmapped atlas keeps each sprite's
    position modulo PHASE, so its first smaller levels show the same too."""
    images = {n: master[rects[n]["y"]:rects[n]["y"] + rects[n]["h"], rects[n]["x"]:rects[n]["x"] + rects[n]["w"]]
              for n in names}
    phase = {n: (rects[n]["x"], rects[n]["y"]) for n in names} if mipmapped else None
    w, h, png = write_atlas(stem, images, {n: borders[n] for n in names}, extra, width, phase=phase)
    # pngquant keeps at most 256 colours, which these pixels already are; should it ever change one, the
    # atlas gets the exact pixels instead.
    got = pngio.read(png)
    with open(os.path.join(os.path.dirname(png), stem + ".json"), encoding="utf-8") as f:
        placed = json.load(f)["sprites"]
    if any(not np.array_equal(got[placed[n]["y"]:placed[n]["y"] + placed[n]["h"],
                                  placed[n]["x"]:placed[n]["x"] + placed[n]["w"]], images[n]) for n in names):
        w, h, png = write_atlas(stem, images, {n: borders[n] for n in names}, extra, width, optimise=False,
                                phase=phase)
    return w, h


def run():
    images, borders = {}, {}
    for name, s, w, h, border in ui_sprites():
        images[name] = raster.svg_to_rgba(s, w, h)
        borders[name] = border
    # Every sprite packed and quantised together first, as one picture, so that all atlases share its
    # palette; each atlas is then cut from it.
    with tempfile.TemporaryDirectory() as scratch:
        _, _, master_png = write_atlas("all", images, borders, {}, 2048, out=scratch)
        master = pngio.read(master_png)
        with open(os.path.join(scratch, "all.json"), encoding="utf-8") as f:
            rects = json.load(f)["sprites"]
    shared = [n for n in images if n not in SPLASH_ONLY and n not in CHEST]
    ui = cut_atlas("ui", shared, master, rects, borders, {"spriteSets": {"inline": INLINE}}, 2048)
    # The splash draws its sprites at their size or larger, without mipmaps (game/scenes/SplashScene.cpp).
    splash = cut_atlas("splash", SPLASH, master, rects, borders, {}, max(rects[n]["w"] for n in SPLASH) + 4,
                       mipmapped=False)
    chest = cut_atlas("chest", CHEST, master, rects, borders, {}, max(rects[n]["w"] for n in CHEST) + 4)
    rimg = {name: raster.svg_to_rgba(svgkit.emoji_svg(cp).replace("<svg ", f'<svg width="{REACTION_SIZE}" '
                                                                          f'height="{REACTION_SIZE}" ', 1),
                                     REACTION_SIZE, REACTION_SIZE)
            for name, cp in REACTIONS.items()}
    rx = write_atlas("reactions", rimg, {}, {"spriteSets": {"reactList": REACT_LIST}}, 1024)
    print(f"sprites: ui atlas {ui[0]}x{ui[1]} with {len(shared)} sprites, splash atlas {splash[0]}x{splash[1]}, "
          f"chest atlas {chest[0]}x{chest[1]}, reactions atlas {rx[0]}x{rx[1]}")
