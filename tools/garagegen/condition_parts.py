"""What a player's driving template carries for the car's condition: the odometer and dirt
(TravelDistanceAndDirt, with the exhaust smoke whose colour follows the oil), the brake
discs' glow and the brake lights (RedBrakeRotor), overheating, the cooling fan and the fuel
lamps (OverheatSmoke) with their lamps on the car's canvas, the shadow option
(MeshShadowEnable), and the body parts that come off in crashes: doors, hood, trunk and
bumpers, each with a trigger that counts hits, a solid box to land on, the hinge it swings
on once loose and its break effects (otvaranie, BreakEffects).

Traffic templates carry none of it: the odometer and dirt keys and the HUD's damage
indicators belong to the player's car."""
from kcgen import ui
from kcgen.anim import bool_params, clip, controller, curve, two_state_controller, when
from kcgen.objects import box, cyl_z, group, prim, render
from kcgen.scene import asset, call, set_active

from . import cars as carlib
from .cars import _door_range, _hood_range, _trunk_range, car_mat, mat, y_top

ANIM = "animations/garage"
MAT = carlib.MAT_DIR
# The options screen's car volume works on this mixer's "volume"; the car's own sounds go
# through its "Car" group.
CAR_MIXER = asset("sounds/mixers/car.mixer.json")
SFX_MIXER = asset("sounds/mixers/sfx.mixer.json")

# Hits each part takes before it is marked damaged, swings loose and falls off.
THRESHOLDS = {
    "Hood": (2, 4, 6),
    "Trunk": (2, 4, 6),
    "FL": (3, 5, 8),
    "FR": (3, 5, 8),
    "FrontBumper": (3, 5, 7),
    "RearBumper": (3, 5, 7),
}
# Body parts weigh this much (kg) once loose; a loose part pulled harder than BREAK_FORCE
# (newtons) tears off its hinge before the last hit.
PART_MASS = {"Hood": 14, "Trunk": 12, "FL": 22, "FR": 22, "FrontBumper": 8, "RearBumper": 8}
BREAK_FORCE = 20000.0
# Only the part's trigger counts hits (a wall, a post, another car entering it); touches of
# its solid box are never counted, so one crash is not counted twice.
NO_SOLID_HITS = 1.0e9

FAN_CONTROLLER = "cooling_fan"
FAN_GUI_CONTROLLER = "cooling_fan_gui"
HOOD_CONTROLLER = "service_hood"
OIL_CONTROLLER = "oil_flow"


def _ctl(name):
    return asset("%s/%s.controller.json" % (ANIM, name))


def controllers():
    """The cooling fan's animations, on the car (the fan itself) and on its HUD lamp (the
    child "Blade"): "Still", and "Spin" round the z axis while anim1 is set; anim2 stops."""
    def fan(path):
        spin = [[0, [0, 0, 0]], [0.12, [0, 0, 120]], [0.24, [0, 0, 240]], [0.36, [0, 0, 360]]]
        states = [{"name": "Still", "clip": clip("Still", [curve("localRotation", [[0, [0, 0, 0]]], path)], 0.1)},
                  {"name": "Spin", "clip": clip("Spin", [curve("localRotation", spin, path)], 0.36, loop=True),
                   "loop": True}]
        return controller(states, "Still", bool_params(2),
                          [{"from": "Still", "to": "Spin", "conditions": when("anim1")},
                           {"from": "Spin", "to": "Still", "conditions": when("anim2")}])
    # The oil running out of the car or into it: "tecie" runs it, "koniec" (with "tecie"
    # off) ends it, "netecie" stops it.
    flow = [[0, [1, 1, 1]], [0.2, [0.7, 1, 1]], [0.4, [1, 1, 1]]]
    oil = controller(
        [{"name": "Idle", "clip": clip("Idle", [curve("localScale", [[0, [1, 0, 1]]], "Stream")], 0.1)},
         {"name": "Flowing", "clip": clip("Flowing", [curve("localScale", flow, "Stream")], 0.4, loop=True),
          "loop": True},
         {"name": "Done", "clip": clip("Done", [curve("localScale", [[0, [1, 0, 1]]], "Stream")], 0.1)}],
        "Idle", [{"name": n, "type": "bool"} for n in ("tecie", "netecie", "koniec")],
        [{"from": "Idle", "to": "Flowing", "conditions": when("tecie")},
         {"from": "Done", "to": "Flowing", "conditions": when("tecie")},
         {"from": "Flowing", "to": "Done", "conditions": when("koniec") + when("tecie", False)},
         {"from": "Flowing", "to": "Idle", "conditions": when("netecie")},
         {"from": "Done", "to": "Idle", "conditions": when("netecie")}])
    return {FAN_CONTROLLER: fan(""), FAN_GUI_CONTROLLER: fan("Blade"),
            HOOD_CONTROLLER: two_state_controller(0, -48, 0.9), OIL_CONTROLLER: oil}


