"""The map's pictures: the ground's colour (one picture over the whole map), the road
surface with its markings, the palette that every prop's merged mesh takes its colours
from, the big map's picture, the location screen's pictures, icons and clouds."""
import math

from kcgen.pictures import Canvas, png

from . import plan as P
from .terrain import fbm, smoothstep

TEX = "textures/freeroam"

# ---- the palette ---------------------------------------------------------------------------
# Props are merged into one mesh per zone; each face's uv points at the middle of one
# cell of this picture, so one material colours them all.
PALETTE = [
    ("wall_cream", (0.86, 0.8, 0.66)), ("wall_white", (0.9, 0.9, 0.88)), ("wall_ochre", (0.8, 0.6, 0.32)),
    ("wall_rose", (0.78, 0.56, 0.52)), ("wall_grey", (0.6, 0.62, 0.64)), ("wall_blue", (0.52, 0.62, 0.72)),
    ("roof_red", (0.62, 0.2, 0.14)), ("roof_dark", (0.22, 0.23, 0.26)), ("roof_brown", (0.42, 0.28, 0.18)),
    ("door", (0.3, 0.2, 0.12)), ("trunk", (0.34, 0.24, 0.15)), ("leaf_dark", (0.16, 0.33, 0.14)),
    ("leaf", (0.24, 0.45, 0.18)), ("leaf_light", (0.38, 0.55, 0.2)), ("pine", (0.1, 0.27, 0.16)),
    ("metal", (0.36, 0.38, 0.4)), ("concrete", (0.66, 0.65, 0.62)), ("gravel", (0.5, 0.47, 0.42)),
    ("wood", (0.52, 0.38, 0.24)), ("rail", (0.82, 0.82, 0.8)), ("orange", (0.95, 0.5, 0.1)),
    ("kerb", (0.74, 0.74, 0.72)), ("stone", (0.5, 0.48, 0.45)), ("rock", (0.46, 0.44, 0.42)),
    ("sign_blue", (0.12, 0.32, 0.7)), ("white", (0.95, 0.95, 0.95)), ("dark", (0.1, 0.1, 0.11)),
    ("hedge", (0.2, 0.38, 0.16)), ("fence", (0.85, 0.84, 0.8)), ("rust", (0.55, 0.3, 0.18)),
    ("green_paint", (0.18, 0.45, 0.32)), ("yellow", (0.92, 0.78, 0.2)),
]
PAL_COLS = 8
PAL_CELL = 8


def palette_uv(name):
    """The uv of a palette colour's cell centre (v counts from the picture's bottom)."""
    k = next(i for i, (n, _) in enumerate(PALETTE) if n == name)
    rows = (len(PALETTE) + PAL_COLS - 1) // PAL_COLS
    col, row = k % PAL_COLS, k // PAL_COLS
    return ((col + 0.5) / PAL_COLS, 1.0 - (row + 0.5) / rows)


def palette_picture():
    rows = (len(PALETTE) + PAL_COLS - 1) // PAL_COLS
    c = Canvas(PAL_COLS * PAL_CELL, rows * PAL_CELL, (1, 1, 1, 1))
    for k, (_, rgb) in enumerate(PALETTE):
        col, row = k % PAL_COLS, k // PAL_COLS
        c.rect(col * PAL_CELL, row * PAL_CELL, (col + 1) * PAL_CELL, (row + 1) * PAL_CELL, rgb + (1,))
    return c


# ---- pictures from byte rows -----------------------------------------------------------------

def _png_rgb(w, h, pixel):
    """A PNG from pixel(x, y) -> (r, g, b) floats, rows from the top."""
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            r, g, b = pixel(x, y)
            raw += bytes((max(0, min(255, int(r * 255 + 0.5))), max(0, min(255, int(g * 255 + 0.5))),
                          max(0, min(255, int(b * 255 + 0.5)))))
    return png(w, h, bytes(raw), alpha=False)


def _mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


GRASS = (0.34, 0.5, 0.22)
GRASS_DRY = (0.5, 0.55, 0.28)
FOREST_FLOOR = (0.23, 0.34, 0.16)
ROCK = (0.47, 0.45, 0.42)
SAND = (0.76, 0.7, 0.52)
MUD = (0.33, 0.3, 0.24)
GRAVEL = (0.5, 0.47, 0.42)


def forest(x, z):
    """0..1: how wooded the land is here (woods on the hills and round the lake)."""
    f = fbm(x / 160.0, z / 160.0, 3, 41)
    return smoothstep(0.05, 0.35, f)


