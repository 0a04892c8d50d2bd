"""The road network: each road's centre line (a smooth curve through its junctions and via
points, resampled every few metres), its height profile (the land smoothed along the road,
kept to a drivable grade, level on the bridge), how the roads are cut into the ground, and
the meshes: road surfaces with their markings, paved junctions, the bridge."""
import math

from kcgen import mesh as mg
from kcgen.mesh import MeshBuilder

from . import plan as P
from .terrain import natural_height, smoothstep

STEP = 4.0          # metres between samples along a road
MAX_GRADE = 0.11    # rise per metre
PLATEAU = 12.0      # metres of level road at each end of a road
PLACE_LEVEL = 14.0  # ... and on either side of every named place on it
ROUNDING = 8.0      # metres at the edges of those spans where the grade eases in
LIFT = 0.09         # the road surface above the ground it is cut into
JUNCTION_MARGIN = 2.5
SHOULDER = 1.2      # metres of gravel beside the asphalt (the road picture's edges)


def _resample(points, step):
    """Points every `step` metres along a polyline (its ends kept)."""
    d = mg.path_lengths(points)
    total = d[-1]
    n = max(1, int(round(total / step)))
    out, k = [], 0
    for i in range(n + 1):
        s = total * i / n
        while k < len(d) - 2 and d[k + 1] < s:
            k += 1
        seg = d[k + 1] - d[k]
        t = 0.0 if seg <= 0 else (s - d[k]) / seg
        a, b = points[k], points[k + 1]
        out.append((a[0] + (b[0] - a[0]) * t, 0.0, a[2] + (b[2] - a[2]) * t))
    return out


class Road:
    def __init__(self, name, a, via, b, width, kind):
        self.name, self.a, self.b, self.width, self.kind = name, a, b, width, kind
        ctrl = [P.NODES[a]] + list(via) + [P.NODES[b]]
        pts = [(x, 0.0, z) for x, z in ctrl]
        curve = mg.catmull_rom(pts, samples=12) if len(pts) >= 3 else pts
        self.pts = _resample(curve, STEP)  # y filled in by the profile
        self.dist = mg.path_lengths(self.pts)
        self.length = self.dist[-1]
        self.bridge = [False] * len(self.pts)
        self.deck = None  # (from, to, height) of a level bridge deck
        self.heights = [0.0] * len(self.pts)

    def grade_at(self, i):
        """Rise per metre round sample i (over about 16 m)."""
        a, b = max(0, i - 2), min(len(self.pts) - 1, i + 2)
        return (self.heights[b] - self.heights[a]) / max(1e-6, self.dist[b] - self.dist[a])

    def place(self, frac, facing=1, lane=True):
        """(position, heading degrees) at a fraction of the road's length: in the lane on
        the right of travel when lane is set, facing along the road (+1) or back (-1)."""
        s = max(0.0, min(1.0, frac)) * self.length
        k = max(0, min(len(self.pts) - 2, next((i for i in range(len(self.dist) - 1) if self.dist[i + 1] >= s),
                                               len(self.pts) - 2)))
        seg = self.dist[k + 1] - self.dist[k]
        t = 0.0 if seg <= 0 else (s - self.dist[k]) / seg
        a, b = self.pts[k], self.pts[k + 1]
        x = a[0] + (b[0] - a[0]) * t
        z = a[2] + (b[2] - a[2]) * t
        y = self.heights[k] + (self.heights[k + 1] - self.heights[k]) * t
        dx, dz = (b[0] - a[0]) * facing, (b[2] - a[2]) * facing
        ln = math.hypot(dx, dz) or 1.0
        dx, dz = dx / ln, dz / ln
        if lane:
            off = self.width / 4
            x, z = x + dz * off, z - dx * off  # the right of travel: (dz, -dx)
        return (x, y, z), math.degrees(math.atan2(dx, dz))


