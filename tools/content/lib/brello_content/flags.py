"""Country flags (assets/Flags/<cc>.png, 4:3, used by the home screen and the world map's flag fill) and the
language pictures (assets/Language/<code>.png) from the flag-icons SVG set."""
import os

from . import paths, raster, svgkit

# Which country's flag stands for each language code the picker stores ("en" is the default before any choice).
LANGUAGE_FLAGS = {"en": "gb", "EN": "gb", "TR": "tr", "DE": "de", "FR": "fr", "ES": "es", "NL": "nl"}
FLAG_W, FLAG_H = 256, 192


def run(codes):
    out = paths.ensure_dir(paths.asset("Flags"))
    for code in sorted({c.lower() for c in codes}):
        path = os.path.join(out, f"{code}.png")
        raster.svg_to_png(svgkit.flag_svg(code), path, FLAG_W, FLAG_H)
        raster.optimise(path)
    lang = paths.ensure_dir(paths.asset("Language"))
    for code, flag in LANGUAGE_FLAGS.items():
        path = os.path.join(lang, f"{code}.png")
        raster.svg_to_png(svgkit.flag_badge(flag, 256), path, 256, 192)
        raster.optimise(path)
    print(f"flags: {len(set(codes))} country flags, {len(LANGUAGE_FLAGS)} language pictures")
