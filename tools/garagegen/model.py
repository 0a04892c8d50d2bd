"""The entity tree of one car model: body, cabin, interior, doors, trunk, lights, plates,
neon and every body-kit variant. build_model returns the handles the scene and the
driving templates wire into their components."""
import math

from kcgen.objects import box, cyl_x, cyl_z, group, mesh_object, prim, render
from kcgen.scene import asset

from .cars import car_mat, mat, y_top

ANIM = "animations/garage"


def ctl(name):
    return asset("%s/%s.controller.json" % (ANIM, name))


RBOX = asset("meshes/cars/rbox.json")


def rbox(parent, name, material, center, size, rot=None, shadows=1, active=True):
    """A box with rounded edges (bumpers, skirts, wings, seats)."""
    e = parent.child(name, position=list(center), scale=list(size), rotation=list(rot) if rot else None,
                     active=active)
    return render(e, material, mesh=RBOX, shadows=shadows)


def two_state(e, controller):
    """A two-state animated pivot: its Animator and the anim driver that selects states."""
    an = e.add("Animator", controller=ctl(controller), keepStateOnDisable=True)
    e.add("anim", animator=an)
    return e


# Prices of the variants by category; index 0 is always free.
PRICES = {
    0: [0, 1500, 3200, 4500], 1: [0, 1400, 3000, 4200], 2: [0, 1100, 2600], 3: [0, 1800, 2900, 2200],
    4: [0, 1600, 2500, 2100], 5: [0, 900, 3500, 5200], 6: [0, 2400, 3900, 6100], 7: [0, 600, 1300],
    8: [0, 1200, 2800, 900], 9: [0, 700, 900, 1100], 10: [0, 300, 650, 250], 11: [0, 1500, 2200, 2600],
    12: [0, 200, 250, 450],
}


