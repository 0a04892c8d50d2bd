"""The committed free-roam map holds together where a player would trip: the ground that is
drawn is the ground the car drives on, road surfaces lie just over it, start, fix and
respawn points stand on roads, houses keep clear of the roads (the chase camera rides
6.5 m behind the car), and the zones are many, cheap to draw and under one zone grid.

These read the committed files (scene and meshes), so they check what the game loads."""
import json
import math
import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
sys.path.insert(0, os.path.join(ROOT, "tools"))

from freeroamgen import plan  # noqa: E402


def load(rel):
    with open(os.path.join(ASSETS, rel), encoding="utf-8") as f:
        return json.load(f)


def walk(entities, parent_path="", parent_pos=(0.0, 0.0, 0.0)):
    """(path, entity, world position) of every entity; the map's objects are only moved,
    never turned or scaled, above the ones this reads."""
    for e in entities:
        p = e.get("position", [0, 0, 0])
        pos = (parent_pos[0] + p[0], parent_pos[1] + p[1], parent_pos[2] + p[2])
        path = parent_path + "/" + e["name"]
        yield path, e, pos
        yield from walk(e.get("children", []), path, pos)


def component(e, type_name):
    return next((c for c in e.get("components", []) if c["type"] == type_name), None)


class Ground:
    """The TerrainCollider's heights, read back on the physics engine's triangles."""

    def __init__(self, origin, fields):
        self.x0, self.z0 = origin[0], origin[2]
        self.nx, self.nz = fields["samplesX"], fields["samplesZ"]
        self.sx, self.sz = fields["spacing"]
        self.h = fields["heights"]

    def at(self, ix, iz):
        return self.h[iz * self.nx + ix]

    def height(self, x, z):
        fx, fz = (x - self.x0) / self.sx, (z - self.z0) / self.sz
        ix = min(self.nx - 2, max(0, int(math.floor(fx))))
        iz = min(self.nz - 2, max(0, int(math.floor(fz))))
        u, v = fx - ix, fz - iz
        if u + v <= 1:
            return self.at(ix, iz) + (self.at(ix + 1, iz) - self.at(ix, iz)) * u + \
                (self.at(ix, iz + 1) - self.at(ix, iz)) * v
        h11 = self.at(ix + 1, iz + 1)
        return h11 + (self.at(ix, iz + 1) - h11) * (1 - u) + (self.at(ix + 1, iz) - h11) * (1 - v)


class FreeRoamMapTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scene = load("scenes/FreeRoam.json")
        cls.objects = {path: (e, pos) for path, e, pos in walk(cls.scene["entities"])}
        e, pos = cls.objects["/Ground/Collider"]
        cls.ground = Ground(pos, component(e, "TerrainCollider")["fields"])
        cls.roads = []  # (path, world vertices, triangles)
        for path, (e, pos) in cls.objects.items():
            r = component(e, "MeshRenderer")
            # The roads on the ground (the bridge's deck spans the ravine).
            if r and r["fields"].get("materials") == ["@materials/freeroam/road.mat"] and path.startswith("/Ground/"):
                m = load(r["fields"]["mesh"][1:])
                v = m["vertices"]
                verts = [(pos[0] + v[i], pos[1] + v[i + 1], pos[2] + v[i + 2]) for i in range(0, len(v), 3)]
                cls.roads.append((path, verts, m["triangles"]))

    def test_the_drawn_ground_is_the_ground_the_car_drives_on(self):
        chunks = [(p, e, pos) for p, (e, pos) in self.objects.items() if p.startswith("/Ground/Chunk_")
                  and p.count("/") == 2]
        self.assertEqual(len(chunks), plan.ZONES * plan.ZONES)
        g = self.ground
        for path, e, pos in chunks:
            m = load(component(e, "MeshRenderer")["fields"]["mesh"][1:])
            v = m["vertices"]
            for i in range(0, len(v), 3):
                x, y, z = pos[0] + v[i], v[i + 1], pos[2] + v[i + 2]
                ix, iz = round((x - g.x0) / g.sx), round((z - g.z0) / g.sz)
                self.assertAlmostEqual(x, g.x0 + ix * g.sx, places=2, msg=path)
                self.assertAlmostEqual(y, g.at(ix, iz), delta=2e-3, msg="%s at (%.1f, %.1f)" % (path, x, z))

    def test_road_surfaces_lie_just_over_the_ground(self):
        # Sampled inside every triangle: the ground neither shows through the road nor
        # leaves it floating (the car's tyres would hover or sink).
        self.assertTrue(self.roads)
        low, high = 1e9, -1e9
        for path, verts, tris in self.roads:
            for k in range(0, len(tris), 3):
                a, b, c = (verts[i] for i in tris[k:k + 3])
                for u, w in ((1 / 3, 1 / 3), (0.8, 0.1), (0.1, 0.8), (0.1, 0.1)):
                    p = [a[j] + (b[j] - a[j]) * u + (c[j] - a[j]) * w for j in range(3)]
                    d = p[1] - self.ground.height(p[0], p[2])
                    if d < low:
                        low, where_low = d, (path, p)
                    high = max(high, d)
        self.assertGreater(low, 0.0, "the ground shows through the road at %s" % (where_low,))
        self.assertLess(high, 0.3)

    def _on_a_road(self, x, z):
        for _, verts, tris in self.roads:
            for k in range(0, len(tris), 3):
                a, b, c = (verts[i] for i in tris[k:k + 3])
                d = (b[2] - c[2]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[2] - c[2])
                if abs(d) < 1e-9:
                    continue
                l1 = ((b[2] - c[2]) * (x - c[0]) + (c[0] - b[0]) * (z - c[2])) / d
                l2 = ((c[2] - a[2]) * (x - c[0]) + (a[0] - c[0]) * (z - c[2])) / d
                if l1 >= 0 and l2 >= 0 and l1 + l2 <= 1:
                    return True
        return False

    def test_start_fix_and_respawn_points_stand_on_roads(self):
        points = [p for p in self.objects if p.startswith(("/SpawnPoints/", "/FixPoints/"))]
        points += [p for p in self.objects if p.startswith("/RespawnVolumes/") and p.endswith("Exit")]
        self.assertGreaterEqual(sum(p.startswith("/SpawnPoints/") for p in points), 4)
        self.assertGreaterEqual(sum(p.startswith("/FixPoints/") for p in points), 7)
        for p in points:
            _, (x, y, z) = self.objects[p]
            self.assertTrue(self._on_a_road(x, z), "%s is not on a road" % p)
            above = y - self.ground.height(x, z)
            self.assertTrue(0.2 < above < 1.5, "%s is %.2f m over the ground" % (p, above))

    def test_houses_keep_clear_of_the_roads(self):
        from freeroamgen import roads
        net = roads.Network()
        net.build_index()
        boxes = [(p, e, pos) for p, (e, pos) in self.objects.items() if "/Buildings/" in p]
        self.assertGreater(len(boxes), 40)
        for path, e, (x, _, z) in boxes:
            sx, _, sz = component(e, "BoxCollider")["fields"]["size"]
            if path.endswith(("/Pier", "/Pier_1")):
                continue  # the piers carry the road's end out over the water
            near = net.nearest(x, z, 60.0)
            if near is None:
                continue
            d, _, hw, _ = near
            self.assertGreater(d - math.hypot(sx, sz) / 2, hw + 3.0, "%s stands in the road" % path)

    def test_zones_under_one_grid_each_cheap_to_draw(self):
        grids = [(p, e) for p, (e, _) in self.objects.items() if component(e, "GridManager")]
        self.assertEqual(len(grids), 1)
        path, grid = grids[0]
        zones = [z for z in grid.get("children", []) if component(z, "GridRange")]
        self.assertGreaterEqual(len(zones), 16)
        for z in zones:
            renderers = [p for p, e, _ in walk([z]) if component(e, "MeshRenderer")]
            self.assertLessEqual(len(renderers), 3, "%s draws in %d calls" % (z["name"], len(renderers)))
            # A zone's range covers its whole square, so the car's own zone is never off.
            self.assertGreater(component(z, "GridRange")["fields"]["activationRange"], plan.CELL / math.sqrt(2))

    def test_service_and_respawn_volumes_are_wired(self):
        spawner = next(e for e, _ in self.objects.values() if component(e, "CarSpawner"))
        fields = component(spawner, "CarSpawner")["fields"]
        self.assertGreaterEqual(len(fields["ServiceTriggers"]), 3)
        self.assertGreaterEqual(len(fields["FixPoints"]), 7)
        self.assertGreaterEqual(len(fields["SpawnPoints"]), 4)
        respawns = [e for e, _ in self.objects.values() if component(e, "TimeRespawn")]
        self.assertGreaterEqual(len(respawns), 1)
        for e in respawns:
            self.assertTrue(component(e, "BoxCollider")["fields"]["isTrigger"])


if __name__ == "__main__":
    unittest.main()
