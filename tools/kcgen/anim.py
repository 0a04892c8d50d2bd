"""Animation controllers and clips, as the Animator reads them: bool parameters, states
that each play a clip, transitions on conditions; clips of keyed curves (a transform's
localPosition/localRotation/localScale, or "Type.field" of a component, on the entity
itself or on a child path) with timed events that call operations by name."""


def ease(t):
    """Smooth step: 0 -> 1 with zero slope at both ends."""
    return t * t * (3 - 2 * t)


def eased_keys(poses, times, samples=8):
    """Keys through poses (lists of numbers) at times, eased in and out between each pair."""
    keys = []
    for k in range(len(poses) - 1):
        a, b = poses[k], poses[k + 1]
        t0, t1 = times[k], times[k + 1]
        for s in range(samples if k < len(poses) - 2 else samples + 1):
            u = s / samples
            e = ease(u)
            keys.append([round(t0 + (t1 - t0) * u, 4), [round(x + (y - x) * e, 4) for x, y in zip(a, b)]])
    return keys


def clip(name, curves, length=None, loop=False, events=None):
    """events: [{"time": seconds, "function": "Operation"}, ...]."""
    j = {"name": name, "loop": loop, "curves": curves}
    if length is not None:
        j["length"] = length
    if events:
        j["events"] = events
    return j


def curve(prop, keys, path=""):
    c = {"property": prop, "keys": keys}
    if path:
        c["path"] = path
    return c


def pose_clip(name, position=None, rotation=None, path=""):
    """A still pose (a state that holds the object where it is)."""
    curves = []
    if position is not None:
        curves.append(curve("localPosition", [[0, list(position)]], path))
    if rotation is not None:
        curves.append(curve("localRotation", [[0, list(rotation)]], path))
    return clip(name, curves, length=0.1)


def bool_params(n):
    """anim1..animN, the bools the anim drivers set."""
    return [{"name": "anim%d" % (k + 1), "type": "bool"} for k in range(n)]


def when(param, value=True):
    return [{"param": param, "is": value}]


def controller(states, default, parameters=(), transitions=None):
    j = {"parameters": list(parameters), "defaultState": default, "states": states}
    if transitions is not None:
        j["transitions"] = transitions
    return j


def two_state_controller(axis, angle, seconds=0.8):
    """Closed (still), Open, Closing: the pivot turns about one axis by angle degrees
    (doors, lids, pop-up lights, gates, barriers); anim1 opens, anim2 closes."""
    rot = lambda a: [a if axis == 0 else 0, a if axis == 1 else 0, a if axis == 2 else 0]
    keys_open = [[round(seconds * u / 8, 4), rot(round(angle * ease(u / 8), 3))] for u in range(9)]
    keys_close = [[round(seconds * u / 8, 4), rot(round(angle * (1 - ease(u / 8)), 3))] for u in range(9)]
    return controller(
        [
            {"name": "Closed", "clip": clip("Closed", [curve("localRotation", [[0, rot(0)]])], 0.1)},
            {"name": "Open", "clip": clip("Open", [curve("localRotation", keys_open)])},
            {"name": "Closing", "clip": clip("Closing", [curve("localRotation", keys_close)])},
        ],
        "Closed", bool_params(2),
        [
            {"from": "Closed", "to": "Open", "conditions": when("anim1")},
            {"from": "Closing", "to": "Open", "conditions": when("anim1")},
            {"from": "Open", "to": "Closing", "conditions": when("anim2")},
        ])
