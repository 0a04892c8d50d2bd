"""The map's activities: the towing helicopter with its call button, cameras and drop
points; the ferry between the two landings with its deck, cameras, question, call buttons
and pier barriers; the winch under a hovering helicopter; the trailer yard (spawning, the
hitch button, the target zone and the return point); a few zones and timers where a
player meets them (the yard's gate, lamps that go dark when hit, exploding barrels, the
town's no-fly zone); and the camera drone with its own controls, signal bars and glitch.

Everything here is built by build(); the scene calls it once with the handles it needs."""
import math

from kcgen import ui
from kcgen.anim import clip, controller, curve, eased_keys, when
from kcgen.objects import box, cyl_y, group, look_euler, point_light, prim, render
from kcgen.scene import asset, call, set_active

from . import plan as P
from . import traffic

MAT = "materials/freeroam"
ANIM = "animations/freeroam"
POSTFX = "postfx/freeroam"
PREFABS = "prefabs/freeroam"
OWNED = [ANIM, POSTFX, PREFABS]
CLICK = "ButtonSound.MakeSound"

DARK = [0.04, 0.05, 0.07, 0.82]
DARK_BTN = [0.08, 0.09, 0.12, 0.86]

# Plain materials of the activities' models.
MATERIALS = {
    "act_heli_body": ([0.86, 0.16, 0.1, 1], 0.7, 0.2),
    "act_heli_white": ([0.92, 0.92, 0.9, 1], 0.6, 0.1),
    "act_dark": ([0.07, 0.07, 0.08, 1], 0.4, 0.3),
    "act_glass": ([0.15, 0.22, 0.3, 1], 0.95, 0.3),
    "act_hull": ([0.1, 0.2, 0.38, 1], 0.5, 0.1),
    "act_deck": ([0.45, 0.46, 0.47, 1], 0.2, 0.0),
    "act_yellow": ([0.95, 0.72, 0.08, 1], 0.5, 0.0),
    "act_red": ([0.8, 0.08, 0.06, 1], 0.5, 0.0),
    "act_white": ([0.95, 0.95, 0.95, 1], 0.4, 0.0),
    "act_wood": ([0.52, 0.36, 0.2, 1], 0.2, 0.0),
    "act_trailer": ([0.3, 0.42, 0.55, 1], 0.5, 0.4),
    "act_metal": ([0.5, 0.52, 0.55, 1], 0.6, 0.8),
    "act_tyre": ([0.06, 0.06, 0.065, 1], 0.2, 0.0),
    "act_drone": ([0.9, 0.9, 0.92, 1], 0.7, 0.2),
    "act_green": ([0.2, 0.75, 0.3, 1], 0.4, 0.0),
}


def m(name):
    return asset("%s/%s.mat" % (MAT, name))


def write_assets(out):
    out.own(*OWNED)
    for name, (colour, gloss, metal) in MATERIALS.items():
        out.json("%s/%s.mat" % (MAT, name), {"shader": "Standard", "properties": {
            "_Color": colour, "_Glossiness": gloss, "_Metallic": metal}})
    out.json(MAT + "/act_target.mat", {"shader": "Unlit/Transparent", "properties": {"_Color": [0.2, 0.9, 0.35, 0.35]}})
    out.json(MAT + "/act_lamp_glow.mat", {"shader": "Standard", "properties": {
        "_Color": [0.95, 0.92, 0.8, 1], "_Glossiness": 0.6, "_EmissionColor": [1.4, 1.2, 0.8, 1]}})
    # The drone's weak signal: the picture tears and loses its colour.
    out.json(POSTFX + "/drone_glitch.post", {"glitch": {"enabled": True, "intensity": 1.0}, "saturation": 0.6,
                                              "vignette": 0.35})
    return [("%s/%s.controller.json" % (ANIM, name), doc) for name, doc in controllers().items()]


def ctl(name):
    return asset("%s/%s.controller.json" % (ANIM, name))


# ---- animation controllers --------------------------------------------------------------------

HELI_TELEPORT = 5.0   # seconds after the call: the helicopter jumps with the car to the drop point
HELI_RELEASE = 8.5    # ... and lets it go there
FERRY_CROSSING = 14.0  # seconds the ship takes across

# Where the ship lies at each landing (its origin on the water line, its deck at the piers').
DECK_Y = P.SEA + 1.6
SHIP_LEN, SHIP_W = 16.0, 10.0
OLD_DOCK = (232.0 + 15.0 + SHIP_LEN / 2, 0.0)   # against the west pier's end
NEW_DOCK = (294.0 - 15.0 - SHIP_LEN / 2, 6.0)   # against the east pier's end


def _spin(name, axis, period):
    keys = [[round(period * k / 3, 4), [0, 120.0 * k, 0] if axis == 1 else [120.0 * k, 0, 0]] for k in range(4)]
    c = curve("localRotation", keys)
    return controller([{"name": name, "clip": clip(name, [c], period, loop=True), "loop": True}], name)


def _ferry_controller():
    def route(a, b):
        # Out from the pier, a bend into the channel and in to the other pier.
        ax, az = a
        bx, bz = b
        mid = ((ax + bx) / 2, min(az, bz) - 14.0)
        poses = [[ax, 0.0, az], [mid[0], 0.0, mid[1]], [bx, 0.0, bz]]
        return eased_keys(poses, [0.0, FERRY_CROSSING / 2, FERRY_CROSSING], samples=10)

    def yaw(sign):
        return [[0, [0, 0, 0]], [FERRY_CROSSING * 0.3, [0, sign * 14, 0]], [FERRY_CROSSING * 0.7, [0, -sign * 10, 0]],
                [FERRY_CROSSING, [0, 0, 0]]]

    def gates(west_open, east_open):
        # The ship's end gates: open only towards the pier it lies at.
        return [step(curve("active", [[0, 0 if west_open else 1]], "GateWest")),
                step(curve("active", [[0, 0 if east_open else 1]], "GateEast"))]

    def step(c):
        c["interpolation"] = "step"
        return c

    def docked(name, at, next_new):
        return {"name": name, "clip": clip(name, gates(next_new, not next_new) + [
            curve("localPosition", [[0, [at[0], 0.0, at[1]]]]),
            curve("localRotation", [[0, [0, 0, 0]]]),
            curve("Ferry.anim1", [[0, 1 if next_new else 0]]),
            curve("Ferry.anim2", [[0, 0 if next_new else 1]])], 0.1)}

    def crossing(name, a, b, to_new):
        leave = "ActiveOldBarrier" if to_new else "ActiveNewBarrier"
        return {"name": name, "clip": clip(name, gates(False, False) + [
            curve("localPosition", route(a, b)),
            curve("localRotation", yaw(1 if to_new else -1)),
            # Where the ship will lie when it arrives (what Check shows then).
            curve("Ferry.anim1", [[0, 0 if to_new else 1]]),
            curve("Ferry.anim2", [[0, 1 if to_new else 0]])], FERRY_CROSSING,
            events=[{"time": 0.0, "function": leave}, {"time": FERRY_CROSSING, "function": "TransportFinished"}])}

    states = [docked("AtOld", OLD_DOCK, True), crossing("ToNew", OLD_DOCK, NEW_DOCK, True),
              docked("AtNew", NEW_DOCK, False), crossing("ToOld", NEW_DOCK, OLD_DOCK, False)]
    transitions = [{"from": "AtOld", "to": "ToNew", "conditions": when("anim1")},
                   {"from": "ToNew", "to": "AtNew", "conditions": when("anim1", False)},
                   {"from": "AtNew", "to": "ToOld", "conditions": when("anim2")},
                   {"from": "ToOld", "to": "AtOld", "conditions": when("anim2", False)}]
    return controller(states, "AtOld", [{"name": "anim1", "type": "bool"}, {"name": "anim2", "type": "bool"}],
                      transitions)


