"""Each car's driving templates (prefabs/cars/<Car>.json and <Car>_AI.json): the garage's
car model with a body, a collider and the vehicle controller, and the tuning loader, the
road parts and the car's own canvas (the player's car) or random tuning, paint and lights
(traffic)."""
from kcgen.scene import Prefab

from . import activity_parts, art, carcanvas, condition_parts, env_parts, workshop
from . import cars as carlib
from .common import tex
from .model import build_model


# Each kind of car's mass (kilograms) and its speed limit (km/h) on the road.
CAR_MASS = {"hatch": 1050, "sedan": 1450, "coupe": 1350, "cabrio": 1400, "wagon": 1550, "suv": 2000}


def top_speed(c):
    return min(320, 150 + c["hp"] * 0.28)


# The chase camera's height over each kind of car (CarCameraConfig), metres.
CAMERA_HEIGHT = {"hatch": 2.0, "sedan": 2.1, "coupe": 1.95, "cabrio": 1.95, "wagon": 2.2, "suv": 2.6}


def build_templates(geoms):
    """Driving templates: the same model with the tuning loader, and a traffic variant.
    Returns {path under the assets folder: Prefab}."""
    out = {}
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
                workshop.add_loader(root, i, c)
                L = h["lights"]
                root.add("ButtonObjActivator", **{"Object%d" % k: L[k] for k in range(7)}, PopUpHeadLights=h["popups"])
                sig, horn, wip = carcanvas.add_road_parts(root, c, g)
                canvas = carcanvas.build_car_canvas(root, c, root.get("VehicleController"), sig, horn, wip,
                                                    CAMERA_HEIGHT[c["style"]])
                condition_parts.add_condition(root, c, g, i)
                # The player's car is on the "Player" layer (the big map's camera shows it
                # on the way down); its canvas stays on "UI".
                on_canvas = {id(e) for e in _subtree(canvas)}
                for e in p.walk():
                    if e.layer in (None, "Car") and id(e) not in on_canvas:
                        e.layer = "Player"
            else:
                root.add("RandomTuning", FrontBumpers=single(0), RearBumpers=single(1), SideSkirts=single(2),
                         Hoods=single(3), Roofs=single(4), spoilers=single(5), WheelFR=corner(6, 0),
                         WheelRR=corner(6, 1), WheelFL=corner(6, 2), WheelRL=corner(6, 3))
                body = root.find("Body")
                body.add("RandomColor", Controller=True, MatIndex=0,
                         LiveryTexture=[tex(n) for n, _ in art.LIVERIES])
                lights = root.find("Lights")
                root.add("AICarLights", CarLights=lights)
            env_parts.add(root, c, player=not ai)
            activity_parts.finish(p, root, c, g, traffic=ai)
            p.roots = [root]
            out["prefabs/cars/%s%s.json" % (c["key"], "_AI" if ai else "")] = p
    return out


def add_physics(root, c, g, h, player):
    """The drivable car: a body with a box collider and the vehicle controller on its four
    corner pivots (they roll and steer with all the wheel variants and calipers on them)."""
    mass = CAR_MASS[c["style"]]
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
             maxSpeed=top_speed(c), brakeForce=c["brake"] * 1.6, exhaustFlames=[fx],
             suspensionRestLength=0.22 if c["style"] != "suv" else 0.3)


def _subtree(e):
    yield e
    for c in e.children:
        yield from _subtree(c)


class _RootStub:
    """Lets build_model put the car at the root of a prefab."""

    def __init__(self, doc, name):
        self.doc = doc
        self.name = name

    def child(self, name, **kw):
        return self.doc.entity(self.name if name == "Car" else name, **kw)
