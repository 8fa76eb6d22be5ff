"""Helpers to embed third-party SVG files (flags, emoji) inside our own picture templates."""
import re

from . import paths

CARD_BG = "#e8f6ff"
CARD_EDGE = "#b9e3ff"


# Presentation attributes of a document's root element that its children inherit (flag-icons' Mongolia, for
# one, sets the emblem's yellow as the root fill); they must move with the markup, or the parts turn black.
INHERITED = ("fill", "fill-rule", "fill-opacity", "stroke", "stroke-width", "stroke-linejoin", "stroke-linecap",
             "stroke-miterlimit", "opacity", "style", "font-family", "font-size", "font-weight")


def inner(svg_text):
    """Splits an SVG document into (viewBox, inner markup, inherited root attributes as markup text)."""
    m = re.search(r"<svg\b[^>]*>", svg_text, re.S)
    head = m.group(0)
    vb = re.search(r'viewBox="([^"]+)"', head)
    body = svg_text[m.end():svg_text.rfind("</svg>")]
    attrs = "".join(f' {k}="{v}"' for k, v in re.findall(r'\s([a-z-]+)="([^"]*)"', head) if k in INHERITED)
    return (vb.group(1) if vb else "0 0 100 100"), body, attrs


def flag_svg(code, ratio="4x3"):
    with open(paths.node("flag-icons", "flags", ratio, f"{code.lower()}.svg"), encoding="utf-8") as f:
        return f.read()


def emoji_svg(codepoints):
    with open(paths.node("@twemoji", "svg", f"{codepoints}.svg"), encoding="utf-8") as f:
        return f.read()


def nested(svg_text, x, y, w, h, preserve="xMidYMid meet", clip=None):
    vb, body, attrs = inner(svg_text)
    clip_attr = f' clip-path="url(#{clip})"' if clip else ""
    return (f'<g{clip_attr}><svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="{vb}" '
            f'preserveAspectRatio="{preserve}"{attrs}>{body}</svg></g>')


def card(size, content):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{size}" height="{size}" viewBox="0 0 {size} {size}">'
            f'<rect x="6" y="6" width="{size - 12}" height="{size - 12}" rx="{size * 0.12:.0f}" fill="{CARD_BG}" '
            f'stroke="{CARD_EDGE}" stroke-width="6"/>{content}</svg>')


def flag_card(code, size=400):
    """A question picture: the flag with rounded corners, a white border and a soft shadow on our card."""
    w = size * 0.78
    h = w * 0.75
    x = (size - w) / 2
    y = (size - h) / 2
    r = size * 0.04
    content = (f'<defs><clipPath id="fc"><rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}"/></clipPath></defs>'
               f'<rect x="{x - 8}" y="{y - 2}" width="{w + 16}" height="{h + 16}" rx="{r + 8}" fill="#000" opacity="0.12"/>'
               f'<rect x="{x - 8}" y="{y - 8}" width="{w + 16}" height="{h + 16}" rx="{r + 8}" fill="#fff"/>'
               + nested(flag_svg(code), x, y, w, h, "none", "fc"))
    return card(size, content)


def emoji_card(codepoints, size=400):
    m = size * 0.2
    content = nested(emoji_svg(codepoints), m, m, size - 2 * m, size - 2 * m)
    return card(size, content)


def flag_badge(code, width=256):
    """A rounded flag with a white rim, for the language buttons (4:3)."""
    height = width * 3 // 4
    b = width * 0.05
    r = width * 0.12
    content = (f'<defs><clipPath id="lb"><rect x="{b}" y="{b}" width="{width - 2 * b}" height="{height - 2 * b}" '
               f'rx="{r - b}"/></clipPath></defs>'
               f'<rect x="0" y="0" width="{width}" height="{height}" rx="{r}" fill="#fff"/>'
               + nested(flag_svg(code), b, b, width - 2 * b, height - 2 * b, "none", "lb"))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">{content}</svg>')