def _heli_controller():
    fly = clip("Fetch", [], HELI_RELEASE + 6.0, events=[
        {"time": HELI_TELEPORT, "function": "CallTeleport"}, {"time": HELI_RELEASE, "function": "CallReactive"}])
    return controller([{"name": "Fetch", "clip": fly}], "Fetch")


# The helicopter camera's four shots, in the helicopter's space (it faces the car as it
# comes): arriving from the front, the dust from low beside the car, the rope close up,
# the drop from far behind.
HELI_SHOTS = [((-14.0, 4.0, 22.0), (0.0, 0.0, 0.0)),
              ((9.0, -7.0, 9.0), (0.0, -3.0, 0.0)),
              ((6.0, -2.5, 5.0), (0.0, -4.0, 0.0)),
              ((0.0, 6.0, -26.0), (0.0, -5.0, 0.0))]


def _heli_camera_controller():
    states = []
    for k, (pos, look) in enumerate(HELI_SHOTS):
        rot = look_euler(pos, look)
        states.append({"name": "Shot%d" % (k + 1), "clip": clip("Shot%d" % (k + 1), [
            curve("localPosition", [[0, list(pos)]]), curve("localRotation", [[0, rot]])], 0.1)})
    transitions = [{"from": "any", "to": "Shot%d" % (k + 1), "conditions": when("anim%d" % (k + 1))}
                   for k in range(4)]
    return controller(states, "Shot1", [{"name": "anim%d" % (k + 1), "type": "bool"} for k in range(4)],
                      transitions)


def _gate_controller():
    def pose(name, a):
        return {"name": name, "clip": clip(name, [curve("localRotation", [[0, [0, a, 0]]])], 0.1)}
    open_keys = [[round(1.2 * u / 8, 4), [0, round(-95 * (u / 8) ** 0.8, 3), 0]] for u in range(9)]
    close_keys = [[round(1.2 * u / 8, 4), [0, round(-95 * (1 - u / 8), 3), 0]] for u in range(9)]
    return controller([pose("Closed", 0), {"name": "Open", "clip": clip("Open", [curve("localRotation", open_keys)])},
                       {"name": "Closing", "clip": clip("Closing", [curve("localRotation", close_keys)])}],
                      "Closed", [{"name": "isopen", "type": "bool"}],
                      [{"from": "Closed", "to": "Open", "conditions": when("isopen")},
                       {"from": "Closing", "to": "Open", "conditions": when("isopen")},
                       {"from": "Open", "to": "Closing", "conditions": when("isopen", False)}])


def controllers():
    return {"rotor_main": _spin("Spin", 1, 0.24), "rotor_tail": _spin("Spin", 0, 0.12),
            "ferry": _ferry_controller(), "helicopter": _heli_controller(),
            "heli_camera": _heli_camera_controller(), "gate": _gate_controller()}


# ---- helpers --------------------------------------------------------------------------------

class Site:
    """A place beside a road: its centre on the ground `off` metres to the right of the
    road's centre line (left when negative), `fwd` and `right` the road's directions."""

    def __init__(self, W, road, frac, off):
        r = W.net.by_name[road]
        (x, y, z), heading = r.place(frac, 1, lane=False)
        a = math.radians(heading)
        self.fwd = (math.sin(a), math.cos(a))
        self.right = (math.cos(a), -math.sin(a))
        self.road_y = y
        self.heading = heading
        self.x, self.z = x + self.right[0] * off, z + self.right[1] * off
        self.W = W

    def at(self, lx, lz, dy=0.0):
        """World point lx to the right of the site's centre and lz along the road, on the ground."""
        x = self.x + self.right[0] * lx + self.fwd[0] * lz
        z = self.z + self.right[1] * lx + self.fwd[1] * lz
        return [round(x, 3), round(self.W.ground.height(x, z) + dy, 3), round(z, 3)]

    def rot(self, extra=0.0):
        return [0.0, round(self.heading + extra, 3), 0.0]


def _button(parent, name, text, anchor, pos, size, actions, colour, click, font=18, **kw):
    return ui.button(parent, name, text, anchor, pos, size, [click] + actions, colour, font, **kw)


def _hold_button(parent, name, text, anchor, pos, size, on_down, on_up, colour, font=20, pivot=None):
    b = ui.panel(parent, name, anchor, pos, size, colour, pivot=pivot)
    b.add("TouchHoldButton", axis=-1, onDown=on_down, onUp=on_up)
    ui.label(b, "Label", text, "mc", (0, 0), size, font, ui.WHITE, ui.CENTRE, True)
    return b


def _sky_child(cam_entity, name="SkyCamera", enabled=True):
    sky = cam_entity.child(name)
    c = sky.add("Camera", enabled=enabled, fieldOfView=58, nearClipPlane=0.3, farClipPlane=10, depth=-1,
                clearFlags=1, cullingMask=0)
    return sky, c


def _dust(parent, name, pos, active=False, colour=(0.72, 0.66, 0.55, 0.5), rate=40, size=1.6):
    e = parent.child(name, position=list(pos), active=active)
    e.add("ParticleSystem", loop=True, playOnAwake=True, startLifetime=1.6, startSpeed=5.0, startSize=size,
          startColor=list(colour), gravityModifier=-0.05, maxParticles=120, rateOverTime=rate, shapeAngle=80,
          shapeRadius=2.0)
    return e


