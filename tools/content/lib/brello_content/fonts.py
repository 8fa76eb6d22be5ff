"""Copies the two openly licensed font families from Debian's font packages into assets/Fonts with their
licence texts, and writes fonts.json naming which file plays which role."""
import gzip
import json
import os
import shutil

from . import paths

FONTS = {
    "display": ("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "Comfortaa-Bold.ttf"),
    "text": ("/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf", "OpenSans-Regular.ttf"),
    "textBold": ("/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf", "OpenSans-Bold.ttf"),
}
LICENCES = {
    "Comfortaa-OFL.txt": "/usr/share/doc/fonts-comfortaa/OFL.txt.gz",
    "OpenSans-LICENSE.txt": "/usr/share/common-licenses/Apache-2.0",
}


def run():
    out = paths.ensure_dir(paths.asset("Fonts"))
    roles = {}
    for role, (src, name) in FONTS.items():
        if not os.path.exists(src):
            raise SystemExit(f"Missing font '{src}': run tools/content/install first.")
        shutil.copyfile(src, os.path.join(out, name))
        roles[role] = "Fonts/" + name
    for name, src in LICENCES.items():
        opener = gzip.open if src.endswith(".gz") else open
        with opener(src, "rb") as f, open(os.path.join(out, name), "wb") as g:
            g.write(f.read())
    with open(os.path.join(out, "fonts.json"), "w", encoding="utf-8") as f:
        json.dump({"fonts": roles}, f, indent=1)
        f.write("\n")
    print(f"fonts: {', '.join(n for _, n in FONTS.values())}")