def _near_lake(x, z):
    lk = P.LAKE
    return math.hypot((x - lk["cx"]) / lk["rx"], (z - lk["cz"]) / lk["rz"])


class Field:
    """A slow function of (x, z) sampled every `step` metres over the map and read back
    bilinearly (the noises behind the pictures vary over tens of metres)."""

    def __init__(self, fn, step=10.0):
        self.step = step
        self.n = int(P.SIZE / step) + 1
        self.v = [fn(-P.HALF + ix * step, -P.HALF + iz * step) for iz in range(self.n) for ix in range(self.n)]

    def __call__(self, x, z):
        fx = min(self.n - 1.001, max(0.0, (x + P.HALF) / self.step))
        fz = min(self.n - 1.001, max(0.0, (z + P.HALF) / self.step))
        ix, iz = int(fx), int(fz)
        u, w = fx - ix, fz - iz
        k = iz * self.n + ix
        a, b, c, d = self.v[k], self.v[k + 1], self.v[k + self.n], self.v[k + self.n + 1]
        return (a + (b - a) * u) * (1 - w) + (c + (d - c) * u) * w


class Raster:
    """What the map's pictures are drawn from, per pixel of a size x size picture whose top
    row is the map's north edge: ground height, slope, woods, grass variation, and how
    close the nearest road's edge is (0 on the road .. 1 three metres off it)."""

    def __init__(self, ground, network, size):
        self.size = size
        step = P.SIZE / size
        self.step = step
        woods = Field(forest)
        grass = Field(lambda x, z: fbm(x / 70.0, z / 70.0, 3, 21))
        self.h, self.slope, self.woods, self.grass, self.lake = [], [], [], [], []
        for py in range(size):
            z = P.HALF - (py + 0.5) * step
            for px in range(size):
                x = -P.HALF + (px + 0.5) * step
                self.h.append(ground.height(x, z))
                self.slope.append(ground.slope(x, z))
                self.woods.append(woods(x, z))
                self.grass.append(grass(x, z))
                self.lake.append(_near_lake(x, z))
        # Roads: stamp each sample's disc, keeping the nearest edge distance per pixel.
        self.road = [9.0] * (size * size)
        for r in network.roads:
            hw = r.width / 2
            for p in r.pts:
                cx, cy = (p[0] + P.HALF) / step, (P.HALF - p[2]) / step
                reach = (hw + 4.0) / step
                for yy in range(max(0, int(cy - reach)), min(size, int(cy + reach) + 2)):
                    for xx in range(max(0, int(cx - reach)), min(size, int(cx + reach) + 2)):
                        d = math.hypot(xx + 0.5 - cx, yy + 0.5 - cy) * step - hw
                        k = yy * size + xx
                        if d < self.road[k]:
                            self.road[k] = d

    def water_depth(self, k):
        """Metres of water over the ground at pixel k (0 on dry land)."""
        level = P.LAKE_LEVEL if self.lake[k] < 1.2 else P.SEA
        return max(0.0, level - self.h[k])


def _png_rows(size, colours):
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for r, g, b in colours[y * size:(y + 1) * size]:
            raw += bytes((max(0, min(255, int(r * 255 + 0.5))), max(0, min(255, int(g * 255 + 0.5))),
                          max(0, min(255, int(b * 255 + 0.5)))))
    return png(size, size, bytes(raw), alpha=False)


def ground_picture(raster):
    """The ground's colour: grass that varies, forest floor under the woods, rock on steep
    slopes, sand by the water, mud below it, gravel beside the roads."""
    out = []
    for k in range(raster.size * raster.size):
        h = raster.h[k]
        c = _mix(GRASS, GRASS_DRY, smoothstep(-0.3, 0.6, raster.grass[k]))
        c = _mix(c, FOREST_FLOOR, 0.8 * raster.woods[k])
        c = _mix(c, ROCK, smoothstep(0.45, 0.9, raster.slope[k]))
        if raster.lake[k] < 1.18:
            c = _mix(c, SAND, smoothstep(1.18, 1.05, raster.lake[k]))
        elif h < P.SEA + 2.5:
            c = _mix(c, SAND, smoothstep(P.SEA + 2.5, P.SEA + 0.8, h))
        if raster.water_depth(k) > 1.0:
            c = _mix(SAND, MUD, smoothstep(1.0, 6.0, raster.water_depth(k)))
        c = _mix(c, GRAVEL, 1.0 - smoothstep(1.0, 3.5, raster.road[k]))
        out.append(c)
    return _png_rows(raster.size, out)


