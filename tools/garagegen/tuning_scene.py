"""The scene "TuningScene": the environment, the three rooms, the camera and car rigs, every
car on the turntable, the garage's manager components and how they are wired together."""
import json
import os

from kcgen import ui
from kcgen.objects import look_euler
from kcgen.scene import Scene, asset

from . import anims, art, workshop
from . import cars as carlib
from .common import SCENE, TURN_SPEED, sound, tex
from .interface import build_interface
from .model import PRICES, build_model
from .rooms import build_bodyshop, build_paintshop, build_showroom
from freeroamgen import weather as freeroam_weather


# The balance of a new player, on every screen that shows one.
START_MONEY = 50000

# Where the body shop's turntable turns the car for each category (degrees, 0: the front
# towards +z): the camera looks from the front left, so the front categories face it, the
# rear ones turn the tail round and the wheels and skirts show the flank.
CATEGORY_YAW = [-30, 150, -80, -30, -55, 150, -80, -30, 150, -80, -30, 150, -30]

# Names of the variants whose objects say nothing (four corner objects each).
WHEEL_NAMES = ["FIVE SPOKE", "TEN SPOKE", "DEEP DISH", "TURBINE"]
CALIPER_NAMES = ["STOCK", "RED", "YELLOW", "BLUE"]


def part_name(cat, i, v):
    """What the body shop calls variant i: the word after its object's number
    ("Hood2_Carbon": "CARBON", "Spoiler2_GTWing": "GT WING")."""
    if cat == 6:
        return WHEEL_NAMES[i] if i < len(WHEEL_NAMES) else "RIMS %d" % i
    if cat == 9:
        return CALIPER_NAMES[i] if i < len(CALIPER_NAMES) else "CALIPERS %d" % i
    word = v.name.split("_", 1)[1] if "_" in v.name else v.name
    out = ""
    for k, ch in enumerate(word):
        if k and ch.isupper() and not word[k - 1].isupper():
            out += " "
        elif k and ch.isupper() and k + 1 < len(word) and word[k + 1].islower() and word[k - 1].isupper():
            out += " "
        out += ch
    return out.upper()


def build_scene(out):
    """The scene, with the cars' meshes written to out; returns (scene, car handles, car geometry)."""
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
                       rotation=look_euler(*anims.CAM_SHOWROOM))
    cam_rig.add("Animator", controller=asset(anims.controller_path("camera_rig")), keepStateOnDisable=True)
    relay = cam_rig.add("AcitveorDeacCall")
    cam = cam_rig.child("MainCamera", tag="MainCamera")
    cam.add("Camera", fieldOfView=45, nearClipPlane=0.1, farClipPlane=120, clearFlags=2,
            backgroundColor=[0.08, 0.09, 0.11, 1])
    cam.add("CameraZoom", FOW=45)
    cam.add("AudioListener")

    # The car rig: moves the cars between the rooms; the turntable turns them in the showroom.
    car_rig = s.entity("CarRig")
    car_anim = car_rig.add("Animator", controller=asset(anims.controller_path("car_rig")),
                           keepStateOnDisable=True)
    menu = car_rig.add("CarMenuManager")
    turntable = car_rig.child("Turntable", position=[0, 0.1, 0])
    turntable.add("CarContainerAnimation", RotationIntensity=TURN_SPEED)
    facing = turntable.add("TurntableFacing", Speed=3)
    exhaust_cam = turntable.child("ExhaustCam", position=[0.9, 0.55, -4.6],
                                  rotation=look_euler((0.9, 0.55, -4.6), (0.0, 0.35, -2.0)), active=False)
    exhaust_cam.add("Camera", fieldOfView=50, nearClipPlane=0.05, farClipPlane=120, clearFlags=2,
                    backgroundColor=[0.08, 0.09, 0.11, 1])

    geoms = [carlib.build_meshes(c, out) for c in carlib.CARS]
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
        StartMoney=START_MONEY, Money=START_MONEY, ButtonSound=sound("ui_click"), BuySound=sound("ui_buy"), NotMoneySound=sound("ui_error"),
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
            rec["Name"] = part_name(cat, i, v)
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
            CameraScript=cam_rig, CarManager=car_rig, Money=START_MONEY, Turntable=facing,
            CategoryYaw=list(CATEGORY_YAW))
    paint.set(Mat=[carlib.car_mat(c, "body") for c in carlib.CARS], GMat=[carlib.car_mat(c, "glass") for c in carlib.CARS],
              w1Mat=[carlib.car_mat(c, "wheel") for c in carlib.CARS], Nmat=[carlib.car_mat(c, "neon") for c in carlib.CARS],
              Livery=[tex(n) for n, _ in art.LIVERIES], PlateMaterial=carlib.mat("plate"),
              Plates=[tex(n) for n, _ in art.PLATES], PlateTexts=[h["plate_rear"] for h in cars_h],
              Decals=[tex(n) for n, _ in art.DECALS], CompleteAlpha=tex("complete_alpha"),
              ButtonSound=sound("ui_click"), SprayLoadSound=sound("spray_load"), UsePaintParticles=True,
              PaintParticles=spray, PlateTextValue="KRVT", Section=1, Glossiness=0.95,
              DefaultPaint=[list(c["colour"]) + [1] for c in carlib.CARS])

    U = build_interface(s, main, cam_rig, car_rig, cars_h)
    workshop.build_workshop(s, out, U, main, cam, cars_h)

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
    dev = ui.screen_canvas(s, "DevCanvas", sorting_order=5, active=False)
    ui.label(dev, "Watermark", "KITCAR  -  garage build", "br", (-18, 14), (400, 24), 14, [1, 1, 1, 0.6], ui.RIGHT,
             pivot=(1, 0))
    cheats = s.entity("Cheats")
    cheats.add("CheatController", CheatUI=U.cheat_ui, CheatField=U.cheat_field, MenuCanvas=dev,
               CodeAddMoney="CoinsRainNow", moneyToAdd=5000, StartMoney=START_MONEY, CodeEraseMemory="WipeEverySaveNowOk",
               SceneToReload=SCENE, CodeScreenshot="ShowHiddenUI")
    # The game's music: the garage's playlist (the player lives on into the driving scenes).
    freeroam_weather.build_music(s, "Tuning")
    return s, cars_h, geoms


# Operations that play the screens' click (or their own) sound.
SOUNDING = {"CarSelector." + o for o in ("Next", "Previous", "BuyFunc", "SelectFunc", "BackFunc", "NotMoneyBack",
                                          "genBut")}
SOUNDING |= {"TuningController." + o for o in ("NextTuningCategory", "PreviousTuningCategory", "NextTuningPart",
                                               "PreviousTuningPart", "BuyPart", "SelectTuningPart", "Back",
                                               "NotMoneyBack")}
SOUNDING |= {"ChangeColor.ConfirmColor", "ChangeColor.NextSection"}
SOUNDING |= workshop.SOUNDING


def silent_buttons(doc):
    """Paths of buttons whose click actions play no sound."""
    out = []
    for e in doc.walk():
        b = e.get("Button")
        if b and not any(a.get("call") in SOUNDING for a in b.fields.get("onClick", [])):
            out.append(e.path())
    return out


def update_build_list(assets_root, out):
    """Puts the scene first in the build list read from assets_root, written to out."""
    path = os.path.join(assets_root, "scenes/build.json")
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError):
        doc = {"scenes": []}
    scenes = [n for n in doc.get("scenes", []) if n != SCENE]
    doc["scenes"] = [SCENE] + scenes
    out.json("scenes/build.json", doc)
