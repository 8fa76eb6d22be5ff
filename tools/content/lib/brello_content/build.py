"""Entry point of tools/content/build: runs the generators in dependency order."""
import json
import os

from . import paths

STEPS = ["quiz", "flags", "sprites", "sounds", "fonts", "texts", "catalogue", "licences"]


def _level_codes():
    with open(os.path.join(paths.ASSETS, "Cloud", "source", "levels.json"), encoding="utf-8") as f:
        return [l["countryCode"] for l in json.load(f)["levels"]]


def main(args):
    steps = args or STEPS
    for step in steps:
        if step not in STEPS:
            raise SystemExit(f"Unknown step '{step}'; steps are: {' '.join(STEPS)}")
    for step in STEPS:
        if step not in steps:
            continue
        if step == "quiz":
            from . import quiz
            quiz.run()
        elif step == "flags":
            from . import flags
            flags.run(_level_codes())
        elif step == "sprites":
            from . import sprites
            sprites.run()
        elif step == "sounds":
            from . import sounds
            sounds.run()
        elif step == "fonts":
            from . import fonts
            fonts.run()
        elif step == "texts":
            from . import texts
            texts.run()
        elif step == "catalogue":
            from . import catalogue
            catalogue.run()
        elif step == "licences":
            from . import licences
            licences.run()
