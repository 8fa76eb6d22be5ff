"""Builds the levels and the question pool from the world-countries data (capitals, continents, currencies,
languages, borders), the country shapes, the flags and our hand-written facts.

Every generated question is made unambiguous by construction: wrong answers are taken only from things
that are plainly not true of the country (capitals of other countries, continents it does not touch,
currencies and languages not used there, countries at least three borders away, flags that look clearly
different). The checker validates the result again."""
import json
import os
import random

import numpy as np

from . import outlines, paths, raster, svgkit

CONTINENTS = ["Europe", "Asia", "Africa", "North America", "South America", "Oceania"]
KIND_PICTURES = {"capital": "1f3db", "continent": "1f30d", "currency": "1f4b6", "language": "1f4ac",
                 "neighbour": "1f5fa"}
PICTURE_SIZE = 400


def _load():
    with open(os.path.join(paths.DATA, "quiz", "countries.json"), encoding="utf-8") as f:
        spec = json.load(f)
    with open(paths.node("world-countries", "countries.json"), encoding="utf-8") as f:
        world = {c["cca2"]: c for c in json.load(f)}
    return spec, world


def continent_of(c):
    if c["region"] == "Americas":
        return "South America" if c["subregion"] == "South America" else "North America"
    if c["region"] == "Antarctic":
        return "Antarctica"
    return c["region"]


