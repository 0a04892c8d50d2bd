"""The garage's three rooms: their materials, walls and doorways, furniture and lights.
The showroom is at x = 0, the body shop at +20 and the paint shop at -20 (anims.py)."""
from kcgen.objects import box, cyl_z, group, look_euler, point_light, prim, render, spot_light

from . import anims
from .common import gmat

# ---- materials of the rooms -------------------------------------------------------------------

ROOM_MATERIALS = {
    "floor_showroom": {"shader": "Standard", "properties": {"_Color": [0.62, 0.63, 0.66, 1], "_Glossiness": 0.78,
                                                            "_MainTex": "@textures/garage/floor_showroom.png"}, "tiling": {"_MainTex": [5, 4, 0, 0]}},
    "floor_bodyshop": {"shader": "Standard", "properties": {"_Color": [0.85, 0.85, 0.87, 1], "_Glossiness": 0.35,
                                                            "_MainTex": "@textures/garage/floor_bodyshop.png"}, "tiling": {"_MainTex": [6, 5, 0, 0]}},
    "floor_paint": {"shader": "Standard", "properties": {"_Color": [1, 1, 1, 1], "_Glossiness": 0.5,
                                                         "_Metallic": 0.4, "_MainTex": "@textures/garage/floor_paint.png"},
                    "tiling": {"_MainTex": [12, 10, 0, 0]}},
    "wall_white": {"shader": "Standard", "properties": {"_Color": [0.86, 0.87, 0.89, 1], "_Glossiness": 0.2}},
    "wall_grey": {"shader": "Standard", "properties": {"_Color": [0.42, 0.44, 0.47, 1], "_Glossiness": 0.25}},
    "wall_dark": {"shader": "Standard", "properties": {"_Color": [0.16, 0.17, 0.19, 1], "_Glossiness": 0.3}},
    "wall_booth": {"shader": "Standard", "properties": {"_Color": [0.93, 0.94, 0.95, 1], "_Glossiness": 0.4}},
    "ceiling": {"shader": "Standard", "properties": {"_Color": [0.3, 0.31, 0.33, 1], "_Glossiness": 0.1}},
    "panel_light": {"shader": "Standard", "keywords": ["_EMISSION"], "properties": {
        "_Color": [1, 1, 1, 1], "_EmissionColor": [1.25, 1.22, 1.15, 1]}},
    "panel_warm": {"shader": "Standard", "keywords": ["_EMISSION"], "properties": {
        "_Color": [1, 0.9, 0.75, 1], "_EmissionColor": [1.2, 0.85, 0.5, 1]}},
    "strip_orange": {"shader": "Standard", "keywords": ["_EMISSION"], "properties": {
        "_Color": [1, 0.55, 0.1, 1], "_EmissionColor": [1.3, 0.55, 0.08, 1]}},
    "strip_blue": {"shader": "Standard", "keywords": ["_EMISSION"], "properties": {
        "_Color": [0.2, 0.5, 1, 1], "_EmissionColor": [0.2, 0.55, 1.4, 1]}},
    "turntable": {"shader": "Standard", "properties": {"_Color": [0.16, 0.16, 0.18, 1], "_Glossiness": 0.85,
                                                       "_Metallic": 0.6}},
    "turntable_ring": {"shader": "Standard", "properties": {"_Color": [0.75, 0.76, 0.78, 1], "_Glossiness": 0.9,
                                                            "_Metallic": 1.0}},
    "metal_dark": {"shader": "Standard", "properties": {"_Color": [0.22, 0.23, 0.25, 1], "_Glossiness": 0.6,
                                                        "_Metallic": 0.7}},
    "lift_yellow": {"shader": "Standard", "properties": {"_Color": [0.95, 0.72, 0.08, 1], "_Glossiness": 0.55}},
    "cabinet_red": {"shader": "Standard", "properties": {"_Color": [0.72, 0.08, 0.06, 1], "_Glossiness": 0.65,
                                                         "_Metallic": 0.3}},
    "tire_stack": {"shader": "Standard", "properties": {"_Color": [0.06, 0.06, 0.065, 1], "_Glossiness": 0.2}},
    "wood": {"shader": "Standard", "properties": {"_Color": [0.45, 0.3, 0.18, 1], "_Glossiness": 0.3}},
    "plant": {"shader": "Standard", "properties": {"_Color": [0.16, 0.42, 0.18, 1], "_Glossiness": 0.2}},
    "sofa": {"shader": "Standard", "properties": {"_Color": [0.12, 0.12, 0.14, 1], "_Glossiness": 0.3}},
    "glass_wall": {"shader": "Kitcar/Car Glass", "properties": {"_Color": [0.55, 0.7, 0.8, 0.25]}},
    "sign_showroom": {"shader": "Unlit/Texture", "properties": {"_MainTex": "@textures/garage/sign_showroom.png"}},
    "sign_bodyshop": {"shader": "Unlit/Texture", "properties": {"_MainTex": "@textures/garage/sign_bodyshop.png"}},
    "sign_paint": {"shader": "Unlit/Texture", "properties": {"_MainTex": "@textures/garage/sign_paint.png"}},
    "poster_a": {"shader": "Standard", "properties": {"_MainTex": "@textures/garage/poster_a.png", "_Glossiness": 0.3}},
    "poster_b": {"shader": "Standard", "properties": {"_MainTex": "@textures/garage/poster_b.png", "_Glossiness": 0.3}},
    "poster_c": {"shader": "Standard", "properties": {"_MainTex": "@textures/garage/poster_c.png", "_Glossiness": 0.3}},
    "spray": {"shader": "Particles/Alpha Blended", "properties": {"_TintColor": [1, 1, 1, 0.6],
                                                                 "_MainTex": "@textures/garage/soft_dot.png"}},
    "hose": {"shader": "Standard", "properties": {"_Color": [0.1, 0.1, 0.12, 1], "_Glossiness": 0.5}},
}




