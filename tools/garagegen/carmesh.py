"""The car body's meshes: cross-sections lofted along the car, the cabin above the
beltline, tyres and rim lips."""
import math

from kcgen.mesh import MeshBuilder, lathe_x, lerp, v_add, v_cross, v_dot, v_norm, v_scale, v_sub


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


# ---- the greenhouse (cabin above the beltline) -------------------------------------------

def greenhouse(z0, z1, z2, z3, belt, roof, wb, wt, pillar=0.1, bpillar=None, rail=0.07, sill=0.04,
               roof_uv=None, crown=0.035, bpillar_half=0.07):
    """The cabin: windscreen from (z0, belt) up to (z1, roof), roof from z1 back to z2,
    rear window down to (z3, belt); half width wb at the belt and wt at the roof.
    Returns the pieces by name: sill, rail, apillar, bpillar, cpillar (the frame, in the
    body's paint), windscreen, rear_glass, side_glass and roof (the roof panel). bpillar is the z
    of the B pillar (None: none, one long side window). roof_uv(point) gives the roof's
    texture coordinates, so that a livery runs on over it. The roof domes up by crown in
    its middle and meets the rails and the glass at its edges."""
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
            bh = bpillar_half
            quads.append(("bpillar", [(bpillar + bh, ywb), (bpillar - bh, ywb), (bpillar - bh, ywt),
                                      (bpillar + bh, ywt)]))
            windows.append([(za(ywb) - pillar, ywb), (bpillar + bh, ywb), (bpillar + bh, ywt),
                            (za(ywt) - pillar, ywt)])
            windows.append([(bpillar - bh, ywb), (zd(ywb) + pillar, ywb), (zd(ywt) + pillar, ywt),
                            (bpillar - bh, ywt)])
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
    roof_panel = domed_roof(z1 + 0.01, z2 - 0.01, xs(roof) + 0.004, roof + 0.004, crown, roof_uv)
    return dict(pieces, windscreen=ws, rear_glass=rear, side_glass=side_glass, roof=roof_panel)


def domed_roof(zf, zb, half, y, crown, roof_uv=None, nx=12, nz=14):
    """The roof skin from zf (front) back to zb, half wide: y at its edges, crown higher
    in the middle, with smooth normals."""
    mb = MeshBuilder()
    zc, hl = (zf + zb) / 2, (zf - zb) / 2

    def height(x, z):
        u, t = x / half, (z - zc) / hl
        return y + crown * (1 - u * u) * (1 - t * t)

    ids = []
    for i in range(nz + 1):
        z = zf + (zb - zf) * i / nz
        row = []
        for j in range(nx + 1):
            x = -half + 2 * half * j / nx
            p = (x, height(x, z), z)
            # The slope of the dome gives the normal.
            dx = -2 * crown * x / (half * half) * (1 - ((z - zc) / hl) ** 2)
            dz = -2 * crown * (z - zc) / (hl * hl) * (1 - (x / half) ** 2)
            n = v_norm((-dx, 1.0, -dz))
            row.append(mb.vertex(p, n, roof_uv(p) if roof_uv else (j / nx, i / nz)))
        ids.append(row)
    for i in range(nz):
        for j in range(nx):
            mb.quad(ids[i][j], ids[i][j + 1], ids[i + 1][j + 1], ids[i + 1][j], (0, 1, 0))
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


# ---- bumpers --------------------------------------------------------------------------------

def bumper(width, y0, y1, z_face, depth=0.2, bow=0.06, wrap=0.28, radius=0.06, across=28):
    """A front bumper in the car's space, its face at z_face: curved in plan (the middle
    bows out by bow, the ends wrap back round the corners by wrap), with rounded top and
    bottom edges of radius, open at the back where it meets the body. Smooth normals;
    u runs across the car, v over the section. Turned half round it is a rear bumper."""
    h = max(0.04, y1 - y0)
    r = min(radius, h * 0.45, depth * 0.45)
    # The section, from the bottom at the back round the face to the top at the back:
    # (d, y) with d how far behind the face.
    sec = [(depth, 0.0)]
    for k in range(0, 5):  # bottom edge
        a = math.pi / 2 + k * (math.pi / 2) / 4
        sec.append((r + r * math.cos(a), r - r * math.sin(a)))
    for k in range(1, 4):  # the face, leaning in a little towards the top
        t = k / 4
        sec.append((t * 0.02, r + (h - 2 * r) * t))
    for k in range(0, 5):  # top edge
        a = math.pi + k * (math.pi / 2) / 4
        sec.append((0.02 + r + r * math.cos(a), h - r - r * math.sin(a)))
    sec.append((depth, h))
    # Outward normals of the section (towards -d, the front), averaged at each point.
    seg_n = []
    for (d0, ya), (d1, yb) in zip(sec, sec[1:]):
        ln = math.hypot(d1 - d0, yb - ya) or 1.0
        seg_n.append(((yb - ya) / ln * -1, (d1 - d0) / ln))  # rotate the segment a quarter turn
    pt_n = [seg_n[0]] + [v_norm((a[0] + b[0], a[1] + b[1], 0))[:2] for a, b in zip(seg_n, seg_n[1:])] + [seg_n[-1]]
    # The plan: x across, the face's z at each x.
    hw = width / 2
    plan = []
    for i in range(across + 1):
        u = -1 + 2 * i / across
        plan.append((u * hw, z_face + bow * (1 - u * u) - wrap * u ** 8))
    mb = MeshBuilder()
    rows = []
    for i, (x, z) in enumerate(plan):
        xa, za = plan[max(0, i - 1)]
        xb, zb = plan[min(across, i + 1)]
        tx, tz = xb - xa, zb - za
        ln = math.hypot(tx, tz) or 1.0
        # "Behind the face" in plan: the tangent turned towards -z.
        bx, bz = tz / ln, -tx / ln
        row = []
        for k, ((d, y), (nd, ny)) in enumerate(zip(sec, pt_n)):
            p = (x + bx * d, y0 + y, z + bz * d)
            n = v_norm((bx * nd, ny, bz * nd))
            row.append(mb.vertex(p, n, (i / across, k / (len(sec) - 1))))
        rows.append(row)
    for i in range(across):
        for k in range(len(sec) - 1):
            a, b, c, d = rows[i][k], rows[i + 1][k], rows[i + 1][k + 1], rows[i][k + 1]
            mb.quad(a, b, c, d, v_add(v_add(mb.n[a], mb.n[b]), v_add(mb.n[c], mb.n[d])))
    return mb


def turned(mb):
    """The mesh turned half round the vertical axis (a front part as a rear one)."""
    out = MeshBuilder()
    out.v = [(-x, y, -z) for x, y, z in mb.v]
    out.n = [(-x, y, -z) for x, y, z in mb.n]
    out.uv = list(mb.uv)
    out.t = list(mb.t)
    return out