def _helicopter_model(root, rotor_sound=True):
    """A small helicopter round its origin (the rotor hub above, the rope hook below),
    facing +z; returns its main and tail rotors."""
    box(root, "Cabin", m("act_heli_body"), (0, 0, 0.4), (2.2, 2.0, 4.2))
    box(root, "Nose", m("act_glass"), (0, 0.2, 2.7), (1.9, 1.3, 0.9))
    box(root, "Stripe", m("act_heli_white"), (0, -0.35, 0.4), (2.24, 0.3, 4.24), shadows=0)
    box(root, "Boom", m("act_heli_body"), (0, 0.35, -3.6), (0.5, 0.5, 4.4))
    box(root, "Fin", m("act_heli_white"), (0, 1.1, -5.6), (0.14, 1.4, 0.8))
    for side in (-1, 1):
        box(root, "Skid%s" % ("L" if side < 0 else "R"), m("act_dark"), (side * 1.1, -1.45, 0.4), (0.14, 0.14, 4.0))
        for zz in (-0.6, 1.4):
            box(root, "Strut%s%d" % ("L" if side < 0 else "R", int(zz * 10)), m("act_dark"),
                (side * 0.95, -1.15, zz), (0.1, 0.6, 0.1), shadows=0)
    cyl_y(root, "Mast", m("act_dark"), (0, 1.25, 0.4), 0.3, 0.5)
    rotor = group(root, "Rotor", pos=(0, 1.55, 0.4))
    rotor.add("Animator", controller=ctl("rotor_main"))
    box(rotor, "BladeA", m("act_dark"), (0, 0, 0), (0.3, 0.05, 11.0), shadows=0)
    box(rotor, "BladeB", m("act_dark"), (0, 0, 0), (11.0, 0.05, 0.3), shadows=0)
    tail = group(root, "TailRotor", pos=(0.3, 0.5, -5.7))
    tail.add("Animator", controller=ctl("rotor_tail"))
    box(tail, "Blade", m("act_dark"), (0, 0, 0), (0.05, 1.8, 0.16), shadows=0)
    if rotor_sound:
        root.add("AudioSource", clip="@sounds/heli_rotor_loop.wav", loop=True, playOnAwake=True, volume=0.9,
                 spatialBlend=1.0, minDistance=12, maxDistance=400)
    return rotor, tail


# ---- the towing helicopter ----------------------------------------------------------------------

# Drop points: (road, fraction, facing). The helicopter holds the car this far above the
# point's road when it lets go (the car hangs a rope's length below the helicopter).
DROPS = [("HarbourRoad", 0.12, 1), ("HarbourRoad", 0.52, 1), ("NorthRoad", 0.9, -1), ("LakeRoad", 0.26, 1),
         ("EastCoast", 0.3, 1), ("SouthRoad", 0.5, 1)]
DROP_HEIGHT = 7.6


def build_helicopter(s, W, H, cam, sky, click):
    drops = s.entity("HelicopterDropPoints")
    points = []
    for k, (road, frac, facing) in enumerate(DROPS):
        (x, y, z), heading = W.net.by_name[road].place(frac, facing)
        points.append(drops.child("Drop%d %s" % (k, road), position=[round(x, 3), round(y + DROP_HEIGHT, 3),
                                                                       round(z, 3)],
                                  rotation=[0, round(heading, 3), 0]))
    heli = s.entity("HelperHelicopter", active=False, position=[0, 80, 0])
    _helicopter_model(heli)
    heli.add("Rigidbody", mass=2500, isKinematic=True, useGravity=False)
    heli.add("HingeJoint", axis=[0, 1, 0])
    heli.add("LineRenderer", enabled=False, useWorldSpace=True, startWidth=0.07, endWidth=0.07,
             startColor=[0.1, 0.1, 0.1, 1], endColor=[0.15, 0.15, 0.15, 1])
    hook = heli.child("ConnectorA", position=[0, -1.3, 0.4])
    dust = _dust(heli, "RotorDust", (0, -6.0, 0))
    hcam = heli.child("HeliCamera", active=False, position=list(HELI_SHOTS[0][0]))
    hcam.add("Camera", fieldOfView=55, nearClipPlane=0.3, farClipPlane=900, depth=0, clearFlags=3,
             cullingMask=[n for n in _all_layers() if n not in ("UI_mapa", "MaxiMap")])
    hcam.add("AudioListener")
    shots = hcam.add("Animator", controller=ctl("heli_camera"))
    hsky, hsky_c = _sky_child(hcam, "HeliSkyCamera", enabled=False)
    heli.add("HelperHelicopter", ConnectorA=hook, time=0.3, departuretime=2.0, OffsetY=[0, 0.3, 0],
             ArriveOffset=[20, 20, 20], flyOffsetY=[0, 0.7, 0], AwayOffset=[0, 0.5, 0], CarCamera=cam,
             HeliCamera=hcam, WorldSkyCamera=sky, SkyCamera=hsky_c, AnimCamHeli=shots, anim1=True, UI=H.canvas,
             SmokeParticle=dust, SpawnList=points)
    heli.add("Animator", controller=ctl("helicopter"))
    heli.add("HelperHelicopterAnimEvent", HelicopterCore=heli)
    # The call button beside the map button; the no-fly zone greys it out.
    btn = _button(H.scene_ui, "HelicopterButton", "HELI", "tr", (-280, -76), (124, 52), [set_active(heli, True)],
                  [0.55, 0.12, 0.1, 0.9], click, 20, pivot=(1, 1))
    return heli, btn


def _all_layers():
    from .scene import ALL_LAYERS
    return ALL_LAYERS


# ---- the ferry ------------------------------------------------------------------------------------

