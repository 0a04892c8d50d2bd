"""Animation clips and controllers of the garage: the camera's and the car's moves between
the rooms, doors, trunks, the convertible top, pop-up headlights and exhaust flames."""
import math
import os

from scenegen import write_json

ANIM_DIR = "animations/garage"


def ease(t):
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


def look_euler(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    ln = math.sqrt(dx * dx + dy * dy + dz * dz)
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.asin(-dy / ln))
    return [round(pitch, 3), round(yaw, 3), 0.0]


def clip(name, curves, length=None, loop=False, events=None):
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
    curves = []
    if position is not None:
        curves.append(curve("localPosition", [[0, list(position)]], path))
    if rotation is not None:
        curves.append(curve("localRotation", [[0, list(rotation)]], path))
    return clip(name, curves, length=0.1)


def bool_params(n):
    return [{"name": "anim%d" % (k + 1), "type": "bool"} for k in range(n)]


def two_state_controller(axis, angle, seconds=0.8):
    """Closed (still), Open, Closing: the pivot turns about one axis by angle degrees."""
    rot = lambda a: [a if axis == 0 else 0, a if axis == 1 else 0, a if axis == 2 else 0]
    keys_open = [[round(seconds * u / 8, 4), rot(round(angle * ease(u / 8), 3))] for u in range(9)]
    keys_close = [[round(seconds * u / 8, 4), rot(round(angle * (1 - ease(u / 8)), 3))] for u in range(9)]
    return {
        "parameters": bool_params(2),
        "defaultState": "Closed",
        "states": [
            {"name": "Closed", "clip": clip("Closed", [curve("localRotation", [[0, rot(0)]])], 0.1)},
            {"name": "Open", "clip": clip("Open", [curve("localRotation", keys_open)])},
            {"name": "Closing", "clip": clip("Closing", [curve("localRotation", keys_close)])},
        ],
        "transitions": [
            {"from": "Closed", "to": "Open", "conditions": [{"param": "anim1", "is": True}]},
            {"from": "Closing", "to": "Open", "conditions": [{"param": "anim1", "is": True}]},
            {"from": "Open", "to": "Closing", "conditions": [{"param": "anim2", "is": True}]},
        ],
    }


def cabrio_controller(lid_open=58, fold=-176):
    """Four states on a convertible: the trunk lid alone, and the top folding into the trunk."""
    lid = lambda a: [round(a, 3), 0, 0]
    n = 8

    def lid_keys(a0, a1, t0, t1):
        return [[round(t0 + (t1 - t0) * u / n, 4), lid(a0 + (a1 - a0) * ease(u / n))] for u in range(n + 1)]

    lower = [curve("localRotation", lid_keys(0, lid_open, 0, 0.6) + lid_keys(lid_open, lid_open, 0.6, 1.7)[1:] +
                   lid_keys(lid_open, 0, 1.7, 2.3)[1:], "TrunkLid"),
             curve("localRotation", lid_keys(0, 0, 0, 0.4) + lid_keys(0, fold, 0.4, 1.7)[1:], "SoftTop"),
             curve("localScale", [[0, [1, 1, 1]], [0.4, [1, 1, 1]], [1.7, [0.92, 0.8, 0.8]]], "SoftTop")]
    raise_ = [curve("localRotation", lid_keys(0, lid_open, 0, 0.6) + lid_keys(lid_open, lid_open, 0.6, 1.7)[1:] +
                    lid_keys(lid_open, 0, 1.7, 2.3)[1:], "TrunkLid"),
              curve("localRotation", lid_keys(fold, fold, 0, 0.5) + lid_keys(fold, 0, 0.5, 1.8)[1:], "SoftTop"),
              curve("localScale", [[0, [0.92, 0.8, 0.8]], [0.5, [0.92, 0.8, 0.8]], [1.8, [1, 1, 1]]], "SoftTop")]
    st = lambda name, curves: {"name": name, "clip": clip(name, curves)}
    on = lambda k: [{"param": "anim%d" % k, "is": True}]
    return {
        "parameters": bool_params(4),
        "defaultState": "Closed",
        "states": [
            st("Closed", [curve("localRotation", [[0, lid(0)]], "TrunkLid"),
                          curve("localRotation", [[0, lid(0)]], "SoftTop")]),
            st("LidOpening", [curve("localRotation", lid_keys(0, lid_open, 0, 0.8), "TrunkLid")]),
            st("LidClosing", [curve("localRotation", lid_keys(lid_open, 0, 0, 0.8), "TrunkLid")]),
            st("TopLowering", lower),
            st("TopRaising", raise_),
        ],
        "transitions": [
            {"from": "Closed", "to": "LidOpening", "conditions": on(1)},
            {"from": "LidClosing", "to": "LidOpening", "conditions": on(1)},
            {"from": "TopLowering", "to": "LidOpening", "conditions": on(1)},
            {"from": "LidOpening", "to": "LidClosing", "conditions": on(2)},
            {"from": "Closed", "to": "TopLowering", "conditions": on(3)},
            {"from": "LidClosing", "to": "TopLowering", "conditions": on(3)},
            {"from": "TopRaising", "to": "TopLowering", "conditions": on(3)},
            {"from": "TopLowering", "to": "TopRaising", "conditions": on(4)},
        ],
    }


