"""Builds the levels and the question pool from the world-countries data (capitals, continents, currencies,
languages, borders), the country shapes, the flags and our hand-written facts.

A question is fair when a player who does not know the answer cannot find it by elimination or by reading:
- wrong answers are of the same kind as the right one and, where there are enough, from the same part of
  the world (capitals of neighbouring regions, currencies of the same continent, countries of the same
  continent at least two borders away for a neighbour question); never a continent no country lies on;
- no answer carries the country's own name or adjective (currencies are asked by their bare names, a language
  named after the country is not asked), and no answer word stands in the question;
- the right answer's position is spread evenly (a shuffled bag of positions per answer count);
- picture files have opaque names, so a reference never spells the answer.
Every question carries its "category" (the game ignores the key); the checker tests the answers against the
category lists written to data/quiz/answers.json, and tests the rules above again."""
import difflib
import hashlib
import json
import unicodedata
import os
import random

import numpy as np

from . import outlines, paths, raster, rules, svgkit

# The tutorial level shows a picture on every question; these say what kind of question it is without
# showing its answer (no globe on a continent question, no euro note on a currency question).
KIND_PICTURES = {"capital": "1f3db", "continent": "1f9ed", "currency": "1fa99", "language": "1f4ac",
                 "neighbour": "1f5fa", "fact": "1f4a1"}
PICTURE_SIZE = 400
NAME_FIXES = {"Türkiye": "Turkey", "Czechia": "Czech Republic"}
# Currency names whose last word is not the currency's own name.
BARE_CURRENCY = {"Pound sterling": "Pound", "British pound": "Pound", "Venezuelan bolívar soberano": "Bolívar",
                 "Bolivian boliviano": "Boliviano"}
# The best-known currencies and languages, offered when a region has too few of its own.
WORLD_CURRENCIES = ["Euro", "Dollar", "Pound", "Yen", "Rupee", "Franc", "Peso", "Ruble", "Yuan", "Real"]
WORLD_LANGUAGES = ["Portuguese", "French", "Italian", "German", "Spanish", "Russian", "Dutch", "English"]
# Languages too rare or too specialised to be a fair wrong answer anywhere.
NOT_OFFERED = {"Latin", "Sign language", "New Zealand Sign Language", "Fiji Hindi"}


def _load():
    with open(os.path.join(paths.DATA, "quiz", "countries.json"), encoding="utf-8") as f:
        spec = json.load(f)
    with open(paths.node("world-countries", "countries.json"), encoding="utf-8") as f:
        world = {c["cca2"]: c for c in json.load(f)}
    return spec, world


def continent_of(c):
    if c["region"] == "Americas":
        return "South America" if c["subregion"] == "South America" else "North America"
    return c["region"]


def bare_currency(name):
    if name in BARE_CURRENCY:
        return BARE_CURRENCY[name]
    if name.endswith("CFA franc"):
        return "CFA franc"
    word = name.split()[-1]
    return word[:1].upper() + word[1:]


def stem(kind, key):
    """An opaque, stable picture name: the kind and a digest, never the country code or the answer."""
    return f"{kind}_{hashlib.sha1(f'brello-{kind}-{key}'.encode()).hexdigest()[:8]}"


def _plain(text):
    return "".join(ch for ch in unicodedata.normalize("NFD", text.casefold()) if unicodedata.category(ch) != "Mn")


def look_alike(a, b):
    """Krona and Krone, Rial and Riyal: telling them apart is a spelling test, not a question."""
    return difflib.SequenceMatcher(None, _plain(a), _plain(b)).ratio() >= 0.65


def spread(rng, tiers, n):
    """n members from the tiers in order, shuffled within each tier, never two that look alike."""
    chosen = []
    for tier in tiers:
        tier = list(tier)
        rng.shuffle(tier)
        for x in tier:
            if len(chosen) < n and not any(look_alike(x, c) for c in chosen):
                chosen.append(x)
    return chosen