def build_ferry(s, W, H, cam, sky, click):
    ship = s.entity("Ferry", position=[OLD_DOCK[0], 0.0, OLD_DOCK[1]])
    hull = group(ship, "Hull")
    box(hull, "Keel", m("act_hull"), (0, DECK_Y - 2.2, 0), (SHIP_W, 3.0, SHIP_LEN))
    box(hull, "Deck", m("act_deck"), (0, DECK_Y - 0.35, 0), (SHIP_W - 0.6, 0.7, SHIP_LEN + 0.4))
    for side in (-1, 1):
        box(hull, "Rail%s" % ("N" if side > 0 else "S"), m("act_yellow"), (side * (SHIP_W / 2 - 0.2), DECK_Y + 0.5, 0),
            (0.25, 1.0, SHIP_LEN - 1.0))
    box(hull, "Bridge", m("act_white"), (SHIP_W / 2 - 1.4, DECK_Y + 1.6, -3.0), (2.4, 3.2, 3.6))
    box(hull, "BridgeGlass", m("act_glass"), (SHIP_W / 2 - 1.4, DECK_Y + 2.6, -3.0), (2.46, 0.8, 3.66), shadows=0)
    cyl_y(hull, "Funnel", m("act_red"), (SHIP_W / 2 - 1.4, DECK_Y + 3.9, -3.6), 0.9, 1.4)
    # The ship's hull is long along x: it crosses east-west, its ramps at both ends.
    hull.rotation = [0, 90, 0]
    # The deck the car stands on and the side walls: static colliders carried by the animation.
    deck = ship.child("DeckCollider", layer="Road", position=[0, DECK_Y - 0.35, 0])
    deck.add("BoxCollider", size=[SHIP_LEN + 0.4, 0.7, SHIP_W - 0.6], friction=0.9)
    for side in (-1, 1):
        wall = ship.child("Wall%s" % ("N" if side > 0 else "S"), position=[0, DECK_Y + 0.5, side * (SHIP_W / 2 - 0.2)])
        wall.add("BoxCollider", size=[SHIP_LEN - 1.0, 1.0, 0.25])
    # Gates across both ends of the deck (the animation opens the one at the pier).
    for name, x in (("GateWest", -SHIP_LEN / 2), ("GateEast", SHIP_LEN / 2)):
        g = ship.child(name, position=[x, DECK_Y, 0])
        box(g, "Bar", m("act_yellow"), (0, 0.8, 0), (0.2, 0.2, SHIP_W - 1.0))
        box(g, "Low", m("act_yellow"), (0, 0.35, 0), (0.2, 0.2, SHIP_W - 1.0), shadows=0)
        g.add("BoxCollider", size=[0.3, 1.2, SHIP_W - 0.6], center=[0, 0.6, 0])
    ship.add("BoxCollider", isTrigger=True, size=[SHIP_LEN - 2.0, 2.5, SHIP_W - 1.5], center=[0, DECK_Y + 1.3, 0])
    horn = ship.child("Horn", position=[0, DECK_Y + 4, 0])
    horn.add("AudioSource", clip="@sounds/ship_horn.wav", playOnAwake=True, volume=0.8, spatialBlend=1.0,
             minDistance=20, maxDistance=500)
    anim = ship.add("Animator", controller=ctl("ferry"))
    # The ship camera: high over the stern, looking along the deck to the far shore.
    scam = ship.child("ShipCamera", active=False, position=[-18.0, DECK_Y + 9.0, 16.0],
                      rotation=look_euler((-18.0, DECK_Y + 9.0, 16.0), (6.0, DECK_Y, -4.0)))
    scam.add("Camera", fieldOfView=55, nearClipPlane=0.3, farClipPlane=900, depth=0, clearFlags=3,
             cullingMask=[n for n in _all_layers() if n not in ("UI_mapa", "MaxiMap")])
    scam.add("AudioListener")
    ssky = s.entity("ShipSkyCamera", active=False)
    ssky.add("Camera", fieldOfView=55, nearClipPlane=0.3, farClipPlane=10, depth=-1, clearFlags=1, cullingMask=0)

    # The barriers across the piers' ends (active: closed).
    barriers = s.entity("PierBarriers")

    def barrier(name, x, z):
        b = barriers.child(name, position=[x, DECK_Y, z])
        box(b, "Bar", m("act_red"), (0, 0.9, 0), (0.25, 0.25, 11.0))
        for k in range(5):
            box(b, "Stripe%d" % k, m("act_white"), (0, 0.9, -4.4 + 2.2 * k), (0.27, 0.27, 0.9), shadows=0)
        for zz in (-5.6, 5.6):
            box(b, "Post%d" % int(zz), m("act_dark"), (0, 0.5, zz), (0.3, 1.0, 0.3))
        b.add("BoxCollider", size=[0.4, 1.8, 11.0], center=[0, 0.9, 0])
        return b

    old_bar = barrier("OldMoloBarrier", OLD_DOCK[0] - SHIP_LEN / 2 - 1.2, OLD_DOCK[1])
    new_bar = barrier("NewMoloBarrier", NEW_DOCK[0] + SHIP_LEN / 2 + 1.2, NEW_DOCK[1])

    # The crossing's own screen and the question.
    fc = ui.screen_canvas(s, "FerryCanvas", sorting_order=4, active=False)
    ui.panel(fc, "BarTop", "tc", (0, 0), (1280, 70), [0, 0, 0, 0.85], pivot=(0.5, 1))
    ui.panel(fc, "BarBottom", "bc", (0, 0), (1280, 70), [0, 0, 0, 0.85], pivot=(0.5, 0))
    ui.label(fc, "Title", "CROSSING THE CHANNEL", "bc", (0, 18), (700, 36), 26, ui.WHITE, ui.CENTRE, True,
             pivot=(0.5, 0))
    q = ui.panel(H.scene_ui, "FerryQuestion", "mc", (0, 80), (460, 170), DARK, active=False)
    ui.accent(q, "Accent", "tc", (0, 0), (460, 4))
    ui.label(q, "Title", "TAKE THE FERRY ACROSS?", "tc", (0, -18), (440, 30), 22, ui.WHITE, ui.CENTRE, True,
             pivot=(0.5, 1))
    travel_ui = ui.panel(H.canvas, "ShipTravelUI", "tc", (0, -150), (420, 64), DARK, active=False, pivot=(0.5, 1))
    ui.label(travel_ui, "Text", "THE FERRY IS ON ITS WAY", "mc", (0, 0), (400, 40), 20, ui.ORANGE, ui.CENTRE, True)

    def pier_panel(name, title):
        p = ui.panel(H.scene_ui, name, "ml", (16, 0), (300, 84), DARK, active=False, pivot=(0, 0.5))
        ui.label(p, "Title", title, "tc", (0, -12), (280, 26), 20, ui.ORANGE, ui.CENTRE, True, pivot=(0.5, 1))
        ui.label(p, "Hint", "drive onto the deck to cross", "tc", (0, -42), (280, 22), 16, ui.DIM, ui.CENTRE,
                 pivot=(0.5, 1))
        return p

    old_panel = pier_panel("OldPierPanel", "FERRY - WEST LANDING")
    new_panel = pier_panel("NewPierPanel", "FERRY - EAST LANDING")
    to_new = _button(new_panel, "CallShipToNew", "CALL THE FERRY", "bc", (0, -64), (300, 56),
                     [call(ship, "Ferry.JustShipToNewMap")], ui.BLUE, click, 18, pivot=(0.5, 0))
    to_old = _button(old_panel, "CallShipToOld", "CALL THE FERRY", "bc", (0, -64), (300, 56),
                     [call(ship, "Ferry.JustShipToOldMap")], ui.BLUE, click, 18, pivot=(0.5, 0))
    _button(q, "Travel", "TRAVEL", "bl", (20, 18), (200, 60), [set_active(q, False), call(ship, "Ferry.Transport")],
            ui.GREEN, click, 22, pivot=(0, 0))
    _button(q, "Stay", "STAY", "br", (-20, 18), (200, 60), [set_active(q, False)], ui.GREY, click, 22, pivot=(1, 0))
    ship.add("Ferry", ShipAnim=anim, QuestionPanel=q, CallShipToNew=to_new, CallShipToOld=to_old,
             OldMoloBarrier=old_bar, NewMoloBarrier=new_bar, anim1=True, anim2=False, CarCamera=cam, ShipCamera=scam,
             SkyCamera=ssky, WorldSkyCamera=sky, UI=H.canvas, Canvas=fc, ShipTravelUI=travel_ui)
    # The landings' zones show their pier's panel while the car is there.
    zones = s.entity("FerryZones")
    for name, (px, pz, _r), panel in (("WestLandingZone", P.PADS["WestPier"], old_panel),
                                       ("EastLandingZone", P.PADS["EastPier"], new_panel)):
        z = zones.child(name, layer="Ignore Raycast", position=[px, DECK_Y + 1.5, pz])
        z.add("BoxCollider", isTrigger=True, size=[44.0, 5.0, 20.0])
        z.add("PlayerTriggerEnter", obj=panel)
    return ship


# ---- the winch ------------------------------------------------------------------------------------

