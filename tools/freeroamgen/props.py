"""What stands on the map: houses with their windows, street lamps, trees, the service
stations, the piers. Each zone's props are merged into a few meshes (one of the palette
for everything solid, one of the window glass, one of the lamps' glow), so that a zone
costs the renderer a handful of draw calls; what the car can hit gets colliders (a box per
building, one triangle mesh of every trunk and post in the zone)."""
import math
import random

from kcgen import mesh as mg
from kcgen.mesh import MeshBuilder

from . import art
from . import plan as P
from .terrain import smoothstep


def _rot(x, z, yaw):
    """(x, z) turned by yaw degrees clockwise seen from above (as a heading)."""
    a = math.radians(yaw)
    c, s = math.cos(a), math.sin(a)
    return (x * c + z * s, -x * s + z * c)


class Geometry:
    """Meshes being filled in one space (a zone's), each face coloured by palette uv."""

    def __init__(self, origin):
        self.origin = origin  # world (x, y, z) of the space's origin
        self.solid = MeshBuilder()
        self.windows = MeshBuilder()
        self.glow = MeshBuilder()
        self.hit = MeshBuilder()  # trunks and posts for the zone's mesh collider
        self.boxes = []  # (name, centre world, size, yaw) box colliders

    def local(self, p):
        return (p[0] - self.origin[0], p[1] - self.origin[1], p[2] - self.origin[2])

    def add(self, target, mb, colour=None):
        """Merges mb (in world space) into one of the meshes; colour paints every vertex's uv."""
        base = len(target.v)
        target.v += [self.local(p) for p in mb.v]
        target.n += mb.n
        target.uv += [art.palette_uv(colour)] * len(mb.v) if colour else mb.uv
        target.t += [i + base for i in mb.t]


# ---- shapes ------------------------------------------------------------------------------------

def oriented_box(cx, y0, cz, w, h, d, yaw):
    """A box w (across) x h x d (along its heading) standing at (cx, y0, cz), turned by yaw."""
    mb = MeshBuilder()
    hw, hd = w / 2, d / 2
    corners = [_rot(x, z, yaw) for x, z in ((-hw, -hd), (hw, -hd), (hw, hd), (-hw, hd))]
    foot = [(cx + x, cz + z) for x, z in corners]
    box = mg.prism(foot, y0, y0 + h, top=True, bottom=False)
    mb.v, mb.n, mb.uv, mb.t = box.v, box.n, box.uv, box.t
    return mb


def cone(cx, y0, cz, r, height, sides=6, cap=True):
    """A low cone (a tree's crown): flat-shaded sides from a ring at y0 to an apex height
    above it (below it when height is negative), and its base."""
    mb = MeshBuilder()
    apex = (cx, y0 + height, cz)
    ring = [(cx + r * math.cos(2 * math.pi * k / sides), y0, cz + r * math.sin(2 * math.pi * k / sides))
            for k in range(sides)]
    for k in range(sides):
        a, b = ring[k], ring[(k + 1) % sides]
        n = mg.v_norm(mg.v_cross(mg.v_sub(b, a), mg.v_sub(apex, a)))
        mid = ((a[0] + b[0]) / 2 - cx, 0.0, (a[2] + b[2]) / 2 - cz)
        if mg.v_dot(n, mid) < 0:
            n = mg.v_scale(n, -1)
        mb.flat_poly([a, b, apex], n)
    if cap:
        mb.flat_poly(ring, (0, -1 if height > 0 else 1, 0))
    return mb


def blob(cx, cy, cz, r, sides=6):
    """A rounded crown: a double cone (an octahedron-like gem)."""
    return mg.merged(cone(cx, cy, cz, r, r * 0.9, sides, cap=False), cone(cx, cy, cz, r, -r * 0.7, sides, cap=False))


