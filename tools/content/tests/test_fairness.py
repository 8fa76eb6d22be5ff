"""Each fairness rule of the checker fires on the question of the fixture that breaks it, and nowhere else.

tests/content/fixtures/unfair holds one question per fault (Freedonia and Sylvania, with their own answer
lists, so the test does not depend on the generated data), plus fair questions that must pass."""
import json
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
FIXTURE = os.path.join(REPO, "tests", "content", "fixtures", "unfair")
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "lib"))

from brello_content import fairness  # noqa: E402
from brello_content.checker import Report  # noqa: E402

EXPECTED = {
    2: "only the right answer carries the country's name or adjective 'Freedonian'",
    3: "the title gives away the answer: it says 'komodo'",
    4: "its title names 'Fredville', the answer of question 1",
    5: "wrong answer 'Madrid' is outside category 'city:XA'",
    6: "'Antarctica' is no country's continent",
    7: "picture 'Images/flag_xa.png' names the answer 'Freedonia' ('xa')",
    8: "picture 'Images/emoji_pasta.png' names the answer 'Pasta' ('pasta')",
    9: "has no \"category\" to check its answers against",
    12: "asks about the flag that question 7 shows",
}


def run(questions, answers=os.path.join(FIXTURE, "answers.json")):
    report = Report()
    fairness.Fairness(report, answers).check("questions1.json", questions)
    return report


class FairnessRules(unittest.TestCase):
    def test_each_fault_is_reported_on_its_question_only(self):
        with open(os.path.join(FIXTURE, "questions1.json"), encoding="utf-8") as f:
            questions = json.load(f)["questions"]
        report = run(questions)
        by_id = {}
        for p in report.problems:
            qid = int(p.split("question ", 1)[1].split(":", 1)[0])
            by_id.setdefault(qid, []).append(p.split(": ", 2)[2])
        for qid, message in EXPECTED.items():
            with self.subTest(question=qid):
                self.assertEqual(by_id.get(qid), [message])
        self.assertEqual(sorted(set(by_id) - set(EXPECTED)), [], "fair questions were reported")

    def test_right_answer_places_must_be_spread(self):
        def pool(places):
            return [{"id": i, "title": f"Question number {i}?", "answers": ["Dollar", "Euro", "Peso", "Rupee"],
                     "correctAnswer": p, "countryCode": "XA", "category": "currency"}
                    for i, p in enumerate(places)]
        cases = [("all first", [0] * 20, True), ("one more at the end", [0, 1, 2, 3] * 5 + [3, 3], False),
                 ("three of four places", [0, 1, 2] * 8, True), ("too few to judge", [0] * 15, False)]
        for name, places, uneven in cases:
            with self.subTest(name):
                problems = [p for p in run(pool(places)).problems if "places are uneven" in p]
                self.assertEqual(bool(problems), uneven, problems)

    def test_without_answer_lists_categories_go_unchecked_with_a_warning(self):
        report = run([{"id": 1, "title": "Which is it?", "answers": ["A1", "B2"], "correctAnswer": 0,
                       "countryCode": "XA", "category": "nothing"}], answers=os.path.join(FIXTURE, "absent.json"))
        self.assertEqual(report.problems, [])
        self.assertTrue(any("answer lists are missing" in w for w in report.warnings))


if __name__ == "__main__":
    unittest.main()
