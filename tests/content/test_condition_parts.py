"""The committed driving templates carry the car's condition where the game needs it: each
player's car its own odometer and dirt (its index, its own paint), brake glow and exhaust
materials of its own, and six detachable parts set up as otvaranie takes them apart (a
hinge with limits, a body, a solid box to land on and a trigger that a wall ahead, behind
or beside the car reaches before the body stops, but the road under it never does);
traffic cars carry none of it (their hits and distances are not the player's)."""
import json
import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
sys.path.insert(0, os.path.join(ROOT, "tools"))

from garagegen import cars as carlib  # noqa: E402

FLAGS = ("Hood", "Trunk", "FL", "FR", "FrontBumper", "RearBumper")


def load(rel):
    with open(os.path.join(ASSETS, rel), encoding="utf-8") as f:
        return json.load(f)


def walk(e, pos=(0.0, 0.0, 0.0)):
    """(entity, position in the root's space): the template's groups are moved, not turned,
    down to the parts."""
    p = e.get("position", [0, 0, 0])
    here = (pos[0] + p[0], pos[1] + p[1], pos[2] + p[2])
    yield e, here
    for c in e.get("children", []):
        yield from walk(c, here)


def comps(e, type_name):
    return [c for c in e.get("components", []) if c["type"] == type_name]


def box(pos, collider):
    f = collider["fields"]
    c, s = f.get("center", [0, 0, 0]), f["size"]
    return [(pos[k] + c[k] - s[k] / 2, pos[k] + c[k] + s[k] / 2) for k in range(3)]


class PlayerTemplates(unittest.TestCase):
    def test_every_car_counts_its_own_distance_and_dirt(self):
        brake_glows = set()
        for i, c in enumerate(carlib.CARS):
            root = load("prefabs/cars/%s.json" % c["key"])["root"]
            odo = comps(root, "TravelDistanceAndDirt")
            self.assertEqual(len(odo), 1, c["key"])
            f = odo[0]["fields"]
            self.assertEqual(f["CarIndex"], i, c["key"])
            self.assertEqual(f["material"], "@materials/cars/%s_body.mat" % c["key"].lower())
            brake = comps(root, "RedBrakeRotor")[0]["fields"]["material"]
            self.assertNotIn(brake, brake_glows, "%s shares its brake glow" % c["key"])
            brake_glows.add(brake)
            self.assertTrue(comps(root, "OverheatSmoke") and comps(root, "MeshShadowEnable"), c["key"])

    def test_six_parts_each_hinged_and_hit_before_the_body_stops(self):
        for c in carlib.CARS:
            with self.subTest(car=c["key"]):
                root = load("prefabs/cars/%s.json" % c["key"])["root"]
                (bx, by, bz) = box((0, 0, 0), comps(root, "BoxCollider")[0])
                seen = []
                for e, pos in walk(root):
                    part = comps(e, "otvaranie")
                    if not part:
                        continue
                    f = part[0]["fields"]
                    flags = [k for k in FLAGS if f.get(k)]
                    self.assertEqual(len(flags), 1, e["name"])
                    flag = flags[0]
                    seen.append(flag)
                    self.assertLess(f["Narazene"], f["Otvorenie"])
                    self.assertLess(f["Otvorenie"], f["Odpadnutie"])
                    hinge = comps(e, "HingeJoint")[0]["fields"]
                    self.assertTrue(hinge["useLimits"])
                    self.assertLess(hinge["limits"]["min"], hinge["limits"]["max"])
                    self.assertGreater(comps(e, "Rigidbody")[0]["fields"]["mass"], 0)
                    boxes = comps(e, "BoxCollider")
                    triggers = [b for b in boxes if b["fields"].get("isTrigger")]
                    self.assertEqual((len(triggers), len(boxes)), (1, 2), e["name"])
                    fx = comps(e, "BreakEffects")[0]["fields"]
                    self.assertTrue(fx["SoundEffect"] and fx["ParticleEffect"])
                    (tx, ty, tz) = box(pos, triggers[0])
                    # Above the body's floor: the road never enters it.
                    self.assertGreater(ty[0], by[0], e["name"])
                    if flag in ("Hood", "FrontBumper"):
                        self.assertGreater(tz[1], bz[1] + 0.1, e["name"])
                    elif flag in ("Trunk", "RearBumper"):
                        self.assertLess(tz[0], bz[0] - 0.1, e["name"])
                    elif flag == "FL":
                        self.assertLess(tx[0], bx[0] - 0.1, e["name"])
                    else:
                        self.assertGreater(tx[1], bx[1] + 0.1, e["name"])
                self.assertEqual(sorted(seen), sorted(FLAGS))


class TrafficTemplates(unittest.TestCase):
    def test_traffic_cars_carry_no_condition(self):
        for c in carlib.CARS:
            root = load("prefabs/cars/%s_AI.json" % c["key"])["root"]
            for e, _pos in walk(root):
                for t in ("otvaranie", "TravelDistanceAndDirt", "RedBrakeRotor", "OverheatSmoke", "DistanceStatus"):
                    self.assertFalse(comps(e, t), "%s_AI: %s on %s" % (c["key"], t, e["name"]))


if __name__ == "__main__":
    unittest.main()
