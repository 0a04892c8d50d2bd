"""Each car's networked template for online rooms (prefabs/online/<Car>.json, spawned as
"Online Vehicles/<Car>") and the list of them (settings/OnlineVehicleList.json).

A networked template is the car's player template (templates.py, with whatever the other
builders add to it) made fit for a room: the root's network view and driving-state sync,
the owner's paint and parts sent to every peer (PaintLoaderOnline, TuningLoaderOnline in
place of the tuning loader and the neon loader, which read this peer's own store), each
prop's online twin on its own object with a nested network view, the car canvas's
buttons calling the online operations, the no-collision zone's layer switch, the pink
arrow that marks other players' cars and the owner-only parts (IsMineActive,
IsMineDelete). The room manager registers the spawned car as the player's vehicle, so
the template does not do it itself (every peer's copy would)."""
from kcgen.objects import box, group
from kcgen import ui

from . import cars as carlib
from .templates import build_templates

OWNED = ["prefabs/online"]
LIST = "settings/OnlineVehicleList.json"
ARROW_MAT = "materials/cars/online_arrow.mat"

# Prop drivers and their online twins: the twin sits beside the driver, on an object with
# a network view of its own (nested in the car's).
TWINS = {"anim": "animOnline", "anima3": "anima3Online", "anima4": "anima4Online", "CarHorn": "CarHornOnline",
         "Wipers": "WipersOnline", "ActiveComponent": "ActiveComponentOnline",
         "ButtonObjActivator": "ButtonObjActivatorOnline"}

# The car canvas's buttons: the local operation and the one that acts on every peer.
ONLINE_OPS = {"SmerovkyAnim1": "SmerovkyAnim1Online", "SmerovkyAnim2": "SmerovkyAnim2Online",
              "SmerovkyAnim3": "SmerovkyAnim3Online", "SmerovkyOff": "SmerovkyOffOnline",
              "PlayHorn": "PlayHornOnline", "StopHorn": "StopHornOnline", "WipersActive": "WipersActiveOnline"}

# Components that only the owner's copy runs: the template keeps them disabled and
# IsMineActive enables them on the owner's peer.
OWNER_ONLY = ("TimeReaActivator", "OverheatSmoke", "FloatObjectScript", "VehicleDashboard", "RedBrakeRotor",
              "CarCameraConfig", "TravelDistanceAndDirt")

# Components that read this peer's preference store for the car they sit on: on another
# player's car they would show this player's choices. The online loaders replace them.
LOCAL_LOADERS = ("TuningLoader", "LoadNeon", "PaintLoader", "LoadPaint")

# A template's layer outside a no-collision zone (NoCollisionZone switches to 20 and back
# to 11; physics.json keeps 20 clear of cars and of itself).
CAR_LAYER = "Car"


def write_materials(out):
    out.json(ARROW_MAT, {"shader": "Unlit/Color", "properties": {"_Color": [1.0, 0.28, 0.72, 1]}})


def build_online_templates(geoms):
    """{path under the assets folder: Prefab} of the networked templates, and the online
    vehicle list's document (the catalogue's order)."""
    out = {}
    players = build_templates(geoms)
    for i, c in enumerate(carlib.CARS):
        p = players["prefabs/cars/%s.json" % c["key"]]
        make_networked(p, c, i)
        out["prefabs/online/%s.json" % c["key"]] = p
    vehicles = {"vehicles": [c["key"] for c in carlib.CARS]}
    return out, vehicles


