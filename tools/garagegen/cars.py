"""The garage's cars: their catalogue data, the generated body meshes, and the entity tree
of a car model with every body-kit variant, lights, doors, trunk and plates.

A model is built the same way for the garage scene and for the driving templates, so the
part lists line up index for index."""
import math

from kcgen import mesh as mg
from kcgen.scene import asset

from . import carmesh

CATEGORY_COUNT = 13

# List tabs of the catalogue, in CarSelector's order.
LISTS = ["ALL", "Sedan", "Coupe", "Cabrio", "Combi", "Sport", "Hatchback", "Suv", "Classic", "Japan", "USA"]

# Each car: catalogue data and the few numbers its shape is made from (metres).
#   style: sedan | coupe | hatch | wagon | suv | cabrio
CARS = [
    dict(key="Piccolo", name="Piccolo S", lists=["Hatchback"], price=12000, torque=190, hp=110, brake=1600,
         style="hatch", L=3.85, W=1.72, R=0.30, TW=0.2, WB=2.45, ovF=0.72, sill=0.27, nose=0.66, belt=0.93,
         deck=0.95, tail=0.9, roof=1.46, gh=(0.95, 0.2, -1.38, -1.7), rt=0.13, popups=False,
         colour=(0.95, 0.75, 0.1)),
    dict(key="Strada", name="Strada Berlina", lists=["Sedan"], price=22000, torque=320, hp=190, brake=1900,
         style="sedan", L=4.7, W=1.82, R=0.33, TW=0.22, WB=2.8, ovF=0.9, sill=0.3, nose=0.7, belt=0.98,
         deck=0.98, tail=0.95, roof=1.45, gh=(0.95, 0.22, -1.02, -1.5), rt=0.15, popups=False,
         colour=(0.2, 0.3, 0.55)),
    dict(key="Kaze", name="Kaze RX", lists=["Coupe", "Sport", "Japan"], price=38000, torque=300, hp=280,
         brake=2300, style="coupe", L=4.3, W=1.76, R=0.31, TW=0.23, WB=2.43, ovF=0.85, sill=0.24, nose=0.58,
         belt=0.86, deck=0.9, tail=0.88, roof=1.24, gh=(0.62, -0.3, -1.0, -1.55), rt=0.12, popups=True,
         colour=(0.85, 0.1, 0.1)),
    dict(key="Brezza", name="Brezza Spider", lists=["Cabrio", "Sport"], price=45000, torque=360, hp=300,
         brake=2400, style="cabrio", L=4.2, W=1.8, R=0.32, TW=0.23, WB=2.5, ovF=0.85, sill=0.26, nose=0.62,
         belt=0.9, deck=0.92, tail=0.9, roof=1.26, gh=(0.55, 0.05, -0.65, -0.95), rt=0.13, popups=False,
         colour=(0.1, 0.55, 0.35)),
    dict(key="Volta", name="Volta Kombi", lists=["Combi"], price=26000, torque=350, hp=200, brake=1900,
         style="wagon", L=4.75, W=1.82, R=0.33, TW=0.22, WB=2.8, ovF=0.9, sill=0.3, nose=0.72, belt=1.0,
         deck=1.02, tail=0.98, roof=1.5, gh=(1.0, 0.28, -2.05, -2.25), rt=0.15, popups=False,
         colour=(0.55, 0.58, 0.6)),
    dict(key="Bison", name="Bison 68", lists=["Coupe", "Classic", "USA"], price=52000, torque=640, hp=420,
         brake=2100, style="coupe", L=5.0, W=1.9, R=0.34, TW=0.25, WB=2.9, ovF=1.05, sill=0.3, nose=0.78,
         belt=0.95, deck=0.95, tail=0.92, roof=1.35, gh=(0.55, -0.1, -0.85, -1.35), rt=0.1, popups=True,
         colour=(0.9, 0.86, 0.74)),
    dict(key="Ranger", name="Ranger XT", lists=["Suv", "USA"], price=34000, torque=520, hp=310, brake=2600,
         style="suv", L=4.8, W=1.95, R=0.4, TW=0.27, WB=2.85, ovF=0.92, sill=0.45, nose=0.95, belt=1.2,
         deck=1.24, tail=1.2, roof=1.82, gh=(0.95, 0.38, -2.05, -2.2), rt=0.16, popups=False,
         colour=(0.3, 0.35, 0.25)),
    dict(key="Vento", name="Vento GT", lists=["Coupe", "Sport"], price=85000, torque=700, hp=620, brake=3000,
         style="coupe", L=4.55, W=1.98, R=0.34, TW=0.27, WB=2.65, ovF=1.0, sill=0.22, nose=0.56, belt=0.84,
         deck=0.9, tail=0.88, roof=1.18, gh=(0.7, -0.3, -0.95, -1.75), rt=0.12, popups=False,
         colour=(0.95, 0.45, 0.05)),
]