def write_materials(out):
    for name, doc in ROOM_MATERIALS.items():
        out.json("materials/garage/%s.mat" % name, doc)


# ---- rooms ----------------------------------------------------------------------------------

ROOM_H = 5.5
DOOR_HALF, DOOR_H = 2.6, 3.6


def room_shell(parent, name, cx, floor_mat, wall_mat, sign_mat, depth=16.0, width=20.0, sign_at=(0, ROOM_H - 2.55),
               sign_size=(4.2, 1.05)):
    """Floor, ceiling, back wall, front opening and the side walls with doorways."""
    r = group(parent, name, pos=(cx, 0, 0))
    box(r, "Floor", floor_mat, (0, -0.05, 0), (width, 0.1, depth), shadows=0)
    box(r, "Ceiling", gmat("ceiling"), (0, ROOM_H + 0.05, 0), (width, 0.1, depth), shadows=0)
    box(r, "BackWall", wall_mat, (0, ROOM_H / 2, -depth / 2), (width, ROOM_H, 0.2), shadows=0)
    box(r, "Skirting", gmat("wall_dark"), (0, 0.08, -depth / 2 + 0.11), (width, 0.16, 0.03), shadows=0)
    # The side walls have doorways to the neighbouring rooms.
    for s in (1, -1):
        x = s * width / 2
        seg = (depth - 2 * DOOR_HALF) / 2
        for k, zc in enumerate((-(DOOR_HALF + seg / 2), DOOR_HALF + seg / 2)):
            box(r, "Wall%s%d" % ("E" if s > 0 else "W", k), wall_mat, (x, ROOM_H / 2, zc), (0.3, ROOM_H, seg), shadows=0)
        box(r, "Lintel%s" % ("E" if s > 0 else "W"), wall_mat, (x, (ROOM_H + DOOR_H) / 2, 0),
            (0.3, ROOM_H - DOOR_H, 2 * DOOR_HALF), shadows=0)
        box(r, "Frame%s" % ("E" if s > 0 else "W"), gmat("metal_dark"), (x, DOOR_H + 0.05, 0), (0.34, 0.1, 2 * DOOR_HALF),
            shadows=0)
    # Low enough on the back wall that the screens' top bars never cut it.
    sign = r.child("Sign", position=[sign_at[0], sign_at[1], -depth / 2 + 0.12], scale=[sign_size[0], sign_size[1], 1],
                   rotation=[0, 180, 0])
    render(sign, sign_mat, primitive="Quad", shadows=0)
    return r


def ceiling_panels(room, mat_name, rows, cols, width, depth, y=ROOM_H - 0.02):
    for i in range(rows):
        for j in range(cols):
            x = (j - (cols - 1) / 2) * width / cols
            z = (i - (rows - 1) / 2) * depth / rows
            box(room, "Panel%d%d" % (i, j), gmat(mat_name), (x, y, z), (1.6, 0.04, 0.6), shadows=0)


def tire_stack(parent, name, pos, n=4):
    g = group(parent, name, pos=pos)
    for k in range(n):
        prim(g, "Tire%d" % k, "Cylinder", gmat("tire_stack"), (0, 0.13 + 0.26 * k, 0), (0.66, 0.12, 0.66))
    return g