def gives_away(word, country_words):
    """Whether a language or answer word is the country's own name or adjective (French for France, Thai for
    Thailand, Arabic for Saudi Arabia, Nepali for Nepal): compared on the first four letters."""
    w = word.casefold()
    return any(len(c) >= 4 and w[:4] == c.casefold()[:4] for c in country_words)


class Builder:
    def __init__(self):
        self.spec, self.world = _load()
        self.by_cca3 = {c["cca3"]: c for c in self.world.values()}
        self.countries = self.spec["countries"]
        self.entry = {c["code"]: c for c in self.countries}
        self.known = list(dict.fromkeys([c["code"] for c in self.countries] + self.spec["distractor_countries"]))
        self.pictures = {}  # stem -> svg
        self._flag_cache = {}
        self.bags = {}
        self.bag_rng = random.Random("brello-positions")

    # -- helpers -------------------------------------------------------------------------------------------
    def name(self, code):
        if code in self.entry:
            return self.entry[code]["name"]
        n = self.world[code]["name"]["common"]
        return NAME_FIXES.get(n, n)

    def sentence_name(self, entry):
        return entry.get("in_sentence", entry["name"])

    def continent(self, code):
        return continent_of(self.world[code])

    def country_words(self, code):
        c = self.world[code]
        words = set(self.name(code).replace("-", " ").split()) | set(c["name"]["common"].split())
        dem = c.get("demonyms", {}).get("eng", {})
        words |= {dem.get("m", ""), dem.get("f", "")}
        words |= set(self.entry.get(code, {}).get("adjectives", []))
        return {w for w in words if len(w) >= 4 and w.lower() not in ("republic", "united", "islands", "south",
                                                                        "north", "saint", "democratic")}

    def hops(self, code):
        """Border distance from a country to every other country (breadth-first over land borders)."""
        start = self.world[code]["cca3"]
        dist = {start: 0}
        frontier = [start]
        while frontier:
            nxt = []
            for c3 in frontier:
                for n in self.by_cca3[c3].get("borders", []):
                    if n not in dist and n in self.by_cca3:
                        dist[n] = dist[c3] + 1
                        nxt.append(n)
            frontier = nxt
        return {self.by_cca3[k]["cca2"]: v for k, v in dist.items()}

    def neighbours(self, code):
        return {self.by_cca3[b]["cca2"] for b in self.world[code].get("borders", []) if b in self.by_cca3}

    def flag_pixels(self, code):
        if code not in self._flag_cache:
            px = raster.svg_to_rgba(svgkit.flag_svg(code), 32, 24)[..., :3].astype(np.float32)
            self._flag_cache[code] = px
        return self._flag_cache[code]

    def flags_differ(self, a, b):
        pa, pb = self.flag_pixels(a), self.flag_pixels(b)
        diff = min(np.abs(pa - pb).mean(), np.abs(pa - pb[:, ::-1]).mean())
        return diff > 45.0

    def near_first(self, rng, code, pool, n, accept=lambda x: True, anywhere=False):
        """n members of pool (country codes) from the country's own subregion first, then its continent (then
        anywhere, when asked: a flag or a shape has few look-alikes in a small region such as Oceania)."""
        sub = self.world[code]["subregion"]
        cont = self.continent(code)
        pool = [k for k in dict.fromkeys(pool) if k != code and accept(k)]
        tiers = [[k for k in pool if self.world[k]["subregion"] == sub],
                 [k for k in pool if self.world[k]["subregion"] != sub and self.continent(k) == cont]]
        if anywhere:
            tiers.append([k for k in pool if self.continent(k) != cont])
        chosen = []
        for tier in tiers:
            rng.shuffle(tier)
            chosen += tier[:n - len(chosen)]
        return chosen if len(chosen) == n else None

    def question(self, e, kind, category, title, right, wrong, image=""):
        return {"kind": kind, "category": category, "title": title, "image": image, "right": right,
                "wrong": list(wrong), "countryCode": e["code"]}

    # -- generated kinds -----------------------------------------------------------------------------------
    def gen_flag(self, rng, e, n_wrong):
        code = e["code"]
        wrong = self.near_first(rng, code, self.known, n_wrong, lambda k: self.flags_differ(code, k), True)
        if not wrong:
            return None
        s = stem("flag", code)
        self.pictures[s] = svgkit.flag_card(code, PICTURE_SIZE)
        return self.question(e, "flag", "country", "Which country does this flag belong to?", e["name"],
                             [self.name(k) for k in wrong], "Images/" + s + ".png")

    def gen_shape(self, rng, e, n_wrong):
        code = e["code"]
        wrong = self.near_first(rng, code, self.known, n_wrong, anywhere=True)
        if not wrong:
            return None
        s = stem("shape", code)
        self.pictures[s] = outlines.shape_svg(code, self.world[code]["ccn3"], PICTURE_SIZE)
        return self.question(e, "shape", "country", "Which country has this shape?", e["name"],
                             [self.name(k) for k in wrong], "Images/" + s + ".png")

    def capital(self, code):
        if code in self.entry and "capital" in self.entry[code]:
            return self.entry[code]["capital"]
        caps = self.world[code]["capital"]
        return caps[0] if len(caps) == 1 else None

    def gen_capital(self, rng, e, n_wrong):
        code = e["code"]
        right = self.capital(code)
        if not right or gives_away(right, self.country_words(code)) or any(
                gives_away(w, self.country_words(code)) for w in right.split()):
            return None   # Mexico City, Panama City, Singapore: the title would answer itself

        def fair(k):
            cap = self.capital(k)
            return bool(cap) and not any(gives_away(w, self.country_words(k)) for w in cap.split())
        wrong = self.near_first(rng, code, self.known, n_wrong, fair)
        if not wrong:
            return None
        return self.question(e, "capital", "capital", f"What is the capital of {self.sentence_name(e)}?", right,
                             [self.capital(k) for k in wrong])

    def gen_continent(self, rng, e, n_wrong):
        cont = self.continent(e["code"])
        banned = set(e.get("continent_exclude", [])) | {cont}
        pool = [c for c in rules.CONTINENTS if c not in banned]
        rng.shuffle(pool)
        if len(pool) < n_wrong:
            return None
        return self.question(e, "continent", "continent", f"On which continent is {self.sentence_name(e)}?", cont,
                             pool[:n_wrong])

    def currencies(self, code):
        return {bare_currency(v["name"]) for v in self.world[code].get("currencies", {}).values()}

    def gen_currency(self, rng, e, n_wrong):
        code = e["code"]
        if "currency" in e:
            right = e["currency"]
        else:
            names = self.currencies(code)
            if len(names) != 1:
                return None
            right = next(iter(names))
        used_here = self.currencies(code) | {right} | set(e.get("not_offered_currencies", []))
        cont = self.continent(code)
        sub = self.world[code]["subregion"]
        # Currencies of the same part of the world that are not used here.
        ranked = {}
        for k in self.known:
            if k == code or self.continent(k) != cont or len(self.currencies(k)) != 1:
                continue
            for cur in self.currencies(k):
                if cur not in used_here:
                    ranked[cur] = min(ranked.get(cur, 2), 0 if self.world[k]["subregion"] == sub else 1)
        # Too few in the region: the best-known currencies elsewhere.
        for cur in WORLD_CURRENCIES:
            if cur not in used_here and cur not in ranked:
                ranked[cur] = 2
        ranked = {c: r for c, r in ranked.items() if not look_alike(c, right)}
        wrong = spread(rng, [[c for c, r in sorted(ranked.items()) if r == t] for t in (0, 1, 2)], n_wrong)
        if len(wrong) < n_wrong:
            return None
        return self.question(e, "currency", "currency", f"Which currency is used in {self.sentence_name(e)}?",
                             right, wrong)

    def languages(self, code):
        langs = set(self.world[code].get("languages", {}).values())
        return langs | set(self.entry.get(code, {}).get("languages", []))

    def gen_language(self, rng, e, n_wrong):
        code = e["code"]
        words = self.country_words(code)
        candidates = [l for l in e.get("languages", []) if not gives_away(l, words)]
        if not candidates:
            return None
        right = rng.choice(candidates)
        # Not spoken here, nor officially next door (border regions often share a neighbour's language).
        spoken = set(self.languages(code))
        for n in self.neighbours(code):
            spoken |= self.languages(n)
        spoken |= set(e.get("not_offered", []))
        cont = self.continent(code)
        # Wrong answers are the main languages of our levels on the same continent (the full official lists
        # hold languages few players have heard of), then the best-known ones elsewhere.
        region = sorted({l for c in self.countries if self.continent(c["code"]) == cont
                         for l in c.get("languages", []) if l not in spoken and l not in NOT_OFFERED})
        world = [l for l in WORLD_LANGUAGES if l not in spoken and l not in region]
        pool = spread(rng, [region, world], n_wrong)
        if len(pool) < n_wrong:
            return None
        if len(e.get("languages", [])) == 1:
            title = f"Which language is mainly spoken in {self.sentence_name(e)}?"
        else:
            title = f"Which of these languages is official in {self.sentence_name(e)}?"
        return self.question(e, "language", "language", title, right, pool[:n_wrong])

    def gen_neighbour(self, rng, e, n_wrong):
        code = e["code"]
        borders = [e["neighbour"]] if "neighbour" in e else sorted(b for b in self.neighbours(code) if b in self.known)
        if not borders:
            return None
        right = rng.choice(borders)
        dist = self.hops(code)
        # Borders are listed from both sides, and a border one side claims (India's with Afghanistan) is no
        # fair wrong answer either.
        claimed = set(e.get("not_offered_countries", []))
        wrong = self.near_first(rng, code, self.known, n_wrong, lambda k: dist.get(k, 99) >= 2
                                and code not in self.neighbours(k) and k not in claimed)
        if not wrong:
            return None
        return self.question(e, "neighbour", "country", f"Which of these countries borders {self.sentence_name(e)}?",
                             self.name(right), [self.name(k) for k in wrong])

    def fact(self, e, f, n_wrong):
        image = ""
        if f.get("emoji"):
            s = stem("emoji", f["emoji"])
            self.pictures[s] = svgkit.emoji_card(f["emoji"], PICTURE_SIZE)
            image = "Images/" + s + ".png"
        return self.question(e, "fact", f["c"], f["q"], f["a"][0], f["a"][1:1 + n_wrong], image)

    # -- per country ---------------------------------------------------------------------------------------
    def place(self, q):
        """Puts the right answer at the next position of a shuffled bag for this number of answers."""
        n = len(q["wrong"]) + 1
        bag = self.bags.setdefault(n, [])
        if not bag:
            bag.extend(range(n))
            self.bag_rng.shuffle(bag)
        pos = bag.pop()
        answers = list(q["wrong"])
        answers.insert(pos, q["right"])
        return answers, pos

    def country_questions(self, e):
        rng = random.Random(f"brello-{e['code']}")
        tutorial = e.get("tutorial", False)
        n_wrong = 1 if tutorial else 3
        skip = set(e.get("skip", []))
        gens = {"flag": self.gen_flag, "shape": self.gen_shape, "capital": self.gen_capital,
                "currency": self.gen_currency, "language": self.gen_language, "neighbour": self.gen_neighbour,
                "continent": self.gen_continent}
        made = {}
        for kind, gen in gens.items():
            if kind not in skip:
                q = gen(rng, e, n_wrong)
                if q:
                    made[kind] = q
        facts = [self.fact(e, f, n_wrong) for f in e.get("facts", [])]
        # Picture questions open the match (the first question of the first level must have one).
        ordered = [made.pop("shape"), made.pop("flag")] if tutorial else [made.pop("flag")]
        body = facts + list(made.values())
        # The continent question is the easiest; drop it first when a level has more than it plays.
        while len(ordered) + len(body) > rules.MAX_LEVEL_QUESTIONS:
            body.remove(next((q for q in body if q["kind"] == "continent"), body[-1]))
        rng.shuffle(body)
        result = ordered + body
        if tutorial:
            for q in result:
                if not q["image"]:
                    cp = KIND_PICTURES.get(q["kind"], KIND_PICTURES["fact"])
                    s = stem("emoji", cp)
                    self.pictures[s] = svgkit.emoji_card(cp, PICTURE_SIZE)
                    q["image"] = "Images/" + s + ".png"
        out = []
        for slot, q in enumerate(result, 1):
            answers, right = self.place(q)
            out.append({"id": e["number"] * 100 + slot, "type": 1, "title": q["title"], "image": q["image"],
                        "answers": answers, "correctAnswer": right, "countryCode": e["code"],
                        "category": q["category"]})
        return out

    def build(self):
        levels, questions = [], []
        for e in self.countries:
            qs = self.country_questions(e)
            code = e["code"]
            levels.append({"id": f"level_{code.lower()}", "name": e["name"], "countryCode": code,
                           "tournaments": [{"id": f"{code.lower()}_{t}", "questiontype": t, "round": len(qs)}
                                           for t in (1, 2, 3)]})
            questions += qs
        return levels, questions

    def answer_lists(self):
        """What the checker needs to judge answers without the npm data: every country's name, adjectives and
        continent, and the members of each answer category."""
        codes = sorted(self.world)
        countries = {}
        for code in codes:
            c = self.world[code]
            if not c.get("independent") and code not in self.known:
                continue
            countries[code] = {"name": self.name(code), "continent": self.continent(code),
                               "words": sorted(self.country_words(code))}
        cats = {
            "country": sorted({v["name"] for v in countries.values()}),
            "capital": sorted({cap for k in countries for cap in ([self.capital(k)] if self.capital(k) else [])}),
            "currency": sorted({cur for k in countries for cur in self.currencies(k)} |
                               {e["currency"] for e in self.countries if "currency" in e}),
            "language": sorted({l for k in countries for l in self.languages(k)}),
            "continent": list(rules.CONTINENTS),
        }
        for name, members in self.spec["categories"].items():
            cats[name] = sorted(set(members))
        return {"comment": "Written by tools/content/build quiz from world-countries (ODbL 1.0) and "
                           "data/quiz/countries.json; read by tools/content/check.",
                "countries": countries, "categories": cats}