def car_geometry(c):
    """Derived numbers: ends, axles, the body profiles."""
    g = {}
    g["zF"], g["zR"] = c["L"] / 2, -c["L"] / 2
    g["axF"] = g["zF"] - c["ovF"]
    g["axR"] = g["axF"] - c["WB"]
    g["hw"] = c["W"] / 2
    g["track"] = g["hw"] - c["TW"] / 2 - 0.015
    z0, z1, z2, z3 = c["gh"]
    g.update(z0=z0, z1=z1, z2=z2, z3=z3)
    zF, zR = g["zF"], g["zR"]
    hatch = c["style"] in ("hatch", "wagon", "suv")
    hood = c["belt"] - 0.03
    top = [(zR, c["tail"] - 0.12), (zR + 0.12, c["tail"]), (zR + 0.45, c["deck"]), (z3, c["belt"] + 0.01),
           (z0, hood), (zF - 0.45, c["nose"] + 0.04), (zF - 0.1, c["nose"]), (zF, c["nose"] - 0.1)]
    if hatch:
        top = [(zR, c["tail"] - 0.18), (zR + 0.1, c["tail"]), (z3, c["belt"] + 0.01), (z0, hood),
               (zF - 0.45, c["nose"] + 0.04), (zF - 0.1, c["nose"]), (zF, c["nose"] - 0.1)]
    top.sort()
    g["top"] = top
    return g


def y_top(g, z):
    return mg.smooth_profile(g["top"], z)


def y_bottom(c, g, z):
    y = c["sill"]
    for end, sign in ((g["zF"], 1), (g["zR"], -1)):
        d = abs(end - z)
        if d < 0.4:
            y = max(y, c["sill"] + 0.13 * (1 - d / 0.4) ** 2)
    ra = c["R"] + 0.045
    for ax in (g["axF"], g["axR"]):
        dz = z - ax
        if abs(dz) < ra:
            y = max(y, c["R"] + math.sqrt(ra * ra - dz * dz))
    return min(y, y_top(g, z) - 0.07)


def half_width(c, g, z):
    hw = g["hw"]
    t = 1.0
    for end, ln in ((g["zF"], 0.7), (g["zR"], 0.5)):
        d = abs(end - z)
        if d < ln:
            t = min(t, 1 - 0.13 * (1 - d / ln) ** 2)
    return hw * t


def stations(c, g, n=64):
    out = []
    for i in range(n):
        z = g["zR"] + (g["zF"] - g["zR"]) * i / (n - 1)
        y0, y1 = y_bottom(c, g, z), y_top(g, z)
        out.append(dict(z=z, y0=y0, y1=y1, hw=half_width(c, g, z), rb=0.1, rt=c["rt"], tumble=0.07))
    return out


# ---- materials ----------------------------------------------------------------------------

