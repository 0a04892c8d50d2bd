"""Generated meshes, written in the mesh file form the renderer reads: {"vertices",
"normals", "uv", "triangles"} with flat lists. Axes: x right, y up, z forward; a triangle
(a, b, c) faces where cross(b - a, c - a) points, and MeshBuilder.tri winds each triangle
towards the side it is told, so callers say where the outside is instead of counting
windings.

Pieces: vector helpers; MeshBuilder; moving and merging meshes; round things about the
x axis (lathe, disc, torus, cone); boxes (wedge, rounded box); paths (a curve through
points, a profile swept along a path, a flat ribbon such as a road); footprints
extruded upwards (houses, walls) with a triangulation of any simple polygon; and ground
as a grid of heights laid out as TerrainCollider reads it.
"""
import json
import math
import os


def v_add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def v_sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def v_scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def v_cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def v_dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def v_norm(a):
    ln = math.sqrt(v_dot(a, a))
    return (0.0, 1.0, 0.0) if ln < 1e-12 else (a[0] / ln, a[1] / ln, a[2] / ln)


def lerp(a, b, t):
    return a + (b - a) * t


def smooth_profile(points, x):
    """Piecewise cosine-eased interpolation through (x, y) points sorted by x."""
    if x <= points[0][0]:
        return points[0][1]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x <= x1:
            t = (x - x0) / (x1 - x0) if x1 > x0 else 0.0
            t = (1 - math.cos(math.pi * t)) / 2
            return lerp(y0, y1, t)
    return points[-1][1]


def linear_profile(points, x):
    if x <= points[0][0]:
        return points[0][1]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x <= x1:
            t = (x - x0) / (x1 - x0) if x1 > x0 else 0.0
            return lerp(y0, y1, t)
    return points[-1][1]


