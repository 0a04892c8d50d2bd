"""The map's parts of the car's condition: the HUD's damage panel ("CarDamageStatus", one
indicator per detachable part, which otvaranie finds by name and tints) and the car wash
on the town service point's forecourt (CarWashManager runs its animation while a car is
inside: the gates come down, the brushes turn and the water, a volume tagged "Water",
washes the dirt off)."""
from kcgen import ui
from kcgen.anim import clip, controller, curve, eased_keys, when
from kcgen.objects import box, cyl_y, solid_box
from kcgen.scene import asset

from . import props as pr

ANIM = "animations/freeroam"
MAT = "materials/freeroam"
WASH_CONTROLLER = ANIM + "/carwash.controller.json"

# Where the wash stands: on this service point's forecourt, this far to the left of the
# canopy (metres along the site's right-hand direction).
WASH_SITE = "Town Service"
WASH_OFFSET = -13.5

# The detachable parts' indicators: name, place on the panel's car outline, size.
INDICATORS = (("HoodHit", (0, 30), (40, 22)), ("FLHit", (-28, 14), (8, 30)), ("FRHit", (28, 14), (8, 30)),
              ("TrunkHit", (0, -30), (40, 18)), ("FrontHit", (0, 47), (48, 6)), ("RearHit", (0, -47), (48, 6)))


def _mat(name):
    return asset("%s/%s.mat" % (MAT, name))


def build_damage_panel(parent, dark):
    """The damage panel: the car's outline with one indicator per part, untinted until a
    part suffers; the panel pulses ("CarStatusDamageShow") at every stage. Returns the
    indicators (the spawner clears them when the car is replaced)."""
    dmg = ui.panel(parent, "CarDamageStatus", "tl", (16, -80), (124, 150), dark, pivot=(0, 1))
    pulse = [[0, [1, 1, 1]], [0.12, [1.1, 1.1, 1]], [0.3, [1, 1, 1]], [0.42, [1.06, 1.06, 1]], [0.6, [1, 1, 1]]]
    ctl = controller([{"name": "Idle", "clip": clip("Idle", [curve("localScale", [[0, [1, 1, 1]]])], 0.1)},
                      {"name": "CarStatusDamageShow", "clip": clip("CarStatusDamageShow",
                                                                   [curve("localScale", pulse)], 0.6)}],
                     "Idle", [], [{"from": "CarStatusDamageShow", "to": "Idle", "exitTime": 1.0}])
    dmg.add("Animator", controller=asset(ANIM + "/damage_panel.controller.json"))
    ui.label(dmg, "Title", "DAMAGE", "tc", (0, -8), (120, 22), 16, ui.DIM, ui.CENTRE, True, pivot=(0.5, 1))
    car = ui.panel(dmg, "Car", "bc", (0, 12), (48, 100), [0.3, 0.32, 0.36, 1], pivot=(0.5, 0))
    parts = [ui.panel(car, nm, "mc", pos, size, [1, 1, 1, 0]) for nm, pos, size in INDICATORS]
    return parts, {"damage_panel": ctl}


def write_controllers(out, controllers):
    for name, doc in controllers.items():
        out.json("%s/%s.controller.json" % (ANIM, name), doc)


def write_materials(out):
    M = MAT + "/"
    out.json(M + "carwash_wall.mat", {"shader": "Standard", "properties": {
        "_Color": [0.86, 0.88, 0.9, 1], "_Glossiness": 0.3}})
    out.json(M + "carwash_trim.mat", {"shader": "Standard", "properties": {
        "_Color": [0.12, 0.45, 0.85, 1], "_Glossiness": 0.5}})
    out.json(M + "carwash_gate.mat", {"shader": "Standard", "properties": {
        "_Color": [0.95, 0.62, 0.12, 1], "_Glossiness": 0.4, "_Metallic": 0.3}})
    out.json(M + "carwash_brush.mat", {"shader": "Standard", "properties": {
        "_Color": [0.15, 0.55, 0.95, 1], "_Glossiness": 0.1}})
    out.json(M + "carwash_water.mat", {"shader": "Particles/Alpha Blended", "properties": {
        "_TintColor": [0.75, 0.88, 1.0, 0.55]}})


def _wash_controller(gate_up, gate_down, gate_z):
    """"ON" brings the gates down and turns the brushes and the water on; off lifts the
    gates and stops them. The gates stand gate_z metres ahead of and behind the centre."""
    def gates(a, b):
        return [curve("localPosition", eased_keys([[0, a, z], [0, b, z]], [0, 1.2]), path)
                for path, z in (("GateFront", gate_z), ("GateRear", -gate_z))]

    def water(on):
        c = curve("active", [[0, 1 if on else 0]], "Spray")
        c["interpolation"] = "step"
        return c

    def brushes(turning):
        keys = [[0.25 * k, [0, 120 * k if turning else 0, 0]] for k in range(4 if turning else 1)]
        return [curve("localRotation", keys, "BrushL"),
                curve("localRotation", [[t, [0, -a[1], 0]] for t, a in keys], "BrushR")]

    states = [("Idle", gates(gate_up, gate_up) + brushes(False) + [water(False)], 0.1, False),
              ("Closing", gates(gate_up, gate_down) + brushes(False) + [water(True)], 1.2, False),
              ("Washing", gates(gate_down, gate_down) + brushes(True) + [water(True)], 0.75, True),
              ("Opening", gates(gate_down, gate_up) + brushes(False) + [water(False)], 1.2, False)]
    return controller(
        [dict(name=n, clip=clip(n, curves, length, loop=loop), **({"loop": True} if loop else {}))
         for n, curves, length, loop in states],
        "Idle", [{"name": "ON", "type": "bool"}],
        [{"from": "Idle", "to": "Closing", "conditions": when("ON")},
         {"from": "Opening", "to": "Closing", "conditions": when("ON")},
         {"from": "Closing", "to": "Washing", "exitTime": 1.0},
         {"from": "Closing", "to": "Opening", "conditions": when("ON", False)},
         {"from": "Washing", "to": "Opening", "conditions": when("ON", False)},
         {"from": "Opening", "to": "Idle", "exitTime": 1.0}])


