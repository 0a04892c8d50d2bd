"""What a driving template adds to the car model for the road: the turn signals, horn and
wipers, the car's own canvas "CarCanvas" (touch pedals and steering, the speedometer, the
signals, horn, wipers, phone menu and photo buttons, wired through the car's
CarFinderComponents) and the camera height."""
import math

from kcgen import ui
from kcgen.anim import bool_params, clip, controller, curve, when
from kcgen.objects import box, group
from kcgen.scene import asset, call, set_active

from .cars import mat

ANIM = "animations/garage"
CLICK = "ButtonSound.MakeSound"

# TouchHoldButton.axis
VERTICAL, HORIZONTAL, HANDBRAKE = 0, 1, 2

DARK_BTN = [0.08, 0.09, 0.12, 0.86]


def ctl(name):
    return asset("%s/%s.controller.json" % (ANIM, name))


# ---- animation controllers --------------------------------------------------------------------

def signals_controller(period=0.8):
    """Turn signals: anim1 left, anim2 right, anim3 both (hazard), each blinking; "Off"
    shows none. The lamps are the children "Left" and "Right"."""
    half = period / 2

    def blink(name, left, right):
        curves = []
        for path, on in (("Left", left), ("Right", right)):
            keys = [[0, 1 if on else 0], [half, 0], [period, 1 if on else 0]] if on else [[0, 0]]
            c = curve("active", keys, path)
            c["interpolation"] = "step"
            curves.append(c)
        return {"name": name, "clip": clip(name, curves, period, loop=True), "loop": True}

    states = [blink("Off", False, False), blink("Left", True, False), blink("Right", False, True),
              blink("Hazard", True, True)]
    names = ["Left", "Right", "Hazard"]
    transitions = []
    for k, to in enumerate(names):
        for frm in ["Off"] + [n for n in names if n != to]:
            transitions.append({"from": frm, "to": to, "conditions": when("anim%d" % (k + 1))})
    return controller(states, "Off", bool_params(3), transitions)


def wipers_controller(sweep=78.0, period=1.3):
    """The wipers: "Idle" parked, "WindshiledAnim_Start" sweeping back and forth."""
    keys = [[0, [0, 0, 0]], [period / 2, [0, -sweep, 0]], [period, [0, 0, 0]]]
    sweep_curves = [curve("localRotation", keys, "ArmL/Blade"), curve("localRotation", keys, "ArmR/Blade")]
    for c in sweep_curves:
        c["interpolation"] = "smooth"
    idle = [curve("localRotation", [[0, [0, 0, 0]]], "ArmL/Blade"), curve("localRotation", [[0, [0, 0, 0]]],
                                                                          "ArmR/Blade")]
    return controller([{"name": "Idle", "clip": clip("Idle", idle, 0.1)},
                       {"name": "WindshiledAnim_Start", "clip": clip("WindshiledAnim_Start", sweep_curves, period,
                                                                      loop=True), "loop": True}], "Idle")


CONTROLLERS = {"turn_signals": signals_controller, "wipers": wipers_controller}


# ---- on the car ---------------------------------------------------------------------------------

def add_road_parts(root, c, g):
    """Turn-signal lamps, the horn and the wipers on a template's root; returns their
    entities (signals, horn, wipers)."""
    hw, zF, zR = g["hw"], g["zF"], g["zR"]
    sig = group(root, "Smerovky")
    an = sig.add("Animator", controller=ctl("turn_signals"), keepStateOnDisable=False)
    sig.add("anima3", animator=an)
    amber = mat("glow_amber")
    for side, x in (("Left", -1), ("Right", 1)):
        s = group(sig, side, active=False)
        box(s, "Front", amber, (x * (hw - 0.12), c["nose"] * 0.82, zF - 0.03), (0.16, 0.06, 0.06), shadows=0)
        box(s, "Rear", amber, (x * (hw - 0.12), c["tail"] * 0.86, zR + 0.03), (0.16, 0.06, 0.06), shadows=0)
        box(s, "Side", amber, (x * (hw + 0.005), c["belt"] - 0.08, zF - c["ovF"] - 0.35), (0.02, 0.05, 0.12),
            shadows=0)
    horn = group(root, "Horn")
    src = horn.add("AudioSource", clip="@sounds/horn_loop.wav", loop=True, playOnAwake=False, volume=0.9,
                   spatialBlend=1.0, minDistance=4, maxDistance=120)
    horn.add("CarHorn", Carhorn=src)
    # Wipers pivot at the windscreen's foot and lie on the glass.
    z0, z1 = g["z0"], g["z1"]
    foot = g["top"][0][1]
    for zz, yy in g["top"]:
        if abs(zz - z0) < 1e-6:
            foot = yy
    tilt = math.degrees(math.atan2(c["roof"] - foot, z0 - z1))
    wip = group(root, "Wipers", pos=(0, foot + 0.03, z0 - 0.02), rot=(-tilt, 0, 0))
    wan = wip.add("Animator", controller=ctl("wipers"), keepStateOnDisable=True)
    wip.add("Wipers", animator=wan)
    for name, x in (("ArmL", -0.42), ("ArmR", 0.12)):
        arm = group(wip, name, pos=(x, 0, 0))
        blade = group(arm, "Blade")
        box(blade, "Rod", mat("black"), (0.27, 0.012, 0.0), (0.54, 0.015, 0.025), shadows=0)
    return sig, horn, wip


