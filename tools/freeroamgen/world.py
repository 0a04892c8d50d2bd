"""The map's geometry as scene objects: the ground's chunks and its collider, the roads,
the bridge, the water, the zones with their props under the zone grid, the service
stations, the piers, the map's edge, and the named points (spawn, fix, respawn)."""
import math

from kcgen import mesh as mg
from kcgen.mesh import MeshBuilder
from kcgen.objects import render
from kcgen.scene import asset

from . import plan as P
from . import props as pr
from . import roads

MESH = "meshes/freeroam"
MAT = "materials/freeroam"


def mat(name):
    return asset("%s/%s.mat" % (MAT, name))


def mesh_ref(name):
    return asset("%s/%s.json" % (MESH, name))


def _heading_rot(heading):
    return [0.0, round(heading, 3), 0.0]


class World:
    """Builds the geometry into a scene and writes its meshes; keeps the handles the
    scene's wiring needs (spawn points, fix points, service volumes...)."""

    def __init__(self, scene, out, ground, network, layout):
        self.s, self.out, self.ground, self.net, self.layout = scene, out, ground, network, layout
        self.spawn_points, self.fix_points, self.service_volumes, self.respawns = [], [], [], []
        self.service_sites = []  # (name, x, y, z) for icons
        self.prefabs = []  # (path, Prefab) of the map's own templates, written after the scene
        self.controllers = []  # (path, animation controller) checked and written after the scene
        self.zone_geo = {}
        for i in range(P.ZONES):
            for j in range(P.ZONES):
                cx, cz = P.zone_centre(i, j)
                self.zone_geo[(i, j)] = pr.Geometry((cx, 0.0, cz))

    def mesh(self, name, mb):
        self.out.mesh("%s/%s.json" % (MESH, name), mb)
        return mesh_ref(name)

    # ---- the ground -----------------------------------------------------------------------------

    def build_ground(self):
        s = self.s
        ground = s.entity("Ground", layer="Terrain")
        collider = ground.child("Collider", layer="Terrain", position=[-P.HALF, 0, -P.HALF])
        collider.add("TerrainCollider", samplesX=P.SAMPLES, samplesZ=P.SAMPLES, spacing=[P.SPACING, P.SPACING],
                     heights=[round(h, 3) for h in self.ground.h], friction=0.9)
        road_chunks = self._road_chunks()
        for j in range(P.ZONES):
            for i in range(P.ZONES):
                mb, (x0, z0) = self.ground.chunk_mesh(i, j)
                chunk = ground.child("Chunk_%d_%d" % (i, j), layer="Terrain", position=[x0, 0, z0])
                render(chunk, mat("ground"), mesh=self.mesh("ground_%d_%d" % (i, j), mb), shadows=0)
                rmb = road_chunks.get((i, j))
                if rmb is not None and not rmb.empty():
                    rmb = mg.translate(rmb, (x0, 0.0, z0))
                    road = chunk.child("Road", layer="Road")
                    render(road, mat("road"), mesh=self.mesh("road_%d_%d" % (i, j), rmb), shadows=0)
        self._bridge()
        self._edge(ground)

    def _road_chunks(self):
        chunks = {}
        for r, i0, i1, bridge in self.net.surface_pieces():
            if bridge:
                continue
            # Split the piece where it crosses from one zone's square into the next.
            start = i0
            zone = P.zone_of(r.pts[i0][0], r.pts[i0][2])
            for k in range(i0 + 1, i1 + 1):
                zk = P.zone_of(r.pts[k][0], r.pts[k][2])
                if zk != zone or k == i1:
                    mb = self.net.surface_mesh(r, start, k)
                    chunks.setdefault(zone, MeshBuilder())
                    chunks[zone] = mg.merged(chunks[zone], mb)
                    start, zone = k, zk
        for node in self.net.junctions:
            x, z = P.NODES[node]
            zone = P.zone_of(x, z)
            chunks.setdefault(zone, MeshBuilder())
            chunks[zone] = mg.merged(chunks[zone], self.net.junction_mesh(node, self.ground))
        return chunks

    def _bridge(self):
        """The level bridge over the ravine: its deck with the road's picture, a girder
        and railings along both sides, piers down to the floor; a triangle collider of the
        deck and the railings."""
        pieces = [p for p in self.net.surface_pieces() if p[3]]
        if not pieces:
            return
        s = self.s
        br = s.entity("Bridge", layer="Road")
        deck, struct, hit = MeshBuilder(), MeshBuilder(), MeshBuilder()
        for r, i0, i1, _ in pieces:
            # Half a sample onto the banks at both ends, so there is no gap.
            lo, hi = max(0, i0 - 2), min(len(r.pts) - 1, i1 + 2)
            deck = mg.merged(deck, self.net.surface_mesh(r, lo, hi, shoulders=False))
            pts = [(p[0], p[1] + roads.LIFT, p[2]) for p in r.pts[lo:hi + 1]]
            hw = r.width / 2
            # The deck slab's sides and underside (clockwise seen along the road).
            slab = mg.sweep([(hw, 0.0), (hw, -1.2), (-hw, -1.2), (-hw, 0.0)], pts)
            struct = mg.merged(struct, slab)
            for side in (-1, 1):
                x0 = side * (hw + 0.1)
                wall = mg.sweep([(x0 - 0.25, 0.0), (x0 - 0.25, 1.0), (x0 + 0.25, 1.0), (x0 + 0.25, 0.0)], pts)
                struct = mg.merged(struct, wall)
            # The collider: the deck's top and a low wall on each side.
            top = mg.ribbon(pts, r.width + 1.0)
            hit = mg.merged(hit, top)
            for side in (-1, 1):
                x0 = side * (hw + 0.1)
                hit = mg.merged(hit, mg.sweep([(x0 - 0.25, -0.2), (x0 - 0.25, 1.0), (x0 + 0.25, 1.0),
                                               (x0 + 0.25, -0.2)], pts))
            # Piers every 16 m, down into the ravine's floor.
            for k in range(i0 + 2, i1 - 1, 4):
                p = r.pts[k]
                floor = self.ground.height(p[0], p[2])
                if p[1] - floor > 3:
                    pier = pr.oriented_box(p[0], floor - 1.0, p[2], r.width * 0.6, p[1] - 1.2 - floor + 1.0, 1.6,
                                           0.0)
                    struct = mg.merged(struct, pier)
        struct.uv = [pr.art.palette_uv("concrete")] * len(struct.v)
        render(br.child("Deck", layer="Road"), mat("road"), mesh=self.mesh("bridge_deck", deck), shadows=0)
        render(br.child("Structure", layer="Road"), mat("props"), mesh=self.mesh("bridge_structure", struct))
        c = br.child("Collider", layer="Road")
        c.add("MeshCollider", vertices=[[round(x, 3) for x in v] for v in hit.v], triangles=list(hit.t), friction=0.9)

    def _edge(self, ground):
        """Invisible walls round the map, behind the border ridge."""
        edge = ground.child("Edge", layer="Terrain")
        for name, pos, size in (("North", (0, 60, P.HALF + 5), (P.SIZE + 20, 200, 10)),
                                ("South", (0, 60, -P.HALF - 5), (P.SIZE + 20, 200, 10)),
                                ("East", (P.HALF + 5, 60, 0), (10, 200, P.SIZE + 20)),
                                ("West", (-P.HALF - 5, 60, 0), (10, 200, P.SIZE + 20))):
            e = edge.child(name, position=list(pos))
            e.add("BoxCollider", size=list(size))

    # ---- water ------------------------------------------------------------------------------------

    def build_water(self):
        s = self.s
        water = s.entity("Water", layer="Water")
        # The channel: a strip that runs on past the map's north and south ends.
        mb = MeshBuilder()
        zs = [-2.0 * P.SIZE + k * 40.0 for k in range(int(4 * P.SIZE / 40) + 1)]
        rows = []
        for z in zs:
            cx = P.channel_x(z)
            uvz = z / 40.0
            rows.append((mb.vertex((cx - 75, P.SEA, z), (0, 1, 0), ((cx - 75) / 40.0, uvz)),
                         mb.vertex((cx + 75, P.SEA, z), (0, 1, 0), ((cx + 75) / 40.0, uvz))))
        for (a0, b0), (a1, b1) in zip(rows, rows[1:]):
            mb.quad(a0, b0, b1, a1, (0, 1, 0))
        ch = water.child("Channel", tag="Water", layer="Water")
        render(ch, mat("water"), mesh=self.mesh("water_channel", mb), shadows=0)
        lk = P.LAKE
        lake = MeshBuilder()
        c = lake.vertex((lk["cx"], P.LAKE_LEVEL, lk["cz"]), (0, 1, 0), (lk["cx"] / 40.0, lk["cz"] / 40.0))
        ring = []
        for k in range(32):
            a = 2 * math.pi * k / 32
            x, z = lk["cx"] + lk["rx"] * 1.22 * math.cos(a), lk["cz"] + lk["rz"] * 1.22 * math.sin(a)
            ring.append(lake.vertex((x, P.LAKE_LEVEL, z), (0, 1, 0), (x / 40.0, z / 40.0)))
        for k in range(32):
            lake.tri(c, ring[k], ring[(k + 1) % 32], (0, 1, 0))
        lk_e = water.child("Lake", tag="Water", layer="Water")
        render(lk_e, mat("water"), mesh=self.mesh("water_lake", lake), shadows=0)

    # ---- props in the zones -----------------------------------------------------------------------

    def _geo_at(self, x, z):
        return self.zone_geo[P.zone_of(x, z)]

    def build_props(self):
        L, g = self.layout, self.ground
        rng = L.rng
        for k, (x, z, w, d, floors, yaw) in enumerate(L.houses):
            pr.house(self._geo_at(x, z), g, x, z, w, d, floors, yaw, rng, "House_%d" % k)
        for x, z, yaw in L.lamps:
            pr.lamp(self._geo_at(x, z), g, x, z, yaw)
        for x, z in L.trees:
            pr.tree(self._geo_at(x, z), g, x, z, rng)
        self._services()
        self._piers()

    def _services(self):
        for name, pad in P.SERVICES:
            x, z, rad = P.PADS[pad]
            y = self.net.pad_height(pad)
            geo = self._geo_at(x, z)
            # Face the nearest road: the canopy's long side along it.
            heading = self._road_heading(x, z)
            f = pr._rot(0, 1, heading)
            rgt = pr._rot(1, 0, heading)
            # The forecourt, a little above the ground.
            geo.add(geo.solid, pr.oriented_box(x, y - 0.3, z, 2 * rad - 6, 0.36, 2 * rad - 10, heading), "concrete")
            # The canopy on four posts, its edge painted.
            for sx in (-1, 1):
                for sz in (-1, 1):
                    px, pz = x + rgt[0] * sx * 6 + f[0] * sz * 3.5, z + rgt[1] * sx * 6 + f[1] * sz * 3.5
                    geo.add(geo.solid, pr.oriented_box(px, y, pz, 0.4, 5.2, 0.4, heading), "white")
                    geo.add(geo.hit, pr.oriented_box(px, y - 0.2, pz, 0.5, 4.0, 0.5, heading))
            geo.add(geo.solid, pr.oriented_box(x, y + 5.2, z, 15.0, 0.6, 9.0, heading), "orange")
            geo.add(geo.solid, pr.oriented_box(x, y + 5.8, z, 14.4, 0.2, 8.4, heading), "white")
            # The workshop behind, away from the road.
            sx_, sz_ = x - f[0] * (rad - 4), z - f[1] * (rad - 4)
            top = pr.house(geo, self.ground, sx_, sz_, 12.0, 7.0, 1, heading, self.layout.rng, name.replace(" ", ""))
            # A sign by the road.
            sgx, sgz = x + f[0] * (rad - 3) + rgt[0] * 9, z + f[1] * (rad - 3) + rgt[1] * 9
            geo.add(geo.solid, pr.oriented_box(sgx, y - 0.2, sgz, 0.3, 5.0, 0.3, heading), "metal")
            geo.add(geo.solid, pr.oriented_box(sgx, y + 4.6, sgz, 3.2, 1.4, 0.3, heading), "sign_blue")
            geo.add(geo.hit, pr.oriented_box(sgx, y - 0.2, sgz, 0.4, 4.0, 0.4, heading))
            self.service_sites.append((name, x, y, z, heading, rad, top))

    def _piers(self):
        for pad in ("WestPier", "EastPier"):
            x, z, rad = P.PADS[pad]
            y = self.net.pad_height(pad)
            geo = self._geo_at(x, z)
            # The slab reaches from the road's end out over the water.
            reach = 30.0
            sgn = 1 if pad == "WestPier" else -1
            cx = x + sgn * 6
            geo.add(geo.solid, pr.oriented_box(cx, -6.0, z, reach, y + 6.0 + 0.02, 12.0, 0.0), "concrete")
            for k in range(4):
                bx = cx - sgn * reach / 2 + sgn * (6 + k * 7.5)
                for sz in (-1, 1):
                    geo.add(geo.solid, pr.oriented_box(bx, y, z + sz * 5.6, 0.5, 0.7, 0.5, 0.0), "dark")
            geo.boxes.append(("Pier", (cx, (y + 0.02 - 6.0) / 2, z), (reach, y + 6.0 + 0.02, 12.0), 0.0))

    def _road_heading(self, x, z):
        best, heading = None, 0.0
        for r in self.net.roads:
            for a, b in zip(r.pts, r.pts[1:]):
                d = math.hypot((a[0] + b[0]) / 2 - x, (a[2] + b[2]) / 2 - z)
                if best is None or d < best:
                    best = d
                    dx, dz = b[0] - a[0], b[2] - a[2]
                    heading = math.degrees(math.atan2(dx, dz))
                    # The canopy's front (its heading) faces the road.
                    mx, mz = (a[0] + b[0]) / 2 - x, (a[2] + b[2]) / 2 - z
                    cand = [heading + 90, heading - 90]
                    heading = max(cand, key=lambda h: mx * math.sin(math.radians(h)) + mz * math.cos(math.radians(h)))
        return heading % 360

    def build_zones(self, parent):
        """Every zone under the zone grid's object: its merged props and their colliders."""
        zones = []
        for j in range(P.ZONES):
            for i in range(P.ZONES):
                cx, cz = P.zone_centre(i, j)
                geo = self.zone_geo[(i, j)]
                zone = parent.child("Zone_%d_%d" % (i, j), position=[cx, 0, cz])
                zone.add("GridRange", activationRange=P.ZONE_RANGE)
                tag = "%d_%d" % (i, j)
                if not geo.solid.empty():
                    render(zone.child("Scenery", layer="Garage"), mat("props"),
                           mesh=self.mesh("zone_%s_props" % tag, geo.solid))
                if not geo.windows.empty():
                    render(zone.child("Windows", layer="Garage"), mat("house_window"),
                           mesh=self.mesh("zone_%s_windows" % tag, geo.windows), shadows=0)
                if not geo.glow.empty():
                    render(zone.child("LampGlow", layer="Garage"), mat("lamp_glow"),
                           mesh=self.mesh("zone_%s_lamps" % tag, geo.glow), shadows=0)
                if not geo.hit.empty():
                    c = zone.child("Posts")
                    c.add("MeshCollider", vertices=[[round(x, 3) for x in v] for v in geo.hit.v],
                          triangles=list(geo.hit.t))
                if geo.boxes:
                    b = zone.child("Buildings")
                    names = {}
                    for name, (x, y, z), size, yaw in geo.boxes:
                        k = names.get(name, 0)
                        names[name] = k + 1
                        e = b.child(name if k == 0 else "%s_%d" % (name, k), position=[x - cx, y, z - cz],
                                    rotation=_heading_rot(yaw))
                        e.add("BoxCollider", size=[round(v, 3) for v in size])
                zones.append(zone)
        return zones

    # ---- named points -----------------------------------------------------------------------------

    def place(self, road, frac, facing):
        """A car's place on a road (the road is level there), in the right-hand lane."""
        (x, y, z), heading = self.net.by_name[road].place(frac, facing)
        return [x, self.ground.height(x, z) + 0.6, z], heading

    def build_points(self):
        s = self.s
        sp = s.entity("SpawnPoints")
        for name, road, frac, facing in P.SPAWNS:
            pos, heading = self.place(road, frac, facing)
            self.spawn_points.append(sp.child(name, position=pos, rotation=_heading_rot(heading)))
        fp = s.entity("FixPoints")
        for k, (name, road, frac, facing) in enumerate(P.FIXES):
            pos, heading = self.place(road, frac, facing)
            self.fix_points.append(fp.child("Fix%d %s" % (k, name), position=pos, rotation=_heading_rot(heading)))