def build_car_wash(s, W):
    """The car wash beside the town service point's canopy: a drive-through bay (the car
    enters from the road side), returns its entity and its controller's document."""
    name, x, y, z, heading, rad, _top = next(site for site in W.service_sites if site[0] == WASH_SITE)
    rx, rz = pr._rot(1, 0, heading)
    cx, cz = x + rx * WASH_OFFSET, z + rz * WASH_OFFSET
    half_len, half_wide, height = 5.5, 3.2, 4.2
    wash = s.entity("CarWash", position=[round(cx, 3), round(y, 3), round(cz, 3)], rotation=[0, round(heading, 3), 0])
    anim = wash.add("Animator", controller=asset(WASH_CONTROLLER))
    for side in (-1, 1):
        solid_box(wash, "Wall" + ("R" if side > 0 else "L"), _mat("carwash_wall"),
                  (side * half_wide, height / 2, 0), (0.3, height, 2 * half_len))
        box(wash, "Stripe" + ("R" if side > 0 else "L"), _mat("carwash_trim"),
            (side * (half_wide + 0.16), 1.2, 0), (0.03, 0.5, 2 * half_len - 0.4), shadows=0)
    box(wash, "Roof", _mat("carwash_wall"), (0, height + 0.15, 0), (2 * half_wide + 0.6, 0.3, 2 * half_len + 0.6))
    box(wash, "Fascia", _mat("carwash_trim"), (0, height - 0.3, half_len + 0.05), (2 * half_wide + 0.3, 0.6, 0.1),
        shadows=0)
    sign = wash.child("Sign", position=[0, height - 0.3, half_len + 0.12], rotation=[0, 180, 0])
    sign.add("TextMesh", text="CAR WASH", fontSize=48, characterSize=0.1, anchor=4, color=[1, 1, 1, 1])
    gate_up, gate_down = 3.55, 2.6
    for nm, zz in (("GateFront", half_len - 0.2), ("GateRear", -(half_len - 0.2))):
        g = wash.child(nm, position=[0, gate_up, zz])
        box(g, "Panel", _mat("carwash_gate"), (0, 0, 0), (2 * half_wide - 0.4, 1.1, 0.06))
        for k in range(3):
            box(g, "Slat%d" % k, _mat("carwash_wall"), (0, -0.35 + 0.35 * k, 0.035), (2 * half_wide - 0.5, 0.05, 0.01),
                shadows=0)
    for nm, xx in (("BrushL", -half_wide + 0.85), ("BrushR", half_wide - 0.85)):
        b = wash.child(nm, position=[xx, 1.4, 0])
        cyl_y(b, "Core", _mat("carwash_brush"), (0, 0, 0), 0.9, 2.6)
        for k in range(4):
            box(b, "Bristles%d" % k, _mat("carwash_trim"), (0, 0, 0), (1.1, 2.4, 0.08), rot=(0, 45 * k, 0), shadows=0)
    spray = wash.child("Spray", active=False)
    for k, zz in enumerate((-2.5, 0.0, 2.5)):
        jet = spray.child("Jet%d" % k, position=[0, height - 0.2, zz], rotation=[90, 0, 0])
        jet.add("ParticleSystem", materials=[_mat("carwash_water")], playOnAwake=True, loop=True, duration=1,
                startLifetime=0.9, startSpeed=4.0, startSize=0.18, rateOverTime=70, maxParticles=80, shapeAngle=35,
                shapeRadius=1.2, gravityModifier=0.6, simulationSpace=1, shadowCastingMode=0)
    spray.add("AudioSource", clip="@sounds/carwash_loop.wav", loop=True, playOnAwake=True, volume=0.7,
              spatialBlend=1.0, minDistance=4, maxDistance=50)
    water = spray.child("Water", tag="Water", layer="Ignore Raycast", position=[0, 1.4, 0])
    water.add("BoxCollider", isTrigger=True, size=[2 * half_wide - 0.6, 2.8, 2 * half_len - 1.0])
    bay = wash.child("WashTrigger", layer="Ignore Raycast", position=[0, 1.5, 0])
    bay.add("BoxCollider", isTrigger=True, size=[2 * half_wide - 0.4, 3.0, 2 * half_len])
    bay.add("CarWashManager", CarWashAnim=anim)
    return wash, {"carwash": _wash_controller(gate_up, gate_down, half_len - 0.2)}


def place(s, W, out, H):
    """The scene's hook: the car wash, and the animations and materials of this module
    (the damage panel's own was built with the HUD, H)."""
    out.own(ANIM)
    _wash, controllers = build_car_wash(s, W)
    controllers.update(H.condition_controllers)
    write_controllers(out, controllers)
    write_materials(out)
