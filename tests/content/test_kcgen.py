"""The content library's own pieces: meshes that face the way they say, the checks against
the game's component types, and the output's bookkeeping."""
import math
import os
import shutil
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

from kcgen import mesh  # noqa: E402
from kcgen.output import Output  # noqa: E402
from kcgen.schema import Schema  # noqa: E402
from kcgen.scene import Prefab, Scene, call  # noqa: E402


def face_normal(mb, k):
    a, b, c = (mb.v[i] for i in mb.t[k:k + 3])
    return mesh.v_norm(mesh.v_cross(mesh.v_sub(b, a), mesh.v_sub(c, a)))


def inside(poly, x, z):
    """Even-odd point-in-polygon test."""
    hit = False
    for (xa, za), (xb, zb) in zip(poly, poly[1:] + poly[:1]):
        if (za > z) != (zb > z) and x < xa + (z - za) * (xb - xa) / (zb - za):
            hit = not hit
    return hit


class MeshFacingTest(unittest.TestCase):
    def assertFacesAgreeWithNormals(self, mb):
        """Every triangle winds towards its vertices' normals, and normals are unit long."""
        self.assertTrue(mb.t)
        for n in mb.n:
            self.assertAlmostEqual(math.sqrt(mesh.v_dot(n, n)), 1.0, places=6)
        for k in range(0, len(mb.t), 3):
            fn = face_normal(mb, k)
            for i in mb.t[k:k + 3]:
                self.assertGreater(mesh.v_dot(fn, mb.n[i]), 0.0, "triangle %d winds against its normals" % (k // 3))

    def test_ribbon_along_a_bend_faces_up_with_u_across_and_v_in_metres(self):
        path = mesh.catmull_rom([(0, 0, 0), (0, 0.5, 20), (15, 1, 35), (30, 1, 35)], samples=6)
        road = mesh.ribbon(path, 7.0, uv_scale=0.1)
        self.assertFacesAgreeWithNormals(road)
        for n in road.n:
            self.assertGreater(n[1], 0.95)
        self.assertEqual(sorted({uv[0] for uv in road.uv}), [0.0, 1.0])
        length = mesh.path_lengths(path)[-1]
        self.assertAlmostEqual(max(uv[1] for uv in road.uv), length * 0.1, places=6)
        # The road starts along +z, so its right edge (u = 1) is the one at +x, 7 m across.
        left = [p for p, uv in zip(road.v, road.uv) if uv == (0.0, 0.0)][0]
        right = [p for p, uv in zip(road.v, road.uv) if uv == (1.0, 0.0)][0]
        self.assertGreater(right[0], 3.0)
        self.assertLess(left[0], -3.0)
        self.assertAlmostEqual(math.dist(left, right), 7.0, places=6)

    def test_sweep_of_a_clockwise_outline_faces_outwards(self):
        # A kerb stone's cross-section, clockwise seen along the path: it faces away from
        # its own middle everywhere.
        outline = [(0, 0), (0, 0.15), (0.3, 0.15), (0.3, 0)]
        path = [(0, 0, 0), (0, 0, 5), (3, 0, 9)]
        kerb = mesh.sweep(outline, path)
        self.assertFacesAgreeWithNormals(kerb)
        for p, n in zip(kerb.v, kerb.n):
            if abs(n[1]) > 0.9:
                self.assertEqual(n[1] > 0, p[1] > 0.1)  # the top faces up, the foot down

    def test_closed_path_comes_back_round(self):
        ring = [(10 * math.cos(a), 0, 10 * math.sin(a)) for a in (2 * math.pi * k / 12 for k in range(12))]
        track = mesh.ribbon(ring, 4.0, closed=True)
        self.assertEqual(len(track.t), 12 * 2 * 3)  # one quad per span, the last one closing the loop
        self.assertFacesAgreeWithNormals(track)

    def test_catmull_rom_passes_through_its_points(self):
        pts = [(0, 0, 0), (4, 1, 2), (5, 0, 9), (9, 2, 9)]
        curve = mesh.catmull_rom(pts, samples=5)
        self.assertEqual(len(curve), 3 * 5 + 1)
        for k, p in enumerate(pts):
            for a, b in zip(curve[k * 5], p):
                self.assertAlmostEqual(a, b)

    def test_prism_of_a_concave_footprint_either_winding(self):
        ell = [(0, 0), (6, 0), (6, 3), (3, 3), (3, 8), (0, 8)]  # an L-shaped house, 33 m2
        for footprint in (ell, list(reversed(ell))):
            house = mesh.prism(footprint, 0.0, 5.0, top=True, bottom=True)
            self.assertFacesAgreeWithNormals(house)
            # Walls face away from the footprint: a step along the normal leaves it.
            for k in range(0, len(house.t), 3):
                n = face_normal(house, k)
                if abs(n[1]) > 0.01:
                    continue
                mid = [sum(house.v[i][a] for i in house.t[k:k + 3]) / 3 for a in range(3)]
                self.assertFalse(inside(ell, mid[0] + 0.01 * n[0], mid[2] + 0.01 * n[2]))
                self.assertTrue(inside(ell, mid[0] - 0.01 * n[0], mid[2] - 0.01 * n[2]))
            caps = [k for k in range(0, len(house.t), 3) if abs(face_normal(house, k)[1]) > 0.99]
            area = 0.0
            for k in caps:
                a, b, c = (house.v[i] for i in house.t[k:k + 3])
                area += abs((b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2])) / 2
            self.assertAlmostEqual(area, 2 * 33.0)

    def test_heightfield_follows_the_collider_layout(self):
        sx, sz, spacing = 4, 3, (2.0, 5.0)
        heights = mesh.grid_heights(lambda x, z: 0.5 * x + 0.1 * z, sx, sz, spacing)
        ground = mesh.heightfield(heights, sx, sz, spacing)
        self.assertEqual(len(ground.v), sx * sz)
        for iz in range(sz):
            for ix in range(sx):
                self.assertEqual(ground.v[iz * sx + ix], (ix * 2.0, heights[iz * sx + ix], iz * 5.0))
        self.assertFacesAgreeWithNormals(ground)
        expect = mesh.v_norm((-0.5, 1.0, -0.1))  # the plane's own normal, edges included
        for n in ground.n:
            for a, b in zip(n, expect):
                self.assertAlmostEqual(a, b)
        with self.assertRaises(ValueError):
            mesh.heightfield(heights[:-1], sx, sz)

    def test_heightfield_cells_split_as_the_physics_height_field(self):
        # Bullet's height field splits each cell from (ix + 1, iz) to (ix, iz + 1); a mesh
        # split the other way floats over a ridge cell or sinks into it by half its bend.
        ground = mesh.heightfield([0.0, 0.0, 0.0, 1.0], 2, 2)
        self.assertEqual(len(ground.t), 6)
        for k in (0, 3):
            self.assertEqual({1, 2} <= set(ground.t[k:k + 3]), True)


SCHEMA = {"types": [
    {"name": "Button", "fields": [{"name": "onClick", "type": "event", "unit": ""}], "ops": []},
    {"name": "Lamp", "fields": [{"name": "intensity", "type": "float", "unit": ""}],
     "ops": [{"name": "Toggle", "params": [], "remote": False},
             {"name": "SetLevel", "params": ["int"], "remote": False},
             {"name": "SetMood", "params": ["text"], "remote": False},
             {"name": "Sync", "params": ["int", "float"], "remote": True}]},
]}


class SchemaCheckTest(unittest.TestCase):
    def setUp(self):
        self.schema = Schema(SCHEMA)

    def scene_with_button(self, *bindings, **lamp_fields):
        s = Scene()
        lamp = s.entity("Lamp")
        lamp.add("Lamp", **lamp_fields)
        btn = s.entity("Switch")
        btn.add("Button", onClick=[call(lamp, op, *arg) for op, *arg in bindings])
        return s

    def test_a_good_scene_passes(self):
        s = self.scene_with_button(("Lamp.Toggle",), ("Lamp.SetLevel", 2), ("Lamp.SetLevel", 3.0), ("SetActive", False),
                                   intensity=2)
        self.assertEqual(self.schema.check_document(s), ([], []))

    def test_unknown_types_fields_and_bindings_are_named(self):
        cases = [
            ({"intensity": 1, "brightness": 2}, ("Lamp.Toggle",), "Lamp has no field \"brightness\""),
            ({}, ("Lamp.Blink",), "Lamp has no operation \"Blink\""),
            ({}, ("Lamp.Toggle", 1), "Lamp.Toggle takes no argument"),
            ({}, ("Lamp.SetLevel", 2.5), "Lamp.SetLevel takes int, not 2.5"),
            ({}, ("Lamp.SetMood", 3), "Lamp.SetMood takes text, not 3"),
            ({}, ("Lamp.Sync",), "Lamp.Sync takes 2 arguments and cannot be bound"),
            ({}, ("Lampe.Toggle",), "the unknown type Lampe"),
            ({}, ("Hide",), "entities have no operation \"Hide\""),
        ]
        for fields, binding, expected in cases:
            with self.subTest(expected=expected):
                missing, problems = self.schema.check_document(self.scene_with_button(binding, **fields))
                self.assertEqual(missing, [])
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(expected, problems[0])
                self.assertTrue(problems[0].startswith("/Lamp:") or problems[0].startswith("/Switch:"))

    def test_missing_types_and_prefab_overrides(self):
        p = Prefab()
        root = p.entity("Post")
        root.add("Streetlight", height=6)
        p.instance("prefabs/lamp.json", "Inner", parent=root, fields={"Lamp": {"intensity": 1, "colour": 2}})
        missing, problems = self.schema.check_document(p)
        self.assertEqual(missing, ["Streetlight"])
        self.assertEqual(problems, ["/Post/Inner: Lamp has no field \"colour\""])

    def test_controller_curves_and_events(self):
        doc = {"states": [{"name": "Dim", "clip": {
            "curves": [{"property": "Lamp.intensity", "keys": []}, {"property": "Lamp.range", "keys": []},
                       {"property": "Lampe.intensity", "keys": []}, {"property": "localPosition", "keys": []}],
            "events": [{"time": 1, "function": "Toggle"}, {"time": 2, "function": "Explode"}]}}]}
        self.assertEqual(self.schema.check_controller(doc), [
            "state Dim: Lamp has no field \"range\"",
            "state Dim: a curve on the unknown type Lampe",
            "state Dim: no component type has the operation \"Explode\""])


class OutputTest(unittest.TestCase):
    def test_records_files_and_refuses_a_second_write(self):
        root = tempfile.mkdtemp()
        try:
            out = Output(root)
            out.own("meshes/town")
            out.json("scenes/x.json", {"a": [1, 2]})
            out.mesh("meshes/town/box.json", mesh.prism([(0, 0), (1, 0), (1, 1)], 0, 1))
            with self.assertRaises(ValueError):
                out.json("scenes/x.json", {})
            self.assertEqual(out.manifest(), {"files": ["meshes/town/box.json", "scenes/x.json"],
                                              "folders": ["meshes/town"]})
            with open(os.path.join(root, "scenes/x.json")) as f:
                self.assertEqual(f.read(), '{\n "a": [1, 2]\n}\n')
        finally:
            shutil.rmtree(root)


if __name__ == "__main__":
    unittest.main()