def car_materials(c):
    """Material files of one car: body paint, glass, wheel and neon."""
    r, gr, b = c["colour"]
    return {
        "body": {"shader": "Kitcar/Car Paint", "properties": {
            "_Color": [r, gr, b, 1], "_Glossiness": 0.95, "_Metallic": 0.0,
            "_MainTex": "@textures/garage/livery_clean.png"}},
        "glass": {"shader": "Kitcar/Car Glass", "properties": {
            "_Color": [0, 0, 0, 0.5], "_DecalsLayer": "@textures/garage/complete_alpha.png"}},
        "wheel": {"shader": "Standard", "properties": {"_Color": [1, 1, 1, 1], "_Glossiness": 0.8, "_Metallic": 0.85}},
        "neon": {"shader": "Projector/Light", "properties": {
            "_Color": [0, 0, 0, 1], "_ShadowTex": "@textures/garage/neon_cookie.png"}},
    }


SHARED_MATERIALS = {
    "tire": {"shader": "Standard", "properties": {"_Color": [0.07, 0.07, 0.075, 1], "_Glossiness": 0.25}},
    "black": {"shader": "Standard", "properties": {"_Color": [0.04, 0.04, 0.045, 1], "_Glossiness": 0.45}},
    "grille": {"shader": "Standard", "properties": {"_Color": [0.02, 0.02, 0.025, 1], "_Glossiness": 0.2}},
    "carbon": {"shader": "Standard", "properties": {"_Color": [0.09, 0.09, 0.1, 1], "_Glossiness": 0.9,
                                                    "_Metallic": 0.3}},
    "chrome": {"shader": "Standard", "properties": {"_Color": [0.85, 0.86, 0.88, 1], "_Glossiness": 0.95,
                                                    "_Metallic": 1.0}},
    "exhaust": {"shader": "Standard", "properties": {"_Color": [0.55, 0.55, 0.58, 1], "_Glossiness": 0.8,
                                                     "_Metallic": 0.9}},
    "underbody": {"shader": "Standard", "properties": {"_Color": [0.03, 0.03, 0.03, 1], "_Glossiness": 0.0}},
    "interior": {"shader": "Standard", "properties": {"_Color": [0.1, 0.1, 0.11, 1], "_Glossiness": 0.2}},
    "seat": {"shader": "Standard", "properties": {"_Color": [0.2, 0.19, 0.18, 1], "_Glossiness": 0.15}},
    "door_card": {"shader": "Standard", "properties": {"_Color": [0.24, 0.23, 0.22, 1], "_Glossiness": 0.25}},
    "seat_sport": {"shader": "Standard", "properties": {"_Color": [0.55, 0.08, 0.06, 1], "_Glossiness": 0.3}},
    "lens_head": {"shader": "Standard", "properties": {"_Color": [0.75, 0.78, 0.82, 1], "_Glossiness": 0.95,
                                                       "_Metallic": 0.6}},
    "lens_tail": {"shader": "Standard", "properties": {"_Color": [0.35, 0.02, 0.02, 1], "_Glossiness": 0.9}},
    "glow_head": {"shader": "Standard", "keywords": ["_EMISSION"], "properties": {
        "_Color": [1, 1, 1, 1], "_EmissionColor": [1.6, 1.55, 1.4, 1]}},
    "glow_tail": {"shader": "Standard", "keywords": ["_EMISSION"], "properties": {
        "_Color": [1, 0.1, 0.1, 1], "_EmissionColor": [1.4, 0.05, 0.03, 1]}},
    "glow_amber": {"shader": "Standard", "keywords": ["_EMISSION"], "properties": {
        "_Color": [1, 0.6, 0.1, 1], "_EmissionColor": [1.3, 0.6, 0.05, 1]}},
    "glow_dash": {"shader": "Standard", "keywords": ["_EMISSION"], "properties": {
        "_Color": [0.2, 0.8, 1, 1], "_EmissionColor": [0.15, 0.7, 1.0, 1]}},
    "brake_disc": {"shader": "Kitcar/Glow", "properties": {"_Color": [0.5, 0.5, 0.52, 1],
                                                           "_EmissionColor": [1, 0.25, 0, 1], "_Blend": 0}},
    "caliper_grey": {"shader": "Standard", "properties": {"_Color": [0.35, 0.36, 0.38, 1], "_Glossiness": 0.5}},
    "caliper_red": {"shader": "Standard", "properties": {"_Color": [0.85, 0.05, 0.03, 1], "_Glossiness": 0.7}},
    "caliper_yellow": {"shader": "Standard", "properties": {"_Color": [1.0, 0.78, 0.05, 1], "_Glossiness": 0.7}},
    "caliper_blue": {"shader": "Standard", "properties": {"_Color": [0.05, 0.3, 0.95, 1], "_Glossiness": 0.7}},
    "plate": {"shader": "Standard", "properties": {"_Color": [1, 1, 1, 1], "_Glossiness": 0.3,
                                                   "_MainTex": "@textures/garage/plate_eu.png"}},
    "plate_frame": {"shader": "Standard", "properties": {"_Color": [0.8, 0.8, 0.82, 1], "_Glossiness": 0.9,
                                                         "_Metallic": 1.0}},
    "softtop": {"shader": "Standard", "properties": {"_Color": [0.08, 0.08, 0.09, 1], "_Glossiness": 0.05}},
    "softtop_tan": {"shader": "Standard", "properties": {"_Color": [0.55, 0.45, 0.32, 1], "_Glossiness": 0.05}},
    "flame_orange": {"shader": "Unlit/Transparent", "properties": {"_Color": [1.0, 0.55, 0.1, 0.85]}},
    "flame_blue": {"shader": "Unlit/Transparent", "properties": {"_Color": [0.25, 0.55, 1.0, 0.85]}},
    "flame_green": {"shader": "Unlit/Transparent", "properties": {"_Color": [0.35, 1.0, 0.3, 0.85]}},
    "flame_core": {"shader": "Unlit/Transparent", "properties": {"_Color": [1.0, 0.95, 0.7, 0.9]}},
    "subwoofer": {"shader": "Standard", "properties": {"_Color": [0.15, 0.15, 0.16, 1], "_Glossiness": 0.6}},
    "nos": {"shader": "Standard", "properties": {"_Color": [0.1, 0.35, 0.9, 1], "_Glossiness": 0.9,
                                                 "_Metallic": 0.5}},
    "toolbox": {"shader": "Standard", "properties": {"_Color": [0.85, 0.1, 0.08, 1], "_Glossiness": 0.6,
                                                     "_Metallic": 0.4}},
    "bobble": {"shader": "Standard", "properties": {"_Color": [1.0, 0.85, 0.6, 1], "_Glossiness": 0.5}},
    "dice": {"shader": "Standard", "properties": {"_Color": [0.95, 0.95, 0.95, 1], "_Glossiness": 0.4}},
    "gauge": {"shader": "Standard", "keywords": ["_EMISSION"], "properties": {
        "_Color": [0.1, 0.1, 0.1, 1], "_EmissionColor": [0.9, 0.45, 0.05, 1]}},
    "leather": {"shader": "Standard", "properties": {"_Color": [0.08, 0.07, 0.07, 1], "_Glossiness": 0.35}},
    "alcantara": {"shader": "Standard", "properties": {"_Color": [0.25, 0.25, 0.27, 1], "_Glossiness": 0.1}},
    "accent": {"shader": "Standard", "properties": {"_Color": [1.0, 0.45, 0.05, 1], "_Glossiness": 0.7}},
}

