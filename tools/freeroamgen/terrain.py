"""The ground: the natural height of the land (rolling noise, hills, the border ridge, the
channel, the lake and the ravine), the grid of heights with the roads and pads cut into it,
and the render chunks (one low-poly mesh per zone) made from the very grid the
TerrainCollider reads, so that what the car drives on is what the player sees."""
import math

from kcgen.mesh import MeshBuilder, v_norm

from . import plan as P


# ---- noise ------------------------------------------------------------------------------------

def _hash(ix, iz, seed):
    """A repeatable pseudo-random number in 0..1 for an integer lattice point."""
    h = (ix * 374761393 + iz * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF)


def value_noise(x, z, seed=0):
    """Smooth noise in -1..1 with features one unit apart."""
    ix, iz = math.floor(x), math.floor(z)
    fx, fz = x - ix, z - iz
    sx, sz = fx * fx * (3 - 2 * fx), fz * fz * (3 - 2 * fz)
    a, b = _hash(ix, iz, seed), _hash(ix + 1, iz, seed)
    c, d = _hash(ix, iz + 1, seed), _hash(ix + 1, iz + 1, seed)
    top = a + (b - a) * sx
    bot = c + (d - c) * sx
    return (top + (bot - top) * sz) * 2 - 1


def fbm(x, z, octaves=4, seed=0):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += value_noise(x, z, seed + o * 17) * amp
        norm += amp
        amp *= 0.5
        x, z = x * 2.03, z * 2.03
    return total / norm


def smoothstep(e0, e1, x):
    if e1 == e0:
        return 0.0 if x < e0 else 1.0
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


# ---- the natural land --------------------------------------------------------------------------

def natural_height(x, z):
    """The land before roads are cut in."""
    h = 7.0 + 5.0 * fbm(x / 260.0, z / 260.0, 4, 3)
    for hx, hz, hh, hr in P.HILLS:
        d2 = ((x - hx) ** 2 + (z - hz) ** 2) / (hr * hr)
        h += hh * math.exp(-d2 * 1.6)
    # The town is flatter.
    td = math.hypot(x - P.TOWN["cx"], z - P.TOWN["cz"]) / P.TOWN["radius"]
    h = h + (P.TOWN["height"] - h) * (1 - smoothstep(0.6, 1.0, td)) * 0.85
    # A ridge along the border keeps the car in and hides the world's end; the channel
    # runs out through it.
    edge = min(P.HALF - abs(x), P.HALF - abs(z))
    ridge = 55.0 * smoothstep(120.0, 10.0, edge) * (1 + 0.25 * fbm(x / 90.0, z / 90.0, 2, 9))
    ridge *= smoothstep(P.CHANNEL_HALF + 20.0, P.CHANNEL_HALF + 110.0, abs(x - P.channel_x(z)))
    h += ridge
    # The ravine: a gully that narrows towards its floor, fading out at its ends.
    r = P.RAVINE
    if r["x0"] - 60 < x < r["x1"] + 60:
        along = smoothstep(r["x0"] - 60, r["x0"] + 40, x) * smoothstep(r["x1"] + 60, r["x1"] - 40, x)
        dz = abs(z - P.ravine_z(x))
        if dz < r["half_top"]:
            t = smoothstep(r["half_top"], r["half_bottom"], dz)
            floor = max(h - r["depth"], P.SEA + 2.0)  # a dry gully, above the water
            h += (floor - h) * t * along
    # The lake: a bowl well below its water level.
    lk = P.LAKE
    ld = math.hypot((x - lk["cx"]) / lk["rx"], (z - lk["cz"]) / lk["rz"])
    if ld < 1.6:
        floor = P.LAKE_LEVEL - lk["depth"]
        shore = P.LAKE_LEVEL + 2.5
        if ld < 1.0:
            lake_h = floor + (P.LAKE_LEVEL - 1.0 - floor) * smoothstep(0.55, 1.0, ld)
        else:
            lake_h = P.LAKE_LEVEL - 1.0 + (shore - P.LAKE_LEVEL + 1.0) * smoothstep(1.0, 1.25, ld)
        w = smoothstep(1.6, 1.25, ld)
        h = h + (min(h, lake_h) - h) * w if ld >= 1.0 else lake_h
    # The channel: water from one border to the other, with beaches.
    cd = abs(x - P.channel_x(z))
    if cd < P.CHANNEL_HALF + 70:
        bed = -9.0
        if cd < P.CHANNEL_HALF - 12:
            ch = bed
        elif cd < P.CHANNEL_HALF:
            ch = bed + (P.SEA - 0.6 - bed) * smoothstep(P.CHANNEL_HALF - 12, P.CHANNEL_HALF, cd)
        else:
            ch = P.SEA - 0.6 + 4.0 * smoothstep(P.CHANNEL_HALF, P.CHANNEL_HALF + 40, cd)
        w = smoothstep(P.CHANNEL_HALF + 70, P.CHANNEL_HALF + 30, cd)
        h = h + (min(h, ch) - h) * w if cd >= P.CHANNEL_HALF else ch
    return h