def write_materials(out):
    """Each car's own brake-disc glow and exhaust smoke (RedBrakeRotor and
    TravelDistanceAndDirt change them in place, so no other car may share them), and the
    brake lamps', engine smoke's and debris' materials."""
    for c in carlib.CARS:
        key = c["key"].lower()
        out.json("%s/%s_brake_glow.mat" % (MAT, key), {"shader": "Kitcar/Glow", "properties": {
            "_Color": [0.5, 0.5, 0.52, 1], "_EmissionColor": [1.6, 0.35, 0.02, 1], "_Blend": 0}})
        out.json("%s/%s_exhaust_smoke.mat" % (MAT, key), {"shader": "Kitcar/Smoke", "properties": {
            "_TintColor": [0.51, 0.51, 0.51, 0.78]}})
    out.json(MAT + "/brake_lamp.mat", {"shader": "Standard", "keywords": ["_EMISSION"], "properties": {
        "_Color": [1, 0.08, 0.06, 1], "_EmissionColor": [2.4, 0.1, 0.05, 1]}})
    out.json(MAT + "/engine_smoke.mat", {"shader": "Kitcar/Smoke", "properties": {
        "_TintColor": [0.5, 0.5, 0.52, 0.32]}})
    out.json(MAT + "/debris.mat", {"shader": "Particles/Alpha Blended", "properties": {
        "_TintColor": [0.35, 0.35, 0.37, 0.9]}})
    out.json(MAT + "/engine_oil.mat", {"shader": "Standard", "properties": {
        "_Color": [111 / 255, 67 / 255, 29 / 255, 148 / 255], "_Glossiness": 0.9}})
    out.json(MAT + "/fan.mat", {"shader": "Standard", "properties": {"_Color": [0.12, 0.12, 0.13, 1],
                                                                   "_Glossiness": 0.3}})


def add_condition(root, c, g, i):
    """Adds everything above to the player's template whose root is root (car index i);
    its car canvas "CarCanvas" is already built."""
    canvas = root.find("CarCanvas")
    lamps = _canvas_lamps(canvas)
    brake_lights = _brake_lights(root, c, g)
    glow = car_mat(c, "brake_glow")
    for k in ("FL", "FR", "RL", "RR"):
        disc = root.find("Wheel_" + k).find("BrakeDisc")
        disc.get("MeshRenderer").set(materials=[glow])
    exhaust = _exhaust_smoke(root, c, g)
    fans, smoke, fan_sound = _engine_bay(root, c, g)

    root.add("TravelDistanceAndDirt", CarIndex=i, CheckEngineLight=lamps["CheckEngine"],
             ExhaustSmoke=car_mat(c, "exhaust_smoke"), NotificationOil=lamps["Oil"], material=car_mat(c, "body"),
             DirtMax=1.0)
    root.add("RedBrakeRotor", material=glow, BrakingLights=[brake_lights],
             EmergencyBlink=c["style"] in ("coupe", "cabrio"), ActiveSpoiler=False,
             player=root.get("VehicleController"))
    root.add("OverheatSmoke", OverHeat=lamps["OverHeat"], FuelLow=lamps["FuelLow"], EmptyTank=lamps["EmptyTank"],
             FullTank=lamps["FullTank"], CoolingFanSound=fan_sound, CoolingFanGui=lamps["Fan"], Smoke=smoke,
             CoolingFans=fans, vehicleController=root.get("VehicleController"))
    body_meshes = [root.find(n) for n in ("Body", "Cabin", "Hoods", "FrontBumpers", "RearBumpers", "SideSkirts",
                                          "DoorL", "DoorR", "Exhaust", "Plates")]
    body_meshes += [e for e in (root.find("Trunk"), root.find("Convertible")) if e is not None]
    body_meshes += [root.find("Wheel_" + k) for k in ("FL", "FR", "RL", "RR")]
    root.add("MeshShadowEnable", CarMesh=body_meshes, WheelMesh=[])
    for e in (root.find("Horn"), fan_sound):
        e.get("AudioSource").set(mixer=CAR_MIXER, mixerGroup="Car")
    canvas.get("AudioSource").set(mixer=SFX_MIXER, mixerGroup="SFX")
    hood_lift = _detachable_parts(root, c, g)
    _service_panel(canvas, root, c, i, hood_lift, lamps["ServiceButton"])
    return exhaust