def flame_controller():
    keys = [[0, [1, 1, 1]], [0.05, [1.15, 1.15, 1.45]], [0.1, [0.9, 0.9, 0.85]], [0.16, [1.1, 1.1, 1.3]],
            [0.22, [1, 1, 1]]]
    return {"parameters": [], "defaultState": "Flicker",
            "states": [{"name": "Flicker", "clip": clip("Flicker", [curve("localScale", keys)], 0.22, loop=True),
                        "loop": True}]}


# ---- the rooms: where the car stands and where the camera looks from -------------------------

SHOWROOM = (0.0, 0.0, 0.0)
BODYSHOP = (20.0, 0.0, 0.0)
PAINTSHOP = (-20.0, 0.0, 0.0)

CAM_SHOWROOM = ((-3.5, 1.45, 5.0), (0.55, 0.5, 0.0))
CAM_BODYSHOP = ((20 - 4.4, 2.2, 5.2), (20.1, 0.05, 0.0))
CAM_PAINTSHOP = ((-20 - 4.2, 1.8, 5.2), (-19.2, 0.45, 0.0))


def cam_pose(p):
    frm, to = p
    return list(frm), look_euler(frm, to)


def camera_controller():
    """States played by name (Animator.Play), each ending where its room's view is."""
    show, body, paint = cam_pose(CAM_SHOWROOM), cam_pose(CAM_BODYSHOP), cam_pose(CAM_PAINTSHOP)
    # On the way the camera pulls in to pass the doorway (x = +-10, |z| < 2.5, up to 3.5 m).
    via_body = [([7.5, 2.2, 1.4], look_euler((7.5, 2.2, 1.4), (20, 0.8, 0))),
                ([12.5, 2.1, 1.4], look_euler((12.5, 2.1, 1.4), (20.5, 0.6, 0)))]
    via_paint = [([-7.5, 2.1, 1.4], look_euler((-7.5, 2.1, 1.4), (-20, 0.8, 0))),
                 ([-12.5, 2.0, 1.4], look_euler((-12.5, 2.0, 1.4), (-19.5, 0.6, 0)))]

    def move(name, poses, times, events):
        pos = eased_keys([p for p, _ in poses], times)
        rots = [list(r) for _, r in poses]
        for k in range(1, len(rots)):  # the short way round
            while rots[k][1] - rots[k - 1][1] > 180:
                rots[k][1] -= 360
            while rots[k][1] - rots[k - 1][1] < -180:
                rots[k][1] += 360
        rot = eased_keys(rots, times)
        return {"name": name, "clip": clip(name, [curve("localPosition", pos), curve("localRotation", rot)],
                                            events=events)}

    arrive_body = [{"time": 3.15, "function": "CarTuningGuiActive"}, {"time": 3.15, "function": "DestroySkip"},
                   {"time": 3.15, "function": "BodyActive"}, {"time": 1.2, "function": "ShopDeactive"}]
    arrive_show = [{"time": 3.15, "function": "MenuGuiAcite"}, {"time": 3.15, "function": "DestroySkip"},
                   {"time": 1.6, "function": "ShopActive"}, {"time": 1.2, "function": "BodyDeactive"}]
    arrive_paint = [{"time": 3.15, "function": "PaintGui"}, {"time": 3.15, "function": "DestroySkip"},
                    {"time": 3.15, "function": "PaintActive"}, {"time": 1.2, "function": "ShopDeactive"}]
    back_paint = [{"time": 3.15, "function": "MenuGuiAcite"}, {"time": 3.15, "function": "DestroySkip"},
                  {"time": 1.6, "function": "ShopActive"}, {"time": 1.2, "function": "PaintDeactive"}]
    t = [0, 1.1, 1.9, 3.2]
    states = [
        {"name": "CameraShowroom", "clip": pose_clip("CameraShowroom", *show)},
        move("CameraToBodyShop", [show] + via_body + [body], t, arrive_body),
        move("CameraMoveFromBody", [body] + list(reversed(via_body)) + [show], t, arrive_show),
        move("CameraMovePaintShop", [show] + via_paint + [paint], t, arrive_paint),
        move("CameraMoveFromPaint", [paint] + list(reversed(via_paint)) + [show], t, back_paint),
    ]
    return {"parameters": [], "defaultState": "CameraShowroom", "states": states, "transitions": []}


