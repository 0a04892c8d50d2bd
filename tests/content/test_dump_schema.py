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

from kcgen import mesh, objects, ui  # noqa: E402
from kcgen import schema as kschema  # noqa: E402
from kcgen.scene import Scene, call  # noqa: E402


class DumpSchemaTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.game = kschema.find_game()
        if not os.path.isfile(cls.game) and not os.environ.get("KC_GAME"):
            raise unittest.SkipTest("the game is not built (%s)" % cls.game)
        base = os.environ.get("KC_TEST_TMP")
        if base:
            os.makedirs(base, exist_ok=True)
        cls.home = tempfile.mkdtemp(prefix="dump-schema-", dir=base)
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

    def test_library_helpers_write_what_the_game_has(self):
        # A small free-roam scene from every scene-object and interface helper.
        s = Scene()
        world = s.entity("World")
        heights = mesh.grid_heights(lambda x, z: 0.1 * x, 3, 3, (10, 10))
        objects.ground(world, "Terrain", "@materials/grass.mat", "meshes/town/terrain.json", heights, 3, 3, (10, 10))
        house = objects.solid_box(world, "House", "@materials/wall.mat", (5, 2, 5), (6, 4, 8))
        objects.trigger_box(world, "ServiceZone", (20, 1, 0), (6, 2, 6))
        objects.point_light(world, "Lamp", (0, 5, 0), (1, 0.9, 0.7), 1.2, 12)
        objects.spot_light(world, "Spot", (0, 5, 0), (0, 0, 3), (1, 1, 1), 2, 15, 50)
        objects.cyl_y(world, "Post", "@materials/metal.mat", (0, 2.5, 0), 0.15, 5)
        objects.mesh_object(world, "Road", "@meshes/town/road.json", "@materials/road.mat")
        hud = ui.canvas_group(ui.screen_canvas(s, "DriveCanvas", sorting_order=2))
        ui.title_bar(hud, "FREE ROAM")
        ui.image(hud, "MapIcon", "@textures/map.png", "tr", (-16, -80), (96, 96))
        ui.button(hud, "Map", "MAP", "tr", (-16, -16), (120, 48), [call(house, "SetActive", False)])
        ui.bar(hud, "Fuel", "bl", (16, 16), (200, 12), 1, pivot=(0, 0))
        ui.slider(hud, "Volume", "bc", (0, 16), (200, 18), 0, 1, 0.5, [])
        ui.input_field(hud, "Name", "mc", (0, 0), (300, 40), "", placeholder="name")
        ui.toggle_pair(hud, "Lights", "ml", (16, 0), (72, 36), "ON", "OFF", [], [])
        d = ui.dialog(hud, "Pause", (400, 200), "PAUSED")
        ui.label(d, "Text", "Tap to go on", "mc")
        sign = ui.world_canvas(world, "Sign", (400, 100), (0, 3, 10))
        ui.label(sign, "Text", "GARAGE", "mc", size=(400, 100), font=60)
        schema = kschema.Schema(json.loads(self.run_.stdout))
        self.assertEqual(schema.check_document(s), ([], []))


if __name__ == "__main__":
    unittest.main()
