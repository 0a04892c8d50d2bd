"""Animation clips and controllers of the garage: the camera's and the car's moves between
the rooms, doors, trunks, the convertible top, pop-up headlights and exhaust flames."""
from kcgen.anim import bool_params, clip, controller, curve, ease, eased_keys, pose_clip, two_state_controller, when
from kcgen.objects import look_euler

ANIM_DIR = "animations/garage"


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
    on = lambda k: when("anim%d" % k)
    return controller(
        [
            st("Closed", [curve("localRotation", [[0, lid(0)]], "TrunkLid"),
                          curve("localRotation", [[0, lid(0)]], "SoftTop")]),
            st("LidOpening", [curve("localRotation", lid_keys(0, lid_open, 0, 0.8), "TrunkLid")]),
            st("LidClosing", [curve("localRotation", lid_keys(lid_open, 0, 0, 0.8), "TrunkLid")]),
            st("TopLowering", lower),
            st("TopRaising", raise_),
        ],
        "Closed", bool_params(4),
        [
            {"from": "Closed", "to": "LidOpening", "conditions": on(1)},
            {"from": "LidClosing", "to": "LidOpening", "conditions": on(1)},
            {"from": "TopLowering", "to": "LidOpening", "conditions": on(1)},
            {"from": "LidOpening", "to": "LidClosing", "conditions": on(2)},
            {"from": "Closed", "to": "TopLowering", "conditions": on(3)},
            {"from": "LidClosing", "to": "TopLowering", "conditions": on(3)},
            {"from": "TopRaising", "to": "TopLowering", "conditions": on(3)},
            {"from": "TopLowering", "to": "TopRaising", "conditions": on(4)},
        ])


def flame_controller():
    keys = [[0, [1, 1, 1]], [0.05, [1.15, 1.15, 1.45]], [0.1, [0.9, 0.9, 0.85]], [0.16, [1.1, 1.1, 1.3]],
            [0.22, [1, 1, 1]]]
    return controller([{"name": "Flicker", "clip": clip("Flicker", [curve("localScale", keys)], 0.22, loop=True),
                        "loop": True}], "Flicker")


# ---- the rooms: where the car stands and where the camera looks from -------------------------

SHOWROOM = (0.0, 0.0, 0.0)
BODYSHOP = (20.0, 0.0, 0.0)
PAINTSHOP = (-20.0, 0.0, 0.0)

# Far enough that the longest car (5 m) turns between the catalogue and the figures, and
# aimed high enough that the tallest roof stays under the name and the price.
CAM_SHOWROOM = ((-5.45, 2.05, 7.1), (0.3, 0.72, 0.0))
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
    return controller(states, "CameraShowroom", transitions=[])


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
    transitions = [{"from": "any", "to": s["name"], "conditions": when("anim%d" % (k + 1))}
                   for k, s in enumerate(states)]
    return controller(states, "CarShowroom", bool_params(7), transitions)


def controllers(turn_speed):
    """Every controller of the garage by file name (under ANIM_DIR, ".controller.json")."""
    return {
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


def controller_path(name):
    return "%s/%s.controller.json" % (ANIM_DIR, name)