def _write_json(path, obj, indent=1):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=indent)
        f.write("\n")


def run():
    b = Builder()
    levels, questions = b.build()
    builtin = b.spec["builtin"]
    codes = {l["countryCode"] for l in levels[:builtin]}
    local = paths.ensure_dir(paths.asset("LocalLevels"))
    _write_json(os.path.join(local, "levels.json"), {"levels": levels[:builtin]})
    _write_json(os.path.join(local, "questions1.json"),
                {"questions": [q for q in questions if q["countryCode"] in codes]})
    # The downloadable set is kept in the repository too, so `pack` works without the npm sources.
    pkg = paths.ensure_dir(os.path.join(paths.asset("Cloud"), "source"))
    _write_json(os.path.join(pkg, "levels.json"), {"levels": levels})
    _write_json(os.path.join(pkg, "questions1.json"), {"questions": questions})
    _write_json(os.path.join(paths.DATA, "quiz", "answers.json"), b.answer_lists(), indent=0)
    images = paths.ensure_dir(paths.asset("Images"))
    for old in os.listdir(images):
        if old.endswith(".png") and old[:-4] not in b.pictures:
            os.unlink(os.path.join(images, old))
    for s, svg in sorted(b.pictures.items()):
        out = os.path.join(images, s + ".png")
        raster.svg_to_png(svg, out, PICTURE_SIZE, PICTURE_SIZE)
        raster.optimise(out)
    print(f"quiz: {len(levels)} levels, {len(questions)} questions, {len(b.pictures)} pictures "
          f"({builtin} levels built in)")
    return [l["countryCode"] for l in levels]