def build_model(doc, parent, c, g, name=None, position=None):
    """Builds the car under parent; returns its handles."""
    B = car_mat(c, "body")
    GL = car_mat(c, "glass")
    WH = car_mat(c, "wheel")
    M = g["meshes"]
    hw, R, W = g["hw"], c["R"], c["W"]
    zF, zR, axF, axR = g["zF"], g["zR"], g["axF"], g["axR"]
    hatch = c["style"] in ("hatch", "wagon", "suv")
    cabrio = c["style"] == "cabrio"
    car = parent.child(name or ("Car_" + c["key"]), layer="Car", position=list(position) if position else None)
    h = dict(root=car, cats=[[] for _ in range(13)])
    cats = h["cats"]

    mesh_object(car, "Body", M["body"], B, two_sided=True)
    # Dark wells and floor so the arches and the cabin have insides.
    under = group(car, "Underbody")
    wells = 2 * (g["track"] - c["TW"] / 2 - 0.03)
    for ax, nm in ((axF, "WellFront"), (axR, "WellRear")):
        box(under, nm, mat("underbody"), (0, (c["sill"] + 2 * R) / 2 + 0.02, ax), (wells, 2 * R - c["sill"] + 0.1, 2 * R + 0.1),
            shadows=0)
    box(under, "Floor", mat("underbody"), (0, c["sill"] + 0.03, (axF + axR) / 2), (W * 0.9, 0.06, c["WB"]), shadows=0)

    # ---- cabin ----------------------------------------------------------------------------
    cabin = group(car, "Cabin")
    mesh_object(cabin, "Frame", M["frame"], B, two_sided=True)
    mesh_object(cabin, "Windscreen", M["windscreen"], GL)
    roof_parent = cabin
    if cabrio:
        conv = group(car, "Convertible")
        an = conv.add("Animator", controller=ctl("cabrio_top"), keepStateOnDisable=True)
        conv.add("anima4", animator=an)
        h["cabrio"] = conv
        top = group(conv, "SoftTop", pos=g["top_pivot"])
        mesh_object(top, "TopFrame", M["top_frame"], B, two_sided=True)
        mesh_object(top, "RearGlass", M["rear_glass"], GL)
        mesh_object(top, "SideGlass", M["side_glass"], GL)
        roof_parent = top
    else:
        h["cabrio"] = None
        mesh_object(cabin, "SideGlass", M["side_glass"], GL)
        if not hatch:
            mesh_object(cabin, "RearGlass", M["rear_glass"], GL)
    roofs = group(roof_parent, "Roofs")
    wt, roof = g["wt"], c["roof"]
    rz = (g["z1"] + g["z2"]) / 2
    rl = g["z1"] - g["z2"]
    if cabrio:
        rtop = g["top_pivot"]
        loc = lambda x, y, z: (x - rtop[0], y - rtop[1], z - rtop[2])
    else:
        loc = lambda x, y, z: (x, y, z)
    roof_specs = [("SoftTop", "softtop"), ("HardTop", None), ("CarbonTop", "carbon"), ("TanTop", "softtop_tan")] \
        if cabrio else [("Stock", None), ("Sunroof", None), ("CarbonScoop", "carbon"), ("Rack", None)]
    for i, (nm, m) in enumerate(roof_specs):
        v = group(roofs, "Roof%d_%s" % (i, nm), active=(i == 0))
        mesh_object(v, "Panel", M["roof"], mat(m) if m else B, two_sided=True)
        if not cabrio and i == 1:
            # On the roof's dome (3.5 cm up in its middle).
            box(v, "Glass", mat("black"), loc(0, roof + 0.036, rz + rl * 0.1), (wt * 1.1, 0.012, rl * 0.45))
        if not cabrio and i == 2:
            rbox(v, "Scoop", B, loc(0, roof + 0.07, rz + rl * 0.15), (wt * 0.7, 0.08, rl * 0.35), rot=(-8, 0, 0))
            box(v, "Mouth", mat("grille"), loc(0, roof + 0.07, rz + rl * 0.33), (wt * 0.6, 0.05, 0.02))
        if not cabrio and i == 3:
            for s in (1, -1):
                box(v, "Rail%s" % ("R" if s > 0 else "L"), mat("black"), loc(s * wt * 0.85, roof + 0.05, rz),
                    (0.04, 0.05, rl * 0.9))
            for k in range(3):
                box(v, "Bar%d" % k, mat("black"), loc(0, roof + 0.08, rz + (k - 1) * rl * 0.35), (wt * 1.75, 0.03, 0.04))
            box(v, "LightBar", mat("black"), loc(0, roof + 0.1, rz + rl * 0.45), (wt * 1.3, 0.07, 0.08))
            for k in range(4):
                prim(v, "Lamp%d" % k, "Sphere", mat("glow_amber"), loc((k - 1.5) * wt * 0.32, roof + 0.1, rz + rl * 0.45 + 0.04),
                     (0.09, 0.09, 0.04))
        if cabrio and i == 1:
            box(v, "Ridge", B, loc(0, roof + 0.045, rz), (wt * 0.9, 0.02, rl * 0.8))
        if cabrio and i == 2:
            box(v, "Spine", mat("carbon"), loc(0, roof + 0.05, rz), (0.3, 0.03, rl * 0.95))
        cats[4].append(v)

    # ---- interior ---------------------------------------------------------------------------
    inner = group(car, "Interior")
    belt = g["belt_front"]
    z0 = g["z0"]
    seat_z = z0 - 0.75 if not hatch else z0 - 0.8
    seat_mat = mat("seat_sport") if c["style"] in ("coupe", "cabrio") else mat("seat")
    for s, nm in ((-1, "SeatDriver"), (1, "SeatPassenger")):
        st = group(inner, nm, pos=(s * hw * 0.42, c["sill"] + 0.05, seat_z))
        rbox(st, "Cushion", seat_mat, (0, 0.12, 0.05), (0.5, 0.14, 0.5))
        rbox(st, "Back", seat_mat, (0, 0.45, -0.22), (0.5, 0.6, 0.14), rot=(-12, 0, 0))
        rbox(st, "Headrest", seat_mat, (0, 0.82, -0.28), (0.3, 0.16, 0.1), rot=(-12, 0, 0))
    if c["style"] in ("sedan", "hatch", "wagon", "suv"):
        rbox(inner, "RearBench", mat("seat"), (0, c["sill"] + 0.2, seat_z - 0.85), (W * 0.78, 0.16, 0.5))
        rbox(inner, "RearBack", mat("seat"), (0, c["sill"] + 0.5, seat_z - 1.08), (W * 0.78, 0.55, 0.14), rot=(-10, 0, 0))
    rbox(inner, "Dashboard", mat("interior"), (0, belt - 0.07, z0 - 0.18), (W * 0.86, 0.22, 0.5))
    # Door cards and the footwell, so the cabin looks trimmed from the inside.
    cab0, cab1 = seat_z - (1.2 if c["style"] in ("sedan", "hatch", "wagon", "suv") else 0.5), z0 - 0.05
    # Behind the doors the cabin's sides are trimmed where no door covers them (the doors
    # carry their own cards, so an open door shows its trim and the seats behind it).
    d0, d1 = g["door"]
    for s_, nm in ((1, "SideTrimR"), (-1, "SideTrimL")):
        if cab0 < d0 - 0.1:
            box(inner, nm, mat("interior"), (s_ * (hw - 0.1), (c["sill"] + belt) / 2 + 0.03, (cab0 + d0) / 2),
                (0.06, belt - c["sill"] - 0.06, d0 - cab0), shadows=0)
    box(inner, "Footwell", mat("interior"), (0, c["sill"] + 0.2, z0 + 0.05), (W * 0.8, 0.4, 0.08), shadows=0)
    box(inner, "Carpet", mat("interior"), (0, c["sill"] + 0.07, (cab0 + cab1) / 2), (W * 0.82, 0.03, cab1 - cab0), shadows=0)
    box(inner, "Console", mat("interior"), (0, c["sill"] + 0.22, seat_z + 0.25), (0.22, 0.28, 0.9))
    dash_glow = box(inner, "DashGlow", mat("glow_dash"), (-hw * 0.42, belt + 0.025, z0 - 0.3), (0.3, 0.012, 0.06),
                    active=False, shadows=0)
    # Steering wheel variants on the driver's column.
    col = group(inner, "SteeringColumn", pos=(-hw * 0.42, belt - 0.04, z0 - 0.46), rot=(-24, 0, 0))
    cyl_z(col, "Column", mat("interior"), (0, 0, 0.12), 0.06, 0.25)
    wheels_sw = [("Stock", mat("leather"), 0.19, 3), ("Sport", mat("alcantara"), 0.17, 2), ("Racing", mat("carbon"), 0.16, 0)]
    for i, (nm, m, r, spokes) in enumerate(wheels_sw):
        v = group(col, "Steer%d_%s" % (i, nm), pos=(0, 0, -0.02), active=(i == 0))
        if i < 2:
            mesh_object(v, "Rim", asset("meshes/cars/steer_ring_%d.json" % i), m, rot=(0, 90, 0))
            for k, a in enumerate([0, 180, 270][:spokes]):
                ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
                box(v, "Spoke%d" % k, m, (ca * r * 0.5, sa * r * 0.5, 0), (r * 0.95, 0.03, 0.02), rot=(0, 0, a))
            box(v, "Hub", m, (0, 0, 0.005), (0.1, 0.08, 0.04))
            if i == 1:
                box(v, "Marker", mat("accent"), (0, r, 0), (0.03, 0.03, 0.035))
        else:
            box(v, "Yoke", m, (0, -0.02, 0), (0.32, 0.12, 0.03))
            box(v, "GripL", m, (-0.15, 0.04, 0), (0.05, 0.14, 0.035))
            box(v, "GripR", m, (0.15, 0.04, 0), (0.05, 0.14, 0.035))
            box(v, "Screen", mat("glow_dash"), (0, -0.02, -0.018), (0.12, 0.06, 0.005))
        cats[7].append(v)
    # Dashboard accessories.
    acc = group(inner, "DashAccessories", pos=(hw * 0.2, belt + 0.02, z0 - 0.22))
    for i, nm in enumerate(["None", "Bobble", "Gauges", "Dice"]):
        v = group(acc, "Acc%d_%s" % (i, nm), active=(i == 0))
        if i == 1:
            prim(v, "Spring", "Cylinder", mat("black"), (0, 0.03, 0), (0.02, 0.03, 0.02))
            prim(v, "Body", "Capsule", mat("accent"), (0, 0.09, 0), (0.05, 0.06, 0.04))
            prim(v, "Head", "Sphere", mat("bobble"), (0, 0.16, 0), (0.08, 0.08, 0.08))
        elif i == 2:
            box(v, "Pod", mat("black"), (-0.1, 0.04, 0), (0.26, 0.08, 0.06))
            for k in range(3):
                cyl_z(v, "Gauge%d" % k, mat("gauge"), (-0.18 + 0.08 * k, 0.045, -0.032), 0.06, 0.01)
        elif i == 3:
            box(v, "DieA", mat("dice"), (-0.02, 0.035, 0), (0.06, 0.06, 0.06), rot=(0, 20, 10))
            box(v, "DieB", mat("accent"), (0.06, 0.035, 0.02), (0.06, 0.06, 0.06), rot=(10, -15, 0))
        cats[10].append(v)
    # The driver's eye, a little in from the door and forward of the headrest, so the A
    # pillar stays at the edge of the view.
    eye = (-hw * 0.3, min(c["roof"] - 0.16, c["sill"] + 0.95), seat_z - 0.14)
    # Looking down at the wheel and the dashboard, which show above the body shop's panels.
    h["interior_cam"] = group(inner, "InteriorCam", pos=eye, rot=(36, 8, 0), active=False)
    h["interior_cam"].add("Camera", fieldOfView=68, nearClipPlane=0.03, farClipPlane=200, clearFlags=2,
                          backgroundColor=[0.1, 0.1, 0.12, 1])
    # A cabin lamp that is on only with the interior view, so the dashboard is not in the dark.
    lamp = h["interior_cam"].child("CabinLamp", position=[hw * 0.2, 0.12, 0.25])
    lamp.add("Light", type=2, color=[1, 0.95, 0.88, 1], intensity=1.4, range=1.8, shadows=0)

    # ---- doors and trunk -------------------------------------------------------------------
    h["doors"] = []
    for nm, key, piv in (("DoorR", "door_r", g["piv_r"]), ("DoorL", "door_l", g["piv_l"])):
        d = group(car, nm, pos=piv)
        two_state(d, key)
        mesh_object(d, "Panel", M[key], B, two_sided=True)
        sd = 1 if key == "door_r" else -1
        box(d, "Handle", mat("black"), (0.012 * sd, c["belt"] - 0.1 - piv[1], -0.45), (0.02, 0.025, 0.12))
        # The door card on the inside: trim panel, armrest, pull and a speaker.
        dl = d1 - d0
        cy0, cy1 = c["sill"] + 0.1 - piv[1], g["belt_front"] - 0.03 - piv[1]
        rbox(d, "Card", mat("door_card"), (-0.075 * sd, (cy0 + cy1) / 2, -dl / 2), (0.04, cy1 - cy0, dl - 0.1), shadows=0)
        rbox(d, "Armrest", mat("seat"), (-0.11 * sd, cy0 + (cy1 - cy0) * 0.55, -dl * 0.55), (0.06, 0.05, dl * 0.5),
             shadows=0)
        box(d, "Pull", mat("chrome"), (-0.1 * sd, cy0 + (cy1 - cy0) * 0.8, -dl * 0.22), (0.02, 0.03, 0.1), shadows=0)
        cyl_x(d, "Speaker", mat("black"), (-0.097 * sd, cy0 + (cy1 - cy0) * 0.22, -dl * 0.3), 0.16, 0.01)
        h["doors"].append(d)
    tp = g["trunk_pivot"]
    if cabrio:
        lid = group(h["cabrio"], "TrunkLid", pos=tp)
        h["trunk"] = None
    else:
        lid = group(car, "Trunk", pos=tp)
        two_state(lid, "trunk_hatch" if hatch else "trunk_lid")
        h["trunk"] = lid
    mesh_object(lid, "Lid", M["trunk"], B, two_sided=True)
    if hatch:
        mesh_object(lid, "RearGlass", M["rear_glass"], GL)

    def lid_local(x, y, z):
        return (x - tp[0], y - tp[1], z - tp[2])

    # Spoilers ride on the trunk lid (a roof spoiler on a tailgate).
    spo = group(lid, "Spoilers")
    if hatch:
        sy, sz = c["roof"] + 0.01, g["z2"] - 0.02
    else:
        sy, sz = c["deck"] + 0.01, zR + 0.22
    for i, nm in enumerate(["None", "Lip", "GTWing", "BigWing"]):
        v = group(spo, "Spoiler%d_%s" % (i, nm), active=(i == 0))
        if i == 1:
            rbox(v, "Lip", B, lid_local(0, sy + 0.03, sz - 0.02), (W * 0.8, 0.05, 0.16), rot=(-12, 0, 0))
        elif i == 2:
            for s in (1, -1):
                box(v, "Post%s" % ("R" if s > 0 else "L"), mat("black"), lid_local(s * W * 0.3, sy + 0.09, sz + 0.04),
                    (0.04, 0.18, 0.08))
            rbox(v, "Wing", B, lid_local(0, sy + 0.19, sz), (W * 0.86, 0.035, 0.26), rot=(-6, 0, 0))
        elif i == 3:
            for s in (1, -1):
                box(v, "Post%s" % ("R" if s > 0 else "L"), mat("carbon"), lid_local(s * W * 0.28, sy + 0.16, sz + 0.06),
                    (0.04, 0.32, 0.1))
                box(v, "End%s" % ("R" if s > 0 else "L"), mat("carbon"), lid_local(s * W * 0.49, sy + 0.3, sz - 0.02),
                    (0.02, 0.16, 0.34))
            rbox(v, "Wing", mat("carbon"), lid_local(0, sy + 0.32, sz - 0.02), (W * 0.98, 0.04, 0.32), rot=(-10, 0, 0))
            rbox(v, "Flap", B, lid_local(0, sy + 0.36, sz - 0.17), (W * 0.96, 0.025, 0.1), rot=(-25, 0, 0))
        cats[5].append(v)
    # Trunk items sit in the body under the lid.
    t0, t1 = g["trunk"]
    tz = (t0 + t1) / 2 if not hatch else t0 + 0.45
    trunk_items = group(car, "TrunkThings", pos=(0, c["sill"] + 0.12, tz))
    box(trunk_items, "Tub", mat("interior"), (0, -0.02, 0), (W * 0.8, 0.04, abs(t1 - t0) * 0.9 if not hatch else 0.8),
        shadows=0)
    for i, nm in enumerate(["Empty", "Subwoofer", "Nitrous", "Toolbox"]):
        v = group(trunk_items, "Trunk%d_%s" % (i, nm), active=(i == 0))
        if i == 1:
            rbox(v, "Box", mat("subwoofer"), (0, 0.18, 0), (W * 0.65, 0.36, 0.3))
            for s in (1, -1):
                cyl_z(v, "Cone%s" % ("R" if s > 0 else "L"), mat("black"), (s * W * 0.16, 0.18, -0.155), 0.26, 0.02)
                cyl_z(v, "Dust%s" % ("R" if s > 0 else "L"), mat("chrome"), (s * W * 0.16, 0.18, -0.165), 0.07, 0.02)
        elif i == 2:
            for k, x in enumerate((-0.22, 0.0, 0.22)):
                prim(v, "Bottle%d" % k, "Capsule", mat("nos"), (x, 0.13, 0), (0.16, 0.2, 0.16), rot=(90, 0, 0))
                cyl_z(v, "Valve%d" % k, mat("chrome"), (x, 0.13, -0.25), 0.05, 0.08)
        elif i == 3:
            rbox(v, "Box", mat("toolbox"), (0.1, 0.12, 0), (0.55, 0.24, 0.3))
            box(v, "Handle", mat("chrome"), (0.1, 0.26, 0), (0.3, 0.03, 0.03))
            prim(v, "Spare", "Cylinder", mat("tire"), (-0.4, 0.08, 0), (0.5, 0.08, 0.5))
        cats[8].append(v)

    # ---- hood --------------------------------------------------------------------------------
    hood = group(car, "Hoods")
    h0, h1 = g["z0"] - 0.04, zF - 0.16
    hz = (h0 + h1) / 2
    hy = lambda z: y_top(g, z)
    slope = math.degrees(math.atan2(hy(h0 + 0.3) - hy(h1 - 0.2), (h1 - 0.2) - (h0 + 0.3)))
    for i, nm in enumerate(["Stock", "Scoop", "Carbon", "Vented"]):
        v = group(hood, "Hood%d_%s" % (i, nm), active=(i == 0))
        mesh_object(v, "Panel", M["hood"], mat("carbon") if i == 2 else B, two_sided=True)
        if i == 1:
            rbox(v, "Scoop", B, (0, hy(hz) + 0.05, hz - 0.05), (W * 0.32, 0.1, (h1 - h0) * 0.45), rot=(slope - 4, 0, 0))
            box(v, "Mouth", mat("grille"), (0, hy(hz) + 0.06, hz + (h1 - h0) * 0.22 - 0.05), (W * 0.28, 0.07, 0.02),
                rot=(slope, 0, 0))
        elif i == 2:
            box(v, "Pins", mat("chrome"), (0, hy(h1 - 0.08) + 0.012, h1 - 0.08), (W * 0.6, 0.012, 0.03), rot=(slope, 0, 0))
        elif i == 3:
            for s in (1, -1):
                box(v, "Vent%s" % ("R" if s > 0 else "L"), mat("grille"), (s * W * 0.2, hy(hz) + 0.012, hz),
                    (W * 0.16, 0.02, (h1 - h0) * 0.35), rot=(slope, 0, 0))
        cats[3].append(v)

    # ---- bumpers and skirts -----------------------------------------------------------------------
    nose = y_top(g, zF - 0.05)
    fb_top = g["fb_top"]
    fb = group(car, "FrontBumpers")
    for i, nm in enumerate(["Stock", "Sport", "Aggressive", "Splitter"][:3 if c["style"] == "suv" else 4]):
        v = group(fb, "FrontBumper%d_%s" % (i, nm), active=(i == 0))
        low = c["sill"] - (0.05 if i >= 2 else 0.0)
        hgt = fb_top - low
        mesh_object(v, "Shell", M["bumper_f%d" % (2 if i >= 2 else 0)], B, two_sided=True)
        if i == 0:
            box(v, "Grille", mat("grille"), (0, low + hgt * 0.55, zF + 0.125), (W * 0.45, hgt * 0.35, 0.02))
            for s in (1, -1):
                cyl_z(v, "Fog%s" % ("R" if s > 0 else "L"), mat("lens_head"), (s * W * 0.36, low + hgt * 0.3, zF + 0.12),
                      0.09, 0.02)
        elif i == 1:
            box(v, "Grille", mat("grille"), (0, low + hgt * 0.45, zF + 0.125), (W * 0.7, hgt * 0.45, 0.02))
            rbox(v, "Lip", mat("carbon"), (0, low - 0.01, zF + 0.08), (W * 0.9, 0.03, 0.2))
        elif i == 2:
            box(v, "Intake", mat("grille"), (0, low + hgt * 0.42, zF + 0.125), (W * 0.8, hgt * 0.55, 0.02))
            rbox(v, "Splitter", mat("carbon"), (0, low - 0.015, zF + 0.12), (W * 0.98, 0.03, 0.3))
            for s in (1, -1):
                box(v, "Canard%s" % ("R" if s > 0 else "L"), mat("carbon"), (s * W * 0.44, low + hgt * 0.6, zF + 0.1),
                    (0.14, 0.015, 0.1), rot=(0, 0, s * 12))
        elif i == 3:
            box(v, "Grille", mat("grille"), (0, low + hgt * 0.5, zF + 0.125), (W * 0.55, hgt * 0.4, 0.02))
            rbox(v, "Splitter", mat("accent"), (0, low - 0.012, zF + 0.1), (W * 0.95, 0.025, 0.26))
            for s in (1, -1):
                box(v, "Strake%s" % ("R" if s > 0 else "L"), mat("accent"), (s * W * 0.3, low + 0.01, zF + 0.16),
                    (0.02, 0.05, 0.14))
        cats[0].append(v)
    rb_top = g["rb_top"]
    rbg = group(car, "RearBumpers")
    for i, nm in enumerate(["Stock", "Diffuser", "Race", "Quad"]):
        v = group(rbg, "RearBumper%d_%s" % (i, nm), active=(i == 0))
        low = c["sill"] - (0.03 if i >= 2 else 0.0)
        hgt = rb_top - low
        mesh_object(v, "Shell", M["bumper_r%d" % (2 if i >= 2 else 0)], B, two_sided=True)
        if i == 1:
            for k in range(5):
                box(v, "Fin%d" % k, mat("carbon"), ((k - 2) * W * 0.12, low + 0.03, zR - 0.1), (0.015, 0.08, 0.16))
            box(v, "Plate", mat("carbon"), (0, low + 0.005, zR - 0.1), (W * 0.62, 0.012, 0.18))
        elif i == 2:
            box(v, "Diffuser", mat("carbon"), (0, low + 0.02, zR - 0.13), (W * 0.9, 0.05, 0.24))
            for k in range(7):
                box(v, "Fin%d" % k, mat("carbon"), ((k - 3) * W * 0.12, low + 0.07, zR - 0.14), (0.012, 0.1, 0.22))
            box(v, "RainLight", mat("glow_tail"), (0, low + 0.1, zR - 0.125), (0.12, 0.04, 0.02), shadows=0)
        elif i == 3:
            box(v, "Valance", mat("black"), (0, low + 0.04, zR - 0.125), (W * 0.85, 0.08, 0.02))
            for s in (1, -1):
                box(v, "Vent%s" % ("R" if s > 0 else "L"), mat("grille"), (s * W * 0.38, low + hgt * 0.5, zR - 0.125),
                    (0.16, hgt * 0.4, 0.02))
        cats[1].append(v)
    sk = group(car, "SideSkirts")
    s0, s1 = axR + R + 0.08, axF - R - 0.08
    for i, nm in enumerate(["Stock", "Sport", "Wide"]):
        v = group(sk, "SideSkirt%d_%s" % (i, nm), active=(i == 0))
        for s in (1, -1):
            side = "R" if s > 0 else "L"
            if i == 0:
                rbox(v, "Skirt" + side, B, (s * (hw - 0.01), c["sill"] + 0.03, (s0 + s1) / 2), (0.05, 0.08, s1 - s0))
            elif i == 1:
                rbox(v, "Skirt" + side, mat("black"), (s * (hw + 0.005), c["sill"] - 0.005, (s0 + s1) / 2),
                    (0.07, 0.1, s1 - s0))
            else:
                rbox(v, "Skirt" + side, B, (s * (hw + 0.02), c["sill"] + 0.01, (s0 + s1) / 2), (0.09, 0.12, s1 - s0 + 0.05))
                box(v, "Blade" + side, mat("carbon"), (s * (hw + 0.05), c["sill"] - 0.05, (s0 + s1) / 2),
                    (0.06, 0.015, s1 - s0 + 0.1))
        cats[2].append(v)

    # ---- wheels -------------------------------------------------------------------------------
    corners = [("FR", 1, axF), ("RR", 1, axR), ("FL", -1, axF), ("RL", -1, axR)]
    wheel_vars = [[None] * 4 for _ in range(4)]
    cal_vars = [[None] * 4 for _ in range(4)]
    cal_mats = ["caliper_grey", "caliper_red", "caliper_yellow", "caliper_blue"]
    rim_r = g["rim_r"]
    for ci, (cn, s, ax) in enumerate(corners):
        pv = group(car, "Wheel_" + cn, pos=(s * g["track"], R, ax), rot=(0, 0 if s > 0 else 180, 0))
        for i in range(4):
            v = group(pv, "Wheel%d" % i, active=(i == 0))
            mesh_object(v, "Tire", M["tire"], mat("tire"))
            mesh_object(v, "Rim", M["rim%d" % i], WH)
            wheel_vars[i][ci] = v
        disc = pv.child("BrakeDisc", position=[-0.04, 0, 0])
        render(disc, mat("brake_disc"), mesh=asset("meshes/cars/brake_disc_%d.json" % int(round(rim_r * 100))))
        for i in range(4):
            cal = group(pv, "Caliper%d" % i, active=(i == 0))
            size = (0.05, rim_r * (0.5 if i == 0 else 0.62), rim_r * 0.28)
            box(cal, "Body", mat(cal_mats[i]), (-0.01, rim_r * 0.55, -rim_r * 0.32), size, rot=(-30, 0, 0))
            cal_vars[i][ci] = cal
    cats[6] = [tuple(vv) for vv in wheel_vars]
    cats[9] = [tuple(vv) for vv in cal_vars]

    # ---- lights -------------------------------------------------------------------------------
    lights = group(car, "Lights")
    L = [group(lights, "HeadGlow", active=False), group(lights, "HeadBeams", active=False),
         group(lights, "TailGlow", active=False), group(lights, "TailLamp", active=False),
         group(lights, "DayLights", active=False), group(lights, "PlateLamp", active=False), dash_glow]
    h["lights"] = L
    head_y = nose - 0.075
    head_z = zF - 0.07
    hx = hw * 0.68
    h["popups"] = []
    if c["popups"]:
        for s, nm in ((1, "PopUpR"), (-1, "PopUpL")):
            pz = zF - 0.42
            py = y_top(g, pz + 0.12)
            pod = group(car, nm, pos=(s * hx, py - 0.11, pz))
            two_state(pod, "popup")
            box(pod, "Lid", B, (0, 0.1, 0.14), (0.36, 0.03, 0.3))
            box(pod, "Housing", mat("black"), (0, 0.05, 0.27), (0.34, 0.1, 0.04))
            cyl_z(pod, "Lens", mat("lens_head"), (0, 0.05, 0.292), 0.1, 0.01)
            glow = pod.child("Glow", active=False)
            cyl_z(glow, "Lamp", mat("glow_head"), (0, 0.05, 0.296), 0.09, 0.01, shadows=0)
            h["popups"].append(pod)
            h.setdefault("popup_glows", []).append(glow)
    else:
        for s in (1, -1):
            side = "R" if s > 0 else "L"
            prim(car, "HeadLens" + side, "Sphere", mat("lens_head"), (s * hx, head_y, head_z), (0.36, 0.1, 0.2))
            prim(L[0], "HeadLamp" + side, "Sphere", mat("glow_head"), (s * hx, head_y, head_z + 0.006), (0.35, 0.092, 0.2),
                 shadows=0)
        rbox(car, "Grille", mat("grille"), (0, head_y - 0.01, zF - 0.02), (W * 0.36, 0.09, 0.06))
        box(car, "Badge", mat("chrome"), (0, head_y - 0.01, zF + 0.012), (0.1, 0.04, 0.01))
    for s in (1, -1):
        side = "R" if s > 0 else "L"
        sl = L[1].child("Beam" + side, position=[s * hx, head_y, zF], rotation=[8, 0, 0])
        sl.add("Light", type=0, color=[1, 0.96, 0.86, 1], intensity=2.2, range=14, spotAngle=55)
        tz = zR + 0.0
        ty = c["tail"] - 0.2
        rbox(car, "TailLens" + side, mat("lens_tail"), (s * hw * 0.68, ty, tz), (0.36, 0.1, 0.06))
        rbox(L[2], "TailLamp" + side, mat("glow_tail"), (s * hw * 0.68, ty, tz - 0.006), (0.34, 0.085, 0.06),
             shadows=0)
        box(L[4], "Drl" + side, mat("glow_head"), (s * hx, head_y - 0.075, zF + 0.005), (0.22, 0.015, 0.02), shadows=0)
    tl = L[3].child("Glow", position=[0, c["sill"] + 0.5, zR - 0.4])
    tl.add("Light", type=2, color=[1, 0.1, 0.05, 1], intensity=1.2, range=2.5)
    pl = L[5].child("Lamp", position=[0, c["sill"] + 0.35, zR - 0.3])
    pl.add("Light", type=2, color=[1, 1, 0.95, 1], intensity=0.5, range=1.0)
    if c["popups"]:
        # Pop-up cars have no day lights; each pop-up's glow takes a slot of its own.
        pg = h["popup_glows"]
        h["lights"] = [pg[0], pg[1], L[1], L[2], L[3], L[5], L[6]]

    # ---- exhaust and flames --------------------------------------------------------------------
    ex = group(car, "Exhaust")
    pipes = [-0.35, 0.35] if c["style"] in ("coupe", "cabrio", "suv") else [0.38]
    ey = c["sill"] + 0.05
    for k, x in enumerate(pipes):
        cyl_z(ex, "Pipe%d" % k, mat("exhaust"), (x * hw / 0.9, ey, zR - 0.12), 0.09, 0.16)
    fx = group(ex, "FlameFX", pos=(0, ey, zR - 0.2), active=False)
    fx.add("Animator", controller=ctl("flame_flicker"))
    h["flames_fx"] = fx
    for i, (nm, m) in enumerate([("None", None), ("Orange", "flame_orange"), ("Blue", "flame_blue"),
                                 ("Green", "flame_green")]):
        v = group(fx, "Flame%d_%s" % (i, nm), active=(i == 0))
        if m:
            for k, x in enumerate(pipes):
                mesh_object(v, "Cone%d" % k, asset("meshes/cars/flame_cone.json"), mat(m), pos=(x * hw / 0.9, 0, 0),
                        rot=(0, 180, 0))
                mesh_object(v, "Core%d" % k, asset("meshes/cars/flame_core.json"), mat("flame_core"),
                        pos=(x * hw / 0.9, 0, -0.01), rot=(0, 180, 0))
        cats[11].append(v)

    # ---- plates -------------------------------------------------------------------------------
    plates = group(car, "Plates")
    front_y = c["sill"] + 0.16
    rear_y = min(rb_top + 0.12, y_top(g, zR + 0.05) - 0.12) if not hatch else rb_top + 0.14
    fz, rz2 = zF + 0.125, zR - 0.125
    sizes = [(0.52, 0.11), (0.31, 0.16), (0.33, 0.165), (0.52, 0.11)]
    for i, (nm, (pw, ph)) in enumerate(zip(["Euro", "US", "Japan", "Framed"], sizes)):
        v = group(plates, "Plate%d_%s" % (i, nm), active=(i == 0))
        prim(v, "Front", "Quad", mat("plate"), (0, front_y, fz + 0.004), (pw, ph, 1), rot=(0, 180, 0))
        prim(v, "Rear", "Quad", mat("plate"), (0, rear_y, rz2 - 0.004), (pw, ph, 1))
        if i == 3:
            box(v, "FrameFront", mat("plate_frame"), (0, front_y, fz), (pw + 0.04, ph + 0.04, 0.008))
            box(v, "FrameRear", mat("plate_frame"), (0, rear_y, rz2), (pw + 0.04, ph + 0.04, 0.008))
        if i == 1:
            box(v, "BracketFront", mat("black"), (0, front_y, fz - 0.004), (pw + 0.03, ph + 0.03, 0.006))
        cats[12].append(v)
    rt = plates.child("PlateTextRear", position=[0, rear_y, rz2 - 0.008])
    rt.add("TextMesh", text="KRVT", fontSize=10, characterSize=0.062, color=[0.06, 0.06, 0.08, 1])
    ft = plates.child("PlateTextFront", position=[0, front_y, fz + 0.008], rotation=[0, 180, 0])
    ft.add("TextMesh", text="KRVT", fontSize=10, characterSize=0.062, color=[0.06, 0.06, 0.08, 1])
    h["plate_rear"], h["plate_front"] = rt, ft

    # ---- neon ---------------------------------------------------------------------------------
    ne = car.child("Neon", position=[0, c["sill"] + 0.05, (axF + axR) / 2], rotation=[90, 0, 0])
    half_len, half_wide = c["L"] * 0.42, hw + 0.4
    ne.add("Projector", material=car_mat(c, "neon"), orthographic=True, orthographicSize=half_len,
           aspectRatio=half_wide / half_len, nearClipPlane=0.01, farClipPlane=1.5, ignoreLayers=["Car"])
    h["neon"] = ne
    return h