def build_winch(s, W, H, click):
    site = Site(W, "HarbourRoad", 0.76, -20.0)
    root = s.entity("Winch", position=site.at(0, 0), rotation=site.rot())
    ground_y = root.position[1]
    anchor = root.child("WinchHelicopter", position=[0, 17.0, 0])
    _helicopter_model(anchor)
    hook = anchor.child("Hook", position=[0, -1.5, 0.4])
    load = root.child("WinchLoad", position=[0, 7.0, 0.4])
    box(load, "Crate", m("act_wood"), (0, 0, 0), (1.6, 1.6, 1.6))
    for k, zz in enumerate((-0.81, 0.81)):
        box(load, "Band%d" % k, m("act_metal"), (0, 0, zz), (1.64, 1.64, 0.08), shadows=0)
    load.add("Rigidbody", mass=300, drag=0.2, angularDrag=0.5)
    load.add("BoxCollider", size=[1.6, 1.6, 1.6])
    load.add("LineRenderer", useWorldSpace=True, startWidth=0.06, endWidth=0.06, startColor=[0.1, 0.1, 0.1, 1],
             endColor=[0.1, 0.1, 0.1, 1])
    w = load.add("winch", winchForce=10000, liftSpeed=4, lowerSpeed=4, Helicopter=hook)
    # A pad of concrete under it.
    pad = root.child("Pad", position=[0, -0.15, 0])
    box(pad, "Slab", m("act_deck"), (0, 0, 0), (12.0, 0.4, 12.0), shadows=0)
    # The buttons, shown while the car is at the winch.
    panel = ui.panel(H.scene_ui, "WinchPanel", "mr", (-160, -20), (300, 220), DARK, active=False, pivot=(1, 0.5))
    ui.label(panel, "Title", "WINCH", "tc", (0, -10), (280, 28), 22, ui.ORANGE, ui.CENTRE, True, pivot=(0.5, 1))
    ui.label(panel, "Hint", "hold to pull up or let down", "tc", (0, -40), (280, 22), 16, ui.DIM, ui.CENTRE,
             pivot=(0.5, 1))
    _hold_button(panel, "Up", "UP", "tl", (14, -72), (130, 64), [call(load, "winch.WinchUpPressed")],
                 [call(load, "winch.WinchUpReleased")], ui.GREEN, pivot=(0, 1))
    _hold_button(panel, "Down", "DOWN", "tr", (-14, -72), (130, 64), [call(load, "winch.WinchDownPressed")],
                 [call(load, "winch.WinchDownReleased")], ui.BLUE, pivot=(1, 1))
    _button(panel, "Cut", "CUT THE ROPE", "bc", (0, 14), (272, 56), [call(load, "winch.WinchBreak")], ui.RED, click,
            18, pivot=(0.5, 0))
    zone = root.child("WinchZone", layer="Ignore Raycast", position=[-8.0, 2.0, 0])
    zone.add("BoxCollider", isTrigger=True, size=[30.0, 6.0, 30.0])
    zone.add("PlayerTriggerEnter", obj=panel)
    del ground_y, w
    return root


# ---- trailers -------------------------------------------------------------------------------------

def trailer_prefab(name, flat):
    """A single-axle trailer 3.6 m long (a box or a flat bed) on a raycast-wheel chassis
    with no engine, its hitch on the drawbar's tip and a jockey wheel under it."""
    from kcgen.scene import Prefab
    p = Prefab()
    root = p.entity(name, tag="Trailer")
    body_y = 0.62
    if flat:
        box(root, "Bed", m("act_wood"), (0, body_y + 0.08, 0), (1.9, 0.16, 3.6))
        for side in (-1, 1):
            box(root, "Side%d" % side, m("act_metal"), (side * 0.93, body_y + 0.3, 0), (0.06, 0.3, 3.6))
    else:
        box(root, "Box", m("act_trailer"), (0, body_y + 0.65, 0), (1.9, 1.3, 3.6))
        box(root, "Floor", m("act_metal"), (0, body_y + 0.02, 0), (1.94, 0.06, 3.64))
    box(root, "Drawbar", m("act_metal"), (0, body_y - 0.08, 2.35), (0.14, 0.12, 1.3))
    box(root, "Coupler", m("act_dark"), (0, body_y - 0.06, 3.0), (0.18, 0.16, 0.2))
    hitch = root.child("Hitch", position=[0, body_y - 0.1, 3.05])
    cyl_y(root, "Jockey", m("act_dark"), (0, 0.3, 2.8), 0.08, 0.6)
    wheels = []
    for side, nm in ((-1, "WheelL"), (1, "WheelR")):
        piv = root.child(nm, position=[side * 1.05, 0.34, -0.2])
        prim(piv, "Tyre", "Cylinder", m("act_tyre"), (0, 0, 0), (0.62, 0.12, 0.62), (0, 0, 90))
        wheels.append(dict(wheel=piv, front=False, steer=False, power=False, handbrake=False, radius=0.31))
    root.add("Rigidbody", mass=300 if flat else 420, automaticCenterOfMass=False, centerOfMass=[0, 0.55, 0.3])
    root.add("BoxCollider", size=[1.9, 0.9 if flat else 1.4, 3.6], center=[0, body_y + (0.45 if flat else 0.7), 0])
    # The jockey wheel's foot, which the trailer rests on when unhitched.
    foot = root.child("JockeyFoot", position=[0, 0.16, 2.8])
    foot.add("SphereCollider", radius=0.16)
    root.add("VehicleController", wheels=wheels, registerAsPlayerVehicle=False, canControl=False, engineTorque=0,
             maxSpeed=200, brakeForce=0, handbrakeForce=0, suspensionRestLength=0.2, fuelConsumption=0)
    root.add("TrailerHitch", Hitch=hitch, reach=2.5, swingLimit=80)
    return p