def map_picture(raster, houses):
    """The big map seen from above: the land tinted by height with hill shading, water,
    roads over it, the houses as dark spots (north at the top)."""
    size, step = raster.size, raster.step
    house_px = set()
    for hx, hz in houses:
        cx, cy = int((hx + P.HALF) / step), int((P.HALF - hz) / step)
        house_px.update((cx + dx, cy + dy) for dx in (0, 1) for dy in (0, 1))
    out = []
    for k in range(size * size):
        py, px = divmod(k, size)
        depth = raster.water_depth(k)
        if depth > 0:
            out.append(_mix((0.35, 0.6, 0.78), (0.12, 0.3, 0.52), smoothstep(0.0, 10.0, depth)))
            continue
        h = raster.h[k]
        c = _mix((0.6, 0.72, 0.45), (0.5, 0.6, 0.36), smoothstep(0, 30, h))
        c = _mix(c, (0.72, 0.68, 0.58), smoothstep(30, 60, h))
        c = _mix(c, (0.38, 0.5, 0.3), 0.6 * raster.woods[k])
        # Hill shading: lit from the north-west.
        hn = raster.h[k - size] if py > 0 else h
        hw_ = raster.h[k - 1] if px > 0 else h
        shade = max(0.6, min(1.25, 1.0 + (h - hn) * 0.08 + (h - hw_) * 0.08))
        c = (c[0] * shade, c[1] * shade, c[2] * shade)
        road = raster.road[k]
        if road < 1.5:
            c = _mix(c, (0.97, 0.95, 0.9), min(1.0, (1.5 - road) / 1.5))
        if (px, py) in house_px:
            c = (0.5, 0.24, 0.18)
        out.append(c)
    return _png_rows(size, out)


def road_picture(w=64, h=256):
    """A road across u (0 at its left edge .. 1 at its right), 12 m along v: gravel
    shoulders, white edge lines and a dashed centre line on asphalt."""
    def pixel(x, y):
        u = (x + 0.5) / w
        v = (y + 0.5) / h
        grain = 0.03 * math.sin(x * 12.9898 + y * 78.233) * math.sin(x * 3.1 + y * 1.7)
        if u < SHOULDER or u > 1 - SHOULDER:
            g = 0.47 + grain * 2
            return (g, g * 0.95, g * 0.86)
        base = 0.27 + grain
        c = (base, base, base * 1.04)
        if SHOULDER + 0.015 < u < SHOULDER + 0.04 or 1 - SHOULDER - 0.04 < u < 1 - SHOULDER - 0.015:
            c = (0.86, 0.86, 0.84)
        if 0.488 < u < 0.512 and v < 0.5:
            c = (0.9, 0.85, 0.55)
        return c

    return _png_rgb(w, h, pixel)


# The share of the road picture's width on each side that is gravel shoulder (1.2 m of
# a 9 m road and its shoulders).
SHOULDER = 1.2 / 11.4


def water_picture(size=64):
    def pixel(x, y):
        n = 0.04 * math.sin(x * 0.7 + math.sin(y * 0.3) * 2) + 0.03 * math.sin(y * 0.9 + x * 0.2)
        return (0.12 + n, 0.3 + n, 0.42 + n)

    return _png_rgb(size, size, pixel)


def cloud_picture(size=128):
    c = Canvas(size, size, (1, 1, 1, 0))
    for k, (cx, cy, r) in enumerate(((0.5, 0.55, 0.28), (0.32, 0.6, 0.2), (0.68, 0.6, 0.22), (0.42, 0.42, 0.2),
                                     (0.6, 0.44, 0.18))):
        for ring in range(6):
            rr = r * size * (1 - ring * 0.12)
            c.circle(cx * size, cy * size, rr, (1, 1, 1, 0.16 + 0.04 * ring))
    return c


def icon_picture(kind, size=64):
    """Round map icons: a spanner (service), a flag (spawn), an anchor-like hook (landing)."""
    col = {"service": (0.95, 0.5, 0.1, 1), "spawn": (0.16, 0.45, 0.9, 1), "landing": (0.1, 0.6, 0.55, 1)}[kind]
    c = Canvas(size, size, (0, 0, 0, 0))
    c.circle(size / 2, size / 2, size * 0.46, (1, 1, 1, 1))
    c.circle(size / 2, size / 2, size * 0.4, col)
    w = (1, 1, 1, 1)
    if kind == "service":
        c.line(size * 0.3, size * 0.7, size * 0.62, size * 0.38, size * 0.1, w)
        c.ring(size * 0.66, size * 0.34, size * 0.06, size * 0.13, w)
    elif kind == "spawn":
        c.line(size * 0.36, size * 0.22, size * 0.36, size * 0.78, size * 0.07, w)
        c.poly([(size * 0.38, size * 0.22), (size * 0.7, size * 0.33), (size * 0.38, size * 0.46)], w)
    else:
        c.line(size * 0.5, size * 0.22, size * 0.5, size * 0.76, size * 0.08, w)
        c.line(size * 0.3, size * 0.64, size * 0.7, size * 0.64, size * 0.08, w)
        c.ring(size * 0.5, size * 0.24, size * 0.04, size * 0.1, w)
    return c


