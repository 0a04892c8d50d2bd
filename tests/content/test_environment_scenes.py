"""The world around the car is wired where a player would miss it: on the map one day clock
on the object the car spawner names, driving the sun, both reflection probes, the windows,
the stars and the clouds, with the forecast on it; every player car sprays, floats and
loses grip when wet, every traffic car floats; the lake and the channel are deep water
under their surfaces, the lake with its own level; the music plays the garage's playlist in
the garage and the road's on the road; the night city uses the lighter components only and
is a start point of the garage's location screen.

These read the committed files, so they check what the game loads."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from test_freeroam import component, load  # noqa: E402  (the map's test's readers)
from freeroamgen import plan  # noqa: E402  (test_freeroam put tools/ on the path)
from garagegen import cars as carlib  # noqa: E402


def walk(entities, parent=""):
    for e in entities:
        path = parent + "/" + e["name"]
        yield path, e
        yield from walk(e.get("children", []), path)


def component(e, type_name):
    return next((c for c in e.get("components", []) if c["type"] == type_name), None)


def with_component(doc, type_name):
    return [(p, e, component(e, type_name)) for p, e in walk(doc["entities"]) if component(e, type_name)]


def ids(doc):
    """id -> (path, entity) for entities and components that carry one."""
    out = {}
    for p, e in walk(doc["entities"]):
        if "id" in e:
            out[e["id"]] = (p, e)
        for c in e.get("components", []):
            if "id" in c:
                out[c["id"]] = (p, e)
    return out


class FreeRoamEnvironmentTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scene = load("scenes/FreeRoam.json")
        cls.ids = ids(cls.scene)

    def target(self, ref):
        self.assertTrue(isinstance(ref, str) and ref.startswith("#"), ref)
        return self.ids[ref[1:]][0]

    def test_one_day_clock_on_the_spawners_weather_manager_driving_its_targets(self):
        cycles = with_component(self.scene, "DayNightCycle")
        self.assertEqual(len(cycles), 1)
        path, _, cycle = cycles[0]
        f = cycle["fields"]
        spawner = with_component(self.scene, "CarSpawner")[0][2]["fields"]
        self.assertEqual(self.target(spawner["WeatherManager"]), path)
        self.assertEqual(self.target(f["sun"]), "/Environment/Sun")
        self.assertEqual(self.target(f["dayReflection"]), "/Environment/Reflections")
        self.assertEqual(self.target(f["nightReflection"]), "/Environment/NightReflections")
        self.assertEqual(f["houseWindows"], "@materials/freeroam/house_window.mat")
        self.assertEqual(self.target(f["PlayerSpawner"]), "/CarSpawner")
        self.assertIn("@materials/freeroam/road.mat", f["wetRoadMaterials"])
        self.assertEqual(len(f["carBody"]), len(carlib.CARS))
        # The forecast drives this clock, and its icons' row is on the HUD.
        forecast = with_component(self.scene, "RandomWeatherGenerator")[0][2]["fields"]
        self.assertEqual(self.target(forecast["DayNightScript"]), path)
        self.assertTrue(self.target(forecast["forecastContainer"]).startswith("/DriveCanvas/"))
        # The ambience answers the clock's day and night.
        self.assertEqual(len(with_component(self.scene, "AmbientAudioManager")), 1)

    def test_the_lake_and_the_channel_are_deep_water_and_the_lake_has_its_level(self):
        water = [(p, e) for p, e in walk(self.scene["entities"]) if e["name"] == "WaterCollider"]
        self.assertGreater(len(water), 4)
        for p, e in water:
            self.assertEqual(e.get("tag"), "Water", p)
            self.assertTrue(component(e, "BoxCollider")["fields"]["isTrigger"], p)
        zones = with_component(self.scene, "changewaterleve")
        self.assertEqual([z[2]["fields"]["newWaterLevel"] for z in zones], [plan.LAKE_LEVEL])
        rescues = with_component(self.scene, "CarWaterLvlTrigger")
        self.assertGreater(len(rescues), 2)
        for p, _, c in rescues:
            self.assertTrue(self.target(c["fields"]["RepairGuiAndTeleport"]).startswith("/DriveCanvas/"), p)
        self.assertGreater(len(with_component(self.scene, "WaterPlayerDestroyer")), 0)
        cam = with_component(self.scene, "Underwater")
        self.assertEqual([p for p, _, _ in cam], ["/Main Camera"])

    def test_music_on_the_road_and_in_the_garage(self):
        garage = load("scenes/TuningScene.json")
        for doc, section in ((self.scene, "Race"), (garage, "Tuning")):
            players = with_component(doc, "MusicPlayer")
            self.assertEqual(len(players), 1)
            f = players[0][2]["fields"]
            self.assertEqual(f["SectionName"], section)
            self.assertGreaterEqual(len(f["TuningMusic"]), 3)
            self.assertGreaterEqual(len(f["RaceMusic"]), 3)
            self.assertEqual(component(players[0][1], "AudioSource")["fields"]["mixerGroup"], "Music")
            self.assertEqual(with_component(doc, "MusicPlayerChangeSection")[0][2]["fields"]["Section"], section)


class CarTemplatesTest(unittest.TestCase):
    def test_player_cars_spray_float_and_lose_grip_traffic_cars_float(self):
        for c in carlib.CARS:
            for ai in (False, True):
                doc = load("prefabs/cars/%s%s.json" % (c["key"], "_AI" if ai else ""))
                root = doc["root"]
                name = root["name"]
                self.assertIsNotNone(component(root, "FloatObjectScript"), name)
                self.assertIsNotNone(component(root, "WetRoadGrip"), name)
                probes = [e for _, e in walk([root]) if e.get("tag") == "ChangeWaterLvl"]
                self.assertEqual(len(probes), 1, name)
                # Above the float band's bottom: the probe stays dry while the car floats.
                self.assertGreater(probes[0]["position"][1], 1.0, name)
                wet = component(root, "WetWheels")
                if ai:
                    self.assertIsNone(wet, name)
                    continue
                self.assertEqual(len(wet["fields"]["WheelSplash"]), 4, name)
                self.assertIn("engineDamageText", component(root, "FloatObjectScript")["fields"], name)


class NightCityTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scene = load("scenes/NightCity.json")

    def test_the_lighter_components_only(self):
        for full in ("DayNightCycle", "RandomWeatherGenerator", "AmbientAudioManager", "changewaterleve",
                     "WaterPlayerDestroyer", "Underwater"):
            self.assertEqual(with_component(self.scene, full), [], full)
        for light in ("day_night_cycle_NOoptimized", "WeatherShower", "ClockUI", "DateHour", "Clock", "kalendar",
                      "DaylightLook"):
            self.assertEqual(len(with_component(self.scene, light)), 1, light)
        deco = with_component(self.scene, "kalendar")[0][2]["fields"]
        self.assertEqual(sorted(deco), ["Decoration1", "Decoration2", "Decoration3", "Decoration4", "DecorationX"])

    def test_a_small_walled_part_of_the_map_with_its_own_start(self):
        chunks = [e for p, e in walk(self.scene["entities"]) if p.startswith("/Ground/Chunk_") and p.count("/") == 2]
        self.assertEqual(len(chunks), 4)
        spawner = with_component(self.scene, "CarSpawner")[0][2]["fields"]
        self.assertEqual(len(spawner["SpawnPoints"]), len(plan.NIGHT_SPAWNS))
        a = plan.NIGHT_CITY
        for p, e in walk(self.scene["entities"]):
            if p.startswith("/SpawnPoints/"):
                x, _, z = e["position"]
                self.assertTrue(a["x0"] < x < a["x1"] and a["z0"] < z < a["z1"], p)

    def test_listed_in_the_build_and_in_the_location_screen(self):
        self.assertIn("NightCity", load("scenes/build.json")["scenes"])
        garage = load("scenes/TuningScene.json")
        screen = with_component(garage, "LocationScreen")[0][2]["fields"]
        night = [l for l in screen["Locations"] if l.get("Scene") == "NightCity"]
        self.assertEqual([l["Name"] for l in night], [n for n, *_ in plan.NIGHT_SPAWNS])
        self.assertEqual(len(screen["Locations"]), len(plan.SPAWNS) + len(plan.NIGHT_SPAWNS))


if __name__ == "__main__":
    unittest.main()
