"""The committed themes are what the catalogue step makes of the 3D pipeline's suggestions.

tools/models/build rewrites tools/models/themes.json whenever the environments change; if nobody reruns
`tools/content/build catalogue` afterwards, the match would paint the old sky and fog behind the new scenery.
"""
import json
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "lib"))

from brello_content import catalogue, paths  # noqa: E402


class CommittedThemes(unittest.TestCase):
    def test_theme_files_match_the_model_suggestions(self):
        made = catalogue.themes()
        self.assertEqual(len(made), 3)
        with open(catalogue.SUGGESTIONS, encoding="utf-8") as f:
            suggested = {t.get("index", i): t for i, t in enumerate(json.load(f)["themes"])}
        for i, theme in enumerate(made):
            with self.subTest(theme=i):
                with open(paths.asset(f"Theme_{i}.json"), encoding="utf-8") as f:
                    committed = json.load(f)
                self.assertEqual(committed, theme, f"assets/Theme_{i}.json is stale: run tools/content/build catalogue")
                # The suggestion really reaches the file (a catalogue that ignored it would pass the line above).
                for key in ("cameraBackgroundColor", "fogColor", "fogStart", "fogEnd", "fogEnabled"):
                    self.assertEqual(committed[key], suggested[i][key], key)

    def test_device_and_ocean_name_stay_fixed_whatever_is_suggested(self):
        real = catalogue._suggested_themes
        try:
            catalogue._suggested_themes = lambda: {
                2: {"name": "Lagoon", "finisherController": "Devices/Press", "fogStart": 3.0}}
            made = catalogue.themes()
        finally:
            catalogue._suggested_themes = real
        self.assertEqual(made[2]["name"], "Ocean")
        self.assertEqual(made[2]["finisherController"], "Devices/AnswerPad")
        self.assertEqual(made[2]["fogStart"], 3.0)


if __name__ == "__main__":
    unittest.main()
