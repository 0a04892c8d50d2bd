"""The road traffic: two lanes on every road of the network (one each way, a quarter of the
road's width right of its centre line), each leading at its end into the lane that goes
on most nearly straight ahead from that junction; at a dead end the lane turns round in a
loop on the road's level end and leads into the way back. The traffic generator on the
driving camera puts the cars of the traffic templates on these lanes around the camera.

The ferry road stays free of traffic: it ends on the pier."""
import math

from garagegen import cars as carlib

from . import plan as P
from .roads import LIFT

NO_TRAFFIC = {"FerryRoad"}
TURN_BACK = 22.0   # metres before a dead end where the turning loop begins
LOOP_R = 6.0       # the loop's radius at the road's centre (the lanes run 2.25 m outside it)
MAX_CARS = 10
SPEED_LIMIT = {"main": 50.0, "street": 30.0}


def _heading(a, b):
    return math.atan2(b[0] - a[0], b[2] - a[2])


def _loop(end, heading, ground):
    """Centre-line points of a turning loop beyond `end` (travelling at `heading`), back to
    `end` facing the other way."""
    f = (math.sin(heading), math.cos(heading))
    r = (math.cos(heading), -math.sin(heading))
    cx, cz = end[0] + f[0] * (LOOP_R + 3.0), end[2] + f[1] * (LOOP_R + 3.0)
    pts = []
    n = 14
    for k in range(n + 1):
        # From a little right of the near point, round anticlockwise seen from above.
        t = -math.pi / 2 + 0.5 + (2 * math.pi - 1.0) * k / n
        lx, lf = LOOP_R * math.cos(t), LOOP_R * math.sin(t)
        x = cx + r[0] * lx + f[0] * lf
        z = cz + r[1] * lx + f[1] * lf
        pts.append((x, ground.height(x, z) + LIFT, z))
    return pts


def _lanes(W):
    net, ground = W.net, W.ground
    degree = {}
    roads = [r for r in net.roads if r.name not in NO_TRAFFIC]
    for r in net.roads:
        for n in (r.a, r.b):
            degree[n] = degree.get(n, 0) + 1
    lanes = {}  # (road, direction) -> dict(points, start node, end node, heading in/out)
    for r in roads:
        pts = [(p[0], p[1] + LIFT, p[2]) for p in r.pts]
        for direction in (1, -1):
            line = pts if direction == 1 else list(reversed(pts))
            start, end = (r.a, r.b) if direction == 1 else (r.b, r.a)
            dead = degree[end] == 1
            if degree[start] == 1:
                # Coming back from a dead end: the lane begins where the loop there ends.
                run, k = 0.0, 0
                while k < len(line) - 2 and run < TURN_BACK:
                    run += math.dist((line[k][0], line[k][2]), (line[k + 1][0], line[k + 1][2]))
                    k += 1
                line = line[k:]
            if dead:
                # Cut the line TURN_BACK metres before its end and turn round there.
                keep, run = [line[0]], 0.0
                for a, b in zip(line, line[1:]):
                    run += math.dist((a[0], a[2]), (b[0], b[2]))
                    if run > r.length - TURN_BACK:
                        break
                    keep.append(b)
                line = keep + _loop(keep[-1], _heading(keep[-2], keep[-1]), ground)
            lanes[(r.name, direction)] = dict(road=r, points=line, start=start, end=end, dead=dead,
                                              out=_heading(line[0], line[1]), into=_heading(line[-2], line[-1]))
    # Where each lane leads.
    nexts = {}
    for key, ln in lanes.items():
        if ln["dead"]:
            nexts[key] = (key[0], -key[1])
            continue
        cands = [k for k, o in lanes.items() if o["start"] == ln["end"] and k[0] != key[0]]
        if not cands:
            nexts[key] = (key[0], -key[1])
            continue

        def turn(k):
            d = lanes[k]["out"] - ln["into"]
            return abs((d + math.pi) % (2 * math.pi) - math.pi)
        nexts[key] = min(cands, key=lambda k: (turn(k), k))
    return lanes, nexts


def build(s, W, cam):
    """The lanes under "TrafficLanes" and the camera's generator set to drive them."""
    lanes, nexts = _lanes(W)
    root = s.entity("TrafficLanes")
    paths = {}
    for key in sorted(lanes):
        ln = lanes[key]
        e = root.child("%s_%s" % (key[0], "Out" if key[1] == 1 else "Back"))
        # The points run from the lane's start; the lane lies right of them.
        paths[key] = e.add("WaypointPath", points=[[round(v, 3) for v in p] for p in ln["points"]], closed=False,
                           reverse=False, laneOffset=round(ln["road"].width / 4, 3),
                           speedLimit=SPEED_LIMIT[ln["road"].kind])
    for key, comp in paths.items():
        comp.set(next=paths[nexts[key]])
    gen = cam.get("TrafficGenerator")
    gen.set(carTemplates=["@prefabs/cars/%s_AI.json" % c["key"] for c in carlib.CARS],
            paths=[paths[k] for k in sorted(paths)], maxCars=MAX_CARS, spawnDistance=150, minSpawnDistance=45,
            despawnDistance=230, carGap=20, checkInterval=0.5, carSpeed=55)
    return paths