# ---- the car's canvas: odometer and lamps ---------------------------------------------------------

LAMP_OFF = [0.1, 0.11, 0.14, 0.8]


def _canvas_lamps(canvas):
    """The odometer ("OdometerField") and the condition lamps, in a panel left of the
    speedometer: each lamp is a dim slot whose lit face is shown by its component."""
    p = ui.panel(canvas, "Condition", "bc", (-213, 14), (170, 112), [0.03, 0.035, 0.05, 0.7], pivot=(0.5, 0))
    p.get("Image").set(raycastTarget=False)
    ui.label(p, "OdometerCaption", "ODO", "tl", (8, -6), (40, 22), 16, ui.DIM, ui.LEFT, pivot=(0, 1))
    ui.label(p, "OdometerField", "000 000.0", "tr", (-8, -6), (110, 22), 16, ui.WHITE, ui.RIGHT, True, pivot=(1, 1))
    out = {}
    lamps = [("CheckEngine", "ENG", [1.0, 0.62, 0.08, 1]), ("Oil", "OIL", [1.0, 0.62, 0.08, 1]),
             ("OverHeat", "HOT", [0.9, 0.14, 0.1, 1]), ("Fan", "FAN", [0.25, 0.6, 0.95, 1]),
             ("FuelLow", "FUEL", [1.0, 0.62, 0.08, 1]), ("EmptyTank", "EMPTY", [0.9, 0.14, 0.1, 1]),
             ("FullTank", "FULL", [0.2, 0.68, 0.32, 1])]
    for k, (name, text, colour) in enumerate(lamps):
        col, row = k % 3, k // 3
        slot = ui.panel(p, name + "Slot", "tl", (4 + 55 * col, -32 - 26 * row), (53, 24), LAMP_OFF, pivot=(0, 1))
        slot.get("Image").set(raycastTarget=False)
        ui.label(slot, "Dim", text, "mc", (0, 0), (53, 24), 16, [0.4, 0.42, 0.46, 1], ui.CENTRE)
        lit = ui.panel(slot, name, "stretch", (0, 0), (100, 100), colour, active=False)
        lit.get("Image").set(raycastTarget=False)
        ui.label(lit, "Label", text, "mc", (0, 0), (53, 24), 16, ui.WHITE, ui.CENTRE, True)
        out[name] = lit
    # The service panel's button, beside the last lamp.
    out["ServiceButton"] = ui.button(p, "ServiceInfo", "SERVICE", "tl", (59, -84), (108, 24), [], [0.16, 0.42, 0.85, 1],
                                     16, pivot=(0, 1))
    # The fan's lamp: its blade turns while the fan runs.
    fan = out["Fan"]
    blade = ui.panel(fan, "Blade", "ml", (5, 0), (8, 3), ui.WHITE, pivot=(0.5, 0.5))
    blade.get("Image").set(raycastTarget=False)
    an = fan.add("Animator", controller=_ctl(FAN_GUI_CONTROLLER), keepStateOnDisable=True)
    fan.add("anim", animator=an)
    return out


# ---- lights, smoke and the engine bay ---------------------------------------------------------------