MAT_DIR = "materials/cars"


def mat(name):
    return asset("%s/%s.mat" % (MAT_DIR, name))


def car_mat(c, part):
    return asset("%s/%s_%s.mat" % (MAT_DIR, c["key"].lower(), part))


# ---- meshes ---------------------------------------------------------------------------------

MESH_DIR = "meshes/cars"


def mesh_path(c, name):
    return "%s/%s_%s.json" % (MESH_DIR, c["key"].lower(), name)


def _door_range(c, g):
    front = g["axF"] - c["R"] - 0.1
    length = 1.12 if c["style"] in ("coupe", "cabrio") else 0.95
    return front - length, front


def _trunk_range(c, g):
    if c["style"] in ("hatch", "wagon", "suv"):
        return g["zR"] + 0.02, g["z3"] + 0.12
    return g["zR"] + 0.16, g["z3"] - 0.02


def _hood_range(c, g):
    return g["z0"] - 0.04, g["zF"] - 0.16


def write_materials(out):
    for c in CARS:
        for part, doc in car_materials(c).items():
            out.json("%s/%s_%s.mat" % (MAT_DIR, c["key"].lower(), part), doc)
    for name, doc in SHARED_MATERIALS.items():
        out.json("%s/%s.mat" % (MAT_DIR, name), doc)