def build_trailers(s, W, H, click):
    site = Site(W, "HarbourRoad", 0.66, 20.0)
    yard = s.entity("TrailerYard", position=site.at(0, 0), rotation=site.rot())
    # The yard's fence on three sides, open to the road through its gate.
    fence = group(yard, "Fence")
    for k, (x, z, sx, sz) in enumerate(((0, 11, 22, 0.2), (0, -11, 22, 0.2), (11, 0, 0.2, 22))):
        box(fence, "Rail%d" % k, m("act_white"), (x, 0.9, z), (sx, 0.12, sz), shadows=0)
        box(fence, "Board%d" % k, m("act_wood"), (x, 0.5, z), (sx, 0.5, sz))
        f = fence.child("Collider%d" % k, position=[x, 0.6, z])
        f.add("BoxCollider", size=[sx, 1.2, max(sz, 0.3)] if sx > 1 else [max(sx, 0.3), 1.2, sz])
    for k, z in enumerate((-11, -4.5, 4.5, 11)):
        box(fence, "Post%d" % k, m("act_dark"), (-11, 0.7, z), (0.25, 1.4, 0.25))
    for k, z in enumerate((-11, 11)):
        fence.child("EndCollider%d" % k, position=[-11, 0.6, z * 0.795]).add("BoxCollider", size=[0.3, 1.2, 4.5])
    # The gate: two leaves that swing open while a car is in front of them.
    gate = group(yard, "Gate", pos=(-11, 0, 0))
    gates = []
    for side in (-1, 1):
        hinge = group(gate, "Leaf%s" % ("N" if side > 0 else "S"), pos=(0, 0, side * 4.4), rot=(0, 180 if side > 0 else 0, 0))
        hinge.add("Animator", controller=ctl("gate"))
        box(hinge, "Bar", m("act_yellow"), (0, 0.9, -2.2), (0.12, 0.12, 4.3))
        box(hinge, "Low", m("act_yellow"), (0, 0.4, -2.2), (0.12, 0.12, 4.3), shadows=0)
        hinge.child("Collider", position=[0, 0.65, -2.2]).add("BoxCollider", size=[0.15, 0.7, 4.3])
        gates.append(hinge.get("Animator"))
    for k, a in enumerate(gates):
        # Clear of the road's near lane: the traffic passing by leaves it shut.
        z = gate.child("OpenZone%d" % k, layer="Ignore Raycast", position=[0.0, 1.5, 0])
        z.add("BoxCollider", isTrigger=True, size=[10.0, 3.0, 10.0])
        z.add("Open_Gate", animator=a)
    # The sign.
    sign = yard.child("Sign", position=[-12.5, 0, -7.5], rotation=[0, -90, 0])
    box(sign, "Pole", m("act_dark"), (0, 1.4, 0), (0.15, 2.8, 0.15))
    box(sign, "Board", m("act_hull"), (0, 2.9, 0), (3.4, 1.0, 0.1))
    sign.child("Text", position=[0, 2.9, -0.07], rotation=[0, 180, 0]).add(
        "TextMesh", text="TRAILERS", fontSize=48, characterSize=0.12, anchor=4, color=[1, 1, 1, 1])

    # The templates.
    box_tpl = "%s/trailer_box.json" % PREFABS
    flat_tpl = "%s/trailer_flat.json" % PREFABS
    W.prefabs += [(box_tpl, trailer_prefab("BoxTrailer", False)), (flat_tpl, trailer_prefab("FlatTrailer", True))]
    point = yard.child("TrailerPoint", position=[3.0, 0.6, 0])
    spawn = yard.child("TrailerSpawner")
    spawn.add("SpawnTrailers", Trailer1=asset(box_tpl), Trailer2=asset(flat_tpl), Point=point)
    # While a trailer stands on the spawn point the spawner is off.
    busy = yard.child("SpawnZone", layer="Ignore Raycast", position=[3.0, 1.5, 0])
    busy.add("BoxCollider", isTrigger=True, size=[4.0, 3.0, 5.0])
    busy.add("ScriptActivator", script=spawn)
    # A parked trailer appears in the yard's corner when something drives in.
    parked = yard.child("ParkedTrailer", position=[7.0, 0.0, 7.5], rotation=[0, 90, 0], active=False)
    box(parked, "Box", m("act_trailer"), (0, 1.27, 0), (1.9, 1.3, 3.6))
    for side in (-1, 1):
        prim(parked, "Tyre%d" % side, "Cylinder", m("act_tyre"), (side * 1.05, 0.34, -0.2), (0.62, 0.12, 0.62),
             (0, 0, 90))
    parked.add("BoxCollider", size=[1.9, 1.8, 3.6], center=[0, 1.0, 0])
    show = yard.child("ParkedZone", layer="Ignore Raycast", position=[0, 1.5, 0])
    show.add("BoxCollider", isTrigger=True, size=[20.0, 3.0, 20.0])
    show.add("ActiveTow", Trailer=parked)

    # The HUD: the spawn buttons while the car is in the yard, the hitch button always.
    panel = ui.panel(H.scene_ui, "TrailerPanel", "mr", (-160, -20), (300, 200), DARK, active=False, pivot=(1, 0.5))
    ui.label(panel, "Title", "TRAILER YARD", "tc", (0, -10), (280, 28), 22, ui.ORANGE, ui.CENTRE, True,
             pivot=(0.5, 1))
    ui.label(panel, "Hint", "tow one to the green zone", "tc", (0, -40), (280, 22), 16, ui.DIM, ui.CENTRE,
             pivot=(0.5, 1))
    _button(panel, "Spawn1", "BOX TRAILER", "bc", (0, 74), (272, 48), [call(spawn, "SpawnTrailers.Spawn1")],
            ui.BLUE, click, 18, pivot=(0.5, 0))
    _button(panel, "Spawn2", "FLATBED", "bc", (0, 16), (272, 48), [call(spawn, "SpawnTrailers.Spawn2")], ui.GREY,
            click, 18, pivot=(0.5, 0))
    zone = yard.child("ButtonZone", layer="Ignore Raycast", position=[-4.0, 1.5, 0])
    zone.add("BoxCollider", isTrigger=True, size=[34.0, 3.0, 26.0])
    zone.add("PlayerTriggerEnter", obj=panel)
    tow = ui.node(H.scene_ui, "TowControls", "bc", (0, 140), (200, 52), pivot=(0.5, 0))
    hitch = _button(tow, "HitchButton", "HITCH", "mc", (0, 0), (200, 52), [], ui.ORANGE, click, 20, active=False)
    hitch.get("Button").fields["onClick"].append(call(tow, "TrailerTow.Toggle"))
    tow.add("TrailerTow", Button=hitch, Label=hitch.find("Label").get("Text"))

    # The target: a green zone by another road; a trailer brought there goes back to the yard.
    tsite = Site(W, "SouthRoad", 0.27, -16.0)
    target = s.entity("TrailerTarget", position=tsite.at(0, 0), rotation=tsite.rot())
    mark = target.child("Marker", position=[0, 0.05, 0], rotation=[90, 0, 0], scale=[10, 10, 1])
    render(mark, m("act_target"), primitive="Quad", shadows=0, receive=False)
    for k, (x, z) in enumerate(((-5, -5), (-5, 5), (5, -5), (5, 5))):
        box(target, "Cone%d" % k, m("act_yellow"), (x, 0.45, z), (0.4, 0.9, 0.4), shadows=0)
    sign = target.child("Sign", position=[0, 3.2, 5.2], rotation=[0, 180, 0])
    sign.add("TextMesh", text="TRAILER DROP", fontSize=48, characterSize=0.14, anchor=4, color=[0.3, 1, 0.4, 1])
    back = yard.child("TrailerReturn", position=[3.0, 0.6, -6.0])
    goal = target.child("TargetZone", layer="Ignore Raycast", position=[0, 1.5, 0])
    goal.add("BoxCollider", isTrigger=True, size=[10.0, 3.0, 10.0])
    goal.add("TargetTrailerPoint", respawnPoint=back)
    return yard


# ---- zones and timers -------------------------------------------------------------------------------

