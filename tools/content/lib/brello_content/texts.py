"""Builds the localisation table assets/Localization/localization.json from one source file per language
in tools/content/data/texts/, refusing to write it when a language misses a key or a placeholder."""
import json
import os
import re

from . import paths, rules


def load_sources():
    table = {}
    for lang in rules.LANGUAGES:
        with open(os.path.join(paths.DATA, "texts", f"{lang}.json"), encoding="utf-8") as f:
            table[lang] = json.load(f)
    return table


def run():
    table = load_sources()
    en = table["en"]
    problems = []
    for key in rules.CODE_KEYS:
        if key not in en:
            problems.append(f"en: missing code key '{key}'")
    for lang, section in table.items():
        for key, text in en.items():
            if key not in section:
                problems.append(f"{lang}: missing '{key}'")
            elif sorted(re.findall(r"\{\d+\}", section[key])) != sorted(re.findall(r"\{\d+\}", text)):
                problems.append(f"{lang}: '{key}' has different placeholders from en")
        for key in section:
            if key not in en:
                problems.append(f"{lang}: '{key}' is not in en")
    if problems:
        raise SystemExit("texts: " + "; ".join(problems))
    out = paths.ensure_dir(paths.asset("Localization"))
    with open(os.path.join(out, "localization.json"), "w", encoding="utf-8") as f:
        json.dump(table, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print(f"texts: {len(en)} keys in {len(table)} languages")