def write_shared_meshes(out):
    """The meshes every car shares: steering-wheel rings, brake discs, the rounded box,
    the flame cones."""
    out.mesh(MESH_DIR + "/steer_ring_0.json", mg.torus_x(0.19, 0.018))
    out.mesh(MESH_DIR + "/steer_ring_1.json", mg.torus_x(0.17, 0.022))
    discs = {}  # cars with the same rim size share a disc
    for c in CARS:
        r = c["R"] * 0.66
        discs[int(round(r * 100))] = r
    for key, r in discs.items():
        out.mesh(MESH_DIR + "/brake_disc_%d.json" % key, mg.disc_x(r * 0.82, 0.025))
    out.mesh(MESH_DIR + "/rbox.json", mg.rounded_box())
    out.mesh(MESH_DIR + "/flame_cone.json", mg.cone_z(0.045, 0.0, 0.42))
    out.mesh(MESH_DIR + "/flame_core.json", mg.cone_z(0.025, 0.0, 0.22))


def build_meshes(c, out):
    """Writes the car's generated meshes; returns the pivots the model needs."""
    g = car_geometry(c)
    st = stations(c, g)
    zs = [s["z"] for s in st]
    d0, d1 = _door_range(c, g)
    t0, t1 = _trunk_range(c, g)
    h0, h1 = _hood_range(c, g)
    hatch = c["style"] in ("hatch", "wagon", "suv")

    def part_of(i, j, side):
        za, zb = zs[i], zs[i + 1]
        mid = (za + zb) / 2
        if d0 <= mid <= d1 and 4 <= j <= 8:
            return "door_r" if side > 0 else "door_l"
        if t0 <= mid <= t1 and j >= (8 if hatch else 9):
            return "trunk"
        if g["z3"] + 0.05 <= mid <= g["z0"] - 0.05 and j >= 12:
            return "cabin"  # open under the greenhouse, so the cabin is seen into
        return "body"

    parts = carmesh.loft(st, part_of)
    written = {}

    def write(name, mb):
        out.mesh(mesh_path(c, name), mb)
        written[name] = asset(mesh_path(c, name))

    write("body", parts["body"])
    # Doors hinge at their front edge, trunks at theirs.
    i_front = max(i for i in range(len(zs)) if zs[i] <= d1)
    y_hinge = (st[i_front]["y0"] + st[i_front]["y1"]) / 2
    piv_r = (g["hw"] * 0.98, y_hinge, zs[i_front])
    piv_l = (-g["hw"] * 0.98, y_hinge, zs[i_front])
    write("door_r", mg.translate(parts["door_r"], piv_r))
    write("door_l", mg.translate(parts["door_l"], piv_l))
    hatch = c["style"] in ("hatch", "wagon", "suv")
    if hatch:
        trunk_pivot = (0.0, c["roof"], g["z2"])
    else:
        i_t = max(i for i in range(len(zs)) if zs[i] <= t1)
        trunk_pivot = (0.0, st[i_t]["y1"], zs[i_t])
    write("trunk", mg.translate(parts["trunk"], trunk_pivot))
    # The hood panel is the hood's own surface lifted a little, so variants can replace it.
    hood = carmesh.loft(st, lambda i, j, side: "hood" if (h0 <= (zs[i] + zs[i + 1]) / 2 <= h1 and j >= 9) else "x")
    write("hood", mg.offset_copy(hood["hood"], 0.006))

    # The cabin.
    belt_front = y_top(g, g["z0"])
    wb = half_width(c, g, (g["z0"] + g["z3"]) / 2) * (1 - 0.07) - c["rt"] * 0.55
    wt = wb * 0.8
    bp = None
    if c["style"] in ("sedan", "hatch", "wagon", "suv"):
        bp = d0 + 0.03
    # The roof continues the body's wrap-round texture: u along the car, v from the roof line.
    mid = st[len(st) // 2]
    half_perimeter = carmesh.section_half(mid["hw"], mid["y0"], mid["y1"], mid["rb"], mid["rt"], mid["tumble"])
    arc = sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(half_perimeter, half_perimeter[1:]))
    length = g["zF"] - g["zR"]

    def roof_uv(p):
        return ((p[2] - g["zR"]) / length, 0.5 - p[0] * 0.5 / arc)

    gh = carmesh.greenhouse(g["z0"], g["z1"], g["z2"], g["z3"], belt_front, c["roof"], wb, wt, bpillar=bp,
                       roof_uv=roof_uv)
    if c["style"] == "cabrio":
        # The windscreen frame stays; the rest of the top folds away into the trunk.
        write("frame", mg.merged(gh["sill"], gh["apillar"]))
        top_pivot = (0.0, belt_front, g["z3"] + 0.05)
        write("top_frame", mg.translate(mg.merged(gh["rail"], gh["cpillar"]), top_pivot))
        write("rear_glass", mg.translate(gh["rear_glass"], top_pivot))
        write("side_glass", mg.translate(gh["side_glass"], top_pivot))
        write("roof", mg.translate(gh["roof"], top_pivot))
    else:
        top_pivot = None
        write("frame", mg.merged(gh["sill"], gh["rail"], gh["apillar"], gh["bpillar"], gh["cpillar"]))
        write("rear_glass", mg.translate(gh["rear_glass"], trunk_pivot) if hatch else gh["rear_glass"])
        write("side_glass", gh["side_glass"])
        write("roof", gh["roof"])
    write("windscreen", gh["windscreen"])

    # Wheels and the round things in them, about the x axis.
    R = c["R"]
    rim_r = R * 0.66
    write("tire", carmesh.tire(R, c["TW"], rim_r))
    write("rim0", rim_design(0, rim_r, c["TW"]))
    write("rim1", rim_design(1, rim_r, c["TW"]))
    write("rim2", rim_design(2, rim_r, c["TW"]))
    write("rim3", rim_design(3, rim_r, c["TW"]))
    # Bumpers, curved in plan and rounded at the edges: the stock height and the lower
    # racing one (variants 2 and up reach 5 cm, at the rear 3 cm, nearer the road).
    W = c["W"]
    fb_top = max(c["sill"] + 0.2, y_top(g, g["zF"] - 0.05) - 0.15)
    rb_top = max(c["sill"] + 0.22, c["tail"] - 0.3)
    for k, drop in ((0, 0.0), (2, 0.05)):
        write("bumper_f%d" % k, carmesh.bumper(W * 0.93, c["sill"] - drop, fb_top, g["zF"] + 0.06))
    for k, drop in ((0, 0.0), (2, 0.03)):
        write("bumper_r%d" % k, carmesh.turned(carmesh.bumper(W * 0.93, c["sill"] - drop, rb_top, -g["zR"] + 0.06,
                                                              bow=0.05, wrap=0.22)))
    g.update(fb_top=fb_top, rb_top=rb_top)
    g.update(meshes=written, stations=st, wb=wb, wt=wt, belt_front=belt_front, piv_r=piv_r, piv_l=piv_l,
             trunk_pivot=trunk_pivot, top_pivot=top_pivot, door=(d0, d1), trunk=(t0, t1), rim_r=rim_r)
    return g