def build_zones(s, W, H, heli_button, drone_button):
    root = s.entity("ActivityZones")
    site = Site(W, "HarbourRoad", 0.6, 9.5)
    # Street lamps that go dark for good when a car knocks them.
    for k, lz in enumerate((-24.0, 0.0, 24.0)):
        lamp = root.child("BreakableLamp%d" % k, position=site.at(0, lz), rotation=site.rot(-90))
        cyl_y(lamp, "Pole", m("act_metal"), (0, 2.5, 0), 0.16, 5.0)
        box(lamp, "Arm", m("act_metal"), (0, 4.95, 0.6), (0.1, 0.1, 1.3))
        lights = lamp.child("Lights")
        box(lights, "Glow", m("act_lamp_glow"), (0, 4.85, 1.2), (0.4, 0.12, 0.5), shadows=0)
        point_light(lights, "Light", (0, 4.6, 1.2), (1.0, 0.85, 0.6), 1.2, 14)
        lamp.add("BoxCollider", size=[0.3, 5.0, 0.3], center=[0, 2.5, 0])
        lamp.add("LampsDisableLight", Lights=lights)
    # Barrels by the yard that explode when a car drives into them.
    ysite = Site(W, "HarbourRoad", 0.66, 20.0)
    for k, (lx, lz) in enumerate(((-9.0, 13.5), (-7.5, 14.2), (-8.2, 12.4))):
        b = root.child("ExplosiveBarrel%d" % k, position=ysite.at(lx, lz))
        barrel = b.child("Barrel")
        cyl_y(barrel, "Drum", m("act_red"), (0, 0.45, 0), 0.6, 0.9)
        box(barrel, "Band", m("act_yellow"), (0, 0.62, 0), (0.62, 0.08, 0.62), shadows=0)
        # A drum a car knocks over (it goes off as the car reaches it).
        barrel.add("Rigidbody", mass=40)
        barrel.add("BoxCollider", size=[0.56, 0.9, 0.56], center=[0, 0.45, 0])
        src = b.add("AudioSource", clip="@sounds/explosion.wav", playOnAwake=False, volume=1.0, spatialBlend=1.0,
                    minDistance=10, maxDistance=300)
        fx = b.child("Explosion", position=[0, 0.6, 0])
        ps = fx.add("ParticleSystem", loop=False, playOnAwake=False, duration=0.6, startLifetime=1.2, startSpeed=7.0,
                    startSize=1.4, startColor=[1.0, 0.55, 0.12, 0.9], gravityModifier=-0.2, maxParticles=120,
                    rateOverTime=160, shapeAngle=90, shapeRadius=0.4)
        zone = b.child("Zone", layer="Ignore Raycast", position=[0, 0.6, 0])
        zone.add("BoxCollider", isTrigger=True, size=[1.6, 1.4, 1.6])
        zone.add("ExploOnCollision", lifetime=3, zvuk=src, OBj=barrel, ExploEffects=ps)
    # The town's no-fly zone: neither the helicopter nor the drone can be called here.
    note = ui.panel(H.scene_ui, "NoFlyNotice", "tc", (0, -140), (420, 56), [0.5, 0.08, 0.06, 0.88], active=False,
                    pivot=(0.5, 1))
    ui.label(note, "Text", "NO-FLY ZONE: NO HELICOPTER OR DRONE", "mc", (0, 0), (400, 36), 18, ui.WHITE, ui.CENTRE, True)
    (cx, cz) = P.NODES["Church"]
    nf = root.child("TownNoFlyZone", layer="Ignore Raycast", position=[cx - 60, 20.0, cz - 50])
    nf.add("BoxCollider", isTrigger=True, size=[150.0, 60.0, 110.0])
    nf.add("NoFlyZone", RestrictedFly=note, HeliButton=heli_button)
    nf.add("NoFlyZone", RestrictedFly=note, HeliButton=drone_button)
    return root


# ---- the drone ------------------------------------------------------------------------------------