def gable_roof(cx, y0, cz, w, d, rise, yaw, overhang=0.4):
    """A pitched roof over a w x d footprint whose ridge runs along d; returns (roof,
    gables): the two sloping faces and the two triangular ends."""
    hw, hd = w / 2 + overhang, d / 2 + overhang
    pts = lambda x, y, z: (cx + _rot(x, z, yaw)[0], y, cz + _rot(x, z, yaw)[1])
    roof, ends = MeshBuilder(), MeshBuilder()
    l0, l1 = pts(-hw, y0 - 0.15, -hd), pts(-hw, y0 - 0.15, hd)
    r0, r1 = pts(hw, y0 - 0.15, -hd), pts(hw, y0 - 0.15, hd)
    t0, t1 = pts(0, y0 + rise, -hd), pts(0, y0 + rise, hd)
    for a, b, c, d_ in ((l0, l1, t1, t0), (r0, t0, t1, r1)):
        n = mg.v_norm(mg.v_cross(mg.v_sub(b, a), mg.v_sub(d_, a)))
        if n[1] < 0:
            n = mg.v_scale(n, -1)
        roof.flat_poly([a, b, c, d_], n)
        # The underside, so the overhang is not see-through from below.
        roof.flat_poly([a, b, c, d_], mg.v_scale(n, -1))
    g0 = [pts(-w / 2, y0, -d / 2), pts(w / 2, y0, -d / 2), pts(0, y0 + rise - 0.1, -d / 2)]
    g1 = [pts(-w / 2, y0, d / 2), pts(w / 2, y0, d / 2), pts(0, y0 + rise - 0.1, d / 2)]
    fwd = _rot(0, 1, yaw)
    ends.flat_poly(g0, (-fwd[0], 0, -fwd[1]))
    ends.flat_poly(g1, (fwd[0], 0, fwd[1]))
    return roof, ends


