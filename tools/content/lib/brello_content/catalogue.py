"""Writes the shop catalogue (assets/ShopData.json), the three themes (assets/Theme_N.json) and the bot
name list (assets/BotNames.json)."""
import json
import os

from . import paths, rules

# Hats: (unlock method, price). 0 = gems, 1 = two rewarded videos. Hat 0 is "no hat" and owned from the start.
HAT_UNLOCKS = [(0, 0), (0, 2000), (0, 250), (0, 750), (1, 0), (0, 1500), (1, 0), (0, 500), (1, 0), (0, 300),
               (1, 0), (0, 1000), (0, 1750), (1, 0), (0, 1250), (1, 0), (0, 900)]

# Theme index -> look and device. The level's theme is (level + 2) mod 3, so the first level plays "Ocean".
THEMES = [
    {"name": "Factory", "inGameEnvironment": "Environments/Factory", "finisherController": "Devices/Press",
     "fogEnabled": True, "cameraBackgroundColor": [0.99, 0.83, 0.64, 1.0], "fogColor": [0.99, 0.83, 0.64, 1.0],
     "fogStart": 20.0, "fogEnd": 70.0},
    {"name": "Space", "inGameEnvironment": "Environments/Space", "finisherController": "Devices/Ufo",
     "fogEnabled": False, "cameraBackgroundColor": [0.13, 0.11, 0.32, 1.0], "fogColor": [0.13, 0.11, 0.32, 1.0],
     "fogStart": 25.0, "fogEnd": 90.0},
    {"name": "Ocean", "inGameEnvironment": "Environments/Ocean", "finisherController": "Devices/AnswerPad",
     "fogEnabled": True, "cameraBackgroundColor": [0.53, 0.81, 0.98, 1.0], "fogColor": [0.53, 0.81, 0.98, 1.0],
     "fogStart": 18.0, "fogEnd": 65.0},
]
THEME_FIELDS = ["name", "inGameEnvironment", "finisherController", "fogEnabled", "cameraBackgroundColor",
                "fogColor", "fogStart", "fogEnd"]
SUGGESTIONS = os.path.join(paths.REPO, "tools", "models", "themes.json")


def _suggested_themes():
    """The 3D pipeline may suggest colours (and names) to match its environments; take what it offers."""
    if not os.path.exists(SUGGESTIONS):
        return {}
    with open(SUGGESTIONS, encoding="utf-8") as f:
        doc = json.load(f)
    items = doc.get("themes", doc) if isinstance(doc, dict) else doc
    by_index = {}
    if isinstance(items, list):
        for i, t in enumerate(items):
            if isinstance(t, dict):
                by_index[int(t.get("index", i))] = t
    elif isinstance(items, dict):
        for k, t in items.items():
            if isinstance(t, dict):
                idx = int(k.split("_")[-1]) if k.split("_")[-1].isdigit() else next(
                    (i for i, th in enumerate(THEMES) if th["name"].lower() == k.lower()), None)
                if idx is not None:
                    by_index[idx] = t
    return by_index


def themes():
    suggested = _suggested_themes()
    result = []
    for i, base in enumerate(THEMES):
        t = dict(base)
        for field in THEME_FIELDS:
            if field in suggested.get(i, {}) and field != "finisherController":
                t[field] = suggested[i][field]
        t["finisherController"] = base["finisherController"]   # the device follows the match rules
        if i == 2:
            t["name"] = "Ocean"                                # the floor-opening theme must stay "Ocean"
        if "inGameEnvironment" not in suggested.get(i, {}):
            t["inGameEnvironment"] = "Environments/" + t["name"]
        result.append({k: t[k] for k in THEME_FIELDS})
    return result


def shop_data():
    models = [{"name": n, "previewSprite": f"Shop/Characters/{n}", "price": 0 if i == 0 else 900 + 100 * i,
               "unlockMethod": 0 if i == 0 else 1} for i, n in enumerate(rules.CHARACTERS)]
    hats = [{"name": n, "previewSprite": f"Shop/Hats/{n}", "price": HAT_UNLOCKS[i][1],
             "unlockMethod": HAT_UNLOCKS[i][0]} for i, n in enumerate(rules.HATS)]
    return {"modelItems": models, "hatItems": hats}


def bot_names():
    with open(os.path.join(paths.DATA, "names", "bot-names.txt"), encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def _write(path, obj):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write("\n")


def run():
    _write(paths.asset("ShopData.json"), shop_data())
    for i, t in enumerate(themes()):
        _write(paths.asset(f"Theme_{i}.json"), t)
    names = bot_names()
    _write(paths.asset("BotNames.json"), {"names": names})
    print(f"catalogue: {len(rules.CHARACTERS)} models, {len(rules.HATS)} hats, 3 themes, {len(names)} bot names")