# ---- the car's canvas ---------------------------------------------------------------------------

def build_car_canvas(root, c, vc, sig, horn, wip, camera_height):
    """The canvas of the car's own controls, and the components that wire it to the car."""
    cv = ui.screen_canvas(root, "CarCanvas", sorting_order=1)
    ui.canvas_group(cv)
    src = cv.add("AudioSource", playOnAwake=False, volume=0.8)
    cv.add("ButtonSound", Source=src, Clips=["@sounds/ui_click.wav"])
    click = call(cv, CLICK, 0)
    finder = "CarFinderComponents."

    def hold(name, text, anchor, pos, size, axis, value, colour, font=26, on_down=None, on_up=None):
        b = ui.panel(cv, name, anchor, pos, size, colour)
        b.add("TouchHoldButton", axis=axis, value=value, onDown=on_down or [], onUp=on_up or [])
        ui.label(b, "Label", text, "mc", (0, 0), size, font, ui.WHITE, ui.CENTRE, True)
        return b

    # Pedals on the right, steering on the left, where thumbs rest.
    hold("SteerLeft", "<", "bl", (20, 20), (150, 150), HORIZONTAL, -1, [0.1, 0.11, 0.14, 0.55], 54)
    hold("SteerRight", ">", "bl", (186, 20), (150, 150), HORIZONTAL, 1, [0.1, 0.11, 0.14, 0.55], 54)
    hold("Gas", "GAS", "br", (-20, 20), (140, 200), VERTICAL, 1, [0.16, 0.5, 0.26, 0.7])
    hold("Brake", "BRAKE", "br", (-176, 20), (150, 140), VERTICAL, -1, [0.62, 0.16, 0.14, 0.7], 22)
    hold("Handbrake", "HANDBRAKE", "br", (-176, 176), (150, 44), HANDBRAKE, 1, [0.1, 0.11, 0.14, 0.7], 16)

    # The speedometer.
    sp = ui.panel(cv, "Speedometer", "bc", (0, 14), (250, 112), [0.03, 0.035, 0.05, 0.7], pivot=(0.5, 0))
    revs_bg = ui.panel(sp, "RevsBack", "tc", (0, -8), (226, 10), [0.2, 0.21, 0.24, 1], pivot=(0.5, 1))
    revs = ui.panel(revs_bg, "Revs", "stretch", (0, 0), (100, 100), ui.ORANGE)
    revs.get("Image").set(type=3, fillMethod=0, fillOrigin=0, fillAmount=0, raycastTarget=False)
    speed = ui.label(sp, "Speed", "0", "mc", (-42, -4), (140, 64), 52, ui.WHITE, ui.RIGHT, True)
    units = ui.label(sp, "Units", "km/h", "mc", (78, 8), (80, 24), 18, ui.DIM, ui.LEFT)
    gear = ui.label(sp, "Gear", "N", "mc", (78, -18), (80, 28), 22, ui.ORANGE, ui.LEFT, True)
    fuel_bg = ui.panel(sp, "FuelBack", "bc", (0, 8), (226, 6), [0.2, 0.21, 0.24, 1], pivot=(0.5, 0))
    fuel = ui.panel(fuel_bg, "Fuel", "stretch", (0, 0), (100, 100), [0.85, 0.8, 0.3, 1])
    fuel.get("Image").set(type=3, fillMethod=0, fillOrigin=0, fillAmount=1, raycastTarget=False)
    for w in (sp, revs_bg, fuel_bg):
        w.get("Image").set(raycastTarget=False)
    sp.add("VehicleDashboard", vehicle=vc)
    sp.add("DashboardDisplay", Speed=speed.get("Text"), Units=units.get("Text"), Gear=gear.get("Text"),
           Revs=revs.get("Image"), Fuel=fuel.get("Image"))

    # Turn signals along the top, between the scene's buttons.
    row = ui.node(cv, "Signals", "tc", (0, -16), (352, 52), pivot=(0.5, 1))
    lamps_off = [set_active(sig.find("Left"), False), set_active(sig.find("Right"), False)]
    ui.button(row, "SignalLeft", "<", "ml", (0, 0), (80, 52), [click, call(root, finder + "SmerovkyAnim1")],
              DARK_BTN, 30, pivot=(0, 0.5))
    ui.button(row, "Hazard", "HAZARD", "mc", (-44, 0), (96, 52), [click, call(root, finder + "SmerovkyAnim3")],
              [0.5, 0.3, 0.05, 0.9], 16)
    ui.button(row, "SignalOff", "OFF", "mc", (52, 0), (80, 52), [click, call(root, finder + "SmerovkyOff")] + lamps_off,
              DARK_BTN, 16)
    ui.button(row, "SignalRight", ">", "mr", (0, 0), (80, 52), [click, call(root, finder + "SmerovkyAnim2")],
              DARK_BTN, 30, pivot=(1, 0.5))

    # The car's other switches in a column on the right.
    col = ui.node(cv, "Switches", "mr", (-16, 40), (124, 232), pivot=(1, 0.5))
    hold_horn = ui.panel(col, "Horn", "tc", (0, 0), (124, 52), DARK_BTN, pivot=(0.5, 1))
    hold_horn.add("TouchHoldButton", axis=-1, onDown=[call(root, finder + "PlayHorn")],
                  onUp=[call(root, finder + "StopHorn")])
    ui.label(hold_horn, "Label", "HORN", "mc", (0, 0), (124, 52), 18, ui.WHITE, ui.CENTRE, True)
    ui.button(col, "Wipers", "WIPERS", "tc", (0, -60), (124, 52), [click, call(root, finder + "WipersActive")],
              DARK_BTN, 18, pivot=(0.5, 1))
    ui.button(col, "Phone", "PHONE", "tc", (0, -120), (124, 52), [click, call(root, finder + "SmartPhoneMenuActive")],
              DARK_BTN, 18, pivot=(0.5, 1))
    ui.button(col, "Photo", "PHOTO", "tc", (0, -180), (124, 52), [click, call(root, finder + "ShowPhotoMode")],
              DARK_BTN, 18, pivot=(0.5, 1))

    # The phone: a few of the car's functions in one place.
    phone = ui.panel(cv, "SmartPhoneMenu", "mc", (0, 0), (300, 400), [0.02, 0.02, 0.03, 0.95], active=False)
    ui.accent(phone, "Accent", "tc", (0, 0), (300, 4))
    ui.label(phone, "Title", "PHONE", "tc", (0, -30), (260, 36), 24, ui.WHITE, ui.CENTRE, True)
    ui.button(phone, "Photo", "TAKE A PHOTO", "tc", (0, -84), (250, 56),
              [click, set_active(phone, False), call(root, finder + "ShowPhotoMode")], ui.BLUE, 18, pivot=(0.5, 1))
    ui.button(phone, "Wipers", "WIPERS", "tc", (0, -150), (250, 56), [click, call(root, finder + "WipersActive")],
              ui.GREY, 18, pivot=(0.5, 1))
    ui.button(phone, "Hazard", "HAZARD LIGHTS", "tc", (0, -216), (250, 56),
              [click, call(root, finder + "SmerovkyAnim3")], ui.GREY, 18, pivot=(0.5, 1))
    ui.button(phone, "Close", "CLOSE", "bc", (0, 24), (250, 56), [click, set_active(phone, False)], ui.GREY, 18)

    # Shown when photo mode starts; photo mode's own controls are the scene's "PhotoCanvas"
    # (this canvas is faded out meanwhile), so the group stays empty.
    top = ui.node(cv, "TopButtons", "tc", (0, -80), (400, 60), pivot=(0.5, 1), active=False)
    # The drone's button group (the drone comes with its own part); hidden in photo mode.
    drone = ui.node(cv, "Drone", "tl", (156, -16), (10, 10), pivot=(0, 1))

    root.add("CarCameraConfig", CarCameraHeight=camera_height)
    root.add("CarFinderComponents", Drone=drone, TopButtons=top, Smerovky=sig, Horn=horn, SmartPhoneMenu=phone,
             Wipers=wip)
    return cv