def _box_into(mb, center, size, rot_x=0.0):
    """Adds a box (flat normals) rotated about the x axis by rot_x degrees."""
    cx, cy, cz = center
    sx, sy, sz = size[0] / 2, size[1] / 2, size[2] / 2
    a = math.radians(rot_x)
    ca, sa = math.cos(a), math.sin(a)

    def tr(p):
        x, y, z = p
        return (cx + x, cy + y * ca - z * sa, cz + y * sa + z * ca)

    faces = [((1, 0, 0), [(sx, -sy, -sz), (sx, sy, -sz), (sx, sy, sz), (sx, -sy, sz)]),
             ((-1, 0, 0), [(-sx, -sy, -sz), (-sx, -sy, sz), (-sx, sy, sz), (-sx, sy, -sz)]),
             ((0, 1, 0), [(-sx, sy, -sz), (-sx, sy, sz), (sx, sy, sz), (sx, sy, -sz)]),
             ((0, -1, 0), [(-sx, -sy, -sz), (sx, -sy, -sz), (sx, -sy, sz), (-sx, -sy, sz)]),
             ((0, 0, 1), [(-sx, -sy, sz), (sx, -sy, sz), (sx, sy, sz), (-sx, sy, sz)]),
             ((0, 0, -1), [(-sx, -sy, -sz), (-sx, sy, -sz), (sx, sy, -sz), (sx, -sy, -sz)])]
    for n, pts in faces:
        nn = tr(n)
        nn = (nn[0] - cx, nn[1] - cy, nn[2] - cz)
        mb.flat_poly([tr(p) for p in pts], nn)