def _brake_lights(root, c, g):
    hw, zR = g["hw"], g["zR"]
    bl = group(root, "BrakeLights", active=False)
    ty = c["tail"] - 0.2
    for s in (1, -1):
        side = "R" if s > 0 else "L"
        box(bl, "Lamp" + side, mat("brake_lamp"), (s * hw * 0.68, ty, zR - 0.01), (0.3, 0.07, 0.05), shadows=0)
    # The third lamp, over the rear window of a hatchback or on the trunk's edge.
    if c["style"] in ("hatch", "wagon", "suv"):
        centre = (0, c["roof"] - 0.05, g["z2"] - 0.03)
    else:
        centre = (0, c["deck"] + 0.02, zR + 0.25)
    box(bl, "LampCentre", mat("brake_lamp"), centre, (0.36, 0.03, 0.03), shadows=0)
    glow = bl.child("Glow", position=[0, ty, zR - 0.5])
    glow.add("Light", type=2, color=[1, 0.08, 0.04, 1], intensity=1.6, range=3.5)
    return bl


def _exhaust_smoke(root, c, g):
    ex = root.find("Exhaust")
    smoke = ex.child("ExhaustSmoke", position=[0.38 * g["hw"] / 0.9 if c["style"] not in ("coupe", "cabrio", "suv")
                                               else 0, c["sill"] + 0.05, g["zR"] - 0.22], rotation=[0, 180, 0])
    smoke.add("ParticleSystem", materials=[car_mat(c, "exhaust_smoke")], playOnAwake=True, loop=True, duration=1,
              startLifetime=1.0, startSpeed=0.7, startSize=0.12, rateOverTime=6, maxParticles=16, shapeAngle=12,
              shapeRadius=0.03, gravityModifier=-0.03, simulationSpace=1, shadowCastingMode=0)
    return smoke


def _engine_bay(root, c, g):
    """The radiator fan behind the grille, the overheat smoke from under the hood and the
    fan's sound."""
    zF = g["zF"]
    h0, h1 = _hood_range(c, g)
    bay = group(root, "EngineBay")
    fans = group(bay, "CoolingFans", pos=(0, c["sill"] + 0.28, zF - 0.32))
    an = fans.add("Animator", controller=_ctl(FAN_CONTROLLER), keepStateOnDisable=True)
    fans.add("anim", animator=an)
    cyl_z(fans, "Hub", mat("fan"), (0, 0, 0), 0.08, 0.05, shadows=0)
    for k, a in enumerate((0, 60, 120)):
        box(fans, "Blade%d" % k, mat("fan"), (0, 0, 0), (0.34, 0.06, 0.01), rot=(0, 0, a), shadows=0)
    smoke = bay.child("Smoke", position=[0, y_top(g, (h0 + h1) / 2) + 0.05, (h0 + h1) / 2 + 0.2],
                      rotation=[-90, 0, 0], active=False)
    smoke.add("ParticleSystem", materials=[mat("engine_smoke")], playOnAwake=True, loop=True, duration=1,
              startLifetime=1.8, startSpeed=1.4, startSize=0.4, rateOverTime=30, maxParticles=70, shapeAngle=25,
              shapeRadius=0.35, gravityModifier=-0.05, simulationSpace=1, shadowCastingMode=0)
    sound = bay.child("CoolingFanSound", position=[0, c["sill"] + 0.3, zF - 0.3], active=False)
    sound.add("AudioSource", clip="@sounds/cooling_fan_loop.wav", loop=True, playOnAwake=True, volume=0.55,
              spatialBlend=1.0, minDistance=2, maxDistance=25)
    return fans, smoke, sound


# ---- detachable parts ---------------------------------------------------------------------------