class Network:
    def __init__(self):
        self.roads = [Road(*r) for r in P.ROADS]
        self.by_name = {r.name: r for r in self.roads}
        degree = {}
        for r in self.roads:
            for n in (r.a, r.b):
                degree[n] = degree.get(n, 0) + 1
        self.junctions = sorted(n for n, d in degree.items() if d >= 2)
        self.node_height = {}
        # Where on each road the named places stand (metres from the road's start).
        self.places = {}
        for name, road, frac, _facing in P.SPAWNS + P.FIXES + [v[5] for v in P.RESPAWNS]:
            rd = self.by_name[road]
            self.places.setdefault(road, []).append(max(0.0, min(1.0, frac)) * rd.length)
        self._mark_bridges()
        self._profiles()

    # ---- heights ---------------------------------------------------------------------------

    def _mark_bridges(self):
        for b in P.BRIDGES:
            r = self.by_name[b["road"]]
            for i, p in enumerate(r.pts):
                if b["z0"] <= p[2] <= b["z1"]:
                    r.bridge[i] = True

    def _profiles(self):
        # Nodes sit on the land, flattened by what is around them.
        for n, (x, z) in P.NODES.items():
            hs = [natural_height(x + dx, z + dz) for dx in (-12, 0, 12) for dz in (-12, 0, 12)]
            h = sum(hs) / len(hs)
            if n in ("WestLanding", "EastLanding"):
                h = P.SEA + 1.6
            self.node_height[n] = h
        for r in self.roads:
            raw = [natural_height(p[0], p[2]) for p in r.pts]
            # Smooth along the road over about 60 m.
            k = int(30 / STEP)
            sm = []
            for i in range(len(raw)):
                lo, hi = max(0, i - k), min(len(raw), i + k + 1)
                sm.append(sum(raw[lo:hi]) / (hi - lo))
            # Never below the water it runs beside; level over the bridge, as high as its
            # banks.
            sm = [max(h, P.SEA + 1.4) for h in sm]
            if any(r.bridge):
                idx = [i for i, b in enumerate(r.bridge) if b]
                i0, i1 = idx[0], idx[-1]
                deck = max(sm[max(0, i0 - 3)], sm[min(len(sm) - 1, i1 + 3)]) + 0.5
                for i in range(max(0, i0 - 6), min(len(sm), i1 + 7)):
                    sm[i] = deck if i0 <= i <= i1 else sm[i] + (deck - sm[i]) * smoothstep(
                        6.0, 0.0, (i0 - i) if i < i0 else (i - i1))
                r.deck = (r.dist[i0], r.dist[i1], deck)
            # Pin the ends to the nodes, easing in over 40 m.
            ha, hb = self.node_height[r.a], self.node_height[r.b]
            for i in range(len(sm)):
                wa = smoothstep(40.0, 0.0, r.dist[i])
                wb = smoothstep(40.0, 0.0, r.length - r.dist[i])
                sm[i] = sm[i] + (ha - sm[i]) * wa
                sm[i] = sm[i] + (hb - sm[i]) * wb
            r.heights = self._limit_grade(r, sm, ha, hb)
            r.pts = [(p[0], h, p[2]) for p, h in zip(r.pts, r.heights)]

    def _limit_grade(self, r, sm, ha, hb):
        """The profile kept drivable: level spans at both ends, over the bridge's deck and
        at every named place on the road, so that a car stopped at a junction, a landing,
        a start or a fix point does not roll away; between them no step steeper than
        MAX_GRADE. A place's span takes the height it can reach from the spans already
        set (or joins one it overlaps); then every sample goes into the band that all
        spans allow, then every step within the grade."""
        spans = [(0.0, PLATEAU, ha), (r.length - PLATEAU, r.length, hb)]
        if r.deck is not None:
            spans.append(r.deck)

        def band(d0, d1):
            lo, hi = -1e9, 1e9
            for s0, s1, h in spans:
                gap = max(0.0, s0 - d1, d0 - s1)
                lo, hi = max(lo, h - MAX_GRADE * gap), min(hi, h + MAX_GRADE * gap)
            return lo, hi

        for mid in sorted(self.places.get(r.name, [])):
            s0, s1 = mid - PLACE_LEVEL, mid + PLACE_LEVEL
            over = [k for k, sp in enumerate(spans) if sp[0] <= s1 and s0 <= sp[1]]
            if over:
                a0, a1, h = spans[over[0]]
                spans[over[0]] = (min(a0, s0), max(a1, s1), h)
                continue
            lo, hi = band(s0, s1)
            if lo > hi:
                print("note: %s: no level place at %.0f m" % (r.name, mid))
                continue
            i = min(range(len(r.dist)), key=lambda k: abs(r.dist[k] - mid))
            spans.append((s0, s1, max(lo, min(hi, sm[i]))))
        out = list(sm)
        held = [False] * len(out)
        for i, d in enumerate(r.dist):
            inside = [h for s0, s1, h in spans if s0 <= d <= s1]
            if inside:
                out[i] = inside[0]
                held[i] = True
            else:
                lo, hi = band(d, d)
                out[i] = max(lo, min(hi, out[i]))
        for i in range(1, len(out)):
            if not held[i]:
                lim = MAX_GRADE * (r.dist[i] - r.dist[i - 1])
                out[i] = max(out[i - 1] - lim, min(out[i - 1] + lim, out[i]))
        for i in range(len(out) - 2, -1, -1):
            if not held[i]:
                lim = MAX_GRADE * (r.dist[i + 1] - r.dist[i])
                out[i] = max(out[i + 1] - lim, min(out[i + 1] + lim, out[i]))
        # Round off the bends where a level span meets a climb: the ground under the road
        # is linear across each of its cells, so over a sharp bend it would show through
        # the road. A span's middle stays level (what a car stands on), and so do the ends.
        core = [any(s0 + ROUNDING <= d <= s1 - ROUNDING for s0, s1, _ in spans) or d <= 0.0 or d >= r.length
                for d in r.dist]
        k = int(ROUNDING / STEP) - 1
        for _ in range(2):
            prev = list(out)
            for i in range(len(out)):
                if not core[i]:
                    lo, hi = max(0, i - k), min(len(out), i + k + 1)
                    out[i] = sum(prev[lo:hi]) / (hi - lo)
        return out

    # ---- the ground under the roads ------------------------------------------------------------

    def _segments(self):
        """Every piece of every road: (x0, z0, h0, x1, z1, h1, half width, bridge)."""
        for r in self.roads:
            for i in range(len(r.pts) - 1):
                a, b = r.pts[i], r.pts[i + 1]
                yield (a[0], a[2], a[1], b[0], b[2], b[1], r.width / 2, r.bridge[i] and r.bridge[i + 1])

    def nearest(self, x, z, reach):
        """(distance from the centre line, road height there, half width, bridge) of the
        nearest road within reach of a point, or None."""
        best = None
        ci, cj = int((x + P.HALF) // 32), int((z + P.HALF) // 32)
        span = int(reach // 32) + 1
        for di in range(-span, span + 1):
            for dj in range(-span, span + 1):
                for s in self._grid.get((ci + di, cj + dj), ()):
                    x0, z0, h0, x1, z1, h1, hw, br = s
                    dx, dz = x1 - x0, z1 - z0
                    ln2 = dx * dx + dz * dz
                    t = 0.0 if ln2 == 0 else max(0.0, min(1.0, ((x - x0) * dx + (z - z0) * dz) / ln2))
                    px, pz = x0 + dx * t, z0 + dz * t
                    d = math.hypot(x - px, z - pz)
                    if d <= reach and (best is None or d - hw < best[0] - best[2]):
                        best = (d, h0 + (h1 - h0) * t, hw, br)
        return best

    def build_index(self):
        self._grid = {}
        for s in self._segments():
            cx, cz = (s[0] + s[3]) / 2, (s[1] + s[4]) / 2
            key = (int((cx + P.HALF) // 32), int((cz + P.HALF) // 32))
            self._grid.setdefault(key, []).append(s)

    FLAT = 5.0    # flat ground beyond the road's edge
    BLEND = 26.0  # then eased back into the land over this much

    def carve(self, ground):
        """Cuts the roads, junctions and pads into the ground's grid."""
        from .terrain import grid_xz
        self.build_index()
        n = ground.n
        pads = [(x, z, rad, self.pad_height(name)) for name, (x, z, rad) in P.PADS.items()]
        nodes = [(P.NODES[j][0], P.NODES[j][1], self.junction_radius(j), self.node_height[j]) for j in self.junctions]
        for iz in range(n):
            for ix in range(n):
                x, z = grid_xz(ix, iz)
                h = ground.h[iz * n + ix]
                best_w, target = 0.0, h
                near = self.nearest(x, z, 6.0 + self.FLAT + self.BLEND)
                if near is not None:
                    d, rh, hw, br = near
                    if not br:
                        w = 1.0 - smoothstep(hw + self.FLAT, hw + self.FLAT + self.BLEND, d)
                        if w > best_w:
                            best_w, target = w, rh - 0.02
                for px, pz, rad, ph in pads + nodes:
                    d = math.hypot(x - px, z - pz)
                    w = 1.0 - smoothstep(rad, rad + 20.0, d)
                    if w > best_w:
                        best_w, target = w, ph - 0.02
                ground.h[iz * n + ix] = h + (target - h) * best_w

    def pad_height(self, name):
        x, z, _ = P.PADS[name]
        near = self.nearest(x, z, 80.0) if hasattr(self, "_grid") else None
        if name in ("WestPier", "EastPier"):
            return P.SEA + 1.6
        return near[1] if near else natural_height(x, z)

    def junction_radius(self, node):
        w = max(r.width for r in self.roads if node in (r.a, r.b))
        return w / 2 + JUNCTION_MARGIN

    # ---- meshes --------------------------------------------------------------------------------

    def surface_pieces(self):
        """Road surfaces as (road, first index, last index, bridge) runs: the samples of a
        road outside the junction pads at its ends, split where a bridge begins and ends."""
        out = []
        for r in self.roads:
            lo, hi = 0, len(r.pts) - 1
            if r.a in self.junctions:
                while lo < hi and r.dist[lo] < self.junction_radius(r.a) - 0.5:
                    lo += 1
            if r.b in self.junctions:
                while hi > lo and r.length - r.dist[hi] < self.junction_radius(r.b) - 0.5:
                    hi -= 1
            # A piece runs from the first sample of its kind to the first of the next kind,
            # so that neighbouring pieces share a sample.
            start = lo
            for i in range(lo + 1, hi + 1):
                if r.bridge[i] != r.bridge[start] or i == hi:
                    out.append((r, start, i, r.bridge[start]))
                    start = i
        return out

    def surface_mesh(self, r, i0, i1, shoulders=True):
        """The road's top between two samples: asphalt with its markings and a gravel
        shoulder each side (the picture's u runs across, v every 12 m along it)."""
        pts = [(p[0], p[1] + LIFT, p[2]) for p in r.pts[i0:i1 + 1]]
        if shoulders:
            mb = mg.ribbon(pts, r.width + 2 * SHOULDER, uv_scale=1.0 / 12.0)
        else:
            # Only the asphalt (a bridge's deck between its walls).
            mb = mg.ribbon(pts, r.width, uv_scale=1.0 / 12.0)
            share = SHOULDER / (9.0 + 2 * SHOULDER)
            mb.uv = [(share + u * (1 - 2 * share), v) for u, v in mb.uv]
        # v from the road's start, so markings run on across pieces.
        base = r.dist[i0] / 12.0
        mb.uv = [(u, v + base) for u, v in mb.uv]
        return mb

    def shoulder_mesh(self, r, i0, i1, uv):
        """Gravel strips along both edges, sloping down to the ground (flat uv: one colour
        of the props' palette)."""
        pts = [(p[0], p[1] + LIFT, p[2]) for p in r.pts[i0:i1 + 1]]
        hw = r.width / 2
        left = mg.sweep([(-hw - 1.4, -0.18), (-hw, 0.0)], pts)
        right = mg.sweep([(hw, 0.0), (hw + 1.4, -0.18)], pts)
        mb = mg.merged(left, right)
        mb.uv = [uv] * len(mb.v)
        return mb

    def junction_mesh(self, node, ground):
        """A paved disc where roads meet, draped over the ground a little above the roads'
        ends so their seams hide under it (plain asphalt, without markings)."""
        x, z = P.NODES[node]
        rad = self.junction_radius(node) + 1.5
        lift = LIFT + 0.015

        def uv(px, pz):
            # Asphalt only: the road picture between its edge line and its centre line.
            return (0.17 + 0.28 * ((px - x) / rad + 1) / 2, (pz - z) / 12.0)

        mb = MeshBuilder()
        c = mb.vertex((x, ground.height(x, z) + lift, z), (0, 1, 0), uv(x, z))
        seg, rings = 20, 3
        ids = []
        for k in range(1, rings + 1):
            rr = rad * k / rings
            ring = []
            for i in range(seg):
                a = 2 * math.pi * i / seg
                px, pz = x + rr * math.sin(a), z + rr * math.cos(a)
                ring.append(mb.vertex((px, ground.height(px, pz) + lift, pz), (0, 1, 0), uv(px, pz)))
            ids.append(ring)
        for i in range(seg):
            mb.tri(c, ids[0][i], ids[0][(i + 1) % seg], (0, 1, 0))
        for k in range(rings - 1):
            a, b = ids[k], ids[k + 1]
            for i in range(seg):
                mb.quad(a[i], a[(i + 1) % seg], b[(i + 1) % seg], b[i], (0, 1, 0))
        return mb
