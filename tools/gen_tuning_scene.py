#!/usr/bin/env python3
"""Generates the garage scene "TuningScene" and everything it uses: the cars' meshes and
materials, liveries, plates, decals, category pictures, room textures, the camera and
car animations, and the cars' driving templates. Standard library only.

    tools/gen_tuning_scene.py [--assets DIR] [--skip-pictures] [--allow-missing]

Writes under the assets folder: scenes/TuningScene.json (first in scenes/build.json),
materials/cars/, materials/garage/, meshes/cars/, textures/garage/, animations/garage/,
prefabs/cars/. Component types are checked against the KC_COMPONENT registrations under
src/; --allow-missing drops components of types the source does not have (with a note)
instead of failing.
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "garagegen"))

import anims  # noqa: E402
import art  # noqa: E402
import cars as carlib  # noqa: E402
import meshgen as mg  # noqa: E402
import ui  # noqa: E402
from model import PRICES, box, build_model, cyl_z, group, prim, render  # noqa: E402
from scenegen import Prefab, Scene, asset, call, registered_types, set_active, write_json  # noqa: E402

ROOT = os.path.dirname(HERE)
SCENE = "TuningScene"
TURN_SPEED = 0.15  # degrees per frame on the showroom turntable
TEX = "textures/garage"


def tex(name):
    return asset("%s/%s.png" % (TEX, name))


def gmat(name):
    return asset("materials/garage/%s.mat" % name)


def sound(name):
    return asset("sounds/%s.wav" % name)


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


def write_materials(assets_root):
    for c in carlib.CARS:
        for part, doc in carlib.car_materials(c).items():
            write_json(os.path.join(assets_root, carlib.MAT_DIR, "%s_%s.mat" % (c["key"].lower(), part)), doc)
    for name, doc in carlib.SHARED_MATERIALS.items():
        write_json(os.path.join(assets_root, carlib.MAT_DIR, name + ".mat"), doc)
    for name, doc in ROOM_MATERIALS.items():
        write_json(os.path.join(assets_root, "materials/garage", name + ".mat"), doc)


def write_shared_meshes(assets_root):
    d = os.path.join(assets_root, carlib.MESH_DIR)
    mg.torus_x(0.19, 0.018).write(os.path.join(d, "steer_ring_0.json"))
    mg.torus_x(0.17, 0.022).write(os.path.join(d, "steer_ring_1.json"))
    for c in carlib.CARS:
        r = c["R"] * 0.66
        key = int(round(r * 100))
        mg.disc_x(r * 0.82, 0.025).write(os.path.join(d, "brake_disc_%d.json" % key))
    mg.rounded_box().write(os.path.join(d, "rbox.json"))
    mg.cone_z(0.045, 0.0, 0.42).write(os.path.join(d, "flame_cone.json"))
    mg.cone_z(0.025, 0.0, 0.22).write(os.path.join(d, "flame_core.json"))


# ---- rooms ----------------------------------------------------------------------------------

ROOM_H = 5.5
DOOR_HALF, DOOR_H = 2.6, 3.6


def room_shell(parent, name, cx, floor_mat, wall_mat, sign_mat, depth=16.0, width=20.0):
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
    sign = r.child("Sign", position=[0, ROOM_H - 1.75, -depth / 2 + 0.12], scale=[4.2, 1.05, 1], rotation=[0, 180, 0])
    render(sign, sign_mat, primitive="Quad", shadows=0)
    return r


def ceiling_panels(room, mat_name, rows, cols, width, depth, y=ROOM_H - 0.02):
    for i in range(rows):
        for j in range(cols):
            x = (j - (cols - 1) / 2) * width / cols
            z = (i - (rows - 1) / 2) * depth / rows
            box(room, "Panel%d%d" % (i, j), gmat(mat_name), (x, y, z), (1.6, 0.04, 0.6), shadows=0)


def point_light(parent, name, pos, color, intensity, rng, active=True):
    e = parent.child(name, position=list(pos), active=active)
    e.add("Light", type=2, color=list(color) + [1], intensity=intensity, range=rng)
    return e


def spot_light(parent, name, pos, target, color, intensity, rng, angle):
    rot = anims.look_euler(pos, target)
    e = parent.child(name, position=list(pos), rotation=rot)
    e.add("Light", type=0, color=list(color) + [1], intensity=intensity, range=rng, spotAngle=angle)
    return e


def tire_stack(parent, name, pos, n=4):
    g = group(parent, name, pos=pos)
    for k in range(n):
        prim(g, "Tire%d" % k, "Cylinder", gmat("tire_stack"), (0, 0.13 + 0.26 * k, 0), (0.66, 0.12, 0.66))
    return g


def build_showroom(garage):
    r = room_shell(garage, "Showroom", 0, gmat("floor_showroom"), gmat("wall_white"), gmat("sign_showroom"))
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
    for k, (x, m) in enumerate(((-3.5, "poster_a"), (-1.2, "poster_b"), (3.4, "poster_c"))):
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
        box(lift, "Arm%s" % ("R" if s > 0 else "L"), gmat("lift_yellow"), (s * 0.75, 0.06, 0), (0.35, 0.12, 4.4))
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
                   gmat("sign_paint"))
    ceiling_panels(r, "panel_light", 3, 2, 8, 9)
    # The spray booth: bright light boxes along its walls and a gun on a hose.
    for s in (1, -1):
        for k in range(3):
            box(r, "Lamp%s%d" % ("R" if s > 0 else "L", k), gmat("panel_light"),
                (s * 4.2, 2.2, (k - 1) * 2.6), (0.08, 2.6, 1.4), shadows=0)
    box(r, "BoothFrame", gmat("metal_dark"), (0, 4.0, 0), (8.8, 0.15, 0.15), shadows=0)
    gun = group(r, "SprayGun", pos=(2.6, 1.3, 2.2), rot=anims.look_euler((2.6, 1.3, 2.2), (0.6, 0.7, 0.4)))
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


# ---- the interface ----------------------------------------------------------------------------


class Ui:
    """The screen canvas and everything on it; fields are filled as the panels are made."""


def build_interface(s, main, cam_rig, car_rig, cars_h):
    canvas = s.entity("Canvas", layer="UI")
    canvas.add("Canvas", scaleMode=1, referenceResolution=[1280, 720], matchWidthOrHeight=0.5, sortingOrder=1)
    ui.place(canvas, "stretch")
    U = Ui()
    U.canvas = canvas
    sel = main.get("CarSelector")
    tun = main.get("TuningController")
    paint = main.get("ChangeColor")
    click = call(main, "CarSelector.genBut")
    relay = cam_rig.get("AcitveorDeacCall")
    menu = car_rig.get("CarMenuManager")
    cam_anim = cam_rig.get("Animator")
    skip = main.get("SkipCutScene")

    # ---- skip buttons: one per move; the button that starts a move shows its own ----
    skips = ui.node(canvas, "SkipButtons", "bc", (0, 24), (260, 56), active=False)
    U.skips = skips
    skip_defs = {}
    for nm, cam_op, car_op, arrive in (
            ("SkipToBody", "SkipToBody", "SkipCarToBody",
             ["CarTuningGuiActive", "BodyActive", "ShopDeactive"]),
            ("SkipFromBody", "SkipToShop", "SkipCarFromBody", ["MenuGuiAcite", "ShopActive", "BodyDeactive"]),
            ("SkipToPaint", "SkipToPaint", "SkipCarToPaint", ["PaintGui", "PaintActive", "ShopDeactive"]),
            ("SkipFromPaint", "SkipToShop1", "SkipCarFromPaint", ["MenuGuiAcite", "ShopActive", "PaintDeactive"])):
        acts = [click, call(skip, "SkipCutScene." + cam_op), call(skip, "SkipCutScene." + car_op)]
        acts += [call(relay, "AcitveorDeacCall." + op) for op in arrive]
        if nm == "SkipToPaint":
            acts.append(call(paint, "ChangeColor.PaintStart"))
        acts.append(call(relay, "AcitveorDeacCall.DestroySkip"))
        b = ui.button(skips, nm, "SKIP  >>", "mc", (0, 0), (260, 56), acts, [0.05, 0.06, 0.08, 0.85], font=22,
                      active=False)
        skip_defs[nm] = b

    def start_move(skip_name):
        acts = [call(relay, "AcitveorDeacCall.ActiveSkip")]
        for nm, b in skip_defs.items():
            acts.append(set_active(b, nm == skip_name))
        return acts

    # ---- showroom: the catalogue ----
    menu_gui = ui.node(canvas, "MenuGui", "stretch")
    U.menu_gui = menu_gui
    top = ui.panel(menu_gui, "TopBar", "tc", (0, 0), (1280, 64), [0.03, 0.035, 0.05, 0.78])
    ui.accent(top, "Accent", "bc", (0, 0), (1280, 3))
    ui.label(top, "Brand", "KITCAR MOTORS", "ml", (24, 0), (300, 40), 22, ui.ORANGE, ui.LEFT, True, pivot=(0, 0.5))
    money = ui.label(top, "Money", "50000 $", "mr", (-24, 0), (260, 40), 26, ui.WHITE, ui.RIGHT, True, pivot=(1, 0.5))
    ui.label(top, "MoneyCaption", "BALANCE", "mr", (-210, 0), (120, 30), 14, ui.DIM, ui.RIGHT, pivot=(1, 0.5))
    name = ui.label(menu_gui, "CarName", "", "tc", (0, -96), (700, 50), 40, ui.WHITE, ui.CENTRE, True)
    locked = ui.label(menu_gui, "Locked", "Locked", "tc", (-90, -140), (180, 30), 20, ui.ORANGE, ui.CENTRE, True)
    price = ui.label(menu_gui, "CarPrice", "", "tc", (90, -140), (200, 30), 24, ui.WHITE, ui.CENTRE, True)
    # The list tabs and the eleven list panels.
    lst = ui.panel(menu_gui, "CarList", "tl", (16, -80), (300, 540), pivot=(0, 1))
    ui.label(lst, "Title", "CATALOGUE", "tc", (0, -22), (280, 28), 18, ui.ORANGE, ui.CENTRE, True)
    tabs = ui.node(lst, "Tabs", "tc", (0, -44), (288, 130), pivot=(0.5, 1))
    for i, nm in enumerate(carlib.LISTS):
        r, col = divmod(i, 3)
        ui.button(tabs, "Tab" + nm, nm.upper() if nm != "Suv" else "SUV", "tl", (4 + col * 95, -4 - r * 31), (91, 27),
                  [click, call(sel, "CarSelector.SwitchCarList", i)], [0.18, 0.19, 0.23, 1], 12, pivot=(0, 1))
    panels = {}
    for i, nm in enumerate(carlib.LISTS):
        p = ui.node(lst, nm + "Menu", "tc", (0, -184), (288, 350), pivot=(0.5, 1), active=(i == 0))
        members = [k for k, c in enumerate(carlib.CARS) if nm == "ALL" or nm in c["lists"]]
        for row, k in enumerate(members):
            c = carlib.CARS[k]
            e = ui.button(p, "Entry%d" % k, "", "tc", (0, -row * 42), (284, 38),
                          [click, call(sel, "CarSelector.SetCarFromList", k)], [0.12, 0.13, 0.16, 0.95], pivot=(0.5, 1))
            ui.label(e, "Name", c["name"], "ml", (12, 0), (170, 30), 17, ui.WHITE, ui.LEFT, pivot=(0, 0.5))
            ui.label(e, "Price", "%d $" % c["price"], "mr", (-12, 0), (110, 30), 15, ui.DIM, ui.RIGHT, pivot=(1, 0.5))
        panels[nm] = p
    # Performance figures.
    specs = ui.panel(menu_gui, "CarData", "tr", (-16, -80), (300, 196), pivot=(1, 1))
    ui.label(specs, "Title", "PERFORMANCE", "tc", (0, -22), (280, 28), 18, ui.ORANGE, ui.CENTRE, True)
    bars = {}
    for k, (nm, cap, mx) in enumerate((("Torque", "TORQUE", 800), ("Power", "POWER", 700), ("Brakes", "BRAKES", 3200))):
        ui.label(specs, nm + "Caption", cap, "tl", (18, -58 - 44 * k), (120, 20), 14, ui.DIM, ui.LEFT, pivot=(0, 0.5))
        bars[nm] = ui.bar(specs, nm + "Bar", "tl", (18, -76 - 44 * k), (264, 12), mx)
        bars[nm].get("RectTransformUI").fields["pivot"] = [0, 0.5]
    # Buy, select, back and the arrows.
    buy = ui.button(menu_gui, "Buy", "BUY", "bc", (0, 40), (240, 60), [call(sel, "CarSelector.BuyFunc")], ui.GREEN, 26)
    select = ui.button(menu_gui, "Select", "SELECT", "bc", (0, 40), (240, 60), [call(sel, "CarSelector.SelectFunc")],
                       ui.BLUE, 26, active=False)
    back = ui.button(menu_gui, "Back", "BACK", "bc", (-210, 40), (150, 60), [call(sel, "CarSelector.BackFunc")],
                     ui.GREY, 20)
    ui.button(menu_gui, "Previous", "<", "bc", (-360, 40), (80, 60), [call(sel, "CarSelector.Previous")],
              [0.05, 0.06, 0.08, 0.85], 34)
    ui.button(menu_gui, "Next", ">", "bc", (360, 40), (80, 60), [call(sel, "CarSelector.Next")],
              [0.05, 0.06, 0.08, 0.85], 34)
    # The rooms.
    to_body = [click, set_active(menu_gui, False)] + start_move("SkipToBody") + [
        call(cam_anim, "Animator.Play", "CameraToBodyShop"), call(menu, "CarMenuManager.CarAnim2"),
        # The screen shows the balance as the catalogue left it.
        call(tun, "TuningController.Refresh")]
    to_paint = [click, set_active(menu_gui, False)] + start_move("SkipToPaint") + [
        call(cam_anim, "Animator.Play", "CameraMovePaintShop"), call(menu, "CarMenuManager.CarAnim4"),
        call(paint, "ChangeColor.PaintStart")]
    ui.button(menu_gui, "ToBodyShop", "BODY SHOP", "br", (-16, 112), (230, 50), to_body, ui.ORANGE, 20, pivot=(1, 0))
    ui.button(menu_gui, "ToPaintShop", "PAINT SHOP", "br", (-16, 52), (230, 50), to_paint, ui.ORANGE, 20, pivot=(1, 0))
    # Showroom toys: lights, doors and the convertible top.
    toys = ui.node(menu_gui, "Toys", "br", (-16, 230), (230, 40), pivot=(1, 0))
    ui.toggle_pair(toys, "Lights", "ml", (0, 0), (72, 36), "LIGHTS", "LIGHTS",
                   [click, call(menu, "CarMenuManager.CarLightOn")], [click, call(menu, "CarMenuManager.CarLightsOff")],
                   [0.12, 0.13, 0.16, 0.95], 14)
    door_open = [click] + [call(d, "anim.Anim1") for ch in cars_h for d in ch["doors"]]
    door_close = [click] + [call(d, "anim.Anim2") for ch in cars_h for d in ch["doors"]]
    ui.toggle_pair(toys, "Doors", "mc", (0, 0), (72, 36), "DOORS", "DOORS", door_open, door_close,
                   [0.12, 0.13, 0.16, 0.95], 14)
    top_down = [click] + [call(ch["cabrio"], "anima4.Anim3") for ch in cars_h if ch["cabrio"]]
    top_up = [click] + [call(ch["cabrio"], "anima4.Anim4") for ch in cars_h if ch["cabrio"]]
    ui.toggle_pair(toys, "Top", "mr", (0, 0), (72, 36), "ROOF", "ROOF", top_down, top_up, [0.12, 0.13, 0.16, 0.95], 14)
    for nm in ("Lights", "Doors", "Top"):
        for suffix in ("On", "Off"):
            e = toys.find(nm + suffix)
            e.get("RectTransformUI").fields["pivot"] = [{"Lights": 0, "Doors": 0.5, "Top": 1}[nm], 0.5]
    service_btn = ui.button(menu_gui, "Service", "SERVICE", "tr", (-16, -284), (140, 34), [], [0.12, 0.13, 0.16, 0.95],
                            14, pivot=(1, 1))
    # Not enough money.
    not_money = ui.panel(canvas, "NotMoney", "mc", (0, 0), (480, 230), [0.04, 0.05, 0.07, 0.95], active=False)
    ui.accent(not_money, "Accent", "tc", (0, 0), (480, 4), ui.RED)
    ui.label(not_money, "Title", "NOT ENOUGH MONEY", "tc", (0, -50), (440, 40), 28, ui.WHITE, ui.CENTRE, True)
    ui.label(not_money, "Text", "Earn more on the road, or pick another car.", "mc", (0, 6), (440, 30), 17, ui.DIM)
    nm_ok = ui.button(not_money, "Close", "OK", "bc", (0, 26), (160, 50),
                      [call(sel, "CarSelector.NotMoneyBack"), set_active(not_money, False)], ui.GREY, 22)
    # Service information.
    service = ui.panel(canvas, "ServiceGui", "mc", (0, 0), (520, 260), [0.04, 0.05, 0.07, 0.95], active=False)
    ui.accent(service, "Accent", "tc", (0, 0), (520, 4))
    ui.label(service, "Title", "SERVICE", "tc", (0, -44), (480, 40), 28, ui.WHITE, ui.CENTRE, True)
    ui.label(service, "Text", "Oil changes and repairs are done at the", "mc", (0, 22), (480, 28), 17, ui.DIM)
    ui.label(service, "Text2", "service points on the road.", "mc", (0, -6), (480, 28), 17, ui.DIM)
    ui.button(service, "Close", "CLOSE", "bc", (0, 24), (160, 50), [click, set_active(service, False)], ui.GREY, 20)
    service_btn.get("Button").fields["onClick"] = [click, call(relay, "AcitveorDeacCall.CarServiceGui")]

    sel.set(Locked=locked, CarName=name, CarPrice=price, Buy=buy, Select=select, NotMoney=not_money,
            CarTorqueUI=bars["Torque"], CarHpUI=bars["Power"], CarBrakeUI=bars["Brakes"], MoneyText=money)
    sel.set(**{nm + "Menu": panels[nm] for nm in carlib.LISTS})
    U.specs, U.list_panel, U.service_btn, U.service, U.not_money_close = specs, lst, service_btn, service, nm_ok

    # ---- body shop ----
    tg = ui.node(canvas, "CarTuningGui", "stretch", active=False)
    U.tuning_gui = tg
    top = ui.panel(tg, "TopBar", "tc", (0, 0), (1280, 64), [0.03, 0.035, 0.05, 0.78])
    ui.accent(top, "Accent", "bc", (0, 0), (1280, 3))
    ui.label(top, "Title", "BODY SHOP", "ml", (24, 0), (300, 40), 22, ui.ORANGE, ui.LEFT, True, pivot=(0, 0.5))
    t_money = ui.label(top, "Money", "5000 $", "mr", (-24, 0), (260, 40), 26, ui.WHITE, ui.RIGHT, True, pivot=(1, 0.5))
    strip = ui.panel(tg, "Categories", "bc", (0, 118), (560, 150), [0.03, 0.035, 0.05, 0.7], pivot=(0.5, 0))
    prev_img = ui.node(strip, "PreviousCategoryImage", "mc", (-150, 6), (86, 86))
    prev_img.add("Image", color=[1, 1, 1, 0.55], sprite=tex("category_12"), raycastTarget=False)
    cur_img = ui.node(strip, "CategoryImage", "mc", (0, 6), (124, 124))
    cur_img.add("Image", color=ui.WHITE, sprite=tex("category_00"), raycastTarget=False)
    next_img = ui.node(strip, "NextCategoryImage", "mc", (150, 6), (86, 86))
    next_img.add("Image", color=[1, 1, 1, 0.55], sprite=tex("category_01"), raycastTarget=False)
    ui.button(strip, "PrevCategory", "<", "ml", (10, 6), (46, 86), [call(tun, "TuningController.PreviousTuningCategory")],
              [0.12, 0.13, 0.16, 0.95], 28, pivot=(0, 0.5))
    ui.button(strip, "NextCategory", ">", "mr", (-10, 6), (46, 86), [call(tun, "TuningController.NextTuningCategory")],
              [0.12, 0.13, 0.16, 0.95], 28, pivot=(1, 0.5))
    parts = ui.panel(tg, "Parts", "bc", (0, 24), (560, 86), [0.05, 0.06, 0.08, 0.85], pivot=(0.5, 0))
    ui.button(parts, "PrevPart", "<", "ml", (10, 0), (70, 66), [call(tun, "TuningController.PreviousTuningPart")],
              ui.GREY, 30, pivot=(0, 0.5))
    ui.button(parts, "NextPart", ">", "mr", (-10, 0), (70, 66), [call(tun, "TuningController.NextTuningPart")],
              ui.GREY, 30, pivot=(1, 0.5))
    t_locked = ui.label(parts, "Locked", "Unlocked", "mc", (0, 14), (300, 30), 20, ui.ORANGE, ui.CENTRE, True)
    t_price = ui.label(parts, "PartPrice", "", "mc", (0, -16), (300, 30), 22, ui.WHITE, ui.CENTRE, True)
    t_buy = ui.button(tg, "Buy", "BUY", "br", (-16, 24), (220, 60), [call(tun, "TuningController.BuyPart")], ui.GREEN,
                      26, pivot=(1, 0), active=False)
    t_fit = ui.button(tg, "Fit", "FIT", "br", (-16, 24), (220, 60), [call(tun, "TuningController.SelectTuningPart")],
                      ui.BLUE, 26, pivot=(1, 0))
    leave_body = [call(tun, "TuningController.Back"), set_active(tg, False),
                  call(relay, "AcitveorDeacCall.DisableInteriorCam"), call(relay, "AcitveorDeacCall.DisableExhaustCam"),
                  call(relay, "AcitveorDeacCall.CloseTrunk"), call(menu, "CarMenuManager.CarLightsOff"),
                  call(menu, "CarMenuManager.HideFlames")] + start_move("SkipFromBody") + [
        call(cam_anim, "Animator.Play", "CameraMoveFromBody"), call(menu, "CarMenuManager.CarAnim3")]
    ui.button(tg, "Back", "BACK", "bl", (16, 24), (160, 60), leave_body, ui.GREY, 22, pivot=(0, 0))
    t_not_money = ui.panel(canvas, "PartNotMoney", "mc", (0, 0), (480, 230), [0.04, 0.05, 0.07, 0.95], active=False)
    ui.accent(t_not_money, "Accent", "tc", (0, 0), (480, 4), ui.RED)
    ui.label(t_not_money, "Title", "NOT ENOUGH MONEY", "tc", (0, -50), (440, 40), 28, ui.WHITE, ui.CENTRE, True)
    ui.label(t_not_money, "Text", "This part costs more than you have.", "mc", (0, 6), (440, 30), 17, ui.DIM)
    ui.button(t_not_money, "Close", "OK", "bc", (0, 26), (160, 50),
              [call(tun, "TuningController.NotMoneyBack"), set_active(t_not_money, False)], ui.GREY, 22)
    tun.set(CategoryImageUI=cur_img, NextCategoryImageUI=next_img, PreviuosCategoryImageUI=prev_img, MoneyText=t_money,
            Locked=t_locked, PartPrice=t_price, Buy=t_buy, Fit=t_fit, NotMoney=t_not_money)

    # ---- paint shop ----
    pg = ui.node(canvas, "PaintTuningGui", "stretch", active=False)
    U.paint_gui = pg
    top = ui.panel(pg, "TopBar", "tc", (0, 0), (1280, 64), [0.03, 0.035, 0.05, 0.78])
    ui.accent(top, "Accent", "bc", (0, 0), (1280, 3))
    ui.label(top, "Title", "PAINT SHOP", "ml", (24, 0), (300, 40), 22, ui.ORANGE, ui.LEFT, True, pivot=(0, 0.5))
    side = ui.panel(pg, "Side", "tl", (16, -80), (360, 560), pivot=(0, 1))
    sec_btn = ui.button(side, "Section", "", "tc", (0, -10), (340, 44), [call(paint, "ChangeColor.NextSection")],
                        [0.18, 0.19, 0.23, 1], 20, pivot=(0.5, 1))
    sec_text = ui.label(sec_btn, "SectionText", "Body", "mc", (0, 0), (200, 36), 22, ui.WHITE, ui.CENTRE, True)
    ui.label(sec_btn, "Hint", "<  >", "mr", (-14, 0), (60, 36), 18, ui.ORANGE, ui.RIGHT, True, pivot=(1, 0.5))
    body_sec = ui.node(side, "BodySection", "stretch")
    det_sec = ui.node(side, "DetailsSection", "stretch", active=False)
    menu_node = ui.node(body_sec, "PaintCanvas", "stretch")
    pcm = menu_node.add("PaintCanvasMenu")
    panels4 = {}
    for i, nm in enumerate(("BODY", "RIMS", "WINDOWS", "NEON")):
        ui.button(body_sec, "Tab" + nm.title(), nm, "tl", (10 + i * 85, -64), (82, 32),
                  [click, call(pcm, "PaintCanvasMenu.switchmenu", i)], [0.12, 0.13, 0.16, 0.95], 13, pivot=(0, 1))
    pickers = {}

    def paint_panel(key, title, active):
        p = ui.node(menu_node, key + "PaintPanel", "stretch", active=active)
        ui.label(p, "Title", title, "tl", (14, -112), (300, 24), 16, ui.ORANGE, ui.LEFT, True, pivot=(0, 0.5))
        pk = ui.node(p, key + "Picker", "tc", (0, -130), (330, 210), pivot=(0.5, 1))
        pickers[key] = pk.add("ColorPicker", color=[1, 1, 1, 1])
        panels4[key] = p
        return p

    def row_slider(p, nm, caption, y, lo, hi, value, actions, interactable=True, fill=None):
        ui.label(p, nm + "Caption", caption, "tl", (14, y), (110, 24), 15, ui.DIM, ui.LEFT, pivot=(0, 0.5))
        return ui.slider(p, nm, "tl", (120, y), (226, 18), lo, hi, value, actions, fill, interactable)

    bp = paint_panel("Body", "BODY COLOUR", True)
    gloss = row_slider(bp, "Gloss", "GLOSS", -370, 0, 1, 0.95, [call(paint, "ChangeColor.SetGloss", dynamic=True)])
    metal = row_slider(bp, "Metal", "METAL FLAKE", -404, 0, 1, 0, [call(paint, "ChangeColor.SetMetal", dynamic=True)])
    for s_ in (gloss, metal):
        s_.get("RectTransformUI").fields["pivot"] = [0, 0.5]
    rp = paint_panel("Rim", "RIM COLOUR", False)
    wr = row_slider(rp, "WheelR", "RED", -370, 0, 1, 1, [], False, [0.9, 0.2, 0.2, 1])
    wg = row_slider(rp, "WheelG", "GREEN", -398, 0, 1, 1, [], False, [0.2, 0.8, 0.3, 1])
    wbl = row_slider(rp, "WheelB", "BLUE", -426, 0, 1, 1, [], False, [0.25, 0.45, 0.95, 1])
    wp = paint_panel("Windows", "WINDOW TINT", False)
    gr = row_slider(wp, "GlassR", "RED", -370, 0, 1, 0, [], False, [0.9, 0.2, 0.2, 1])
    gg = row_slider(wp, "GlassG", "GREEN", -398, 0, 1, 0, [], False, [0.2, 0.8, 0.3, 1])
    gb = row_slider(wp, "GlassB", "BLUE", -426, 0, 1, 0, [], False, [0.25, 0.45, 0.95, 1])
    ga = row_slider(wp, "GlassA", "TINT", -454, 0.5, 1, 0.5, [], False)
    npn = paint_panel("Neon", "NEON UNDERGLOW", False)
    nr = row_slider(npn, "NeonR", "RED", -370, 0, 1, 0, [], False, [0.9, 0.2, 0.2, 1])
    ng = row_slider(npn, "NeonG", "GREEN", -398, 0, 1, 0, [], False, [0.2, 0.8, 0.3, 1])
    nb = row_slider(npn, "NeonB", "BLUE", -426, 0, 1, 0, [], False, [0.25, 0.45, 0.95, 1])
    npulse = row_slider(npn, "NeonPulse", "PULSE", -462, 0, 3, 0,
                        [call(paint, "ChangeColor.SetNeonPulseSpeed", dynamic=True)])
    for p in (wr, wg, wbl, gr, gg, gb, ga, nr, ng, nb, npulse):
        p.get("RectTransformUI").fields["pivot"] = [0, 0.5]
    pcm.set(BodyPaintPanel=panels4["Body"], RimPaintPanel=panels4["Rim"], WindowsPaintPanel=panels4["Windows"],
            NeonPaintPanel=panels4["Neon"])
    # The details: liveries, plates, plate text, windscreen decals.
    ui.label(det_sec, "LiveryTitle", "LIVERY", "tl", (14, -78), (300, 24), 16, ui.ORANGE, ui.LEFT, True, pivot=(0, 0.5))
    for i, (nm, _) in enumerate(art.LIVERIES):
        r_, c_ = divmod(i, 2)
        b = ui.button(det_sec, "Livery%d" % i, "", "tl", (14 + c_ * 168, -96 - r_ * 50), (160, 44),
                      [click, call(paint, "ChangeColor.SetLivery", i)], [0.12, 0.13, 0.16, 0.95], pivot=(0, 1))
        sw = ui.node(b, "Swatch", "ml", (6, 0), (32, 32), pivot=(0, 0.5))
        sw.add("Image", sprite=tex(nm), raycastTarget=False)
        ui.label(b, "Name", nm.replace("livery_", "").replace("_", " ").upper(), "ml", (46, 0), (110, 30), 13, ui.WHITE,
                 ui.LEFT, pivot=(0, 0.5))
    ui.label(det_sec, "PlateTitle", "LICENCE PLATE", "tl", (14, -262), (300, 24), 16, ui.ORANGE, ui.LEFT, True,
             pivot=(0, 0.5))
    ui.button(det_sec, "PlatePrev", "<", "tl", (14, -280), (60, 40), [click, call(paint, "ChangeColor.PlatePrevious")],
              ui.GREY, 24, pivot=(0, 1))
    ui.label(det_sec, "PlateCaption", "PLATE STYLE", "tc", (0, -300), (180, 30), 16, ui.WHITE)
    ui.button(det_sec, "PlateNext", ">", "tr", (-14, -280), (60, 40), [click, call(paint, "ChangeColor.PlateNext")],
              ui.GREY, 24, pivot=(1, 1))
    plate_field = ui.input_field(det_sec, "PlateText", "tc", (0, -350), (330, 44), "KRVT",
                                 [call(paint, "ChangeColor.PlateText", dynamic=True)], limit=8,
                                 placeholder="PLATE TEXT", font=22)
    ui.label(det_sec, "DecalTitle", "WINDSCREEN DECAL", "tl", (14, -418), (300, 24), 16, ui.ORANGE, ui.LEFT, True,
             pivot=(0, 0.5))
    ui.button(det_sec, "DecalPrev", "<", "tl", (14, -436), (60, 40), [click, call(paint, "ChangeColor.decalPrevious")],
              ui.GREY, 24, pivot=(0, 1))
    ui.label(det_sec, "DecalCaption", "DECAL", "tc", (0, -456), (180, 30), 16, ui.WHITE)
    ui.button(det_sec, "DecalNext", ">", "tr", (-14, -436), (60, 40), [click, call(paint, "ChangeColor.decalNext")],
              ui.GREY, 24, pivot=(1, 1))
    ui.button(pg, "Confirm", "CONFIRM", "br", (-16, 24), (220, 60), [call(paint, "ChangeColor.ConfirmColor")], ui.GREEN,
              24, pivot=(1, 0))
    ui.button(pg, "Clean", "WASH", "br", (-248, 24), (120, 60), [click, call(paint, "ChangeColor.CleanAllCars")], ui.GREY,
              20, pivot=(1, 0))
    leave_paint = [click, set_active(pg, False)] + start_move("SkipFromPaint") + [
        call(cam_anim, "Animator.Play", "CameraMoveFromPaint"), call(menu, "CarMenuManager.CarAnim5")]
    ui.button(pg, "Back", "BACK", "bl", (16, 24), (160, 60), leave_paint, ui.GREY, 22, pivot=(0, 0))
    # The spray shows the new colour: the paint takes it first (its own subscription runs after the bindings).
    pickers["Body"].entity.get("ColorPicker").fields["onColorChanged"] = [
        call(paint, "ChangeColor.OnChangeColor", dynamic=True), call(paint, "ChangeColor.PlayPaintParticles")]
    paint.set(CarColorPicker=pickers["Body"].entity, WindowsColorPicker=pickers["Windows"].entity,
              WheelColorPicker=pickers["Rim"].entity, NeonColorPicker=pickers["Neon"].entity,
              SectionText=sec_text, BodySection=body_sec, DetailsSection=det_sec, CarGloss=gloss, CarMetal=metal,
              NeonRslider=nr, NeonGslider=ng, NeonBslider=nb, NeonPulseSlider=npulse, GlassRslider=gr,
              GlassGslider=gg, GlassBslider=gb, GlassAslider=ga, WheelRslider=wr, WheelGslider=wg, WheelBslider=wbl,
              PlateTextText=plate_field, PaintPanel=panels4["Body"])

    # ---- the cheat console (left Control + Backslash) ----
    cheat_ui = ui.panel(canvas, "CheatUI", "tc", (0, -80), (520, 110), [0.02, 0.02, 0.03, 0.92], active=False)
    ui.accent(cheat_ui, "Accent", "tc", (0, 0), (520, 3), ui.GREEN)
    ui.label(cheat_ui, "Title", "CONSOLE", "tl", (16, -20), (200, 24), 16, ui.GREEN, ui.LEFT, True, pivot=(0, 0.5))
    field = ui.input_field(cheat_ui, "CheatField", "bc", (0, 14), (490, 46), "", limit=40, placeholder="enter a code",
                           font=20)
    field.get("RectTransformUI").fields["pivot"] = [0.5, 0]
    U.cheat_ui, U.cheat_field = cheat_ui, field
    return U


def build_scene(args):
    s = Scene()
    env = s.entity("Environment")
    sun = env.child("Sun", rotation=[62, -35, 0])
    sun.add("Light", type=1, color=[1, 0.97, 0.92, 1], intensity=0.85, shadows=2, shadowStrength=0.7)
    env.add("SceneRenderSettings", ambientLight=[0.42, 0.43, 0.46, 1], sun=sun, reflectionIntensity=1.0)
    probe = env.child("Reflections")
    probe.add("ReflectionProbe", skyColor=[0.95, 0.95, 0.97, 1], horizonColor=[0.55, 0.56, 0.6, 1],
              groundColor=[0.18, 0.18, 0.2, 1], intensity=1.0)

    garage = s.entity("Garage")
    showroom, show_lights = build_showroom(garage)
    bodyshop, body_lights, oil = build_bodyshop(garage)
    paintshop, paint_lights, spray = build_paintshop(garage)

    # The camera rig: its animator moves the camera between the rooms; the relay of the
    # rooms' panels sits beside it.
    cam_rig = s.entity("CameraRig", position=list(anims.CAM_SHOWROOM[0]),
                       rotation=anims.look_euler(*anims.CAM_SHOWROOM))
    cam_rig.add("Animator", controller=asset("animations/garage/camera_rig.controller.json"), keepStateOnDisable=True)
    relay = cam_rig.add("AcitveorDeacCall")
    cam = cam_rig.child("MainCamera", tag="MainCamera")
    cam.add("Camera", fieldOfView=45, nearClipPlane=0.1, farClipPlane=120, clearFlags=2,
            backgroundColor=[0.08, 0.09, 0.11, 1])
    cam.add("CameraZoom", FOW=45)
    cam.add("AudioListener")

    # The car rig: moves the cars between the rooms; the turntable turns them in the showroom.
    car_rig = s.entity("CarRig")
    car_anim = car_rig.add("Animator", controller=asset("animations/garage/car_rig.controller.json"),
                           keepStateOnDisable=True)
    menu = car_rig.add("CarMenuManager")
    turntable = car_rig.child("Turntable", position=[0, 0.1, 0])
    turntable.add("CarContainerAnimation", RotationIntensity=TURN_SPEED)
    exhaust_cam = turntable.child("ExhaustCam", position=[0.9, 0.55, -4.6],
                                  rotation=anims.look_euler((0.9, 0.55, -4.6), (0.0, 0.35, -2.0)), active=False)
    exhaust_cam.add("Camera", fieldOfView=50, nearClipPlane=0.05, farClipPlane=120, clearFlags=2,
                    backgroundColor=[0.08, 0.09, 0.11, 1])

    geoms = [carlib.build_meshes(c, args.assets) for c in carlib.CARS]
    cars_h = []
    for i, (c, g) in enumerate(zip(carlib.CARS, geoms)):
        hnd = build_model(s, turntable, c, g)
        # Every car starts with the scene (so its switches are ready); the catalogue then
        # shows only the browsed one.
        root = hnd["root"]
        root.add("anima5", animator=car_anim)
        L = hnd["lights"]
        root.add("ButtonObjActivator", **{"Object%d" % k: L[k] for k in range(7)}, PopUpHeadLights=hnd["popups"])
        root.add("FrontPlateScript", CorePlate=hnd["plate_rear"], FrontPlate=[hnd["plate_front"]], CheckIT=True)
        cars_h.append(hnd)

    # The garage's main object: catalogue, body-kit screen, paint shop, the kit's screens.
    main = s.entity("GarageManager")
    main.add("AudioSource", playOnAwake=False, volume=0.9)
    sel = main.add("CarSelector", car=[
        dict(name=c["name"], carObj=h["root"], price=c["price"], Torque=c["torque"], HorsePower=c["hp"],
             BrakeTorque=c["brake"]) for c, h in zip(carlib.CARS, cars_h)],
        StartMoney=50000, ButtonSound=sound("ui_click"), BuySound=sound("ui_buy"), NotMoneySound=sound("ui_error"),
        AutoBuyCar=True, LatencyTime=0)
    tun = main.add("TuningController")
    paint = main.add("ChangeColor")
    wheel_align = main.add("WheelAlignmentScreen")
    perf = main.add("PerformanceUpgradeScreen")
    decals = main.add("DecalPainterScreen")
    skip = main.add("SkipCutScene", AnimCamera=cam_rig.get("Animator"), CarAnim=[car_anim])
    sel.set(ColorScript=paint, BodyScript=tun, PerformanceScript=perf, DetailsScript=wheel_align,
            DecalsSystemScript=decals)

    def variants(h, cat, field):
        out = []
        for i, v in enumerate(h["cats"][cat]):
            price = PRICES[cat][i] if i < len(PRICES[cat]) else PRICES[cat][-1] + 500 * i
            if isinstance(v, tuple):
                rec = {k: o for k, o in zip(field, v)}
            else:
                rec = {field: v}
            rec["Price"] = price
            out.append(rec)
        return out

    corner_w = ("WheelFR", "WheelRR", "WheelFL", "WheelRL")
    corner_b = ("BrakeCaliperFR", "BrakeCaliperRR", "BrakeCaliperFL", "BrakeCaliperRL")
    tuning_cars = []
    for c, h in zip(carlib.CARS, cars_h):
        tuning_cars.append({
            "CarName": c["key"], "FrontBumpers": variants(h, 0, "FrontBumper"), "RearBumpers": variants(h, 1, "RearBumper"),
            "SideSkirts": variants(h, 2, "SideSkirt"), "Hoods": variants(h, 3, "Hood"), "Roofs": variants(h, 4, "Roof"),
            "spoilers": variants(h, 5, "Spoiler"), "Wheels": variants(h, 6, corner_w),
            "SteeringWheels": variants(h, 7, "SteeringWheel"), "TrunkThings": variants(h, 8, "TrunkThing"),
            "BrakeCalipers": variants(h, 9, corner_b), "DashboardAccessories": variants(h, 10, "Dashboard"),
            "ExhaustFlames": variants(h, 11, "Flames"), "LicensePlate": variants(h, 12, "Plate")})
    tun.set(TuningCar=tuning_cars, CategoryImage=[tex("category_%02d" % i) for i in range(13)],
            ButtonSound=sound("ui_click"), BuySound=sound("ui_buy"), NotMoneySound=sound("ui_error"),
            FitSound=[sound("fit_wrench"), sound("fit_ratchet"), sound("fit_clunk")], AutoInstallParts=True,
            CameraScript=cam_rig, CarManager=car_rig, Money=5000)
    paint.set(Mat=[carlib.car_mat(c, "body") for c in carlib.CARS], GMat=[carlib.car_mat(c, "glass") for c in carlib.CARS],
              w1Mat=[carlib.car_mat(c, "wheel") for c in carlib.CARS], Nmat=[carlib.car_mat(c, "neon") for c in carlib.CARS],
              Livery=[tex(n) for n, _ in art.LIVERIES], PlateMaterial=carlib.mat("plate"),
              Plates=[tex(n) for n, _ in art.PLATES], PlateTexts=[h["plate_rear"] for h in cars_h],
              Decals=[tex(n) for n, _ in art.DECALS], CompleteAlpha=tex("complete_alpha"),
              ButtonSound=sound("ui_click"), SprayLoadSound=sound("spray_load"), UsePaintParticles=True,
              PaintParticles=spray, PlateTextValue="KRVT", Section=1, Glossiness=0.95)

    U = build_interface(s, main, cam_rig, car_rig, cars_h)

    # The relay's rooms and views.
    relay.set(BodyShopActive=body_lights, BodyShopDeactive=body_lights, CarTuningGui=U.tuning_gui,
              ShopRoomActive=show_lights, ShopRoomDeactive=show_lights, MenuGui=U.menu_gui,
              PaintShopActive=paint_lights, PaintShopDeactive=paint_lights, PaintTuningGui=U.paint_gui,
              SkipButtons=U.skips, ServiceGui=U.service, MainCamera=cam,
              InteriorCam=[h["interior_cam"] for h in cars_h], ExhaustCam=exhaust_cam,
              CarDoors=[d for h in cars_h for d in h["doors"]],
              CarTrunks=[h["trunk"] for h in cars_h if h["trunk"]],
              CabrioTrunks=[h["cabrio"] for h in cars_h if h["cabrio"]])
    # A 3D label at the turntable for the showroom.
    label3d = showroom.child("TurntableLabel", position=[0, 0.13, 3.35], rotation=[90, 180, 0])
    label3d.add("TextMesh", text="KITCAR MOTORS", fontSize=10, characterSize=0.16, color=[1, 0.55, 0.1, 1])
    menu.set(Car3DGui=[label3d], CarCanvas=[U.specs], CarCanvas2=[U.list_panel], CarAnim=[h["root"] for h in cars_h],
             CarCanvasClose=[U.not_money_close], CarCanvasClose2=[], CarSpecsPanel=[U.specs],
             CarsServiceButton=[U.service_btn], OilBottle=[oil], BrakeMaterial=carlib.mat("brake_disc"),
             PopUpHeadLights=[p for h in cars_h for p in h["popups"]],
             CarExhaustFlames=[h["flames_fx"] for h in cars_h])

    # The cheat console and the hidden overlay its screenshot code shows.
    dev = s.entity("DevCanvas", layer="UI", active=False)
    dev.add("Canvas", scaleMode=1, referenceResolution=[1280, 720], matchWidthOrHeight=0.5, sortingOrder=5)
    ui.place(dev, "stretch")
    ui.label(dev, "Watermark", "KITCAR  -  garage build", "br", (-18, 14), (400, 24), 14, [1, 1, 1, 0.6], ui.RIGHT,
             pivot=(1, 0))
    cheats = s.entity("Cheats")
    cheats.add("CheatController", CheatUI=U.cheat_ui, CheatField=U.cheat_field, MenuCanvas=dev,
               CodeAddMoney="CoinsRainNow", moneyToAdd=5000, CodeEraseMemory="WipeEverySaveNowOk",
               SceneToReload=SCENE, CodeScreenshot="ShowHiddenUI")
    return s, cars_h, geoms


def build_templates(args, geoms, types):
    """Driving templates: the same model with the tuning loader, and a traffic variant."""
    out = []
    for i, (c, g) in enumerate(zip(carlib.CARS, geoms)):
        for ai in (False, True):
            p = Prefab()
            h = build_model(p, _RootStub(p, c["key"] + ("_AI" if ai else "")), c, g, name="Car")
            root = p.roots[0]
            add_physics(root, c, g, h, player=not ai)
            cats = h["cats"]
            single = lambda k: [v for v in cats[k]]
            corner = lambda k, n: [v[n] for v in cats[k]]
            if not ai:
                root.tag = "Player"
                root.add("TuningLoader", CarNumber=i, FrontBumpers=single(0), RearBumpers=single(1),
                         SideSkirts=single(2), Hoods=single(3), Roofs=single(4), spoilers=single(5),
                         WheelFR=corner(6, 0), WheelRR=corner(6, 1), WheelFL=corner(6, 2), WheelRL=corner(6, 3),
                         SteeringWheels=single(7), LoadPlate=True, PlateText=h["plate_rear"], TrunkParts=single(8),
                         BrakeCaliperFR=corner(9, 0), BrakeCaliperRR=corner(9, 1), BrakeCaliperFL=corner(9, 2),
                         BrakeCaliperRL=corner(9, 3), DashboardAccessories=single(10), LicensePlate=single(12))
                root.add("FrontPlateScript", CorePlate=h["plate_rear"], FrontPlate=[h["plate_front"]], CheckIT=True)
                root.add("LoadNeon", Neon=h["neon"], CarNumber=i)
                L = h["lights"]
                root.add("ButtonObjActivator", **{"Object%d" % k: L[k] for k in range(7)}, PopUpHeadLights=h["popups"])
            else:
                root.add("RandomTuning", FrontBumpers=single(0), RearBumpers=single(1), SideSkirts=single(2),
                         Hoods=single(3), Roofs=single(4), spoilers=single(5), WheelFR=corner(6, 0),
                         WheelRR=corner(6, 1), WheelFL=corner(6, 2), WheelRL=corner(6, 3))
                body = root.find("Body")
                body.add("RandomColor", Controller=True, MatIndex=0,
                         LiveryTexture=[tex(n) for n, _ in art.LIVERIES])
                lights = root.find("Lights")
                root.add("AICarLights", CarLights=lights)
            p.roots = [root]
            path = os.path.join(args.assets, "prefabs/cars", "%s%s.json" % (c["key"], "_AI" if ai else ""))
            _check_types(p, types, args.allow_missing, os.path.relpath(path, args.assets))
            p.write(path)
            out.append(path)
    return out


def add_physics(root, c, g, h, player):
    """The drivable car: a body with a box collider and the vehicle controller on its four
    corner pivots (they roll and steer with all the wheel variants and calipers on them)."""
    mass = {"hatch": 1050, "sedan": 1450, "coupe": 1350, "cabrio": 1400, "wagon": 1550, "suv": 2000}[c["style"]]
    height = c["roof"] - c["sill"]
    root.add("Rigidbody", mass=mass, automaticCenterOfMass=False, centerOfMass=[0, c["sill"] + 0.2, 0])
    root.add("BoxCollider", size=[c["W"] * 0.96, height, c["L"] * 0.96], center=[0, c["sill"] + height / 2, 0])
    corner = {k: root.find("Wheel_" + k) for k in ("FL", "FR", "RL", "RR")}
    rear_drive = c["style"] not in ("hatch",)
    wheels = []
    for k, e in corner.items():
        front = k[0] == "F"
        wheels.append(dict(wheel=e, front=front, steer=front, power=(not front) == rear_drive or c["style"] == "suv",
                           handbrake=not front, radius=c["R"]))
    # The exhaust-flame effect the controller switches: the first flame variant, flickering.
    fx = h["flames_fx"]
    for v in fx.children:
        v.active = v.name.startswith("Flame1")
    root.add("VehicleController", wheels=wheels, registerAsPlayerVehicle=player, engineTorque=c["torque"],
             maxSpeed=min(320, 150 + c["hp"] * 0.28), brakeForce=c["brake"] * 1.6, exhaustFlames=[fx],
             suspensionRestLength=0.22 if c["style"] != "suv" else 0.3)


class _RootStub:
    """Lets build_model put the car at the root of a prefab."""

    def __init__(self, doc, name):
        self.doc = doc
        self.name = name

    def child(self, name, **kw):
        return self.doc.entity(self.name if name == "Car" else name, **kw)


def _check_types(doc, types, allow_missing, what):
    missing = set()
    for e in doc.walk():
        for comp in e.components:
            if comp.type not in types:
                missing.add(comp.type)
    if missing:
        if not allow_missing:
            sys.exit("%s uses component types the source does not register: %s (--allow-missing drops them)"
                     % (what, ", ".join(sorted(missing))))
        doc.drop_components(lambda t: t in types)
        print("note: %s: dropped components of missing types: %s" % (what, ", ".join(sorted(missing))))


# Operations that play the screens' click (or their own) sound.
SOUNDING = {"CarSelector." + o for o in ("Next", "Previous", "BuyFunc", "SelectFunc", "BackFunc", "NotMoneyBack",
                                          "genBut")}
SOUNDING |= {"TuningController." + o for o in ("NextTuningCategory", "PreviousTuningCategory", "NextTuningPart",
                                               "PreviousTuningPart", "BuyPart", "SelectTuningPart", "Back",
                                               "NotMoneyBack")}
SOUNDING |= {"ChangeColor.ConfirmColor", "ChangeColor.NextSection"}


def silent_buttons(doc):
    """Paths of buttons whose click actions play no sound."""
    out = []
    for e in doc.walk():
        b = e.get("Button")
        if b and not any(a.get("call") in SOUNDING for a in b.fields.get("onClick", [])):
            out.append(e.path())
    return out


def update_build_list(assets_root):
    path = os.path.join(assets_root, "scenes/build.json")
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError):
        doc = {"scenes": []}
    scenes = [n for n in doc.get("scenes", []) if n != SCENE]
    doc["scenes"] = [SCENE] + scenes
    write_json(path, doc)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--src", default=os.path.join(ROOT, "src"))
    ap.add_argument("--skip-pictures", action="store_true", help="keep the pictures already written")
    ap.add_argument("--allow-missing", action="store_true")
    args = ap.parse_args()
    types = registered_types(args.src)
    if not args.skip_pictures:
        art.write_all(os.path.join(args.assets, TEX))
    write_materials(args.assets)
    write_shared_meshes(args.assets)
    anims.write_all(args.assets, TURN_SPEED)
    scene, cars_h, geoms = build_scene(args)
    _check_types(scene, types, args.allow_missing, "TuningScene")
    silent = silent_buttons(scene)
    if silent:
        sys.exit("TuningScene: these buttons play no sound: " + ", ".join(silent))
    dups = scene.duplicate_paths()
    if dups:
        sys.exit("TuningScene: these paths name more than one object: " + ", ".join(dups[:10]))
    scene.write(os.path.join(args.assets, "scenes", SCENE + ".json"))
    build_templates(args, geoms, types)
    update_build_list(args.assets)
    print("TuningScene: %d entities, %d cars" % (scene.entity_count(), len(cars_h)))


if __name__ == "__main__":
    main()