class MeshBuilder:
    def __init__(self):
        self.v = []
        self.n = []
        self.uv = []
        self.t = []

    def vertex(self, p, n=(0, 1, 0), uv=(0, 0)):
        self.v.append(tuple(p))
        self.n.append(tuple(n))
        self.uv.append(tuple(uv))
        return len(self.v) - 1

    def tri(self, a, b, c, outward):
        n = v_cross(v_sub(self.v[b], self.v[a]), v_sub(self.v[c], self.v[a]))
        if v_dot(n, outward) < 0:
            b, c = c, b
        self.t.extend((a, b, c))

    def quad(self, a, b, c, d, outward):
        self.tri(a, b, c, outward)
        self.tri(a, c, d, outward)

    def flat_poly(self, pts, outward, uvs=None):
        """A convex polygon with its own vertices and a flat normal."""
        n = v_norm(outward)
        idx = [self.vertex(p, n, uvs[i] if uvs else (0, 0)) for i, p in enumerate(pts)]
        for i in range(1, len(idx) - 1):
            self.tri(idx[0], idx[i], idx[i + 1], n)

    def empty(self):
        return not self.t

    def bounds(self):
        xs = [p[0] for p in self.v]
        ys = [p[1] for p in self.v]
        zs = [p[2] for p in self.v]
        return (min(xs), min(ys), min(zs)), (max(xs), max(ys), max(zs))

    def to_json(self):
        def r(x, digits):
            x = round(x, digits)
            return int(x) if x == int(x) else x

        return {
            "vertices": [r(c, 4) for p in self.v for c in p],
            "normals": [r(c, 3) for p in self.n for c in p],
            "uv": [r(c, 3) for p in self.uv for c in p],
            "triangles": list(self.t),
        }

    def to_text(self):
        return json.dumps(self.to_json(), separators=(",", ":")) + "\n"

    def write(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(self.to_text())


def offset_copy(mb, dist):
    """The same surface pushed out along its normals (overlay panels)."""
    out = MeshBuilder()
    out.v = [v_add(p, v_scale(n, dist)) for p, n in zip(mb.v, mb.n)]
    out.n = list(mb.n)
    out.uv = list(mb.uv)
    out.t = list(mb.t)
    return out


def translate(mb, d):
    """The mesh moved by -d, so that the point d becomes its origin (a hinge's pivot)."""
    out = MeshBuilder()
    out.v = [v_sub(p, d) for p in mb.v]
    out.n, out.uv, out.t = list(mb.n), list(mb.uv), list(mb.t)
    return out


def merged(*builders):
    out = MeshBuilder()
    for b in builders:
        base = len(out.v)
        out.v += b.v
        out.n += b.n
        out.uv += b.uv
        out.t += [i + base for i in b.t]
    return out


# ---- round things about the x axis (wheels) ----------------------------------------------

def lathe_x(profile, segments=28, outward_hint=None):
    """Revolves a profile of (x, r) points about the x axis. Normals are smooth along the
    ring and taken from the profile's direction."""
    mb = MeshBuilder()
    rows = []
    for k in range(len(profile)):
        x, r = profile[k]
        # Profile tangent -> normal in the (x, r) plane.
        xa, ra = profile[max(0, k - 1)]
        xb, rb = profile[min(len(profile) - 1, k + 1)]
        tx, tr = xb - xa, rb - ra
        nx, nr = -tr, tx  # the tangent turned outwards
        ln = math.hypot(nx, nr) or 1.0
        nx, nr = nx / ln, nr / ln
        row = []
        for s in range(segments + 1):
            a = 2 * math.pi * s / segments
            cy, cz = math.cos(a), math.sin(a)
            row.append(mb.vertex((x, r * cy, r * cz), (nx, nr * cy, nr * cz), (s / segments, k / (len(profile) - 1))))
        rows.append(row)
    for k in range(len(profile) - 1):
        for s in range(segments):
            a, b, c, d = rows[k][s], rows[k][s + 1], rows[k + 1][s + 1], rows[k + 1][s]
            n = v_add(v_add(mb.n[a], mb.n[b]), v_add(mb.n[c], mb.n[d]))
            mb.quad(a, b, c, d, n)
    return mb


def disc_x(radius, thickness, segments=24):
    """A flat disc about the x axis (brake disc, hub cap)."""
    t = thickness / 2
    return lathe_x([(-t, 0.001), (-t, radius), (t, radius), (t, 0.001)], segments)


def torus_x(radius, tube, segments=28, tube_segments=8):
    """A ring about the x axis (steering wheels)."""
    mb = MeshBuilder()
    rows = []
    for i in range(segments + 1):
        a = 2 * math.pi * i / segments
        ca, sa = math.cos(a), math.sin(a)
        row = []
        for j in range(tube_segments + 1):
            b = 2 * math.pi * j / tube_segments
            cb, sb = math.cos(b), math.sin(b)
            r = radius + tube * cb
            n = (sb, cb * ca, cb * sa)
            row.append(mb.vertex((tube * sb, r * ca, r * sa), n, (i / segments, j / tube_segments)))
        rows.append(row)
    for i in range(segments):
        for j in range(tube_segments):
            a, b, c, d = rows[i][j], rows[i + 1][j], rows[i + 1][j + 1], rows[i][j + 1]
            mb.quad(a, b, c, d, v_add(mb.n[a], mb.n[c]))
    return mb


def cone_z(r0, r1, length, segments=16):
    """A (truncated) cone along +z from radius r0 at z=0 to r1 at z=length (flames)."""
    mb = MeshBuilder()
    rows = []
    for k, (z, r) in enumerate(((0.0, r0), (length, r1))):
        row = []
        for s in range(segments + 1):
            a = 2 * math.pi * s / segments
            slope = (r0 - r1) / length if length else 0
            n = v_norm((math.cos(a), math.sin(a), slope))
            row.append(mb.vertex((r * math.cos(a), r * math.sin(a), z), n, (s / segments, k)))
        rows.append(row)
    for s in range(segments):
        a, b, c, d = rows[0][s], rows[0][s + 1], rows[1][s + 1], rows[1][s]
        mb.quad(a, b, c, d, v_add(mb.n[a], mb.n[c]))
    return mb


def wedge(x0, x1, y0, y1, z0, z1, top_back=0.0):
    """A box whose top face slopes: its back top edge lowered by top_back (spoiler lips,
    splitters). Flat normals."""
    mb = MeshBuilder()
    c = [(x, y, z) for x in (x0, x1) for y in (y0, y1) for z in (z0, z1)]

    def p(ix, iy, iz):
        x, y, z = c[ix * 4 + iy * 2 + iz]
        if iy == 1 and iz == 0:
            y -= top_back
        return (x, y, z)

    faces = [((1, 0, 0), [(1, 0, 0), (1, 1, 0), (1, 1, 1), (1, 0, 1)]),
             ((-1, 0, 0), [(0, 0, 0), (0, 0, 1), (0, 1, 1), (0, 1, 0)]),
             ((0, 1, 0), [(0, 1, 0), (1, 1, 0), (1, 1, 1), (0, 1, 1)]),
             ((0, -1, 0), [(0, 0, 0), (0, 0, 1), (1, 0, 1), (1, 0, 0)]),
             ((0, 0, 1), [(0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)]),
             ((0, 0, -1), [(0, 0, 0), (0, 1, 0), (1, 1, 0), (1, 0, 0)])]
    for n, idx in faces:
        pts = [p(*k) for k in idx]
        if n == (0, 1, 0):
            n = v_norm(v_cross(v_sub(pts[3], pts[0]), v_sub(pts[1], pts[0])))
            if n[1] < 0:
                n = v_scale(n, -1)
        mb.flat_poly(pts, n)
    return mb


def rounded_box(radius=0.2, chamfer=0.12, corner_segments=4):
    """A unit box (1 x 1 x 1, centred) with rounded upright edges and chamfered top and
    bottom edges; scaled in the scene for bumpers, skirts and wings."""
    mb = MeshBuilder()

    def ring(inset):
        pts = []
        r = max(0.001, radius - inset)
        h = 0.5 - inset
        for cx, cz, a0 in ((h - r, h - r, 0), (-(h - r), h - r, 90), (-(h - r), -(h - r), 180), (h - r, -(h - r), 270)):
            for k in range(corner_segments + 1):
                a = math.radians(a0 + 90 * k / corner_segments)
                pts.append((cx + r * math.cos(a), cz + r * math.sin(a), math.cos(a), math.sin(a)))
        return pts

    levels = [(-0.5, chamfer, -1), (-0.5 + chamfer, 0, 0), (0.5 - chamfer, 0, 0), (0.5, chamfer, 1)]
    rows = []
    for y, inset, ny in levels:
        row = []
        for x, z, nx, nz in ring(inset):
            n = v_norm((nx, ny * 0.9, nz)) if ny else (nx, 0.0, nz)
            row.append(mb.vertex((x, y, z), n, (x + 0.5, y + 0.5)))
        rows.append(row)
    n = len(rows[0])
    for k in range(len(rows) - 1):
        for i in range(n):
            a, b = rows[k][i], rows[k][(i + 1) % n]
            c, d = rows[k + 1][(i + 1) % n], rows[k + 1][i]
            mb.quad(a, b, c, d, v_add(v_add(mb.n[a], mb.n[b]), v_add(mb.n[c], mb.n[d])))
    for row, ny in ((rows[0], -1), (rows[-1], 1)):
        y = mb.v[row[0]][1]
        c = mb.vertex((0, y, 0), (0, ny, 0), (0.5, 0.5))
        ids = [mb.vertex(mb.v[i], (0, ny, 0), mb.uv[i]) for i in row]
        for i in range(n):
            mb.tri(c, ids[i], ids[(i + 1) % n], (0, ny, 0))
    return mb


# ---- paths: a curve through points, and profiles swept along a path ---------------------

def catmull_rom(points, samples=8, closed=False):
    """A smooth curve through control points (x, y, z): samples points per span, the
    control points among them. An open curve ends at its last point; a closed one comes
    back round to its first (which is not repeated)."""
    pts = [tuple(p) for p in points]
    n = len(pts)
    if n < 3 or samples < 1:
        return pts

    def at(i):
        if closed:
            return pts[i % n]
        return pts[max(0, min(n - 1, i))]

    out = []
    spans = n if closed else n - 1
    for i in range(spans):
        p0, p1, p2, p3 = at(i - 1), at(i), at(i + 1), at(i + 2)
        for s in range(samples):
            t = s / samples
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[k] + (p2[k] - p0[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                                    + (3 * p1[k] - p0[k] - 3 * p2[k] + p3[k]) * t3) for k in range(3)))
    if not closed:
        out.append(pts[-1])
    return out


