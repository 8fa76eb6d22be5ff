"""The model check must catch each way a model can break what the game relies on.

Each case copies one committed model into a scratch assets folder, breaks it the way an edit of the scripts
could, and expects the check to name the fault; the unbroken copies must pass.
"""
import json
import os
import shutil
import struct
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
MODELS = os.path.dirname(HERE)
ASSETS = os.path.join(os.path.dirname(os.path.dirname(MODELS)), "assets")
sys.path.insert(0, MODELS)

import check_models  # noqa: E402
import gltfpost  # noqa: E402


def node(doc, name):
    return next(i for i, n in enumerate(doc["nodes"]) if n.get("name") == name)


def drop_child(doc, parent, name):
    p = doc["nodes"][node(doc, parent)]
    p["children"] = [c for c in p["children"] if doc["nodes"][c].get("name") != name]


def scale_times(doc, binary, anim_name, factor):
    """Stretches every keyframe time of a clip (rewrites the input accessors in the binary chunk)."""
    binary = bytearray(binary)
    done = set()
    for a in doc["animations"]:
        if a["name"] != anim_name:
            continue
        for s in a["samplers"]:
            if s["input"] in done:
                continue
            done.add(s["input"])
            acc = doc["accessors"][s["input"]]
            bv = doc["bufferViews"][acc["bufferView"]]
            off = bv.get("byteOffset", 0) + acc.get("byteOffset", 0)
            for k in range(acc["count"]):
                (t,) = struct.unpack_from("<f", binary, off + 4 * k)
                struct.pack_into("<f", binary, off + 4 * k, t * factor)
            acc["max"] = [acc["max"][0] * factor]
    return bytes(binary)


class ModelCheckTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="model-check-")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def copy(self, rel, change=None):
        dst = os.path.join(self.dir, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copy(os.path.join(ASSETS, rel), dst)
        if change:
            doc, binary = gltfpost.read_glb(dst)
            binary = change(doc, binary) or binary
            gltfpost.write_glb(dst, doc, binary)

    def check(self, method, *args):
        c = check_models.Checker(self.dir)
        getattr(c, method)(*args)
        return c.problems

    def expect(self, problems, text):
        self.assertTrue(any(text in p for p in problems), "expected %r in %s" % (text, problems))

    def test_unbroken_models_pass(self):
        for rel, method, args in (("Characters/Frog.glb", "character", ("Frog",)),
                                  ("Hats/Crown.glb", "hat", ("Crown",)),
                                  ("QuestionBase1.glb", "arena", ()),
                                  ("Devices/Press.glb", "press", ()),
                                  ("Devices/Ufo.glb", "ufo", ()),
                                  ("Chest/Chest.glb", "chest", ()),
                                  ("Home/LevelPath.glb", "level_path", ())):
            self.copy(rel)
            self.assertEqual(self.check(method, *args), [], rel)
        for name in check_models.SCENERY:
            self.copy("Environments/%s.glb" % name)
        self.assertEqual(self.check("scenery"), [], "Environments")

    def test_broken_scenery(self):
        def into_view(doc, _):  # the boat drifts in front of the platform
            doc["nodes"][node(doc, "Boat")]["translation"] = [0.0, 0.5, -5.0]

        def hall_past_wall(doc, _):  # the floor runs on behind the back wall again
            doc["nodes"][node(doc, "Hall")]["translation"] = [0.0, 0.0, 2.0]

        def idle_once(doc, _):
            for a in doc["animations"]:
                a.setdefault("extras", {})["loop"] = False

        for name in check_models.SCENERY:
            self.copy("Environments/%s.glb" % name)
        for rel, change, text in (("Environments/Ocean.glb", into_view, "Boat stands in the camera's view"),
                                  ("Environments/Factory.glb", hall_past_wall, "the hall reaches past its back wall"),
                                  ("Environments/Space.glb", idle_once, "clip does not loop")):
            with self.subTest(text):
                self.copy(rel, change)
                self.expect(self.check("scenery"), text)
                self.copy(rel)

    def test_broken_characters(self):
        def rename_face(doc, _):
            doc["nodes"][node(doc, "face")]["name"] = "head"

        def drop_cheer(doc, _):
            doc["animations"] = [a for a in doc["animations"] if a["name"] != "Cheer"]

        def flatten_idle(doc, binary):
            return scale_times(doc, binary, "Idle", 0.0)

        def no_weights(doc, _):
            for m in doc["meshes"]:
                for p in m["primitives"]:
                    p["attributes"].pop("WEIGHTS_0", None)

        def still_run(doc, _):  # the run cycle stops moving the legs
            run = next(a for a in doc["animations"] if a["name"] == "Running")
            legs = {node(doc, n) for n in ("thigh.L", "thigh.R", "shin.L", "shin.R")}
            run["channels"] = [c for c in run["channels"] if c["target"]["node"] not in legs]

        def loose_hat(doc, _):
            hat = node(doc, "DefaultHat")
            for n in doc["nodes"]:
                if hat in n.get("children", []):
                    n["children"].remove(hat)
            doc["nodes"][doc["scenes"][0]["nodes"][0]]["children"].append(hat)

        def no_extras(doc, _):
            doc["materials"][0].pop("extras")

        cases = [(rename_face, "no bone path spine/spine.001/spine.002/spine.003/spine.004/face"),
                 (drop_cheer, "no clip 'Cheer'"),
                 (flatten_idle, "clip 'Idle' has no length"),
                 (no_weights, "has no JOINTS_0/WEIGHTS_0"),
                 (still_run, "clip 'Running' does not move arms and legs"),
                 (loose_hat, "DefaultHat is not a child of the face bone"),
                 (no_extras, "lacks extras _Color")]
        for change, text in cases:
            with self.subTest(text):
                self.copy("Characters/Frog.glb", change)
                self.expect(self.check("character", "Frog"), text)

    def test_broken_low_detail_copies(self):
        def low_of(doc, name):
            full = next(m for m in doc["meshes"] if m["name"] == name)
            return doc["meshes"][full["extras"]["lowDetail"]]

        def no_copy(doc, _):
            for m in doc["meshes"]:
                m.pop("extras", None)

        def parts_swapped(doc, _):
            prims = low_of(doc, "Body")["primitives"]
            prims[0]["material"], prims[1]["material"] = prims[1]["material"], prims[0]["material"]

        def moved_vertices(doc, _):  # positions that are no vertex of the full mesh
            prim = low_of(doc, "Body")["primitives"][0]
            prim["attributes"]["POSITION"] = prim["attributes"]["NORMAL"]

        def torn(doc, _):  # a triangle dropped from a closed part: a hole in the outline hull
            prim = low_of(doc, "Body")["primitives"][0]
            doc["accessors"][prim["indices"]]["count"] -= 3

        cases = [(no_copy, "mesh 'Body' has no low-detail copy"),
                 (parts_swapped, "the low-detail copy of 'Body' has other parts"),
                 (moved_vertices, "vertices that are not the mesh's"),
                 (torn, "opens 3 edges the mesh closes")]
        for change, text in cases:
            with self.subTest(text):
                self.copy("Characters/Frog.glb", change)
                self.expect(self.check("character", "Frog"), text)

    def test_broken_arena(self):
        def few_spots(doc, _):
            for k in (9, 10, 11):
                drop_child(doc, "Area1", "Spot%d" % k)

        def moved_area(doc, _):
            doc["nodes"][node(doc, "Area0")]["translation"][0] = 1.2

        def shared_open(doc, _):  # one "Open" clip for both areas would drop both floors at once
            for a in doc["animations"]:
                a.get("extras", {}).pop("node", None)

        def no_start(doc, _):
            drop_child(doc, "QuestionBase1", "Start6")

        cases = [(few_spots, "Area1 has 9 standing spots, needs 10"),
                 (moved_area, "Area0 is at game x=-1.200"),
                 (shared_open, "Area0 has no \"Open\" clip"),
                 (no_start, "no start spot Start6")]
        for change, text in cases:
            with self.subTest(text):
                self.copy("QuestionBase1.glb", change)
                self.expect(self.check("arena"), text)

    def test_broken_devices(self):
        def late_stamp(doc, binary):
            return scale_times(doc, binary, "Fire", 1.3)

        self.copy("Devices/Press.glb", late_stamp)
        self.expect(self.check("press"), "the stamp lands at 1.170 s, expected 0.90 s")

        def no_go_back(doc, _):
            ufo = doc["nodes"][node(doc, "Ufo")]
            ufo["extras"]["events"] = [e for e in ufo["extras"]["events"] if e["name"] != "GoBack"]

        def late_audio(doc, _):
            ufo = doc["nodes"][node(doc, "Ufo")]
            for e in ufo["extras"]["events"]:
                if e["name"] == "PlayAudio":
                    e["time"] = 99.0

        for change, text in ((no_go_back, "no GoBack event on the \"Move\" clip"),
                             (late_audio, "PlayAudio event time outside the clip")):
            with self.subTest(text):
                self.copy("Devices/Ufo.glb", change)
                self.expect(self.check("ufo"), text)

    def test_map_covers_the_levels(self):
        self.copy("Map/World.glb")
        os.makedirs(os.path.join(self.dir, "LocalLevels"))
        with open(os.path.join(self.dir, "LocalLevels", "levels.json"), "w") as f:
            json.dump({"levels": [{"name": "France", "countryCode": "fr"}, {"name": "Nowhere", "countryCode": "ZZ"}]},
                      f)
        problems = self.check("world_map", check_models.level_codes(self.dir))
        self.expect(problems, "no country node ZZ (used by level 'Nowhere')")
        self.assertFalse(any(" FR " in p for p in problems), problems)

        def lower_case(doc, _):
            doc["nodes"][node(doc, "FR")]["name"] = "fr"

        self.copy("Map/World.glb", lower_case)
        self.expect(self.check("world_map", {}), "country node 'fr' is not an upper-case ISO alpha-2 code")

    def test_unreadable_file(self):
        os.makedirs(os.path.join(self.dir, "Hats"))
        with open(os.path.join(self.dir, "Hats", "Cap.glb"), "wb") as f:
            f.write(b"glTF\x02\x00\x00\x00")
        self.expect(self.check("hat", "Cap"), "cannot be read")


if __name__ == "__main__":
    unittest.main()
