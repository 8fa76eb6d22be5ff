"""Validates everything under assets/ that the game relies on and reports every problem with its file and item.

Needs only the Python standard library and sox (for the sounds). Problems make the exit code 1; warnings
(things another tool still has to produce, such as the shop pictures) are printed but do not fail."""
import array
import glob
import io
import json
import os
import re
import struct
import subprocess
import zipfile

from . import fairness, pngio, rules, ttf


class Report:
    def __init__(self):
        self.problems = []
        self.warnings = []

    def error(self, file, item, message):
        self.problems.append(f"{file}: {item}: {message}" if item else f"{file}: {message}")

    def warn(self, file, item, message):
        self.warnings.append(f"{file}: {item}: {message}" if item else f"{file}: {message}")


class Checker:
    def __init__(self, assets, source=None):
        self.assets = os.path.abspath(assets)
        self.source = source
        self.r = Report()
        self.texts = set()          # every string the fonts must draw
        self.level_codes = []

    # -- helpers ----------------------------------------------------------------------------------------------
    def path(self, rel):
        return os.path.join(self.assets, rel)

    def load_json(self, rel, required=True, text=None):
        if text is None:
            if not os.path.exists(self.path(rel)):
                if required:
                    self.r.error(rel, None, "file is missing")
                return None
            with open(self.path(rel), "rb") as f:
                text = f.read()
        try:
            return json.loads(text.decode("utf-8") if isinstance(text, bytes) else text)
        except (UnicodeDecodeError, json.JSONDecodeError) as e:
            self.r.error(rel, None, f"is not valid UTF-8 JSON ({e})")
            return None

    def picture(self, rel, owner_file, owner_item, what="picture", warn_only=False):
        full = self.path(rel)
        report = self.r.warn if warn_only else self.r.error
        if not os.path.exists(full):
            report(owner_file, owner_item, f"{what} '{rel}' does not exist")
            return False
        try:
            w, h, _ = pngio.info(full)
            if w == 0 or h == 0:
                raise ValueError("empty image")
        except (ValueError, OSError, struct.error) as e:
            self.r.error(rel, None, f"is not a readable PNG ({e})")
            return False
        return True

    # -- levels and questions --------------------------------------------------------------------------------
    def check_levels(self, rel, doc):
        if not isinstance(doc, dict) or not isinstance(doc.get("levels"), list) or not doc["levels"]:
            self.r.error(rel, None, "needs a non-empty \"levels\" array")
            return []
        codes = []
        for i, level in enumerate(doc["levels"]):
            item = f"level {i} ({level.get('countryCode', '?') if isinstance(level, dict) else '?'})"
            if not isinstance(level, dict):
                self.r.error(rel, item, "is not an object")
                continue
            for key in ("id", "name", "countryCode"):
                if not isinstance(level.get(key), str) or not level.get(key).strip():
                    self.r.error(rel, item, f"\"{key}\" must be a non-empty string")
            code = level.get("countryCode") if isinstance(level.get("countryCode"), str) else ""
            if code and not re.fullmatch(r"[A-Za-z]{2}", code):
                self.r.error(rel, item, f"country code '{code}' is not a two-letter code")
            if code.upper() in (c.upper() for c in codes):
                self.r.error(rel, item, f"country '{code}' appears in more than one level")
            codes.append(code)
            if isinstance(level.get("name"), str):
                self.texts.add(level["name"])
            tours = level.get("tournaments")
            if not isinstance(tours, list) or not tours:
                self.r.error(rel, item, "has no tournaments")
                continue
            types = []
            for j, t in enumerate(tours):
                if not isinstance(t, dict) or not isinstance(t.get("questiontype"), int):
                    self.r.error(rel, f"{item} tournament {j}", "needs an integer \"questiontype\"")
                else:
                    types.append(t["questiontype"])
            if types and not {1, 2, 3} <= set(types):
                self.r.error(rel, item, f"tournaments should cover question types 1, 2 and 3 (has {sorted(set(types))})")
        return codes

    def check_questions(self, rel, doc, level_codes):
        if not isinstance(doc, dict) or not isinstance(doc.get("questions"), list):
            self.r.error(rel, None, "needs a \"questions\" array")
            return {}
        seen = {}
        by_country = {}
        for i, q in enumerate(doc["questions"]):
            if not isinstance(q, dict):
                self.r.error(rel, f"question #{i}", "is not an object")
                continue
            qid = q.get("id")
            item = f"question {qid}" if isinstance(qid, int) else f"question #{i}"
            if not isinstance(qid, int) or isinstance(qid, bool):
                self.r.error(rel, item, "\"id\" must be an integer")
            elif qid in seen:
                self.r.error(rel, item, f"id {qid} is used twice (also question #{seen[qid]})")
            else:
                seen[qid] = i
            title = q.get("title")
            if not isinstance(title, str) or not title.strip():
                self.r.error(rel, item, "has no title")
            else:
                self.texts.add(title)
                if len(title.strip()) > 110:
                    self.r.error(rel, item, f"title is {len(title.strip())} characters long (at most 110 fit)")
            answers = q.get("answers")
            if not isinstance(answers, list) or not all(isinstance(a, str) for a in answers):
                self.r.error(rel, item, "\"answers\" must be an array of strings")
                answers = []
            if len(answers) < 2:
                self.r.error(rel, item, f"has {len(answers)} answer(s); at least two are needed")
            if len(answers) > rules.MAX_ANSWERS:
                self.r.error(rel, item, f"has {len(answers)} answers; the arena has {rules.MAX_ANSWERS} slots")
            norm = [a.strip().casefold() for a in answers]
            if any(not a for a in norm):
                self.r.error(rel, item, "has an empty answer")
            dupes = sorted({a for a in norm if norm.count(a) > 1 and a})
            if dupes:
                self.r.error(rel, item, f"repeats the answer '{dupes[0]}'")
            for a in answers:
                self.texts.add(a)
            right = q.get("correctAnswer")
            if not isinstance(right, int) or isinstance(right, bool) or not 0 <= right < len(answers):
                self.r.error(rel, item, f"correctAnswer {right!r} is out of range for {len(answers)} answers")
            code = q.get("countryCode")
            if not isinstance(code, str) or not code:
                self.r.error(rel, item, "has no countryCode")
                code = ""
            image = q.get("image", "")
            if not isinstance(image, str):
                self.r.error(rel, item, "\"image\" must be a string")
                image = ""
            if image:
                name = image.rsplit("/", 1)[-1].split("?", 1)[0]
                if "." not in name:
                    self.r.error(rel, item, f"image '{image}' has no file extension")
                else:
                    self.picture(f"Images/{name.rsplit('.', 1)[0]}.png", rel, item)
            by_country.setdefault(code.upper(), []).append(q)
        fairness.Fairness(self.r).check(rel, doc["questions"])
        upper = {c.upper() for c in level_codes}
        for code in sorted(set(by_country) - upper):
            if code:
                self.r.warn(rel, f"country {code}", f"{len(by_country[code])} question(s) belong to no level")
        return by_country

    def check_quiz_pair(self, levels_rel, levels_doc, questions_rel, questions_doc, tutorial=True):
        codes = self.check_levels(levels_rel, levels_doc) if levels_doc is not None else []
        by_country = self.check_questions(questions_rel, questions_doc, codes) if questions_doc is not None else {}
        if questions_doc is None:
            return codes
        for i, code in enumerate(codes):
            qs = by_country.get(code.upper(), [])
            item = f"level {i} ({code})"
            if not qs:
                self.r.error(questions_rel, item, "the country has no questions")
            elif not rules.MIN_LEVEL_QUESTIONS <= len(qs) <= rules.MAX_LEVEL_QUESTIONS:
                self.r.error(questions_rel, item, f"has {len(qs)} questions; a level plays "
                                                  f"{rules.MIN_LEVEL_QUESTIONS} to {rules.MAX_LEVEL_QUESTIONS} rounds")
        if tutorial and codes:
            qs = by_country.get(codes[0].upper(), [])
            if qs:
                first = qs[0]
                item = f"question {first.get('id')} (first question of the first level)"
                if not first.get("image"):
                    self.r.error(questions_rel, item, "the tutorial needs a picture on it")
                if len(first.get("answers") or []) != 2:
                    self.r.error(questions_rel, item, "the tutorial needs exactly two answers")
                if first.get("correctAnswer") not in (0, 1):
                    self.r.error(questions_rel, item, "the tutorial needs the right answer at 0 or 1")
                for q in qs[1:]:
                    if len(q.get("answers") or []) != 2 or not q.get("image"):
                        self.r.error(questions_rel, f"question {q.get('id')}",
                                     "questions of the first level need two answers and a picture")
        return codes

    def check_quiz(self):
        levels = self.load_json("LocalLevels/levels.json")
        questions = self.load_json("LocalLevels/questions1.json")
        self.level_codes = self.check_quiz_pair("LocalLevels/levels.json", levels,
                                                "LocalLevels/questions1.json", questions)

    # -- cloud folder ------------------------------------------------------------------------------------------
    def check_cloud(self):
        rel = "Cloud/" + rules.PACKAGE
        config = self.load_json("Cloud/remote_config.json")
        if config is not None and not (isinstance(config, dict) and isinstance(config.get("q_version"), str)
                                       and config["q_version"].strip()):
            self.r.error("Cloud/remote_config.json", None, "needs a non-empty string \"q_version\"")
        if not os.path.exists(self.path(rel)):
            self.r.error(rel, None, "the content package is missing (run tools/content/pack)")
            return
        size = os.path.getsize(self.path(rel))
        if size > rules.PACKAGE_MAX:
            self.r.error(rel, None, f"is {size} bytes; the game accepts at most {rules.PACKAGE_MAX}")
        try:
            with zipfile.ZipFile(self.path(rel)) as z:
                bad = z.testzip()
                if bad:
                    self.r.error(rel, bad, "fails its checksum")
                    return
                names = {os.path.basename(n): n for n in z.namelist() if not n.endswith("/")}
                docs = {}
                for entry in ("levels.json", "questions1.json"):
                    if entry not in names:
                        self.r.error(rel, entry, "entry is missing")
                    else:
                        docs[entry] = z.read(names[entry])
        except zipfile.BadZipFile as e:
            self.r.error(rel, None, f"is not a zip archive ({e})")
            return
        if len(docs) == 2:
            lv = self.load_json(rel + ":levels.json", text=docs["levels.json"])
            qs = self.load_json(rel + ":questions1.json", text=docs["questions1.json"])
            codes = self.check_quiz_pair(rel + ":levels.json", lv, rel + ":questions1.json", qs)
            if len(codes) < rules.MIN_PACKAGE_COUNTRIES:
                self.r.error(rel, "levels.json", f"holds {len(codes)} countries; the download set has at least "
                                                 f"{rules.MIN_PACKAGE_COUNTRIES}")
            builtin = [c.upper() for c in self.level_codes]
            if builtin and [c.upper() for c in codes[:len(builtin)]] != builtin:
                self.r.error(rel, "levels.json", "must begin with the built-in levels, in the same order")
            self.package_codes = codes
            for entry in ("levels.json", "questions1.json"):
                src = self.path(f"Cloud/source/{entry}")
                if os.path.exists(src):
                    with open(src, "rb") as f:
                        if f.read() != docs[entry]:
                            self.r.error(rel, entry, "differs from Cloud/source (run tools/content/pack)")

    # -- flags, map --------------------------------------------------------------------------------------------
    def check_flags(self, codes):
        for code in codes:
            if code:
                self.picture(f"Flags/{code.lower()}.png", "Flags", f"country {code}", "flag")
        for code in rules.LANGUAGE_CODES:
            self.picture(f"Language/{code}.png", "Language", f"language {code}", "language picture")

    def check_map(self, codes):
        rel = "Map/World.glb"
        if not os.path.exists(self.path(rel)):
            return
        try:
            with open(self.path(rel), "rb") as f:
                data = f.read()
            magic, _, _ = struct.unpack("<III", data[:12])
            length, kind = struct.unpack("<II", data[12:20])
            if magic != 0x46546C67 or kind != 0x4E4F534A:
                raise ValueError("not a glTF binary")
            gltf = json.loads(data[20:20 + length].decode("utf-8"))
        except (ValueError, struct.error, UnicodeDecodeError) as e:
            self.r.error(rel, None, f"cannot be read ({e})")
            return
        nodes = {n.get("name", "") for n in gltf.get("nodes", [])}
        for code in codes:
            if code and code.upper() not in nodes:
                self.r.error(rel, f"country {code}", "has no map node named by its code")

    # -- localisation ----------------------------------------------------------------------------------------
    def used_keys(self):
        keys = set(rules.CODE_KEYS)
        if not self.source or not os.path.isdir(self.source):
            return keys
        pattern = re.compile(r'(?:GetLine|Localized\w*)\s*\(\s*"([A-Za-z0-9_.]+)"')
        for path in glob.glob(os.path.join(self.source, "**", "*"), recursive=True):
            if path.endswith((".cpp", ".h", ".hpp", ".json")) and os.path.isfile(path):
                with open(path, encoding="utf-8", errors="replace") as f:
                    keys.update(m for m in pattern.findall(f.read()) if "{" not in m)
        return keys

    def check_localization(self):
        rel = "Localization/localization.json"
        table = self.load_json(rel)
        if table is None:
            return
        if not isinstance(table, dict) or not isinstance(table.get("en"), dict):
            self.r.error(rel, None, "needs an \"en\" section")
            return
        en = table["en"]
        for key in sorted(self.used_keys()):
            if key not in en:
                self.r.error(rel, f"en.{key}", "key used by the game is missing")
        for key, want in rules.PLACEHOLDERS.items():
            if isinstance(en.get(key), str):
                for p in want:
                    if p not in en[key]:
                        self.r.error(rel, f"en.{key}", f"text must contain {p}")
        for lang in rules.LANGUAGES:
            section = table.get(lang)
            if not isinstance(section, dict):
                self.r.error(rel, lang, "language section is missing")
                continue
            for key, text in section.items():
                if not isinstance(text, str) or not text.strip():
                    self.r.error(rel, f"{lang}.{key}", "text must be a non-empty string")
                else:
                    self.texts.add(text)
            if lang == "en":
                continue
            for key, text in en.items():
                if key not in section:
                    self.r.error(rel, f"{lang}.{key}", "translation is missing")
                elif isinstance(text, str) and isinstance(section[key], str) and \
                        sorted(re.findall(r"\{\d+\}", text)) != sorted(re.findall(r"\{\d+\}", section[key])):
                    self.r.error(rel, f"{lang}.{key}", "placeholders differ from en")

    # -- catalogue, themes, names ------------------------------------------------------------------------------
    def check_catalogue(self):
        rel = "ShopData.json"
        doc = self.load_json(rel)
        if doc is None:
            return
        for kind, folder, min_count in (("modelItems", "Characters", rules.MIN_MODELS), ("hatItems", "Hats", 1)):
            items = doc.get(kind) if isinstance(doc, dict) else None
            if not isinstance(items, list):
                self.r.error(rel, kind, "array is missing")
                continue
            if len(items) < min_count:
                self.r.error(rel, kind, f"has {len(items)} entries; the game needs at least {min_count}")
            names = []
            unrendered = []
            for i, it in enumerate(items):
                item = f"{kind}[{i}]"
                if not isinstance(it, dict):
                    self.r.error(rel, item, "is not an object")
                    continue
                name = it.get("name")
                if not isinstance(name, str) or not name:
                    self.r.error(rel, item, "has no name")
                    continue
                item = f"{kind}[{i}] {name}"
                if name in names:
                    self.r.error(rel, item, "name is used twice")
                names.append(name)
                method = it.get("unlockMethod")
                if method not in (0, 1):
                    self.r.error(rel, item, f"unlockMethod {method!r} is neither 0 (gems) nor 1 (ads)")
                price = it.get("price")
                if not isinstance(price, int) or price < 0:
                    self.r.error(rel, item, "price must be a whole number of gems")
                elif method == 0 and price == 0 and i > 0:
                    self.r.error(rel, item, "is sold for gems at price 0")
                if kind == "modelItems" and i > 0 and method != 1:
                    self.r.error(rel, item, "models after the first are unlocked by ads")
                sprite = it.get("previewSprite")
                if not isinstance(sprite, str) or not sprite:
                    self.r.error(rel, item, "has no previewSprite")
                elif not os.path.exists(self.path(sprite + ".png")):
                    unrendered.append(sprite)
                else:
                    self.picture(sprite + ".png", rel, item, "preview picture")
                if kind == "hatItems" and i == 0:
                    continue
                if os.path.isdir(self.path(folder)) and not os.path.exists(self.path(f"{folder}/{name}.glb")):
                    self.r.warn(rel, item, f"model '{folder}/{name}.glb' does not exist")
            if unrendered:
                self.r.warn(rel, kind, f"{len(unrendered)} preview picture(s) not rendered yet (the icon capture "
                                       f"tool writes them): {', '.join(unrendered)}")

    def check_themes(self):
        names = []
        devices = {"Devices/Press", "Devices/Ufo", "Devices/AnswerPad"}
        for i in range(3):
            rel = f"Theme_{i}.json"
            t = self.load_json(rel)
            if not isinstance(t, dict):
                continue
            names.append(t.get("name"))
            for key in ("name", "inGameEnvironment", "finisherController"):
                if not isinstance(t.get(key), str) or not t.get(key):
                    self.r.error(rel, key, "must be a non-empty string")
            if not isinstance(t.get("fogEnabled"), bool):
                self.r.error(rel, "fogEnabled", "must be true or false")
            for key in ("cameraBackgroundColor", "fogColor"):
                c = t.get(key)
                if not (isinstance(c, list) and len(c) == 4 and all(isinstance(v, (int, float)) and 0 <= v <= 1
                                                                   for v in c)):
                    self.r.error(rel, key, "must be four numbers from 0 to 1 (RGBA)")
            start, end = t.get("fogStart"), t.get("fogEnd")
            if not (isinstance(start, (int, float)) and isinstance(end, (int, float)) and 0 <= start < end):
                self.r.error(rel, "fogStart/fogEnd", "need 0 <= fogStart < fogEnd")
            dev = t.get("finisherController")
            if isinstance(dev, str) and dev not in devices:
                self.r.error(rel, "finisherController", f"'{dev}' is not one of {sorted(devices)}")
            if t.get("name") == "Ocean" and dev != "Devices/AnswerPad":
                self.r.error(rel, "finisherController", "the Ocean theme opens the floor, so it uses the answer pad")
            for key in ("inGameEnvironment", "finisherController"):
                ref = t.get(key)
                folder = ref.split("/")[0] if isinstance(ref, str) else ""
                if folder and os.path.isdir(self.path(folder)) and not os.path.exists(self.path(ref + ".glb")):
                    self.r.warn(rel, key, f"model '{ref}.glb' does not exist")
        if names.count("Ocean") != 1:
            self.r.error("Theme_*.json", None, f"exactly one theme must be named \"Ocean\" (found {names.count('Ocean')})")

    def check_bot_names(self):
        rel = "BotNames.json"
        doc = self.load_json(rel)
        if doc is None:
            return
        names = doc.get("names") if isinstance(doc, dict) else None
        if not isinstance(names, list) or not all(isinstance(n, str) and n.strip() for n in names):
            self.r.error(rel, "names", "must be an array of non-empty strings")
            return
        need = max(rules.MIN_BOT_NAMES, rules.BOTS + 1)
        if len(names) < need:
            self.r.error(rel, "names", f"has {len(names)} names; at least {need} are needed (the first is never used)")
        drawn = [n.casefold() for n in names[1:]]
        for n in sorted({n for n in drawn if drawn.count(n) > 1}):
            self.r.error(rel, f"name '{n}'", "appears twice")
        self.texts.update(names[1:])

    # -- sprites -------------------------------------------------------------------------------------------------
    def check_sprites(self):
        found = sorted(glob.glob(self.path("Sprites/*.json")))
        if not found:
            self.r.error("Sprites", None, "no atlas JSON found")
            return
        all_names = set()
        for path in found:
            rel = os.path.relpath(path, self.assets)
            doc = self.load_json(rel)
            if not isinstance(doc, dict) or not isinstance(doc.get("sprites"), dict):
                self.r.error(rel, None, "needs a \"sprites\" object")
                continue
            image = "Sprites/" + str(doc.get("image", ""))
            if not self.picture(image, rel, "image", "atlas picture"):
                continue
            w, h, _ = pngio.info(self.path(image))
            if (doc.get("width"), doc.get("height")) != (w, h):
                self.r.error(rel, None, f"says {doc.get('width')}x{doc.get('height')} but the picture is {w}x{h}")
            for name, s in doc["sprites"].items():
                all_names.add(name)
                try:
                    x, y, sw, sh = (int(s[k]) for k in ("x", "y", "w", "h"))
                except (KeyError, TypeError, ValueError):
                    self.r.error(rel, name, "needs integer x, y, w, h")
                    continue
                if x < 0 or y < 0 or sw <= 0 or sh <= 0 or x + sw > w or y + sh > h:
                    self.r.error(rel, name, f"rect {x},{y} {sw}x{sh} lies outside the {w}x{h} atlas")
                b = s.get("border")
                if b is not None and not (isinstance(b, list) and len(b) == 4 and all(isinstance(v, int) and v >= 0
                                                                                      for v in b)
                                          and b[0] + b[2] < sw and b[1] + b[3] < sh):
                    self.r.error(rel, name, f"nine-slice border {b} does not fit a {sw}x{sh} sprite")
            for set_name, members in (doc.get("spriteSets") or {}).items():
                for m in members:
                    if m not in doc["sprites"]:
                        self.r.error(rel, f"spriteSets.{set_name}", f"names unknown sprite '{m}'")
        for name in rules_required_sprites():
            if name not in all_names:
                self.r.error("Sprites", name, "sprite the screens use is missing")
        self.check_splash_atlas()
        self.check_chest_atlas()

    def check_splash_atlas(self):
        """The splash draws from its own small atlas, cut from the same picture as the UI atlas: the sprites
        both hold are the same; the logo, which only the splash draws, is in the splash's alone."""
        rel, ui_rel = "Sprites/splash.json", "Sprites/ui.json"
        if not os.path.isfile(self.path(rel)):
            self.r.error(rel, None, "is missing: the splash's first frame draws from it")
            return
        doc, ui = self.load_json(rel), self.load_json(ui_rel)
        if not isinstance(doc, dict) or not isinstance(doc.get("sprites"), dict) or not isinstance(ui, dict) \
                or not isinstance(ui.get("sprites"), dict):
            return  # reported above
        for name in SPLASH_SPRITES:
            if name not in doc["sprites"]:
                self.r.error(rel, name, "sprite the splash draws is missing")
        # Same rectangle size and border here; tests/engine/render/SplashAtlasTest.cpp compares the pixels.
        for name, s in doc["sprites"].items():
            u = ui["sprites"].get(name)
            if name in SPLASH_ONLY_SPRITES:
                if u is not None:
                    self.r.error(ui_rel, name, f"only the splash draws it, from {rel}: the UI atlas leaves it out")
                continue
            if not isinstance(u, dict):
                self.r.error(rel, name, f"is not a sprite of {ui_rel}")
                continue
            if (s.get("w"), s.get("h"), s.get("border")) != (u.get("w"), u.get("h"), u.get("border")):
                self.r.error(rel, name, f"differs from the same sprite in {ui_rel} (size or border)")

    def check_chest_atlas(self):
        """The chest room's world-space sprites come from an atlas only that scene holds."""
        rel, ui_rel = "Sprites/chest.json", "Sprites/ui.json"
        if not os.path.isfile(self.path(rel)):
            self.r.error(rel, None, "is missing: the chest room draws its glow and rays from it")
            return
        doc, ui = self.load_json(rel), self.load_json(ui_rel)
        if not isinstance(doc, dict) or not isinstance(doc.get("sprites"), dict) or not isinstance(ui, dict) \
                or not isinstance(ui.get("sprites"), dict):
            return  # reported above
        for name in CHEST_SPRITES:
            if name not in doc["sprites"]:
                self.r.error(rel, name, "sprite the chest room draws is missing")
            if name in ui["sprites"]:
                self.r.error(ui_rel, name, f"only the chest room draws it, from {rel}: the UI atlas leaves it out")

    # -- sounds --------------------------------------------------------------------------------------------------
    def decode(self, path):
        try:
            out = subprocess.run(["sox", path, "-t", "raw", "-r", "22050", "-e", "signed-integer", "-b", "16",
                                  "-c", "1", "-"], capture_output=True, check=True).stdout
        except FileNotFoundError:
            return None, "sox is not installed"
        except subprocess.CalledProcessError as e:
            return None, f"cannot be decoded ({e.stderr.decode(errors='replace').strip()})"
        samples = array.array("h")
        samples.frombytes(out[:len(out) // 2 * 2])
        return samples, None

    def check_sounds(self):
        for name in rules.SOUNDS + [rules.MUSIC]:
            rel = f"Sounds/{name}.ogg"
            if not os.path.exists(self.path(rel)):
                self.r.error(rel, None, "sound is missing")
                continue
            with open(self.path(rel), "rb") as f:
                if f.read(4) != b"OggS":
                    self.r.error(rel, None, "is not an OGG file")
                    continue
            samples, err = self.decode(self.path(rel))
            if err:
                self.r.error(rel, None, err)
                continue
            rate = 22050
            seconds = len(samples) / rate
            music = name == rules.MUSIC
            lo, hi = (8.0, 180.0) if music else (0.05, 3.0)
            if not lo <= seconds <= hi:
                self.r.error(rel, None, f"lasts {seconds:.2f} s; expected {lo} to {hi} s")
            if not samples:
                continue
            peak = max(abs(min(samples)), max(samples)) / 32768
            if peak < 0.5:
                self.r.error(rel, None, f"peaks at {peak:.2f} of full scale; normalise it (0.5 to 0.99)")
            clipped = sum(1 for s in samples if abs(s) >= 32760)
            if clipped > 8:
                self.r.error(rel, None, f"clips on {clipped} samples")
            threshold = 32768 * 10 ** (-40 / 20)
            first = next((i for i, s in enumerate(samples) if abs(s) > threshold), len(samples))
            last = next((i for i in range(len(samples) - 1, -1, -1) if abs(samples[i]) > threshold), 0)
            lead = first / rate
            trail = (len(samples) - 1 - last) / rate
            if lead > 0.05:
                self.r.error(rel, None, f"starts with {lead:.2f} s of silence")
            if trail > (0.05 if music else 0.3):
                self.r.error(rel, None, f"ends with {trail:.2f} s of silence")
            if not music and samples and abs(samples[-1]) > 32768 * 0.05:
                self.r.error(rel, None, "does not fade out (it would click)")

    # -- fonts ---------------------------------------------------------------------------------------------------
    def check_fonts(self):
        rel = "Fonts/fonts.json"
        doc = self.load_json(rel)
        if not isinstance(doc, dict) or not isinstance(doc.get("fonts"), dict):
            if doc is not None:
                self.r.error(rel, None, "needs a \"fonts\" object of role -> file")
            return
        for role in ("display", "text"):
            if role not in doc["fonts"]:
                self.r.error(rel, role, "font role is missing")
        needed = set(rules.LETTERS)
        for t in self.texts:
            needed.update(t)
        needed = {c for c in needed if c not in " \n\t" and not 0x200B <= ord(c) <= 0x200F}
        # Rich-text tags are drawn by the label, not by the font.
        for role, file in doc["fonts"].items():
            path = self.path(file)
            if not os.path.exists(path):
                self.r.error(rel, role, f"font file '{file}' does not exist")
                continue
            try:
                cps = ttf.codepoints(path)
            except (ValueError, struct.error) as e:
                self.r.error(file, None, f"cannot be read as a font ({e})")
                continue
            missing = sorted(c for c in needed if ord(c) not in cps)
            if missing:
                self.r.error(file, role, f"lacks {len(missing)} character(s) the game shows: {''.join(missing[:40])}")
            family = os.path.basename(file).split("-")[0]
            if not glob.glob(os.path.join(os.path.dirname(path), family + "*.txt")):
                self.r.error(file, role, f"no licence text ({family}*.txt) beside the font")

    # -- credits -----------------------------------------------------------------------------------------------
    def check_credits(self):
        """CREDITS.md names a licence text for what we ship; the game prints them, so each must be there."""
        rel = "CREDITS.md"
        if not os.path.exists(self.path(rel)):
            self.r.error(rel, None, "file is missing (the game prints it with --credits)")
            return
        with open(self.path(rel), encoding="utf-8") as f:
            text = f.read()
        named = re.findall(rules.CREDITS_TEXT, text)
        if not any(n.startswith("Licenses/") for n in named):
            self.r.error(rel, None, "names no licence text under Licenses/")
        for name in named:
            if not os.path.isfile(self.path(name)):
                self.r.error(rel, name, "licence text does not exist")

    def run(self):
        self.check_quiz()
        self.check_credits()
        self.package_codes = []
        self.check_cloud()
        codes = list(dict.fromkeys(self.level_codes + self.package_codes))
        self.check_flags(codes)
        self.check_map(codes)
        self.check_localization()
        self.check_catalogue()
        self.check_themes()
        self.check_bot_names()
        self.check_sprites()
        self.check_sounds()
        self.check_fonts()
        return self.r


def rules_required_sprites():
    return REQUIRED_SPRITES


# What the splash draws from Sprites/splash.json (game/scenes/SplashScene.cpp); the logo is drawn by the
# splash alone, so it is not in Sprites/ui.json.
SPLASH_SPRITES = ["logo", "progress_back", "progress_fill"]
SPLASH_ONLY_SPRITES = ["logo"]
# What the chest room draws from Sprites/chest.json (game/scenes/ChestRoomScene.cpp).
CHEST_SPRITES = ["chest_glow", "chest_pinwheel"]

# Sprites the screens are built from; the atlas may hold more.
REQUIRED_SPRITES = [
    "button_white", "button_orange", "button_green", "button_blue", "panel", "gem", "video", "lock", "check",
    "star", "star_empty", "tournament_passed", "tournament_current", "tournament_locked", "theme_current",
    "theme_locked", "round_ring", "round_fill", "timer_back", "timer_fill", "time_up", "hand", "alert_success",
    "alert_error", "alert_reward", "chest_glow", "chest_pinwheel", "react_happy", "react_star",
]
