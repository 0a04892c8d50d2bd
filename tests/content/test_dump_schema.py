"""kitcar --dump-schema: the registered component types as the generators read them, printed
without opening a window or the save data."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

from kcgen import schema as kschema  # noqa: E402


class DumpSchemaTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.game = kschema.find_game()
        if not os.path.isfile(cls.game) and not os.environ.get("KC_GAME"):
            raise unittest.SkipTest("the game is not built (%s)" % cls.game)
        cls.home = tempfile.mkdtemp(prefix="dump-schema-", dir=os.environ.get("KC_TEST_TMP"))
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        # A window or the save store would fail or leave files here.
        env.update(HOME=cls.home, XDG_DATA_HOME=os.path.join(cls.home, "data"), SDL_VIDEODRIVER="no-such-driver",
                   SDL_AUDIODRIVER="no-such-driver")
        cls.run_ = subprocess.run([cls.game, "--dump-schema"], capture_output=True, text=True, timeout=120, env=env)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.home, ignore_errors=True)

    def test_prints_json_and_touches_nothing(self):
        self.assertEqual(self.run_.returncode, 0, self.run_.stderr)
        json.loads(self.run_.stdout)
        self.assertEqual(os.listdir(self.home), [], "--dump-schema wrote save data or a log")

    def test_types_fields_and_operations(self):
        doc = json.loads(self.run_.stdout)
        names = [t["name"] for t in doc["types"]]
        self.assertEqual(names, sorted(names))
        self.assertEqual(len(names), len(set(names)))
        types = {t["name"]: t for t in doc["types"]}
        rect = {f["name"]: f for f in types["RectTransformUI"]["fields"]}
        self.assertEqual(rect["anchoredPosition"], {"name": "anchoredPosition", "type": "2-vector",
                                                    "unit": "canvas units"})
        self.assertEqual(rect["pivot"]["unit"], "")
        ops = {o["name"]: o for o in types["CarSelector"]["ops"]}
        self.assertEqual(ops["SwitchCarList"], {"name": "SwitchCarList", "params": ["int"], "remote": False})
        self.assertEqual(ops["Next"]["params"], [])
        fields = {f["name"]: f["type"] for f in types["CarSelector"]["fields"]}
        self.assertEqual(fields["car"], "list")
        self.assertEqual(fields["StartMoney"], "int")
        # The same schema the generators load.
        self.assertIn("SwitchCarList", kschema.Schema(doc).types["CarSelector"].ops)


if __name__ == "__main__":
    unittest.main()
