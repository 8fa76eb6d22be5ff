"""The rules that keep a question fair: a player who does not know the answer must not find it by reading
the question, its picture's name, its answers or the other questions of the same level.

The answer lists come from data/quiz/answers.json (written by `build quiz` from world-countries and our
category lists), so the checker needs no npm data. Each rule reports through the checker's report with the
question's file and id."""
import json
import os
import re

from . import paths, rules

# Words too common to give an answer away when the title shares them.
STOPWORDS = {"the", "and", "for", "from", "with", "this", "that", "which", "what", "its", "of", "in", "on", "a",
             "an", "to", "is", "are", "was", "were", "by", "at"}
ANSWERS = os.path.join(paths.DATA, "quiz", "answers.json")


def words(text):
    """Lower-case words of a text; a possessive "'s" goes with its word (Patrick's -> patrick)."""
    return [re.sub(r"['’]s$", "", w) for w in re.findall(r"[\w'’.-]+", text.casefold())
            if w.strip("'’.-")]


def significant(text):
    return {w.strip(".-") for w in words(text) if len(w.strip(".-")) >= 4 and w not in STOPWORDS}


def phrase(answer):
    """The answer as it would be named in another question's text: without a leading article."""
    return re.sub(r"^(the|a|an)\s+", "", answer.strip(), flags=re.I)


def contains_phrase(text, needle):
    return re.search(r"(?<![\w])" + re.escape(needle.casefold()) + r"(?![\w])", text.casefold()) is not None


class Fairness:
    def __init__(self, report, answers_file=ANSWERS):
        self.r = report
        self.lists = None
        if os.path.exists(answers_file):
            with open(answers_file, encoding="utf-8") as f:
                doc = json.load(f)
            self.countries = doc.get("countries", {})
            self.lists = {k: set(v) for k, v in doc.get("categories", {}).items()}
            self.code_of = {v["name"].casefold(): k for k, v in self.countries.items()}
        else:
            self.r.warn(os.path.relpath(answers_file, paths.TOOL_DIR), None,
                        "answer lists are missing (run tools/content/build quiz); categories go unchecked")

    def check(self, rel, questions):
        """questions: the question records of one file, all countries."""
        by_country = {}
        for q in questions:
            if isinstance(q, dict) and isinstance(q.get("answers"), list) and isinstance(q.get("correctAnswer"), int) \
                    and 0 <= q["correctAnswer"] < len(q["answers"]) and all(isinstance(a, str) for a in q["answers"]):
                self.question(rel, q)
                by_country.setdefault(str(q.get("countryCode", "")).upper(), []).append(q)
        for code, qs in by_country.items():
            self.siblings(rel, qs, self.countries.get(code, {}).get("name", "") if self.lists is not None else "")
        self.positions(rel, [q for qs in by_country.values() for q in qs])

    @staticmethod
    def item(q):
        return f"question {q.get('id')}"

    def question(self, rel, q):
        item = self.item(q)
        answers = q["answers"]
        right = answers[q["correctAnswer"]]
        wrong = [a for i, a in enumerate(answers) if i != q["correctAnswer"]]
        title = q.get("title") if isinstance(q.get("title"), str) else ""
        self.category(rel, item, q, right, wrong)
        # The country's own name or adjective in the right answer only (Brazilian real, Tour de France).
        code = str(q.get("countryCode", "")).upper()
        own = self.countries.get(code, {}) if self.lists is not None else {}
        if own.get("name", "").casefold() == right.casefold():
            own = {}   # the flag and outline questions: the level is named after its answer anyway
        for w in sorted(set(own.get("words", [])) | ({own["name"]} if own.get("name") else set())):
            if contains_phrase(right, w) and not any(contains_phrase(a, w) for a in wrong):
                self.r.error(rel, item, f"only the right answer carries the country's name or adjective '{w}'")
                break
        # A word of the right answer in the title and in no wrong answer (Komodo dragon, Komodo island).
        shared = significant(right) & significant(title)
        shared -= {w for a in wrong for w in significant(a)}
        if shared:
            self.r.error(rel, item, f"the title gives away the answer: it says '{sorted(shared)[0]}'")
        # A picture whose file name spells the answer (flag_it.png for Italy).
        image = q.get("image") if isinstance(q.get("image"), str) else ""
        if image:
            stem = image.rsplit("/", 1)[-1].split("?", 1)[0].rsplit(".", 1)[0].casefold()
            tokens = set(re.split(r"[^a-z0-9]+", stem)) - {""}
            names = {w for w in significant(right)} | {w for w in words(right) if len(w) >= 3}
            if right.casefold() in self.code_of:
                names.add(self.code_of[right.casefold()].casefold())
            hit = sorted(tokens & names)
            if hit:
                self.r.error(rel, item, f"picture '{image}' names the answer '{right}' ('{hit[0]}')")

    def category(self, rel, item, q, right, wrong):
        if self.lists is None:
            return
        cat = q.get("category")
        if not isinstance(cat, str) or not cat:
            self.r.error(rel, item, "has no \"category\" to check its answers against")
            return
        if cat == "continent":
            for a in [right] + wrong:
                if a not in rules.CONTINENTS:
                    self.r.error(rel, item, f"'{a}' is no country's continent")
            return
        members = self.lists.get(cat)
        if members is None:
            self.r.error(rel, item, f"category '{cat}' has no answer list")
            return
        if right not in members:
            self.r.error(rel, item, f"right answer '{right}' is not in category '{cat}'")
        for a in wrong:
            if a not in members:
                self.r.error(rel, item, f"wrong answer '{a}' is outside category '{cat}'")

    def siblings(self, rel, qs, country):
        """No question of a level names the answer of another (a capital in a fact's text). The level's own
        country, the answer of its flag and outline questions, is no secret: the level is named after it."""
        for a in qs:
            answer = phrase(a["answers"][a["correctAnswer"]])
            if len(answer) < 3 or answer.isdigit() or answer.casefold() == country.casefold():
                continue
            for b in qs:
                if b is not a and isinstance(b.get("title"), str) and contains_phrase(b["title"], answer):
                    self.r.error(rel, self.item(b), f"its title names '{answer}', the answer of {self.item(a)}")
        # A question about the flag, in a level whose flag question shows it (the stars, the leaf).
        shown = [q for q in qs if str(q.get("image", "")).rsplit("/", 1)[-1].startswith("flag_")]
        for q in qs:
            if shown and q not in shown and isinstance(q.get("title"), str) and "flag" in words(q["title"]):
                self.r.error(rel, self.item(q), f"asks about the flag that {self.item(shown[0])} shows")

    def positions(self, rel, qs):
        """The right answer's place is spread evenly, per number of answers."""
        by_n = {}
        for q in qs:
            by_n.setdefault(len(q["answers"]), []).append(q["correctAnswer"])
        for n, places in sorted(by_n.items()):
            if len(places) < 4 * n:
                continue
            counts = [places.count(i) for i in range(n)]
            allowed = max(2, len(places) // n // 10)
            if max(counts) - min(counts) > allowed:
                self.r.error(rel, f"{n}-answer questions", f"the right answer's places are uneven: {counts} "
                                                           f"(index 0 to {n - 1}; at most {allowed} apart)")