def build_showroom(garage):
    # The sign hangs where the showroom's view has room for it: right of the car's name,
    # left of the performance figures.
    r = room_shell(garage, "Showroom", 0, gmat("floor_showroom"), gmat("wall_white"), gmat("sign_showroom"),
                   sign_at=(2.6, 2.45), sign_size=(3.2, 0.8))
    ceiling_panels(r, "panel_light", 3, 3, 12, 10)
    # The turntable the car stands on, with a lit ring.
    tt = group(r, "TurntableBase")
    prim(tt, "Plinth", "Cylinder", gmat("turntable"), (0, 0.05, 0), (6.4, 0.05, 6.4))
    prim(tt, "Ring", "Cylinder", gmat("turntable_ring"), (0, 0.035, 0), (6.6, 0.035, 6.6))
    prim(tt, "Glow", "Cylinder", gmat("strip_orange"), (0, 0.01, 0), (6.72, 0.01, 6.72), shadows=0)
    # Front glass wall of the showroom, with the street's light beyond.
    box(r, "Window", gmat("glass_wall"), (0, 2.6, 8.0), (20, 5.2, 0.05), shadows=0)
    for k in range(5):
        box(r, "Mullion%d" % k, gmat("metal_dark"), ((k - 2) * 4.5, 2.6, 8.0), (0.12, 5.2, 0.12), shadows=0)
    # Furniture: a lounge corner, plants, tyre racks and posters.
    lounge = group(r, "Lounge", pos=(-6.5, 0, -5.2))
    box(lounge, "Sofa", gmat("sofa"), (0, 0.25, 0), (2.6, 0.5, 0.9))
    box(lounge, "SofaBack", gmat("sofa"), (0, 0.65, -0.35), (2.6, 0.5, 0.2))
    box(lounge, "Table", gmat("wood"), (0, 0.22, 1.1), (1.2, 0.06, 0.7))
    for k, x in enumerate((-8.8, 8.8)):
        p = group(r, "Plant%d" % k, pos=(x, 0, -7.2))
        prim(p, "Pot", "Cylinder", gmat("wall_dark"), (0, 0.3, 0), (0.6, 0.3, 0.6))
        prim(p, "Leaves", "Sphere", gmat("plant"), (0, 1.1, 0), (1.0, 1.3, 1.0))
    for k, x in enumerate((5.2, 6.4, 7.6)):
        tire_stack(r, "Tires%d" % k, (x, 0, -7.1), 3 + k % 2)
    for k, (x, m) in enumerate(((-3.5, "poster_a"), (-1.2, "poster_b"), (5.6, "poster_c"))):
        p = r.child("Poster%d" % k, position=[x, 2.3, -7.88], scale=[1.1, 1.65, 1], rotation=[0, 180, 0])
        render(p, gmat(m), primitive="Quad", shadows=0)
    box(r, "StripBack", gmat("strip_blue"), (0, ROOM_H - 0.35, -7.88), (19.5, 0.06, 0.04), shadows=0)
    # Lights the showroom switches off while the car is away.
    lights = group(r, "ShowroomLights")
    spot_light(lights, "KeyLight", (-3.0, 4.8, 3.2), (0, 0.5, 0), (1, 0.97, 0.92), 2.2, 12, 60)
    spot_light(lights, "RimLight", (3.5, 4.6, -3.5), (0, 0.8, 0), (0.75, 0.85, 1.0), 1.8, 12, 60)
    point_light(lights, "Fill", (2.5, 2.5, 4.5), (1, 0.95, 0.9), 0.8, 10)
    return r, lights