def _detachable_parts(root, c, g):
    """Doors (front left and right), hood, trunk and bumpers: each keeps its place in the
    template's tree and gets what otvaranie takes apart at start and puts back when it
    comes loose."""
    W, hw, zF, zR, sill = c["W"], g["hw"], g["zF"], g["zR"], c["sill"]
    hatch = c["style"] in ("hatch", "wagon", "suv")
    # Angles about x: a negative turn lifts a part's far end ahead of its hinge, a
    # positive one lifts the end behind it (the trunk lid opening).
    # Hood: hinged at the windscreen, its trigger reaching past the nose so that a wall
    # ahead meets it.
    h0, h1 = _hood_range(c, g)
    hy0, hy1 = y_top(g, h0), y_top(g, h1)
    front = zF + 0.3
    # The hood's variants ride on a lift at its hinge, which the service panel opens while
    # the oil drains.
    hoods = root.find("Hoods")
    lift = hoods.child("HoodLift", position=[0, round(hy0, 4), round(h0, 4)])
    for v in [v for v in hoods.children if v is not lift]:
        hoods.children.remove(v)
        v.parent = lift
        v.position = [0, round(-hy0, 4), round(-h0, 4)]
        lift.children.append(v)
    an = lift.add("Animator", controller=_ctl(HOOD_CONTROLLER), keepStateOnDisable=True)
    lift.add("anim", animator=an)
    box(root.find("EngineBay"), "OilFiller", mat("engine_oil"), (0.25, hy0 - 0.12, h0 + 0.3), (0.08, 0.06, 0.08),
        shadows=0)
    _part(root.find("Hoods"), "Hood", (0, 0, 0),
          solid=((0, (hy0 + hy1) / 2 - 0.03, (h0 + h1) / 2), (W * 0.72, 0.06, h1 - h0)),
          trigger=((0, (hy0 + hy1) / 2 - 0.12, (h0 + front) / 2), (W * 0.86, 0.36, front - h0)),
          anchor=(0, hy0, h0), axis=(1, 0, 0), limits=(-60, 4))
    # Trunk: the lid (a tailgate on hatchbacks) on its pivot; its trigger past the tail.
    trunk = root.find("Trunk") or root.find("Convertible").find("TrunkLid")
    tp = trunk.position or [0, 0, 0]
    t0, t1 = _trunk_range(c, g)
    back = zR - 0.3
    lo = sill + 0.35 if hatch else c["deck"] - 0.25
    hi = c["roof"] if hatch else c["deck"] + 0.08
    _part(trunk, "Trunk", tp,
          solid=((0, (lo + hi) / 2 if hatch else c["deck"] - 0.03, (t0 + t1) / 2),
                 (W * 0.7, (hi - lo) * 0.6 if hatch else 0.06, (t1 - t0) * 0.8)),
          trigger=((0, (lo + hi) / 2, (back + t1) / 2), (W * 0.86, hi - lo, t1 - back)),
          anchor=(0, 0, 0), axis=(1, 0, 0), limits=(-4, 60))
    # Doors: hinged at their front edge; their triggers stand out from the flank.
    d0, d1 = _door_range(c, g)
    belt = c["belt"]
    for name, flag, s in (("DoorL", "FL", -1), ("DoorR", "FR", 1)):
        door = root.find(name)
        piv = door.position
        _part(door, flag, piv,
              solid=((s * (hw - 0.06), (sill + belt) / 2 + 0.02, (d0 + d1) / 2), (0.06, belt - sill - 0.1, d1 - d0 - 0.1)),
              trigger=((s * (hw + 0.06), (sill + belt) / 2 + 0.04, (d0 + d1) / 2), (0.4, belt - sill - 0.12, d1 - d0)),
              anchor=(0, 0, 0), axis=(0, 1, 0), limits=(-70, 2) if s > 0 else (-2, 70))
    # Bumpers: each hangs from its left end once loose.
    nose = y_top(g, zF - 0.05)
    fb_top = max(sill + 0.2, nose - 0.15)
    rb_top = max(sill + 0.22, c["tail"] - 0.3)
    # Angles: a positive turn about y swings the free end backwards.
    for name, flag, z, top, out, lim in (("FrontBumpers", "FrontBumper", zF + 0.02, fb_top, 1, (-75, 5)),
                                         ("RearBumpers", "RearBumper", zR - 0.02, rb_top, -1, (-5, 75))):
        low = sill + 0.04
        _part(root.find(name), flag, (0, 0, 0),
              solid=((0, (sill + top) / 2, z), (W * 0.88, top - sill, 0.16)),
              trigger=((0, (low + top) / 2, z + out * 0.12), (W * 0.98, top - low, 0.36)),
              anchor=(-W * 0.45, (sill + top) / 2, z), axis=(0, 1, 0), limits=lim)
    return lift