class Builder:
    def __init__(self):
        self.spec, self.world = _load()
        self.by_cca3 = {c["cca3"]: c for c in self.world.values()}
        self.countries = self.spec["countries"]
        self.known = [c["code"] for c in self.countries] + self.spec["distractor_countries"]
        self.pictures = {}  # stem -> svg
        self._flag_cache = {}

    # -- helpers -------------------------------------------------------------------------------------------
    def name(self, code):
        for c in self.countries:
            if c["code"] == code:
                return c["name"]
        n = self.world[code]["name"]["common"]
        return {"Türkiye": "Turkey", "Czechia": "Czech Republic", "DR Congo": "DR Congo"}.get(n, n)

    def sentence_name(self, entry):
        return entry.get("in_sentence", entry["name"])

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

    def flag_pixels(self, code):
        if code not in self._flag_cache:
            px = raster.svg_to_rgba(svgkit.flag_svg(code), 32, 24)[..., :3].astype(np.float32)
            self._flag_cache[code] = px
        return self._flag_cache[code]

    def flags_differ(self, a, b):
        pa, pb = self.flag_pixels(a), self.flag_pixels(b)
        diff = min(np.abs(pa - pb).mean(), np.abs(pa - pb[:, ::-1]).mean())
        return diff > 45.0

    def pick(self, rng, pool, n, accept=lambda x: True):
        if n <= 0:
            return []
        pool = [p for p in pool if accept(p)]
        rng.shuffle(pool)
        chosen = []
        for p in pool:
            if p not in chosen:
                chosen.append(p)
            if len(chosen) == n:
                break
        return chosen

    def question(self, rng, entry, kind, title, right, wrong, image=""):
        answers = [right] + wrong
        order = list(range(len(answers)))
        rng.shuffle(order)
        shuffled = [answers[i] for i in order]
        return {"kind": kind, "title": title, "image": image, "answers": shuffled,
                "correctAnswer": shuffled.index(right), "countryCode": entry["code"]}

    # -- generated kinds -----------------------------------------------------------------------------------
    def gen_flag(self, rng, e, n_wrong):
        code = e["code"]
        cont = continent_of(self.world[code])
        same = [k for k in self.known if k != code and continent_of(self.world[k]) == cont]
        other = [k for k in self.known if k != code and k not in same]
        wrong = self.pick(rng, same, n_wrong, lambda k: self.flags_differ(code, k))
        wrong += self.pick(rng, other, n_wrong - len(wrong), lambda k: self.flags_differ(code, k) and k not in wrong)
        stem = f"flag_{code.lower()}"
        self.pictures[stem] = svgkit.flag_card(code, PICTURE_SIZE)
        return self.question(rng, e, "flag", "Which country does this flag belong to?", e["name"],
                             [self.name(k) for k in wrong], "Images/" + stem + ".png")

    def gen_shape(self, rng, e, n_wrong):
        code = e["code"]
        cont = continent_of(self.world[code])
        same = [k for k in self.known if k != code and continent_of(self.world[k]) == cont]
        other = [k for k in self.known if k != code and k not in same]
        wrong = self.pick(rng, same, n_wrong)
        wrong += self.pick(rng, other, n_wrong - len(wrong), lambda k: k not in wrong)
        stem = f"shape_{code.lower()}"
        self.pictures[stem] = outlines.shape_svg(code, self.world[code]["ccn3"], PICTURE_SIZE)
        return self.question(rng, e, "shape", "Which country has this shape?", e["name"],
                             [self.name(k) for k in wrong], "Images/" + stem + ".png")

    def capital(self, code):
        for c in self.countries:
            if c["code"] == code and "capital" in c:
                return c["capital"]
        caps = self.world[code]["capital"]
        return caps[0] if len(caps) == 1 else None

    def gen_capital(self, rng, e, n_wrong):
        code = e["code"]
        right = self.capital(code)
        if not right:
            return None
        cont = continent_of(self.world[code])
        pool = [k for k in self.known if k != code and self.capital(k)]
        same = [k for k in pool if continent_of(self.world[k]) == cont]
        wrong = self.pick(rng, same, n_wrong)
        wrong += self.pick(rng, pool, n_wrong - len(wrong), lambda k: k not in wrong)
        return self.question(rng, e, "capital", f"What is the capital of {self.sentence_name(e)}?", right,
                             [self.capital(k) for k in wrong])

    def gen_continent(self, rng, e, n_wrong):
        cont = continent_of(self.world[e["code"]])
        banned = set(e.get("continent_exclude", [])) | {cont}
        if cont in ("North America", "South America"):
            banned |= {"North America", "South America"}
        pool = [c for c in CONTINENTS + ["Antarctica"] if c not in banned]
        wrong = self.pick(rng, pool, n_wrong)
        return self.question(rng, e, "continent", f"On which continent is {self.sentence_name(e)}?", cont, wrong)

    def currency_users(self, name):
        users = set()
        for c in self.world.values():
            if not c.get("independent"):
                continue
            names = [v["name"] for v in c.get("currencies", {}).values()]
            names = ["Pound sterling" if n == "British pound" else n for n in names]
            if name in names:
                users.add(c["cca2"])
        return users

    def gen_currency(self, rng, e, n_wrong):
        code = e["code"]
        if "currency" in e:
            right = e["currency"]
        else:
            names = [v["name"] for v in self.world[code]["currencies"].values()]
            if len(names) != 1:
                return None
            right = "Pound sterling" if names[0] == "British pound" else names[0]
        cont = continent_of(self.world[code])
        used_here = {v["name"] for v in self.world[code]["currencies"].values()} | {right}

        def plainly_wrong(cur):
            if cur in used_here:
                return False
            users = self.currency_users(cur)
            return code not in users and all(continent_of(self.world[u]) != cont for u in users)
        wrong = self.pick(rng, self.spec["currencies"], n_wrong, plainly_wrong)
        if len(wrong) < n_wrong:
            return None
        return self.question(rng, e, "currency", f"Which currency is used in {self.sentence_name(e)}?", right, wrong)

    def gen_language(self, rng, e, n_wrong):
        langs = e.get("languages", [])
        if not langs:
            return None
        code = e["code"]
        cont = continent_of(self.world[code])
        spoken = set(langs) | set(self.world[code].get("languages", {}).values())

        def plainly_wrong(lang):
            where = self.spec["languages"][lang]
            return lang not in spoken and code not in where and all(
                continent_of(self.world[w]) != cont for w in where)
        wrong = self.pick(rng, sorted(self.spec["languages"]), n_wrong, plainly_wrong)
        right = rng.choice(langs)
        if len(langs) == 1:
            title = f"Which language is mainly spoken in {self.sentence_name(e)}?"
        else:
            title = f"Which of these languages is official in {self.sentence_name(e)}?"
        return self.question(rng, e, "language", title, right, wrong)

    def gen_neighbour(self, rng, e, n_wrong):
        code = e["code"]
        borders = [self.by_cca3[b]["cca2"] for b in self.world[code].get("borders", []) if b in self.by_cca3]
        borders = [b for b in borders if b in self.known]
        if not borders:
            return None
        right = rng.choice(sorted(borders))
        dist = self.hops(code)
        cont = continent_of(self.world[code])
        far = [k for k in self.known if k != code and dist.get(k, 99) >= 3]
        same = [k for k in far if continent_of(self.world[k]) == cont]
        wrong = self.pick(rng, same, n_wrong)
        wrong += self.pick(rng, far, n_wrong - len(wrong), lambda k: k not in wrong)
        return self.question(rng, e, "neighbour", f"Which of these countries borders {self.sentence_name(e)}?",
                             self.name(right), [self.name(k) for k in wrong])

    def fact(self, rng, e, f, n_answers):
        right, wrong = f["a"][0], list(f["a"][1:])
        if n_answers:
            wrong = wrong[:n_answers - 1]
        image = ""
        if f.get("emoji"):
            stem = f"emoji_{f['emoji']}"
            self.pictures[stem] = svgkit.emoji_card(f["emoji"], PICTURE_SIZE)
            image = "Images/" + stem + ".png"
        return self.question(rng, e, "fact", f["q"], right, wrong, image)

    # -- per country ---------------------------------------------------------------------------------------
    def country_questions(self, index, e):
        rng = random.Random(f"brello-{e['code']}")
        tutorial = e.get("tutorial", False)
        n_wrong = 1 if tutorial else 3
        skip = set(e.get("skip", []))
        gens = {"flag": self.gen_flag, "shape": self.gen_shape, "capital": self.gen_capital,
                "continent": self.gen_continent, "currency": self.gen_currency, "language": self.gen_language,
                "neighbour": self.gen_neighbour}
        made = {}
        for kind, gen in gens.items():
            if kind in skip:
                continue
            q = gen(rng, e, n_wrong)
            if q:
                made[kind] = q
        facts = [self.fact(rng, e, f, 2 if tutorial else 0) for f in e.get("facts", [])]
        target = 7 if index < self.spec["builtin"] else 6
        # Picture questions open the match (the first question of the first level must have one).
        ordered = [made.pop("shape"), made.pop("flag")] if tutorial else [made.pop("flag")]
        extras = ["capital", "currency", "language", "neighbour", "continent"]
        rng.shuffle(extras)
        extras = ["capital"] + [k for k in extras if k != "capital"]
        body = facts[:]
        for kind in extras:
            if len(ordered) + len(body) >= target:
                break
            if kind in made:
                body.append(made.pop(kind))
        if not tutorial and "shape" in made and len(ordered) + len(body) < 8:
            body.insert(len(body) // 2, made.pop("shape"))
        rng.shuffle(body)
        result = ordered + body
        if tutorial:
            for q in result:
                if not q["image"]:
                    stem = f"emoji_{KIND_PICTURES.get(q['kind'], '1f30d')}"
                    self.pictures[stem] = svgkit.emoji_card(KIND_PICTURES.get(q["kind"], "1f30d"), PICTURE_SIZE)
                    q["image"] = "Images/" + stem + ".png"
        for slot, q in enumerate(result, 1):
            q["id"] = e["number"] * 100 + slot
        return result[:8]

    def build(self):
        levels, questions = [], []
        for i, e in enumerate(self.countries):
            qs = self.country_questions(i, e)
            code = e["code"]
            levels.append({"id": f"level_{code.lower()}", "name": e["name"], "countryCode": code,
                           "tournaments": [{"id": f"{code.lower()}_{t}", "questiontype": t, "round": len(qs)}
                                           for t in (1, 2, 3)]})
            for q in qs:
                questions.append({"id": q["id"], "type": 1, "title": q["title"], "image": q["image"],
                                  "answers": q["answers"], "correctAnswer": q["correctAnswer"],
                                  "countryCode": code})
        return levels, questions


def _write_json(path, obj):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=1)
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
    images = paths.ensure_dir(paths.asset("Images"))
    for stem, svg in sorted(b.pictures.items()):
        out = os.path.join(images, stem + ".png")
        raster.svg_to_png(svg, out, PICTURE_SIZE, PICTURE_SIZE)
        raster.optimise(out)
    print(f"quiz: {len(levels)} levels, {len(questions)} questions, {len(b.pictures)} pictures "
          f"({builtin} levels built in)")
    return [l["countryCode"] for l in levels]