def build_bodyshop(garage):
    r = room_shell(garage, "BodyShop", anims.BODYSHOP[0], gmat("floor_bodyshop"), gmat("wall_grey"),
                   gmat("sign_bodyshop"))
    ceiling_panels(r, "panel_light", 2, 3, 12, 8)
    # The lift the car stands on, with yellow floor lines.
    lift = group(r, "Lift")
    for s in (1, -1):
        # Level with the turntable the car stands on (0.1 m), so the tyres rest on the arms.
        box(lift, "Arm%s" % ("R" if s > 0 else "L"), gmat("lift_yellow"), (s * 0.75, 0.048, 0), (0.35, 0.096, 4.4))
        box(lift, "Post%s" % ("R" if s > 0 else "L"), gmat("lift_yellow"), (s * 3.2, 1.5, -3.4), (0.3, 3.0, 0.3))
    for s in (1, -1):
        box(r, "Line%s" % ("R" if s > 0 else "L"), gmat("strip_orange"), (s * 2.4, 0.005, 0), (0.1, 0.01, 6.5), shadows=0)
    # Tool cabinets, a workbench with the oil bottle, tyres, parts on the wall.
    for k, x in enumerate((-7.5, -6.3, -5.1)):
        cab = group(r, "Cabinet%d" % k, pos=(x, 0, -7.3))
        box(cab, "Body", gmat("cabinet_red"), (0, 0.6, 0), (1.1, 1.2, 0.7))
        for d in range(4):
            box(cab, "Drawer%d" % d, gmat("metal_dark"), (0, 0.2 + 0.27 * d, 0.36), (0.9, 0.03, 0.02))
    bench = group(r, "Workbench", pos=(5.5, 0, -7.2))
    box(bench, "Top", gmat("wood"), (0, 0.9, 0), (3.0, 0.08, 0.9))
    for s in (1, -1):
        box(bench, "Leg%s" % ("R" if s > 0 else "L"), gmat("metal_dark"), (s * 1.4, 0.45, 0), (0.08, 0.9, 0.8))
    oil = group(bench, "OilBottle", pos=(0.6, 0.94, 0.1))
    prim(oil, "Bottle", "Cylinder", gmat("lift_yellow"), (0, 0.14, 0), (0.16, 0.14, 0.12))
    prim(oil, "Cap", "Cylinder", gmat("wall_dark"), (0, 0.31, 0), (0.06, 0.03, 0.06))
    for k in range(3):
        tire_stack(r, "Tires%d" % k, (8.2, 0, -4.5 + 1.0 * k), 4)
    box(r, "PartsBoard", gmat("wall_dark"), (0, 2.4, -7.85), (6, 2, 0.05), shadows=0)
    for k in range(5):
        cyl_z(r, "WallRim%d" % k, gmat("turntable_ring"), (-2.4 + 1.2 * k, 2.4, -7.78), 0.7, 0.06)
    lights = group(r, "BodyShopLights", active=False)
    spot_light(lights, "WorkLight", (-3.0, 4.5, 3.0), (0, 0.6, 0),
               (1, 0.98, 0.95), 2.4, 12, 65)
    spot_light(lights, "SideLight", (3.2, 4.2, -2.5), (0, 0.6, 0), (0.9, 0.95, 1.0), 1.6, 11, 60)
    point_light(lights, "Fill", (-2.0, 1.2, 3.5), (1, 0.9, 0.75), 0.7, 7)
    return r, lights, oil


def build_paintshop(garage):
    r = room_shell(garage, "PaintShop", anims.PAINTSHOP[0], gmat("floor_paint"), gmat("wall_booth"),
                   gmat("sign_paint"), sign_at=(2.0, 2.5))
    ceiling_panels(r, "panel_light", 3, 2, 8, 9)
    # The spray booth: bright light boxes along its walls and a gun on a hose.
    for s in (1, -1):
        for k in range(3):
            box(r, "Lamp%s%d" % ("R" if s > 0 else "L", k), gmat("panel_light"),
                (s * 4.2, 2.2, (k - 1) * 2.6), (0.08, 2.6, 1.4), shadows=0)
    box(r, "BoothFrame", gmat("metal_dark"), (0, 4.0, 0), (8.8, 0.15, 0.15), shadows=0)
    gun = group(r, "SprayGun", pos=(2.6, 1.3, 2.2), rot=look_euler((2.6, 1.3, 2.2), (0.6, 0.7, 0.4)))
    box(gun, "Body", gmat("metal_dark"), (0, 0, -0.1), (0.08, 0.16, 0.25))
    cyl_z(gun, "Nozzle", gmat("turntable_ring"), (0, 0.04, 0.06), 0.03, 0.12)
    prim(gun, "Cup", "Cylinder", gmat("wall_white"), (0, 0.16, -0.05), (0.1, 0.07, 0.1))
    spray = gun.child("Spray", position=[0, 0.04, 0.14])
    spray.add("ParticleSystem", materials=[gmat("spray")], playOnAwake=False, loop=False, duration=1.2,
              startLifetime=0.9, startSpeed=2.4, startSize=0.22, rateOverTime=90, maxParticles=160, shapeAngle=14,
              shapeRadius=0.02, simulationSpace=1, shadowCastingMode=0)
    box(r, "Hose", gmat("hose"), (3.4, 0.7, 2.8), (0.04, 1.4, 0.04))
    for k in range(4):
        can = group(r, "Can%d" % k, pos=(-7.5 + 0.35 * k, 0.95, -7.3))
        prim(can, "Body", "Cylinder", gmat(["cabinet_red", "lift_yellow", "strip_blue", "wall_white"][k]), (0, 0.12, 0),
             (0.22, 0.12, 0.22))
    shelf = group(r, "Shelf", pos=(-6.9, 0, -7.4))
    box(shelf, "Board", gmat("wood"), (0, 0.9, 0), (2.4, 0.05, 0.5))
    for s in (1, -1):
        box(shelf, "Leg%s" % ("R" if s > 0 else "L"), gmat("metal_dark"), (s * 1.15, 0.45, 0), (0.05, 0.9, 0.45))
    lights = group(r, "PaintShopLights", active=False)
    spot_light(lights, "BoothLight", (-2.5, 4.6, 3.2), (0, 0.5, 0), (1, 1, 1), 2.2, 12, 70)
    point_light(lights, "Fill", (2.5, 2.0, -2.5), (0.95, 0.97, 1.0), 0.9, 8)
    return r, lights, spray