def build_drone(s, W, H, cam_c, sky, spawner, click):
    dock = s.entity("DroneDock")
    dock.add("FollowTarget", Target=spawner, offset=[0, 2.5, 0])
    drone = s.entity("Drone", active=False, position=[0, 60, 0])
    box(drone, "Body", m("act_drone"), (0, 0, 0), (0.34, 0.12, 0.42))
    box(drone, "Lens", m("act_glass"), (0, -0.04, 0.22), (0.1, 0.08, 0.06), shadows=0)
    rotors = []
    for k, (x, z) in enumerate(((-0.32, 0.32), (0.32, 0.32), (-0.32, -0.32), (0.32, -0.32))):
        box(drone, "Arm%d" % k, m("act_dark"), (x / 2, 0, z / 2), (0.05, 0.04, 0.46), rot=(0, 45 if x * z > 0 else -45, 0),
            shadows=0)
        r = drone.child("Rotor%d" % k, position=[x, 0.07, z])
        box(r, "Blade", m("act_dark"), (0, 0, 0), (0.34, 0.01, 0.04), shadows=0)
        rotors.append(r)
    drone.add("Rigidbody", mass=1.4, useGravity=False, drag=0.1, angularDrag=0.9)
    drone.add("BoxCollider", size=[0.8, 0.16, 0.8])
    drone.add("AudioSource", clip="@sounds/drone_loop.wav", loop=True, playOnAwake=True, volume=0.7, spatialBlend=1.0,
              minDistance=3, maxDistance=80)
    ctrl = drone.add("DroneController", rotors=rotors)
    splash = _dust(drone, "WaterSplash", (0, 0, 0), colour=(0.8, 0.9, 1.0, 0.6), rate=30, size=0.6)
    sparks = _dust(drone, "ElectricDamage", (0, 0.1, 0), colour=(0.6, 0.8, 1.0, 0.9), rate=25, size=0.15)
    glitch_sound = drone.child("GlitchSound", active=False)
    glitch_sound.add("AudioSource", clip="@sounds/glitch_loop.wav", loop=True, playOnAwake=True, volume=0.6)
    view = s.entity("DroneCamera", active=False)
    view.add("Camera", fieldOfView=62, nearClipPlane=0.1, farClipPlane=700, depth=0, clearFlags=3,
             cullingMask=[n for n in _all_layers() if n not in ("UI_mapa", "MaxiMap")])
    view.add("DroneCamera", target=drone)
    view.add("PostProcessing", enabled=False, profile=asset(POSTFX + "/drone_glitch.post"))
    view.add("AudioListener")
    _sky_child(view, "DroneSkyCamera")

    # The drone's controls: two sticks of hold buttons, the signal bars, the land button.
    dc = ui.screen_canvas(s, "DroneCanvas", sorting_order=3, active=False)
    src = dc.add("AudioSource", playOnAwake=False, volume=0.8)
    dc.add("ButtonSound", Source=src, Clips=["@sounds/ui_click.wav"])
    dclick = call(dc, CLICK, 0)
    op = "DroneController."

    def stick(name, x, labels, ops):
        pad = ui.node(dc, name, "bl" if x < 0 else "br", (24 if x < 0 else -24, 24), (300, 300),
                      pivot=(0, 0) if x < 0 else (1, 0))
        for (text, pos, o, v) in zip(labels, ((0, 100), (0, -100), (-100, 0), (100, 0)), ops, (1, -1, -1, 1)):
            _hold_button(pad, text.replace(" ", ""), text, "mc", pos, (96, 96), [call(drone, op + o, float(v))],
                         [call(drone, op + o, 0.0)], [0.1, 0.11, 0.14, 0.6], 16)
        return pad

    stick("LeftStick", -1, ["UP", "DOWN", "TURN L", "TURN R"], ["SetClimbInput", "SetClimbInput", "SetYawInput",
                                                                 "SetYawInput"])
    stick("RightStick", 1, ["FWD", "BACK", "LEFT", "RIGHT"], ["SetPitchInput", "SetPitchInput", "SetRollInput",
                                                               "SetRollInput"])
    bars = ui.panel(dc, "SignalBars", "tr", (-16, -16), (190, 64), DARK, pivot=(1, 1))
    ui.label(bars, "Title", "SIGNAL", "ml", (12, 0), (70, 24), 16, ui.DIM, ui.LEFT, True, pivot=(0, 0.5))
    bar_e = []
    for k in range(5):
        h = 10 + 8 * k
        bar_e.append(ui.panel(bars, "Bar%d" % (k + 1), "bl", (86 + 18 * k, 12), (12, h), [0.35, 0.95, 0.45, 1],
                              pivot=(0, 0)))
    low = ui.label(dc, "LowSignal", "LOW SIGNAL - FLY BACK", "tc", (0, -20), (520, 36), 24, [1, 0.5, 0.2, 1],
                   ui.CENTRE, True, pivot=(0.5, 1), active=False)
    water = ui.panel(dc, "WaterStatus", "mc", (0, 60), (460, 90), [0.05, 0.1, 0.2, 0.9], active=False)
    ui.label(water, "Text", "THE DRONE FELL IN THE WATER", "mc", (0, 0), (440, 36), 22, ui.WHITE, ui.CENTRE, True)
    land = _button(dc, "Land", "BACK TO CAR", "tl", (16, -16), (190, 56), [], ui.ORANGE, dclick, 18, pivot=(0, 1))
    fix = _button(dc, "FixButton", "FIX THE DRONE", "mc", (0, -30), (260, 60), [], ui.GREEN, dclick, 20, active=False)
    fix.get("Button").fields["onClick"].append(call(drone, "DroneDistanceLimit.FixAndRespawn"))
    drone.add("DroneDistanceLimit", DroneSamOSebe=drone, distanceLimit=70, GlitchEffect=50, LowSignal=40,
              SignalBar5=10, SignalBar4=30, SignalBar3=40, SignalBar2=50, SignalBar1=60,
              GlitchSoundEffect=glitch_sound, RespawnPoint=dock, DroneEffect=view, LowSingalText=low,
              WaterDroneStatus=water, SignalBars=bars, Bar5=bar_e[4], Bar4=bar_e[3], Bar3=bar_e[2], Bar2=bar_e[1],
              Bar1=bar_e[0], FixButton=fix, DroneWaterSplash=splash, DroneElectricDamage=sparks)
    del ctrl
    launcher = s.entity("DroneLauncher")
    launch = _button(H.scene_ui, "DroneButton", "DRONE", "tr", (-412, -76), (124, 52), [], DARK_BTN, click, 20,
                     pivot=(1, 1))
    launch.get("Button").fields["onClick"].append(call(launcher, "DroneLauncher.Launch"))
    land.get("Button").fields["onClick"].append(call(launcher, "DroneLauncher.Land"))
    launcher.add("DroneLauncher", Drone=drone, DroneView=view, MainCamera=cam_c, WorldSkyCamera=sky, DroneUI=dc,
                 LaunchButton=launch, UI=H.canvas, launchHeight=2.5)
    drone.launch_button = launch
    # Water the drone falls into: just under the channel's and the lake's surfaces.
    wet = s.entity("DroneWater", layer="Water")
    ch = wet.child("ChannelSurface", tag="Water", layer="Water", position=[P.channel_x(0), P.SEA - 0.45, 0])
    ch.add("BoxCollider", isTrigger=True, size=[2 * P.CHANNEL_HALF + 16, 1.0, P.SIZE + 200])
    lk = P.LAKE
    lake = wet.child("LakeSurface", tag="Water", layer="Water", position=[lk["cx"], P.LAKE_LEVEL - 0.45, lk["cz"]])
    lake.add("BoxCollider", isTrigger=True, size=[lk["rx"] * 2, 1.0, lk["rz"] * 2])
    return drone


# ---- everything -----------------------------------------------------------------------------------

def build(s, W, out, H, cam, cam_c, sky, spawner):
    """All the activities into the scene s (W: the map's geometry, H: the HUD's handles,
    cam/cam_c: the driving camera's object and Camera, sky: its sky camera's object,
    spawner: the CarSpawner's object). The trailers' templates go to W.prefabs."""
    W.controllers += write_assets(out)
    click = call(H.canvas, CLICK, 0)
    heli, heli_button = build_helicopter(s, W, H, cam, sky, click)
    build_ferry(s, W, H, cam, sky, click)
    build_winch(s, W, H, click)
    build_trailers(s, W, H, click)
    drone = build_drone(s, W, H, cam_c, sky, spawner, click)
    build_zones(s, W, H, heli_button, drone.launch_button)
    traffic.build(s, W, cam)


# The objects build() puts at the scene's root, and the HUD's parts it adds.
ROOTS = ["HelicopterDropPoints", "HelperHelicopter", "Ferry", "ShipSkyCamera", "PierBarriers", "FerryCanvas",
         "FerryZones", "Winch", "TrailerYard", "TrailerTarget", "DroneDock", "Drone", "DroneCamera", "DroneCanvas",
         "DroneLauncher", "DroneWater", "ActivityZones", "TrafficLanes"]
HUD_PARTS = ["HelicopterButton", "DroneButton", "FerryQuestion", "OldPierPanel", "NewPierPanel", "WinchPanel",
             "TrailerPanel", "TowControls", "NoFlyNotice"]
CANVAS_PARTS = ["ShipTravelUI"]


def leave_out(s):
    """Takes the activities and the traffic lanes out of a scene built by the map's
    builder (a corner of the map that has no room for them); returns what it took out.
    The traffic generator stays, with no lanes to drive."""
    gone = [e for e in s.roots if e.name in ROOTS]
    s.roots = [e for e in s.roots if e.name not in ROOTS]
    canvas = next(e for e in s.roots if e.name == "DriveCanvas")
    controls = canvas.find("SceneControls")
    gone += [c for c in controls.children if c.name in HUD_PARTS] + [c for c in canvas.children
                                                                      if c.name in CANVAS_PARTS]
    controls.children = [c for c in controls.children if c.name not in HUD_PARTS]
    canvas.children = [c for c in canvas.children if c.name not in CANVAS_PARTS]
    cam = next(e for e in s.roots if e.name == "Main Camera")
    cam.get("TrafficGenerator").set(paths=[], maxCars=0)
    return gone