def make_networked(p, c, number):
    root = p.roots[0]
    tuning = root.get("TuningLoader")
    fields = dict(tuning.fields) if tuning else {}
    fields.pop("ExhaustFlames", None)  # no flame category online
    root.components = [k for k in root.components if k.type not in LOCAL_LOADERS]
    root.components.insert(0, _component(root, "NetworkView"))
    vc = root.get("VehicleController")
    if vc is not None:
        vc.fields["registerAsPlayerVehicle"] = False
    root.add("VehicleNetworkSync")
    root.add("PaintLoaderOnline", CarNumber=number, BodyParts=_slots(p, carlib.car_mat(c, "body"), "PartRend",
                                                                     "MatIndex"),
             WheelsParts=_slots(p, carlib.car_mat(c, "wheel"), "WheelRend", "WheelMatIndex"),
             GlassParts=_slots(p, carlib.car_mat(c, "glass"), "GlassRend", "GlassMatIndex"),
             projector=root.find("Neon"), NeonTXT="@textures/garage/neon_cookie.png")
    fields["CarNumber"] = number
    # The owner's plate text travels in no call: the other peers show the template's own.
    plate = fields.get("PlateText")
    fields["PlateTextLoaded"] = plate.get("TextMesh").fields.get("text", "KRVT") if plate is not None else "KRVT"
    root.add("TuningLoaderOnline", **fields)
    _twins(p, root)
    canvas = root.find("CarCanvas")
    if canvas is not None:
        _online_buttons(canvas)
    gui = _zone_notice(canvas) if canvas is not None else None
    # Every car of the room is the player's to someone; its collider body is a car's.
    root.layer = CAR_LAYER
    root.add("NoCollisionZone", Gui=gui, CollisionParts=[root])
    arrow = _pink_arrow(root, c)
    for k in root.components:
        if k.type in OWNER_ONLY:
            k.enabled = False
    root.add("IsMineActive", PinkArrow=arrow)
    root.add("IsMineDelete", pv=root, gameObjectsToDelete=[canvas] if canvas is not None else [])


def _component(entity, type_name):
    """A component made apart from the entity's list (to be put where it belongs)."""
    k = entity.add(type_name)
    entity.components.pop()
    return k


def _slots(p, material, rend_key, index_key):
    """Every renderer slot of the template that shows material, in tree order."""
    out = []
    for e in p.walk():
        r = e.get("MeshRenderer")
        if r is None:
            continue
        mats = r.fields.get("materials", [])
        mats = mats if isinstance(mats, list) else [mats]
        for k, m in enumerate(mats):
            if m == material:
                out.append({rend_key: r.entity, index_key: k})
    return out


def _twins(p, root):
    for e in list(p.walk()):
        kinds = [k.type for k in e.components]
        twins = [TWINS[t] for t in kinds if t in TWINS and TWINS[t] not in kinds]
        if not twins:
            continue
        if e is not root and e.get("NetworkView") is None:
            e.add("NetworkView")
        for t in twins:
            e.add(t)


def _online_buttons(canvas):
    def walk(v):
        if isinstance(v, list):
            return [walk(x) for x in v]
        if isinstance(v, dict):
            if "call" in v and "target" in v:
                kind, _, op = v["call"].partition(".")
                if kind == "CarFinderComponents" and op in ONLINE_OPS:
                    v = dict(v, call="%s.%s" % (kind, ONLINE_OPS[op]))
                return v
            return {k: walk(x) for k, x in v.items()}
        return v

    stack = [canvas]
    while stack:
        e = stack.pop()
        for k in e.components:
            k.fields = walk(k.fields)
        stack.extend(e.children)


def _zone_notice(canvas):
    """What the owner sees while the car stands in a no-collision zone."""
    n = ui.panel(canvas, "NoCollisionGui", "tc", (0, -84), (420, 44), [0.05, 0.3, 0.55, 0.85], pivot=(0.5, 1),
                 active=False)
    n.get("Image").set(raycastTarget=False)
    ui.label(n, "Label", "NO COLLISIONS HERE", "mc", (0, 0), (400, 40), 20, ui.WHITE, ui.CENTRE, True)
    return n


def _pink_arrow(root, c):
    """The marker over another player's car: a pink arrow above the roof, pointing down."""
    a = group(root, "PinkArrow", pos=(0, c["roof"] + 0.9, 0))
    m = "@" + ARROW_MAT
    box(a, "Shaft", m, (0, 0.35, 0), (0.16, 0.5, 0.16), shadows=0)
    box(a, "Head", m, (0, 0.0, 0), (0.34, 0.34, 0.34), rot=(45, 0, 45), shadows=0)
    return a


def write(out, geoms, check):
    """Writes the networked templates (each checked by check(path, prefab)), their
    material and the online vehicle list through out."""
    out.own(*OWNED)
    write_materials(out)
    prefabs, vehicles = build_online_templates(geoms)
    for path, prefab in prefabs.items():
        out.document(path, check(path, prefab))
    out.json(LIST, vehicles)