# ---- the grid ----------------------------------------------------------------------------------

def grid_xz(ix, iz):
    return -P.HALF + ix * P.SPACING, -P.HALF + iz * P.SPACING


class Ground:
    """The height grid (row by row along x, as TerrainCollider reads it) with the roads and
    pads cut in, and queries on it."""

    def __init__(self, network):
        n = P.SAMPLES
        self.n = n
        self.h = [0.0] * (n * n)
        for iz in range(n):
            for ix in range(n):
                x, z = grid_xz(ix, iz)
                self.h[iz * n + ix] = natural_height(x, z)
        self.natural = list(self.h)
        network.carve(self)

    def at(self, ix, iz):
        n = self.n
        return self.h[min(n - 1, max(0, iz)) * n + min(n - 1, max(0, ix))]

    def height(self, x, z):
        """The ground's height at a point, on the same two triangles per cell as the mesh
        and the collider (split along the diagonal from (ix + 1, iz) to (ix, iz + 1))."""
        fx = (x + P.HALF) / P.SPACING
        fz = (z + P.HALF) / P.SPACING
        ix = min(self.n - 2, max(0, int(math.floor(fx))))
        iz = min(self.n - 2, max(0, int(math.floor(fz))))
        u = min(1.0, max(0.0, fx - ix))
        v = min(1.0, max(0.0, fz - iz))
        h00, h10 = self.at(ix, iz), self.at(ix + 1, iz)
        h01, h11 = self.at(ix, iz + 1), self.at(ix + 1, iz + 1)
        if u + v <= 1:
            return h00 + (h10 - h00) * u + (h01 - h00) * v
        return h11 + (h01 - h11) * (1 - u) + (h10 - h11) * (1 - v)

    def normal(self, ix, iz):
        gx = (self.at(ix + 1, iz) - self.at(ix - 1, iz)) / (2 * P.SPACING)
        gz = (self.at(ix, iz + 1) - self.at(ix, iz - 1)) / (2 * P.SPACING)
        return v_norm((-gx, 1.0, -gz))

    def slope(self, x, z):
        """Rise per metre of the steepest direction near a point."""
        ix = int(round((x + P.HALF) / P.SPACING))
        iz = int(round((z + P.HALF) / P.SPACING))
        n = self.normal(ix, iz)
        return math.sqrt(max(0.0, 1 - n[1] * n[1])) / max(n[1], 1e-3)

    def chunk_mesh(self, i, j):
        """The render mesh of zone (i, j)'s square of ground, in the chunk's own space (its
        origin at the square's south-west corner). Normals come from the whole grid, so
        neighbouring chunks light alike along their seam; uv spans the whole map 0..1 so
        one colour picture covers every chunk."""
        cells = int(P.CELL / P.SPACING)
        mb = MeshBuilder()
        ox, oz = i * cells, j * cells
        x0, z0 = grid_xz(ox, oz)
        for iz in range(oz, oz + cells + 1):
            for ix in range(ox, ox + cells + 1):
                x, z = grid_xz(ix, iz)
                uv = ((x + P.HALF) / P.SIZE, (z + P.HALF) / P.SIZE)
                mb.vertex((x - x0, self.at(ix, iz), z - z0), self.normal(ix, iz), uv)
        row = cells + 1
        for a_z in range(cells):
            for a_x in range(cells):
                a = a_z * row + a_x
                # Split as the collider splits it (see Ground.height).
                mb.tri(a, a + row, a + 1, (0.0, 1.0, 0.0))
                mb.tri(a + 1, a + row, a + 1 + row, (0.0, 1.0, 0.0))
        return mb, (x0, z0)