def wall_quad(p, right, up, w, h, out):
    """A flat rectangle centred at p spanning w along right and h along up, facing out."""
    mb = MeshBuilder()
    hw, hh = w / 2, h / 2
    corners = [mg.v_add(p, mg.v_add(mg.v_scale(right, sx * hw), mg.v_scale(up, sy * hh)))
               for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
    mb.flat_poly(corners, out)
    return mb


# ---- the things ----------------------------------------------------------------------------------

WALLS = ["wall_cream", "wall_white", "wall_ochre", "wall_rose", "wall_grey", "wall_blue"]
ROOFS = ["roof_red", "roof_dark", "roof_brown", "roof_red"]


def house(geo, ground, cx, cz, w, d, floors, yaw, rng, name):
    """A house facing its yaw (the front door on the side the heading points to): walls
    from below the lowest ground under it, a gable roof, a door and windows."""
    hw, hd = w / 2, d / 2
    corners = [(cx + _rot(x, z, yaw)[0], cz + _rot(x, z, yaw)[1]) for x, z in
               ((-hw, -hd), (hw, -hd), (hw, hd), (-hw, hd))]
    hs = [ground.height(x, z) for x, z in corners] + [ground.height(cx, cz)]
    base = min(hs) - 0.8
    floor_y = max(hs) + 0.15
    height = 3.0 * floors
    wall = rng.choice(WALLS)
    # Walls turned so the width runs across the heading.
    geo.add(geo.solid, oriented_box(cx, base, cz, w, floor_y + height - base, d, yaw), wall)
    roof, ends = gable_roof(cx, floor_y + height, cz, w, d, 2.0 + 0.1 * w, yaw + 90 if w > d else yaw)
    geo.add(geo.solid, roof, rng.choice(ROOFS))
    geo.add(geo.solid, ends, wall)
    fwd = _rot(0, 1, yaw)
    fwd3 = (fwd[0], 0.0, fwd[1])
    right3 = (_rot(1, 0, yaw)[0], 0.0, _rot(1, 0, yaw)[1])
    up = (0.0, 1.0, 0.0)
    front = (cx + fwd[0] * (hd + 0.04), floor_y, cz + fwd[1] * (hd + 0.04))
    door_x = rng.choice((-0.25, 0.25)) * w
    door = mg.v_add(front, mg.v_add(mg.v_scale(right3, door_x), (0, 1.05, 0)))
    geo.add(geo.solid, wall_quad(door, right3, up, 1.0, 2.1, fwd3), "door")
    # Steps up to the door, down to the ground.
    step_c = mg.v_add(door, mg.v_scale(fwd3, 0.5))
    geo.add(geo.solid, oriented_box(step_c[0], base + 0.3, step_c[2], 1.6, floor_y - base - 0.3, 1.0, yaw), "concrete")
    # Windows on every side and floor, skipping the door.
    for side, (normal, along, half_len, half_depth) in enumerate(((fwd3, right3, hw, hd),
                                                                  (mg.v_scale(fwd3, -1), right3, hw, hd),
                                                                  (right3, fwd3, hd, hw),
                                                                  (mg.v_scale(right3, -1), fwd3, hd, hw))):
        count = max(1, int((2 * half_len - 1.0) // 2.6))
        for f in range(floors):
            y = floor_y + 1.55 + 3.0 * f
            for k in range(count):
                off = -half_len + (k + 0.5) * (2 * half_len / count)
                if side == 0 and f == 0 and abs(off - door_x) < 1.2:
                    continue
                c = mg.v_add((cx, y, cz), mg.v_add(mg.v_scale(normal, half_depth + 0.03), mg.v_scale(along, off)))
                geo.add(geo.windows, wall_quad(c, along, up, 1.1, 1.2, normal))
                frame = mg.v_add(c, mg.v_scale(normal, -0.01))
                geo.add(geo.solid, wall_quad(mg.v_add(frame, (0, -0.66, 0)), along, up, 1.4, 0.14, normal), "white")
    geo.boxes.append((name, (cx, base + (floor_y + height - base) / 2, cz), (w, floor_y + height - base, d), yaw))
    return floor_y + height


def tree(geo, ground, x, z, rng):
    h0 = ground.height(x, z) - 0.3
    if rng.random() < 0.45:
        size = rng.uniform(6.0, 11.0)
        trunk = oriented_box(x, h0, z, 0.35, size * 0.35 + 0.3, 0.35, rng.uniform(0, 90))
        geo.add(geo.solid, trunk, "trunk")
        geo.add(geo.solid, cone(x, h0 + size * 0.22, z, size * 0.3, size * 0.5, 6), "pine")
        geo.add(geo.solid, cone(x, h0 + size * 0.5, z, size * 0.22, size * 0.5, 6), "pine")
    else:
        size = rng.uniform(5.0, 9.0)
        trunk = oriented_box(x, h0, z, 0.4, size * 0.5, 0.4, rng.uniform(0, 90))
        geo.add(geo.solid, trunk, "trunk")
        geo.add(geo.solid, blob(x, h0 + size * 0.62, z, size * 0.36), rng.choice(("leaf", "leaf_dark", "leaf_light")))
    geo.add(geo.hit, oriented_box(x, h0, z, 0.5, 4.0, 0.5, 0))


def lamp(geo, ground, x, z, yaw):
    """A street lamp whose arm reaches over the road (the heading points at the road)."""
    h0 = ground.height(x, z) - 0.2
    geo.add(geo.solid, oriented_box(x, h0, z, 0.18, 7.4, 0.18, yaw), "metal")
    f = _rot(0, 1, yaw)
    ax, az = x + f[0] * 0.8, z + f[1] * 0.8
    geo.add(geo.solid, oriented_box(ax, h0 + 7.2, az, 0.12, 0.12, 1.6, yaw), "metal")
    hx, hz = x + f[0] * 1.6, z + f[1] * 1.6
    geo.add(geo.solid, oriented_box(hx, h0 + 7.0, hz, 0.36, 0.22, 0.6, yaw), "dark")
    glow = MeshBuilder()
    r = _rot(1, 0, yaw)
    glow.flat_poly([(hx - r[0] * 0.16 - f[0] * 0.26, h0 + 6.99, hz - r[1] * 0.16 - f[1] * 0.26),
                    (hx + r[0] * 0.16 - f[0] * 0.26, h0 + 6.99, hz + r[1] * 0.16 - f[1] * 0.26),
                    (hx + r[0] * 0.16 + f[0] * 0.26, h0 + 6.99, hz + r[1] * 0.16 + f[1] * 0.26),
                    (hx - r[0] * 0.16 + f[0] * 0.26, h0 + 6.99, hz - r[1] * 0.16 + f[1] * 0.26)], (0, -1, 0))
    geo.add(geo.glow, glow)
    geo.add(geo.hit, oriented_box(x, h0, z, 0.3, 4.0, 0.3, 0))


# ---- where things go -----------------------------------------------------------------------------

class Layout:
    """Decides every prop's place from the plan, the roads and the ground (repeatable:
    one seeded random source, consumed in a fixed order)."""

    def __init__(self, ground, network):
        self.ground, self.network = ground, network
        self.rng = random.Random(1407)
        self.houses = []   # (x, z, w, d, floors, yaw)
        self.lamps = []    # (x, z, yaw)
        self.trees = []    # (x, z)
        self._taken = []   # (x, z, radius) of everything placed, and the pads
        for name, (x, z, rad) in P.PADS.items():
            self._taken.append((x, z, rad + 6))
        for j in network.junctions:
            x, z = P.NODES[j]
            self._taken.append((x, z, network.junction_radius(j) + 6))
        self._place_houses()
        self._place_lamps()
        self._place_trees()

    def _free(self, x, z, rad):
        return all(math.hypot(x - tx, z - tz) > rad + tr for tx, tz, tr in self._taken)

    def _dry(self, x, z, margin=0.0):
        """Dry land: above the water by margin, off the lake's shore and out of the ravine."""
        if self.ground.height(x, z) < P.SEA + 1.5 + margin:
            return False
        lk = P.LAKE
        if math.hypot((x - lk["cx"]) / lk["rx"], (z - lk["cz"]) / lk["rz"]) < 1.15:
            return False
        rv = P.RAVINE
        return not (rv["x0"] - 40 < x < rv["x1"] + 40 and abs(z - P.ravine_z(x)) < rv["half_top"] + 4)

    def _clear_of_roads(self, x, z, rad):
        near = self.network.nearest(x, z, rad + 12.0)
        return near is None or near[0] - near[2] > rad + 2.0

    def _place_houses(self):
        town = P.TOWN
        for r in self.network.roads:
            hw = r.width / 2
            s = 14.0
            while s < r.length - 14.0:
                (x, y, z), heading = r.place(s / r.length, 1, lane=False)
                in_town = math.hypot(x - town["cx"], z - town["cz"]) < town["radius"] * 0.95
                east = x > P.channel_x(z) + 60 and abs(z) < 160
                farm = r.name in ("LakeRoad",) and 120 < z < 260
                if in_town or east or farm:
                    for side in (1, -1):
                        if self.rng.random() < (0.85 if in_town else 0.35):
                            w = self.rng.uniform(8.0, 12.0)
                            d = self.rng.uniform(7.5, 10.0)
                            setback = hw + 7.5 + d / 2
                            a = math.radians(heading)
                            rx, rz = math.cos(a) * side, -math.sin(a) * side  # right of the road (or left)
                            hx, hz = x + rx * setback, z + rz * setback
                            rad = math.hypot(w, d) / 2
                            if self._free(hx, hz, rad + 1.5) and self._clear_of_roads(hx, hz, rad) and \
                                    self._dry(hx, hz) and self.ground.slope(hx, hz) < 0.25:
                                floors = 2 if in_town and self.rng.random() < 0.55 else 1
                                yaw = (heading - 90 * side) % 360  # the front faces the road
                                self.houses.append((hx, hz, w, d, floors, yaw))
                                self._taken.append((hx, hz, rad))
                s += self.rng.uniform(20.0, 30.0) if (in_town or east or farm) else 30.0

    def _place_lamps(self):
        town = P.TOWN
        for r in self.network.roads:
            s, side = 10.0, 1
            while s < r.length - 10.0:
                (x, y, z), heading = r.place(s / r.length, 1, lane=False)
                lit = math.hypot(x - town["cx"], z - town["cz"]) < town["radius"] or r.name == "FerryRoad"
                if lit:
                    a = math.radians(heading)
                    rx, rz = math.cos(a) * side, -math.sin(a) * side
                    off = r.width / 2 + 1.4
                    lx, lz = x + rx * off, z + rz * off
                    if self._free(lx, lz, 0.5) and self._dry(lx, lz, 0):
                        self.lamps.append((lx, lz, (heading - 90 * side) % 360))
                        self._taken.append((lx, lz, 1.0))
                    side = -side
                s += 34.0

    def _place_trees(self):
        rng = self.rng
        step = 14.0
        z = -P.HALF + 20
        while z < P.HALF - 20:
            x = -P.HALF + 20
            while x < P.HALF - 20:
                tx, tz = x + rng.uniform(-6, 6), z + rng.uniform(-6, 6)
                chance = 0.04 + 0.7 * art.forest(tx, tz)
                town = math.hypot(tx - P.TOWN["cx"], tz - P.TOWN["cz"]) / P.TOWN["radius"]
                chance *= smoothstep(0.5, 1.1, town) * 0.8 + 0.2
                if rng.random() < chance and self._dry(tx, tz, 2) and self._clear_of_roads(tx, tz, 3.0) \
                        and self._free(tx, tz, 2.5) and self.ground.slope(tx, tz) < 0.7:
                    self.trees.append((tx, tz))
                x += step
            z += step
