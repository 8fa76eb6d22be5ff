"""Copies the licence texts of the outside data and pictures we ship into assets/Licenses/, beside
assets/CREDITS.md, which names each of them (the game prints both with `brello --credits`)."""
import os
import shutil

from . import paths

# File under assets/Licenses -> where the text comes from (npm packages of tools/content, or of tools/models
# for the map's country names).
TEXTS = {
    "flag-icons-MIT.txt": ("content", "flag-icons", "LICENSE"),
    "world-atlas-ISC.txt": ("content", "world-atlas", "LICENSE"),
    "twemoji-svg-MIT.txt": ("content", "@twemoji", "svg", "license"),
    "world-countries-ODbL.txt": ("content", "world-countries", "LICENSE"),
    "i18n-iso-countries-MIT.txt": ("models", "i18n-iso-countries", "LICENSE"),
}


def source(entry):
    tree, *parts = entry
    if tree == "content":
        return paths.node(*parts)
    path = os.path.join(paths.REPO, "tools", "models", "node_modules", *parts)
    if not os.path.exists(path):
        raise SystemExit(f"Missing npm source '{path}': run tools/models/build (it installs its npm tools) first.")
    return path


def run():
    out = paths.ensure_dir(paths.asset("Licenses"))
    for name, entry in TEXTS.items():
        shutil.copyfile(source(entry), os.path.join(out, name))
    print(f"licences: {len(TEXTS)} texts in assets/Licenses")