def path_lengths(path, closed=False):
    """Distance along the path at each point (and back at the first again when closed)."""
    d = [0.0]
    pts = list(path) + ([path[0]] if closed else [])
    for a, b in zip(pts, pts[1:]):
        d.append(d[-1] + math.sqrt(v_dot(v_sub(b, a), v_sub(b, a))))
    return d


def path_frames(path, closed=False, up=(0.0, 1.0, 0.0)):
    """At each point of a path: (tangent, side, normal). The side is level and points to
    the right of travel (+x when travelling along +z); the normal is the path's up, square
    to the tangent (it leans back on a slope). A path must not run straight up."""
    n = len(path)
    frames = []
    for i in range(n):
        if closed:
            prev, nxt = path[(i - 1) % n], path[(i + 1) % n]
        else:
            prev, nxt = path[max(0, i - 1)], path[min(n - 1, i + 1)]
        t = v_norm(v_sub(nxt, prev))
        side = v_norm(v_cross(up, t))
        frames.append((t, side, v_norm(v_cross(t, side))))
    return frames


def sweep(profile, path, closed=False, uv_scale=1.0, u_range=None):
    """A profile swept along a path (kerbs, rails, walls along a road, the road itself).
    profile: (x, y) points across the path, x to its right and y up from it. Each profile
    segment becomes a strip of its own (hard edges) that faces to the left of the
    segment's direction: a profile running from left to right across a road faces up, and
    a clockwise outline (seen along the path) faces outwards. Texture: v is the distance
    along the path times uv_scale; u the distance along the profile times uv_scale, or
    spread over u_range = (u0, u1) for the whole profile."""
    frames = path_frames(path, closed)
    dist = path_lengths(path, closed)
    across = [0.0]
    for (x0, y0), (x1, y1) in zip(profile, profile[1:]):
        across.append(across[-1] + math.hypot(x1 - x0, y1 - y0))

    def u_of(k):
        if u_range is None:
            return across[k] * uv_scale
        return u_range[0] + (u_range[1] - u_range[0]) * across[k] / (across[-1] or 1.0)

    mb = MeshBuilder()
    count = len(path) + (1 if closed else 0)
    for k in range(len(profile) - 1):
        (x0, y0), (x1, y1) = profile[k], profile[k + 1]
        ln = math.hypot(x1 - x0, y1 - y0)
        if ln == 0:
            continue
        nx, ny = -(y1 - y0) / ln, (x1 - x0) / ln
        rows = []
        for i in range(count):
            p = path[i % len(path)]
            _, side, up = frames[i % len(path)]
            n = v_norm(v_add(v_scale(side, nx), v_scale(up, ny)))
            v = dist[i] * uv_scale
            a = mb.vertex(v_add(p, v_add(v_scale(side, x0), v_scale(up, y0))), n, (u_of(k), v))
            b = mb.vertex(v_add(p, v_add(v_scale(side, x1), v_scale(up, y1))), n, (u_of(k + 1), v))
            rows.append((a, b))
        for (a0, b0), (a1, b1) in zip(rows, rows[1:]):
            mb.quad(a0, b0, b1, a1, v_add(mb.n[a0], mb.n[a1]))
    return mb


