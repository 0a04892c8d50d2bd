"""Generated meshes for the game's content (standard library only), written in the mesh
file form the renderer reads: {"vertices", "normals", "uv", "triangles"} with flat lists.
Axes: x right, y up, z forward; a triangle (a, b, c) faces where cross(b - a, c - a)
points.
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

    def write(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(self.to_json(), f, separators=(",", ":"))
            f.write("\n")


# ---- the lofted car body ------------------------------------------------------------------

def section_half(hw, y0, y1, r_bottom, r_top, tumble):
    """Half a body cross-section, from the bottom centre round to the top centre:
    (x, y, v) with v the arc position from 0 (bottom centre) to 0.5 (top centre)."""
    h = max(0.02, y1 - y0)
    rb = min(r_bottom, h * 0.45, hw * 0.9)
    rt = min(r_top, h * 0.6, hw * 0.9)
    xt = hw * (1 - tumble)  # the side leans in towards the top
    pts = [(0.0, y0), (hw * 0.5, y0), (hw - rb, y0)]
    for k in range(1, 4):  # bottom corner
        a = -math.pi / 2 + k * (math.pi / 2) / 3
        pts.append((hw - rb + rb * math.cos(a), y0 + rb + rb * math.sin(a)))
    for k in range(1, 3):  # side
        t = k / 3
        pts.append((lerp(hw, xt, t), lerp(y0 + rb, y1 - rt, t)))
    pts.append((xt, y1 - rt))
    for k in range(1, 5):  # top corner
        a = k * (math.pi / 2) / 4
        pts.append((xt - rt + rt * math.cos(a), y1 - rt + rt * math.sin(a)))
    pts.append(((xt - rt) * 0.5, y1))
    pts.append((0.0, y1))
    # Arc positions for the texture's v.
    d = [0.0]
    for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
        d.append(d[-1] + math.hypot(xb - xa, yb - ya))
    total = d[-1] or 1.0
    return [(x, y, 0.5 * s / total) for (x, y), s in zip(pts, d)]


HALF_POINTS = len(section_half(1, 0, 1, 0.1, 0.1, 0.1))
# Ring indices: 0..HALF-1 right half (bottom centre -> top centre), then the left half back
# down, so the ring has 2 * HALF - 1 points and both ends sit at the bottom centre.
TOP_START = 10  # first ring point of the right half that lies on the top (after the side)


def loft(stations, part_of=None):
    """A body lofted through stations along z. Each station is a dict with z, y0, y1, hw,
    rb, rt, tumble. part_of(i, j, side) names the part that the quad between stations i
    and i+1 at half-ring segment j (0..HALF-2, from the bottom centre up) of side (+1
    right, -1 left) belongs to ("body" when None). Returns {part: MeshBuilder} with
    smooth normals taken over the whole body and end caps on "body"."""
    part_of = part_of or (lambda i, j, side: "body")
    rings = []
    for st in stations:
        half = section_half(st["hw"], st["y0"], st["y1"], st.get("rb", 0.12), st.get("rt", 0.12),
                            st.get("tumble", 0.1))
        rings.append(half)
    zs = [st["z"] for st in stations]
    z_min, z_max = min(zs), max(zs)
    S, H = len(stations), HALF_POINTS

    def pos(i, j, side):
        x, y, _ = rings[i][j]
        return (x * side, y, zs[i])

    # Smooth normals over the grid (per side; the centre line is shared by both).
    normals = {}
    for side in (1, -1):
        for i in range(S):
            for j in range(H):
                acc = (0.0, 0.0, 0.0)
                for di in (-1, 0):
                    for dj in (-1, 0):
                        i0, j0 = i + di, j + dj
                        if 0 <= i0 < S - 1 and 0 <= j0 < H - 1:
                            a, b = pos(i0, j0, side), pos(i0 + 1, j0, side)
                            c, d = pos(i0 + 1, j0 + 1, side), pos(i0, j0 + 1, side)
                            n = v_cross(v_sub(c, a), v_sub(b, d))
                            out = v_sub(a, (0, (stations[i0]["y0"] + stations[i0]["y1"]) / 2, a[2]))
                            if v_dot(n, out) < 0:
                                n = v_scale(n, -1)
                            acc = v_add(acc, v_norm(n))
                normals[(side, i, j)] = v_norm(acc)
    parts = {}

    def builder(name):
        if name not in parts:
            parts[name] = MeshBuilder()
        return parts[name]

    for side in (1, -1):
        for i in range(S - 1):
            for j in range(H - 1):
                name = part_of(i, j, side) or "body"
                b = builder(name)
                ids = []
                for (ii, jj) in ((i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1)):
                    p = pos(ii, jj, side)
                    vv = rings[ii][jj][2]
                    u = (zs[ii] - z_min) / (z_max - z_min)
                    ids.append(b.vertex(p, normals[(side, ii, jj)], (u, vv if side > 0 else 1 - vv)))
                centre = (0, (stations[i]["y0"] + stations[i]["y1"]) / 2, zs[i])
                out = v_norm(v_sub(b.v[ids[0]], centre))
                fn = v_add(v_add(b.n[ids[0]], b.n[ids[1]]), v_add(b.n[ids[2]], b.n[ids[3]]))
                b.quad(ids[0], ids[1], ids[2], ids[3], fn if v_dot(fn, out) > -1 else out)
    # End caps.
    body = builder("body")
    for i, facing in ((0, -1), (S - 1, 1)):
        ring = [pos(i, j, 1) for j in range(H)] + [pos(i, j, -1) for j in range(H - 2, 0, -1)]
        cy = (stations[i]["y0"] + stations[i]["y1"]) / 2
        c = body.vertex((0, cy, zs[i]), (0, 0, facing), (0.5, 0.5))
        ids = [body.vertex(p, (0, 0, facing), (0.5 + p[0] * 0.1, (p[1] - cy) * 0.2 + 0.5)) for p in ring]
        for k in range(len(ids)):
            body.tri(c, ids[k], ids[(k + 1) % len(ids)], (0, 0, facing))
    return parts


def offset_copy(mb, dist):
    """The same surface pushed out along its normals (overlay panels)."""
    out = MeshBuilder()
    out.v = [v_add(p, v_scale(n, dist)) for p, n in zip(mb.v, mb.n)]
    out.n = list(mb.n)
    out.uv = list(mb.uv)
    out.t = list(mb.t)
    return out


def translate(mb, d):
    out = MeshBuilder()
    out.v = [v_sub(p, d) for p in mb.v]
    out.n, out.uv, out.t = list(mb.n), list(mb.uv), list(mb.t)
    return out


# ---- the greenhouse (cabin above the beltline) -------------------------------------------

def greenhouse(z0, z1, z2, z3, belt, roof, wb, wt, pillar=0.07, bpillar=None, rail=0.05, sill=0.04,
               roof_uv=None):
    """The cabin: windscreen from (z0, belt) up to (z1, roof), roof from z1 back to z2,
    rear window down to (z3, belt); half width wb at the belt and wt at the roof.
    Returns the pieces by name: sill, rail, apillar, bpillar, cpillar (the frame, in the
    body's paint), windscreen, rear_glass, side_glass and roof (the roof panel). bpillar is the z
    of the B pillar (None: none, one long side window). roof_uv(point) gives the roof's
    texture coordinates, so that a livery runs on over it."""
    h = roof - belt

    def za(y):  # the windscreen's edge at height y
        return z0 + (z1 - z0) * (y - belt) / h

    def zd(y):  # the rear window's edge
        return z3 + (z2 - z3) * (y - belt) / h

    def xs(y):
        return wb + (wt - wb) * (y - belt) / h

    def P(z, y, side):
        return (xs(y) * side, y, z)

    pieces = {k: MeshBuilder() for k in ("sill", "rail", "apillar", "bpillar", "cpillar")}
    side_glass = MeshBuilder()
    ywb, ywt = belt + sill, roof - rail
    for side in (1, -1):
        out = (side, 0.25, 0)
        quads = [
            ("sill", [(za(belt), belt), (zd(belt), belt), (zd(ywb), ywb), (za(ywb), ywb)]),
            ("rail", [(za(ywt), ywt), (zd(ywt), ywt), (z2, roof), (z1, roof)]),
            ("apillar", [(za(ywb), ywb), (za(ywb) - pillar, ywb), (za(ywt) - pillar, ywt), (za(ywt), ywt)]),
            ("cpillar", [(zd(ywb) + pillar, ywb), (zd(ywb), ywb), (zd(ywt), ywt), (zd(ywt) + pillar, ywt)]),
        ]
        windows = []
        if bpillar is not None:
            quads.append(("bpillar", [(bpillar + 0.05, ywb), (bpillar - 0.05, ywb), (bpillar - 0.05, ywt),
                                      (bpillar + 0.05, ywt)]))
            windows.append([(za(ywb) - pillar, ywb), (bpillar + 0.05, ywb), (bpillar + 0.05, ywt),
                            (za(ywt) - pillar, ywt)])
            windows.append([(bpillar - 0.05, ywb), (zd(ywb) + pillar, ywb), (zd(ywt) + pillar, ywt),
                            (bpillar - 0.05, ywt)])
        else:
            windows.append([(za(ywb) - pillar, ywb), (zd(ywb) + pillar, ywb), (zd(ywt) + pillar, ywt),
                            (za(ywt) - pillar, ywt)])
        for name, q in quads:
            pieces[name].flat_poly([P(z, y, side) for z, y in q], out)
        for w in windows:
            side_glass.flat_poly([P(z, y, side) for z, y in w], out, [(0.02, 0.02)] * len(w))
    # Windscreen and rear window span the width; their uv covers the decal picture.
    ws = MeshBuilder()
    ws_pts = [P(z0, belt, -1), P(z0, belt, 1), P(z1, roof, 1), P(z1, roof, -1)]
    ws.flat_poly(ws_pts, (0, z0 - z1, h), [(0, 0), (1, 0), (1, 1), (0, 1)])
    rear = MeshBuilder()
    rear.flat_poly([P(z3, belt, -1), P(z3, belt, 1), P(z2, roof, 1), P(z2, roof, -1)], (0, (z2 - z3), -h),
                   [(0.02, 0.02)] * 4)
    roof_panel = MeshBuilder()
    corners = [P(z1 + 0.02, roof + 0.006, -1), P(z1 + 0.02, roof + 0.006, 1),
               P(z2 - 0.02, roof + 0.006, 1), P(z2 - 0.02, roof + 0.006, -1)]
    roof_panel.flat_poly(corners, (0, 1, 0), [roof_uv(p) for p in corners] if roof_uv else
                         [(0, 0), (1, 0), (1, 1), (0, 1)])
    return dict(pieces, windscreen=ws, rear_glass=rear, side_glass=side_glass, roof=roof_panel)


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


def tire(radius, width, rim_radius, segments=30):
    """A tyre about the x axis, centred at 0: rounded tread, flat sidewalls with a hole."""
    w = width / 2
    sh = min(0.05, (radius - rim_radius) * 0.4)
    prof = [(-w + 0.005, rim_radius), (-w, rim_radius + (radius - rim_radius) * 0.5), (-w + sh * 0.3, radius - sh),
            (-w + sh, radius - sh * 0.15), (-w + sh * 2, radius), (w - sh * 2, radius), (w - sh, radius - sh * 0.15),
            (w - sh * 0.3, radius - sh), (w, rim_radius + (radius - rim_radius) * 0.5), (w - 0.005, rim_radius)]
    return lathe_x(prof, segments)


def rim_lip(r_out, r_in, width, segments=30):
    """A rim's outer lip: a short tube, outside and inside faces and the front edge."""
    w = width / 2
    prof = [(-w, r_out), (w * 0.6, r_out), (w, r_out * 0.985), (w, r_in), (-w, r_in)]
    return lathe_x(prof, segments)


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