def _part(e, flag, pivot, solid, trigger, anchor, axis, limits):
    """One detachable part on entity e (at pivot in the car's space); the boxes are given
    in the car's space and placed in the part's."""
    def local(p):
        return [round(p[0] - pivot[0], 4), round(p[1] - pivot[1], 4), round(p[2] - pivot[2], 4)]

    # An animated door or lid would fight its hinge: the road has no use for their
    # garage animations.
    e.components = [x for x in e.components if x.type not in ("Animator", "anim")]
    e.add("BoxCollider", center=local(solid[0]), size=[round(v, 4) for v in solid[1]], friction=0.6)
    e.add("BoxCollider", isTrigger=True, center=local(trigger[0]), size=[round(v, 4) for v in trigger[1]])
    e.add("Rigidbody", mass=PART_MASS[flag], drag=0.05, angularDrag=0.2)
    e.add("HingeJoint", anchor=list(anchor), axis=list(axis), useLimits=True,
          limits=dict(min=limits[0], max=limits[1], bounciness=0.2), breakForce=BREAK_FORCE)
    narazene, otvorenie, odpadnutie = THRESHOLDS[flag]
    e.add("otvaranie", Narazene=narazene, Otvorenie=otvorenie, Odpadnutie=odpadnutie, MinHitImpulse=NO_SOLID_HITS,
          **{flag: True})
    src = e.add("AudioSource", clip="@sounds/metal_break.wav", playOnAwake=False, volume=1.0, spatialBlend=1.0,
                minDistance=3, maxDistance=60, mixer=CAR_MIXER, mixerGroup="Car")
    debris = e.child("Debris", position=local(solid[0]))
    ps = debris.add("ParticleSystem", materials=[mat("debris")], playOnAwake=False, loop=False, duration=0.25,
                    startLifetime=1.1, startSpeed=3.2, startSize=0.07, rateOverTime=160, maxParticles=40,
                    shapeAngle=60, shapeRadius=0.2, gravityModifier=1.0, simulationSpace=1, shadowCastingMode=0)
    e.add("BreakEffects", SoundEffect=src, ParticleEffect=ps)


# ---- the service panel (DistanceStatus) -----------------------------------------------------------