def ribbon(path, width, closed=False, uv_scale=1.0, offset=0.0, lift=0.0):
    """A flat strip along a path, facing up (a road, a painted line): width across,
    centred offset to the right of the path and lift above it; u runs 0..1 from its left
    edge to its right, v is metres along times uv_scale."""
    return sweep([(offset - width / 2, lift), (offset + width / 2, lift)], path, closed, uv_scale, (0.0, 1.0))


# ---- footprints extruded upwards -----------------------------------------------------------

def polygon_area(poly):
    """Signed area of a polygon [(x, y), ...]: positive when it runs counter-clockwise
    (x to the right, y up)."""
    return 0.5 * sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(poly, list(poly[1:]) + [poly[0]]))


def triangulate(poly):
    """Triangles (index triples) covering a simple polygon [(x, y), ...] of either
    winding, by clipping ears; each triangle runs the same way round as the polygon."""
    n = len(poly)
    if n < 3:
        return []
    ccw = polygon_area(poly) > 0
    idx = list(range(n))

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    def convex(i0, i1, i2):
        c = cross(poly[i0], poly[i1], poly[i2])
        return c > 1e-12 if ccw else c < -1e-12

    def inside(p, a, b, c):
        d1, d2, d3 = cross(a, b, p), cross(b, c, p), cross(c, a, p)
        return (d1 >= 0 and d2 >= 0 and d3 >= 0) if ccw else (d1 <= 0 and d2 <= 0 and d3 <= 0)

    tris = []
    guard = 0
    while len(idx) > 3 and guard < n * n:
        guard += 1
        for k in range(len(idx)):
            i0, i1, i2 = idx[k - 1], idx[k], idx[(k + 1) % len(idx)]
            if not convex(i0, i1, i2):
                continue
            if any(inside(poly[j], poly[i0], poly[i1], poly[i2]) for j in idx if j not in (i0, i1, i2)):
                continue
            tris.append((i0, i1, i2))
            del idx[k]
            break
        else:
            break  # no ear: the polygon crosses itself; what is left stays open
    if len(idx) == 3:
        tris.append(tuple(idx))
    return tris