def car_controller(turn_speed):
    """The car rig: seven states chosen by the bools anim1..anim7 (the anima5 driver). The
    turntable under the car keeps turning in every room, so every side comes into view."""
    def move(name, a, b):
        curves = [curve("localPosition", eased_keys([list(a), list(b)], [0, 3.0], 12)),
                  curve("CarContainerAnimation.RotationIntensity", [[0, turn_speed]], "Turntable")]
        return {"name": name, "clip": clip(name, curves, length=3.0)}

    def hold(name, p):
        return {"name": name, "clip": clip(name, [
            curve("localPosition", [[0, list(p)]]),
            curve("CarContainerAnimation.RotationIntensity", [[0, turn_speed]], "Turntable")], 0.1)}

    states = [
        hold("CarShowroom", SHOWROOM),
        move("CarMoveBodyShop", SHOWROOM, BODYSHOP),
        move("CarMoveFromBody", BODYSHOP, SHOWROOM),
        move("CarMoveToPaintShop", SHOWROOM, PAINTSHOP),
        move("CarMoveFromPaint", PAINTSHOP, SHOWROOM),
        hold("CarBodyShop", BODYSHOP),
        hold("CarPaintShop", PAINTSHOP),
    ]
    transitions = [{"from": "any", "to": s["name"], "conditions": [{"param": "anim%d" % (k + 1), "is": True}]}
                   for k, s in enumerate(states)]
    return {"parameters": bool_params(7), "defaultState": "CarShowroom", "states": states,
            "transitions": transitions}


def write_all(assets_root, turn_speed):
    out = os.path.join(assets_root, ANIM_DIR)
    os.makedirs(out, exist_ok=True)
    ctls = {
        "door_r": two_state_controller(1, -66),
        "door_l": two_state_controller(1, 66),
        "trunk_lid": two_state_controller(0, 52),
        "trunk_hatch": two_state_controller(0, 72),
        "popup": two_state_controller(0, -36, 0.5),
        "cabrio_top": cabrio_controller(),
        "flame_flicker": flame_controller(),
        "camera_rig": camera_controller(),
        "car_rig": car_controller(turn_speed),
    }
    for name, doc in ctls.items():
        write_json(os.path.join(out, name + ".controller.json"), doc)
    return {k: "@%s/%s.controller.json" % (ANIM_DIR, k) for k in ctls}