def location_picture(raster, x, z, name, size=(256, 144)):
    """A location screen's card: the map round the place (read smoothly from the big map's
    raster), the place marked in the middle."""
    w, h = size
    span = 420.0  # metres across the card
    step = span / w
    n = raster.size
    pix = Canvas(w, h, (0, 0, 0, 1))

    def sample(values, fx, fy):
        ix, iy = min(n - 2, max(0, int(fx))), min(n - 2, max(0, int(fy)))
        u, v = min(1.0, max(0.0, fx - ix)), min(1.0, max(0.0, fy - iy))
        k = iy * n + ix
        a, b, c, d = values[k], values[k + 1], values[k + n], values[k + n + 1]
        return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v

    for py in range(h):
        for px in range(w):
            wx = x - span / 2 + (px + 0.5) * step
            wz = z + (h / 2 - py - 0.5) * step
            fx = (wx + P.HALF) / raster.step - 0.5
            fy = (P.HALF - wz) / raster.step - 0.5
            height = sample(raster.h, fx, fy)
            c = _mix((0.42, 0.56, 0.3), (0.62, 0.6, 0.5), smoothstep(10, 50, height))
            c = _mix(c, (0.3, 0.42, 0.24), 0.6 * sample(raster.woods, fx, fy))
            lake = sample(raster.lake, fx, fy)
            level = P.LAKE_LEVEL if lake < 1.2 else P.SEA
            c = _mix(c, (0.2, 0.42, 0.62), smoothstep(0.0, 0.6, level - height))
            c = _mix(c, (0.92, 0.9, 0.84), 1.0 - smoothstep(-0.6, 1.2, sample(raster.road, fx, fy)))
            pix.px[py * w + px] = [c[0], c[1], c[2], 1.0]
    pix.circle(w / 2, h / 2, 11, (1, 1, 1, 1))
    pix.circle(w / 2, h / 2, 8, (0.95, 0.35, 0.1, 1))
    return pix


def loading_picture(w=640, h=360):
    """The loading screen's backdrop: a road running into hills at dusk."""
    c = Canvas(w, h, (0, 0, 0, 1))
    c.vgradient(0, 0, w, h * 0.62, (0.16, 0.2, 0.34, 1), (0.95, 0.55, 0.3, 1))
    c.vgradient(0, h * 0.62, w, h, (0.14, 0.2, 0.12, 1), (0.06, 0.08, 0.05, 1))
    c.poly([(0, h * 0.66), (w * 0.2, h * 0.5), (w * 0.38, h * 0.6), (w * 0.6, h * 0.46), (w * 0.82, h * 0.58),
            (w, h * 0.52), (w, h * 0.7), (0, h * 0.7)], (0.1, 0.14, 0.1, 1))
    c.poly([(w * 0.47, h * 0.63), (w * 0.53, h * 0.63), (w * 0.85, h), (w * 0.15, h)], (0.16, 0.16, 0.18, 1))
    for k in range(6):
        y0 = h * (0.66 + 0.06 * k * (1 + k * 0.25))
        y1 = y0 + 6 + 4 * k
        c.poly([(w * 0.5 - 1 - k, y0), (w * 0.5 + 1 + k, y0), (w * 0.5 + 2 + k * 1.5, y1), (w * 0.5 - 2 - k * 1.5, y1)],
               (0.95, 0.85, 0.5, 1))
    return c


def write_static(out):
    """The pictures that do not depend on the ground."""
    out.picture(TEX + "/palette.png", palette_picture(), alpha=False)
    out.bytes(TEX + "/road.png", road_picture())
    out.bytes(TEX + "/water.png", water_picture())
    out.picture(TEX + "/cloud.png", cloud_picture())
    for k in ("service", "spawn", "landing"):
        out.picture(TEX + "/icon_%s.png" % k, icon_picture(k))
    out.picture(TEX + "/loading.png", loading_picture(), alpha=False)


def tex(name):
    return "@%s/%s.png" % (TEX, name)