def _service_panel(canvas, root, c, i, hood_lift, opener):
    """The car's service panel over its canvas: odometer, distance since the oil change,
    the oil (drain, then fill: the hood opens while it drains) and the cleanliness bars.
    Rebuilt from the store whenever it is shown."""
    d = ui.dialog(canvas, "ServicePanel", (630, 430), "CAR SERVICE", title_y=-34)
    d.get("RectTransformUI").set(anchoredPosition=[0, 40])
    close_acts = [call(d, "DistanceStatus.StopDrainAnimation"), call(d, "DistanceStatus.DisableDrainBtn"),
                  set_active(d, False)]
    opener.get("Button").fields["onClick"] = [set_active(d, True)]
    ui.label(d, "OdometerCaption", "ODOMETER", "tl", (30, -70), (200, 22), 16, ui.DIM, ui.LEFT, pivot=(0, 1))
    odo = ui.label(d, "Odometer", "000 000.0", "tl", (30, -92), (220, 34), 28, ui.WHITE, ui.LEFT, True, pivot=(0, 1))
    ui.label(d, "IntervalCaption", "SINCE OIL CHANGE", "tl", (260, -70), (200, 22), 16, ui.DIM, ui.LEFT, pivot=(0, 1))
    interval = ui.label(d, "Interval", "00 000.0", "tl", (260, -92), (200, 34), 28, ui.WHITE, ui.LEFT, True,
                        pivot=(0, 1))
    # The oil: its level and colour, and the oil change.
    ui.label(d, "OilCaption", "OIL", "tl", (30, -144), (100, 22), 16, ui.DIM, ui.LEFT, pivot=(0, 1))
    level = ui.bar(d, "OilLevel", "tl", (30, -170), (250, 16), 1, fill=[0.75, 0.5, 0.2, 1], pivot=(0, 1))
    swatch = ui.panel(d, "OilColor", "tl", (292, -162), (32, 32), [1, 0.75, 0.53, 0.58], pivot=(0, 1))
    swatch.get("Image").set(raycastTarget=False)
    ui.button(d, "ChangeOil", "CHANGE OIL", "tl", (30, -200), (200, 44),
               [call(d, "DistanceStatus.EnableDrainBtn")], ui.ORANGE, 18, pivot=(0, 1))
    oil = ui.panel(d, "OilCanvas", "tl", (20, -252), (330, 160), [0.08, 0.09, 0.12, 0.95], pivot=(0, 1), active=False)
    ui.label(oil, "Step", "OIL CHANGE", "tl", (10, -8), (200, 22), 16, ui.ORANGE, ui.LEFT, True, pivot=(0, 1))
    odo2 = ui.label(oil, "OdometerInService", "000 000.0", "tr", (-10, -8), (160, 22), 16, ui.DIM, ui.RIGHT,
                    pivot=(1, 1))
    int2 = ui.label(oil, "IntervalInService", "00 000.0", "tr", (-10, -30), (160, 22), 16, ui.WHITE, ui.RIGHT,
                    pivot=(1, 1))
    drain = ui.button(oil, "Drain", "DRAIN OLD OIL", "bl", (10, 10), (176, 44), [call(d, "DistanceStatus.DrainOil")],
                      ui.GREY, 16, pivot=(0, 0))
    fill = ui.button(oil, "Fill", "FILL NEW OIL", "bl", (10, 10), (176, 44), [call(d, "DistanceStatus.FillOil")],
                     ui.GREEN, 16, pivot=(0, 0), active=False)
    done = ui.button(oil, "Done", "DONE", "br", (-10, 10), (120, 44), close_acts[:2], ui.BLUE, 18, pivot=(1, 0),
                     active=False)
    changed = ui.label(oil, "OilChanged", "OIL CHANGED", "bc", (40, 62), (200, 24), 18, [0.4, 0.9, 0.5, 1], ui.CENTRE,
                       True, active=False)
    new_oil = ui.panel(oil, "NewOil", "mc", (110, 4), (40, 56), [0.9, 0.75, 0.2, 1], active=False)
    ui.label(new_oil, "Label", "NEW", "mc", (0, 0), (40, 24), 16, [0.1, 0.1, 0.1, 1], ui.CENTRE, True)

    def stream(name, x):
        holder = ui.node(oil, name, "mc", (x, 10), (10, 60))
        s = ui.panel(holder, "Stream", "tc", (0, 0), (8, 60), [0.45, 0.27, 0.1, 1], pivot=(0.5, 1))
        s.get("Image").set(raycastTarget=False)
        return holder.add("Animator", controller=_ctl(OIL_CONTROLLER), keepStateOnDisable=False)

    drain_anim = stream("DrainFlow", -20)
    fill_anim = stream("FillFlow", 70)
    # Cleanliness: five bars, fewer the dirtier the car.
    ui.label(d, "CleanCaption", "CLEANLINESS", "tr", (-30, -144), (240, 22), 16, ui.DIM, ui.LEFT, pivot=(1, 1))
    bars = []
    for k in range(5):
        b = ui.panel(d, "Indicator%d" % k, "tr", (-30 - 48 * (4 - k), -172), (40, 60),
                     [0.2 + 0.12 * (4 - k), 0.75 - 0.08 * (4 - k), 0.35, 1], pivot=(1, 1))
        b.get("Image").set(raycastTarget=False)
        bars.append(b)
    dirty = ui.label(d, "DirtNotification", "WASH THE CAR", "tr", (-30, -240), (240, 24), 18, ui.ORANGE, ui.LEFT, True,
                     pivot=(1, 1), active=False)
    ui.label(d, "WashHint", "Water or the town's", "tr", (-30, -268), (240, 22), 16, ui.DIM, ui.LEFT, pivot=(1, 1))
    ui.label(d, "WashHint2", "car wash cleans it.", "tr", (-30, -290), (240, 22), 16, ui.DIM, ui.LEFT, pivot=(1, 1))
    ui.button(d, "Close", "CLOSE", "br", (-24, 20), (150, 48), close_acts, ui.GREY, 18, pivot=(1, 0))
    d.add("DistanceStatus", CarIndex=i, CarHood=hood_lift, Odometer=odo.get("Text"), Interval=interval.get("Text"),
          OdometerInService=odo2.get("Text"), IntervalInService=int2.get("Text"), HoldInBtn=fill, HoldOutBtn=drain,
          ButtonDone=done, OilCanvas=oil, OilLevel=level.get("Slider"), NotificationOil=changed,
          AnimOil=drain_anim, FillAnimOil=fill_anim, NewOil=new_oil, OilImageColor=swatch.get("Image"),
          OilMaterial=mat("engine_oil"), CarDirtMaterial=car_mat(c, "body"),
          **{"Indicator%d" % k: b for k, b in enumerate(bars)}, DirtNotification=dirty)
    return d