def _merge(dst, src):
    m = mg.merged(dst, src)
    dst.v, dst.n, dst.uv, dst.t = m.v, m.n, m.uv, m.t


def rim_design(design, r, width):
    """A rim facing +x (the outside) at x = 0: lip, hub and spokes, in one mesh."""
    mb = mg.MeshBuilder()
    face = width * 0.32
    if design == 2:
        _merge(mb, carmesh.rim_lip(r, r * 0.8, width * 0.9))  # deep dish
    else:
        _merge(mb, carmesh.rim_lip(r, r * 0.9, width * 0.85))
    hub = mg.disc_x(r * 0.2, 0.06)
    _merge(mb, mg.translate(hub, (-face, 0, 0)))
    if design == 0:  # five broad spokes
        for k in range(5):
            a = 72 * k
            ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
            _box_into(mb, (face - 0.015, r * 0.55 * ca, r * 0.55 * sa), (0.04, r * 0.8, r * 0.28), a)
    elif design == 1:  # ten thin spokes
        for k in range(10):
            a = 36 * k
            ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
            _box_into(mb, (face - 0.01, r * 0.55 * ca, r * 0.55 * sa), (0.03, r * 0.8, r * 0.09), a)
    elif design == 2:  # dish with six spokes set deep
        for k in range(6):
            a = 60 * k + 30
            ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
            _box_into(mb, (face - 0.05, r * 0.45 * ca, r * 0.45 * sa), (0.035, r * 0.6, r * 0.16), a)
        _merge(mb, mg.translate(carmesh.rim_lip(r * 0.97, r * 0.82, 0.03), (-face + 0.01, 0, 0)))
    else:  # turbine: a closed face with curved vanes
        _merge(mb, mg.translate(mg.disc_x(r * 0.92, 0.02), (-face + 0.005, 0, 0)))
        for k in range(12):
            a = 30 * k
            ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
            _box_into(mb, (face, r * 0.6 * ca, r * 0.6 * sa), (0.025, r * 0.55, r * 0.07), a + 25)
    return mb