def prism(footprint, y0, y1, top=True, bottom=False, uv_scale=1.0):
    """A footprint [(x, z), ...] (a simple polygon of either winding) extruded from height
    y0 up to y1: a house's walls, a wall, a platform. Walls have flat normals facing out;
    the top (and bottom) caps face up (down). Texture in metres times uv_scale: walls
    (distance round the footprint, height), caps (x, z)."""
    mb = MeshBuilder()
    n = len(footprint)
    outward_left = polygon_area(footprint) < 0  # clockwise: the outside is on the left
    d = 0.0
    for i in range(n):
        (xa, za), (xb, zb) = footprint[i], footprint[(i + 1) % n]
        dx, dz = xb - xa, zb - za
        ln = math.hypot(dx, dz)
        if ln == 0:
            continue
        out = (-dz / ln, 0.0, dx / ln) if outward_left else (dz / ln, 0.0, -dx / ln)
        u0, u1 = d * uv_scale, (d + ln) * uv_scale
        a = mb.vertex((xa, y0, za), out, (u0, y0 * uv_scale))
        b = mb.vertex((xb, y0, zb), out, (u1, y0 * uv_scale))
        c = mb.vertex((xb, y1, zb), out, (u1, y1 * uv_scale))
        e = mb.vertex((xa, y1, za), out, (u0, y1 * uv_scale))
        mb.quad(a, b, c, e, out)
        d += ln
    tris = triangulate(footprint)
    for y, on, ny in ((y1, top, 1.0), (y0, bottom, -1.0)):
        if not on:
            continue
        ids = [mb.vertex((x, y, z), (0.0, ny, 0.0), (x * uv_scale, z * uv_scale)) for x, z in footprint]
        for i0, i1, i2 in tris:
            mb.tri(ids[i0], ids[i1], ids[i2], (0.0, ny, 0.0))
    return mb


# ---- ground ---------------------------------------------------------------------------------

def grid_heights(height_at, samples_x, samples_z, spacing=(1.0, 1.0)):
    """Heights height_at(x, z) sampled on the grid, row by row along x (TerrainCollider's
    order: index = iz * samples_x + ix), the grid starting at the origin."""
    return [height_at(ix * spacing[0], iz * spacing[1]) for iz in range(samples_z) for ix in range(samples_x)]


def heightfield(heights, samples_x, samples_z, spacing=(1.0, 1.0), uv_scale=None):
    """Ground over a grid of heights laid out as TerrainCollider reads them (from the
    origin along +x and +z, row by row along x), so the mesh and its collider agree.
    Smooth normals; uv runs 0..1 over the grid, or is metres times uv_scale."""
    if len(heights) != samples_x * samples_z or samples_x < 2 or samples_z < 2:
        raise ValueError("heightfield: %d heights for a %d x %d grid" % (len(heights), samples_x, samples_z))
    sx, sz = spacing
    mb = MeshBuilder()

    def h(ix, iz):
        return heights[min(samples_z - 1, max(0, iz)) * samples_x + min(samples_x - 1, max(0, ix))]

    for iz in range(samples_z):
        for ix in range(samples_x):
            # Central differences (one-sided at the edges) give the slope along x and z.
            gx = (h(ix + 1, iz) - h(ix - 1, iz)) / (sx * (min(ix + 1, samples_x - 1) - max(ix - 1, 0)))
            gz = (h(ix, iz + 1) - h(ix, iz - 1)) / (sz * (min(iz + 1, samples_z - 1) - max(iz - 1, 0)))
            x, z = ix * sx, iz * sz
            uv = (x * uv_scale, z * uv_scale) if uv_scale else (ix / (samples_x - 1), iz / (samples_z - 1))
            mb.vertex((x, h(ix, iz), z), v_norm((-gx, 1.0, -gz)), uv)
    for iz in range(samples_z - 1):
        for ix in range(samples_x - 1):
            a = iz * samples_x + ix
            # Each cell is split along the diagonal from (ix + 1, iz) to (ix, iz + 1), as the
            # physics engine's height field splits it, so the car rests on what is drawn.
            mb.tri(a, a + samples_x, a + 1, (0.0, 1.0, 0.0))
            mb.tri(a + 1, a + samples_x, a + 1 + samples_x, (0.0, 1.0, 0.0))
    return mb

