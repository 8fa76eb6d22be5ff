"""Outline pictures and the world map follow one rule for disputed land and keep every sizeable piece.

The first case needs nothing installed; the others read the npm sources of tools/content and tools/models
(tools/content/install, tools/models/build) and are skipped where those are missing."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.dirname(HERE)
REPO = os.path.dirname(os.path.dirname(TOOL))
sys.path.insert(0, os.path.join(TOOL, "lib"))
sys.path.insert(0, os.path.join(REPO, "tools", "models"))

import geo  # noqa: E402

BORDER = 27.0 + 40.0 / 60.0   # Morocco / Western Sahara
CONTENT_NPM = os.path.isdir(os.path.join(TOOL, "node_modules", "world-atlas"))
MODELS_NPM = os.path.join(REPO, "tools", "models", "node_modules")


class TerritoryRule(unittest.TestCase):
    def test_a_country_loses_the_territory_south_of_the_border(self):
        square = [[(-15.0, 20.0), (-5.0, 20.0), (-5.0, 35.0), (-15.0, 35.0)]]
        parts = dict(geo.territory_parts("504", square))
        self.assertEqual(sorted(parts), ["504", "732"])
        self.assertAlmostEqual(min(lat for _, lat in parts["504"][0]), BORDER)
        self.assertAlmostEqual(max(lat for _, lat in parts["732"][0]), BORDER)
        self.assertEqual(min(lat for _, lat in parts["732"][0]), 20.0)
        self.assertEqual(geo.territory_parts("250", square), [("250", square)])


@unittest.skipUnless(CONTENT_NPM, "npm sources of tools/content are not installed")
class Outlines(unittest.TestCase):
    def test_outline_of_morocco_stops_at_western_sahara(self):
        from brello_content import topo
        morocco = topo.polygons("504")
        sahara = topo.polygons("732")
        self.assertGreater(min(lat for p in morocco for lat in (q[1] for q in p[0])), BORDER - 1e-6)
        self.assertLess(min(lat for p in sahara for lat in (q[1] for q in p[0])), 22.0)
        self.assertAlmostEqual(max(lat for p in sahara for lat in (q[1] for q in p[0])), BORDER, places=3)

    def test_outlines_keep_every_piece_above_the_share(self):
        from brello_content import outlines, topo
        indonesia = outlines.parts(topo.polygons("360"))
        self.assertTrue(any(min(x for x, _ in p[0]) > 135 for p in indonesia), "Papua is missing")
        self.assertTrue(any(max(x for x, _ in p[0]) < 100 for p in indonesia), "Sumatra is missing")
        malaysia = outlines.parts(topo.polygons("458"))
        self.assertTrue(any(max(x for x, _ in p[0]) < 105 for p in malaysia))
        self.assertTrue(any(min(x for x, _ in p[0]) > 109 for p in malaysia))
        everything = topo.polygons("360")
        largest = max(topo.ring_area(p[0]) for p in everything)
        for p in everything:
            self.assertEqual(p in indonesia, topo.ring_area(p[0]) >= largest * outlines.PART_SHARE)


@unittest.skipUnless(os.path.isdir(os.path.join(MODELS_NPM, "i18n-iso-countries")),
                     "npm tools of tools/models are not installed")
class WorldMap(unittest.TestCase):
    def test_map_model_draws_western_sahara_whole(self):
        countries, adjacency = geo.countries(MODELS_NPM)
        _, border_z = geo.project(-10.0, BORDER)
        morocco_z = min(z for poly in countries["MA"]["polygons"] for _, z in poly[0])
        sahara = countries["EH"]["polygons"]
        self.assertGreater(morocco_z, border_z - 0.01)
        self.assertLess(min(z for poly in sahara for _, z in poly[0]), geo.project(-10.0, 22.0)[1])
        self.assertIn("EH", adjacency["MA"])


if __name__ == "__main__":
    unittest.main()
