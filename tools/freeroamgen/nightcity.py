"""The scene "NightCity": the town's corner of the free-roam map (the four zones round the
town, walled in) on a lighter environment: the reduced day clock starting at night, a
rain shower that follows the camera and comes and goes at random, the device's own date
and time on the HUD and on a sign in the square, and decorations for the season by the
real date. No forecast, no delayed wetting, no deep water.

It is the free-roam scene built again and cut down (its meshes are the map's, already
written), so the town looks and drives the same as on the map."""
import math

from kcgen import ui
from kcgen.objects import box, prim
from kcgen.scene import asset

from . import activities
from . import plan as P
from . import weather as wx
from .scene import build_scene
from .world import mat

SCENE = "NightCity"
AREA = P.NIGHT_CITY
ZONES = [(i, j) for i in range(P.ZONES) for j in range(P.ZONES)
         if AREA["x0"] <= P.zone_centre(i, j)[0] <= AREA["x1"] and AREA["z0"] <= P.zone_centre(i, j)[1] <= AREA["z1"]]


class _Written:
    """The map's output seen by the second build: what the map wrote is there already."""

    def __init__(self, out):
        self._out = out

    # The second build of the map writes nothing: every file it would write (meshes,
    # materials, pictures, animations, presets) the first build wrote already.
    def mesh(self, rel, mb):
        return None

    def own(self, *folders):
        return None

    def text(self, rel, text):
        return None

    def bytes(self, rel, data):
        return None

    def json(self, rel, doc, compact=False):
        return None

    def document(self, rel, doc):
        return None

    def picture(self, rel, canvas, alpha=True):
        return None

    def __getattr__(self, name):
        return getattr(self._out, name)


def inside(x, z, margin=0.0):
    return AREA["x0"] + margin <= x <= AREA["x1"] - margin and AREA["z0"] + margin <= z <= AREA["z1"] - margin


def _drop(parent, keep):
    """Removes the children of parent for which keep(child) is false; returns the removed."""
    gone = [c for c in parent.children if not keep(c)]
    parent.children = [c for c in parent.children if keep(c)]
    return gone


def _root(s, name):
    return next(e for e in s.roots if e.name == name)


def build(out, ground, network, layout, schema_check):
    s, W = build_scene(_Written(out), ground, network, layout)
    removed = activities.leave_out(s)

    def drop_root(name):
        e = _root(s, name)
        s.roots.remove(e)
        removed.append(e)

    # ---- the town's corner only -------------------------------------------------------------
    ground_e = _root(s, "Ground")
    zone_names = {"Chunk_%d_%d" % z for z in ZONES}
    removed += _drop(ground_e, lambda c: not c.name.startswith("Chunk_") or c.name in zone_names)
    edge = ground_e.find("Edge")
    cx, cz = (AREA["x0"] + AREA["x1"]) / 2, (AREA["z0"] + AREA["z1"]) / 2
    w, d = AREA["x1"] - AREA["x0"], AREA["z1"] - AREA["z0"]
    for name, pos, size in (("CityNorth", (cx, 60, AREA["z1"] + 5), (w + 20, 200, 10)),
                            ("CitySouth", (cx, 60, AREA["z0"] - 5), (w + 20, 200, 10)),
                            ("CityEast", (AREA["x1"] + 5, 60, cz), (10, 200, d + 20))):
        edge.child(name, position=list(pos)).add("BoxCollider", size=list(size))
    zones = _root(s, "Zones")
    keep_zone = {"Zone_%d_%d" % z for z in ZONES}
    removed += _drop(zones, lambda c: c.name in keep_zone)
    for name in ("Water", "DeepWater", "WaterZones", "KillVolumes"):
        drop_root(name)
    services = _root(s, "ServicePoints")
    removed += _drop(services, lambda c: inside(c.position[0], c.position[2]))
    respawns = _root(s, "RespawnVolumes")
    removed += _drop(respawns, lambda c: inside(c.position[0], c.position[2]))
    lights = _root(s, "StreetLights")
    removed += _drop(lights, lambda c: inside(c.position[0], c.position[2]))
    fixes = _root(s, "FixPoints")
    canvas = _root(s, "DriveCanvas")
    repair = canvas.find("PauseMenu").find("Box").find("Repair")
    for k, f in enumerate(fixes.children):
        if not inside(f.position[0], f.position[2], 8):
            removed += _drop(repair, lambda c, k=k: c.name != "Repair%d" % k)
    removed += _drop(canvas, lambda c: c.name not in ("LakeRescue", "ChannelRescue"))
    removed += _drop(canvas.find("SceneControls"), lambda c: c.name != "WeatherPanel")

    # ---- one start point ------------------------------------------------------------------------
    points = _root(s, "SpawnPoints")
    removed += list(points.children)
    points.children = []
    starts = []
    for name, road, frac, facing in P.NIGHT_SPAWNS:
        pos, heading = W.place(road, frac, facing)
        starts.append(points.child(name, position=pos, rotation=[0, round(heading, 3), 0]))
    spawner = _root(s, "CarSpawner").get("CarSpawner")
    spawner.set(SpawnPoints=starts,
                ServiceTriggers=[v for v in spawner.fields["ServiceTriggers"] if v.parent in services.children])

    # ---- the lighter environment -----------------------------------------------------------------
    weather = _root(s, "WeatherManager")
    amb = weather.find("Ambience")
    weather.components = []
    weather.children = []
    removed.append(amb)
    env = _root(s, "Environment")
    sun = env.find("Sun")
    env.get("SceneRenderSettings").set(fogColor=[0.05, 0.07, 0.13, 1], fogDensity=0.005)
    cam = _root(s, "Main Camera")
    cam.components = [c for c in cam.components if c.type not in ("Rigidbody", "SphereCollider", "Underwater")]
    removed += _drop(cam, lambda c: c.name != "UnderwaterSound")
    rain = cam.find("Rain")
    rain.active = False
    rain.get("ParticleSystem").set(playOnAwake=True)
    removed += _drop(cam, lambda c: c.name != "RainSplashes")
    clouds = _root(s, "Clouds")
    stars = cam.find("StarDome")
    hud = build_city_hud(canvas)
    night = s.entity("NightLook")
    sun_light = sun.get("Light")
    probe = env.find("Reflections").get("ReflectionProbe")
    night_probe = env.find("NightReflections").get("ReflectionProbe")
    weather.add("day_night_cycle_NOoptimized", CircleUI=hud["dial"].get("Image"), PhaseDay=hud["phase"].get("Text"),
                sun=sun_light, SunshadowInt=sun_light, dayLength=900, timeOfDay=0.86, lightColor=wx.SUN_COLOUR,
                lightIntensity=wx.SUN_INTENSITY, HouseWindows=mat("house_window"), DayReflection=probe,
                NightReflection=night_probe, starAlphaCurve=wx.STARS, StarMat=mat("stars"),
                CloudsColor=wx.CLOUDS, NormalClouds=mat("clouds"), Clouds=clouds.get("ParticleSystem"),
                FogColor=wx.FOG, RainyFogColor=wx.RAIN_FOG, RainCloudsColor=wx.RAIN_CLOUDS, RainParticle=rain,
                NormalFogValue=0.005, FogDayvalue=wx.FOG_DAY, RainyFogValue=wx.RAINY_FOG,
                normalCloudMaxParticles=14, rainyCloudMaxParticles=40, ClearSkyCloudMaxParticles=8,
                normalEmissionRate=1.2, rainyEmissionRate=4, ClearSkyEmissionRate=0.6)
    night.add("DaylightLook", sun=sun_light, skybox=mat("sky"), nightMaterials=[mat("lamp_glow")],
              nightObjects=[stars, lights])
    # The shower: its own rain round the camera, with its sound, on or off every 45 s.
    shower = s.entity("Shower", rotation=[90, 0, 0])
    shower.add("ParticleSystem", materials=[mat("rain")], duration=5, loop=True, playOnAwake=False,
               startLifetime=0.85, startSpeed=22, startSize=0.55, maxParticles=1100, rateOverTime=0,
               shapeAngle=4, shapeRadius=18, simulationSpace=1, randomRotation=0, startColor=[0.8, 0.84, 0.9, 0.7])
    shower.add("AudioSource", clip="@sounds/rain_loop.wav", loop=True, playOnAwake=False, volume=0.25,
               spatialBlend=0, mixer=wx.MIXER, mixerGroup="Ambience")
    shower.add("WeatherShower", offset=[0, 14, 6], particles=shower.get("ParticleSystem"),
               source=shower.get("AudioSource"), FadeTime=45)
    # The town at night: crickets and distant traffic.
    city_sound = s.entity("CitySound")
    city_sound.add("AudioSource", clip="@sounds/ambience_night_loop.wav", loop=True, playOnAwake=True, volume=0.3,
                   spatialBlend=0, mixer=wx.MIXER, mixerGroup="Ambience")
    hud["clock"].add("ClockUI", Text1=hud["clock"].get("Text"))
    hud["date"].add("DateHour", Stamp=hud["date"].get("Text"))
    build_square(s, W)

    leftover = _dangling(s, removed)
    if leftover:
        raise ValueError("%s: removed objects still referenced: %s" % (SCENE, ", ".join(sorted(leftover))))
    schema_check(s, SCENE)
    return s


def build_city_hud(canvas):
    """The clock panel in place of the forecast: the day dial and phase, the device's time
    with the weekday, and the date."""
    panel = ui.panel(canvas.find("SceneControls"), "ClockPanel", "tr", (-16, -80), (330, 104),
                     [0.04, 0.05, 0.07, 0.78], pivot=(1, 1))
    ui.image(panel, "DialBack", "@textures/freeroam/dial.png", "tl", (10, -10), (56, 56), pivot=(0, 1))
    dial = ui.image(panel, "Dial", "@textures/freeroam/dial_fill.png", "tl", (10, -10), (56, 56),
                    color=[1.0, 0.7, 0.25, 1], pivot=(0, 1))
    dial.get("Image").set(type=3, fillMethod=4, fillOrigin=2, fillClockwise=True, fillAmount=0.86)
    phase = ui.label(panel, "Phase", "Night", "tl", (76, -10), (240, 26), 20, ui.WHITE, ui.LEFT, True, pivot=(0, 1))
    clock = ui.label(panel, "Clock", "", "tl", (76, -38), (240, 24), 18, ui.ORANGE, ui.LEFT, pivot=(0, 1))
    date = ui.label(panel, "Date", "", "bl", (10, 8), (310, 24), 16, ui.DIM, ui.LEFT, pivot=(0, 0))
    return {"dial": dial, "phase": phase, "clock": clock, "date": date}


def build_square(s, W):
    """The square's clock sign and the season's decorations, switched by the real date."""
    x, z = _clear_spot(W, *P.NODES["Square"])
    y = W.ground.height(x, z)
    sq = s.entity("Square", position=[round(x, 3), round(y, 3), round(z, 3)])
    sign = sq.child("ClockSign", rotation=[0, 225, 0])
    box(sign, "Post", mat("props"), (0, 2, 0), (0.25, 4, 0.25))
    box(sign, "Board", mat("props"), (0, 4.3, 0), (3.6, 1.0, 0.2))
    face = sign.child("Face", position=[0, 4.3, -0.12])
    face.add("TextMesh", text="", fontSize=40, characterSize=0.05, anchor=4, color=[1.0, 0.75, 0.3, 1])
    face.add("Clock", largeText=face.get("TextMesh"))
    deco = sq.child("Decorations")
    plain = deco.child("Everyday", active=False)
    for k in range(4):
        a = k * math.pi / 2
        prim(plain, "Planter%d" % k, "Cylinder", mat("props"), (math.cos(a) * 5, 0.3, math.sin(a) * 5), (1.2, 0.3, 1.2))
        prim(plain, "Flowers%d" % k, "Sphere", asset("materials/freeroam/deco_green.mat"),
             (math.cos(a) * 5, 0.9, math.sin(a) * 5), (1.1, 0.7, 1.1))
    autumn = deco.child("Autumn", active=False)  # the first days of November: lanterns and pumpkins
    for k in range(6):
        a = k * math.pi / 3
        prim(autumn, "Pumpkin%d" % k, "Sphere", asset("materials/freeroam/deco_orange.mat"),
             (math.cos(a) * 4, 0.35, math.sin(a) * 4), (0.8, 0.6, 0.8))
    xmas = deco.child("Christmas", active=False)  # 18 to 29 December: the tree
    prim(xmas, "Trunk", "Cylinder", mat("props"), (0, 0.6, 0), (0.5, 0.6, 0.5))
    for k, (r, h) in enumerate(((3.2, 1.2), (2.5, 3.0), (1.7, 4.7), (0.9, 6.2))):
        prim(xmas, "Tier%d" % k, "Sphere", asset("materials/freeroam/deco_green.mat"), (0, h, 0),
             (r * 2, 2.2, r * 2))
    for k in range(18):
        a = k * 2.4
        h = 1.0 + k * 0.3
        r = 3.0 * (1 - h / 7.5) + 0.2
        prim(xmas, "Light%d" % k, "Sphere", asset("materials/freeroam/deco_%s.mat" % ("red", "gold")[k % 2]),
             (round(math.cos(a) * r, 3), round(h, 3), round(math.sin(a) * r, 3)), (0.35, 0.35, 0.35), shadows=0)
    prim(xmas, "Star", "Sphere", asset("materials/freeroam/deco_gold.mat"), (0, 7.4, 0), (0.7, 0.7, 0.7), shadows=0)
    eve = deco.child("NewYearsEve", active=False)  # 30 December
    banner = eve.child("Banner", position=[0, 4, 0], rotation=[0, 225, 0])
    banner.add("TextMesh", text="SEE YOU NEXT YEAR", fontSize=48, characterSize=0.09, anchor=4,
               color=[1.0, 0.85, 0.3, 1])
    newyear = deco.child("NewYear", active=False)  # 1 to 4 January
    banner = newyear.child("Banner", position=[0, 4, 0], rotation=[0, 225, 0])
    banner.add("TextMesh", text="HAPPY NEW YEAR", fontSize=48, characterSize=0.09, anchor=4, color=[1.0, 0.85, 0.3, 1])
    for k in range(8):
        a = k * math.pi / 4
        prim(newyear, "Balloon%d" % k, "Sphere", asset("materials/freeroam/deco_%s.mat" % ("red", "gold")[k % 2]),
             (math.cos(a) * 3, 2.5 + (k % 3) * 0.6, math.sin(a) * 3), (0.6, 0.75, 0.6), shadows=0)
    deco.add("kalendar", DecorationX=plain, Decoration1=autumn, Decoration2=xmas, Decoration3=eve,
             Decoration4=newyear)


def _clear_spot(W, x0, z0):
    """The first place round (x0, z0), nearest first, with room for the tree: off the
    roads' edges and away from every house."""
    for r in range(10, 60, 2):
        for k in range(24):
            a = 2 * math.pi * k / 24
            x, z = x0 + r * math.cos(a), z0 + r * math.sin(a)
            road = W.net.nearest(x, z, 30)
            if road and road[0] - road[2] < 5:
                continue
            if any(math.hypot(x - hx, z - hz) < max(w, d) / 2 + 9 for hx, hz, w, d, *_ in W.layout.houses):
                continue
            return x, z
    return x0, z0


def write_assets(out):
    M = "materials/freeroam/"
    for name, col, glow in (("deco_green", [0.1, 0.42, 0.18, 1], None), ("deco_orange", [0.95, 0.45, 0.08, 1],
                                                                        [0.5, 0.18, 0.0, 1]),
                            ("deco_red", [0.9, 0.1, 0.1, 1], [1.2, 0.15, 0.1, 1]),
                            ("deco_gold", [1.0, 0.8, 0.3, 1], [1.3, 1.0, 0.4, 1])):
        props = {"_Color": col, "_Glossiness": 0.3}
        doc = {"shader": "Standard", "properties": props}
        if glow:
            props["_EmissionColor"] = glow
            doc["keywords"] = ["_EMISSION"]
        out.json(M + name + ".mat", doc)


def _ids(e, out):
    if e._id is not None:
        out.add(e._id)
    for c in e.components:
        if c._id is not None:
            out.add(c._id)
    for c in e.children:
        _ids(c, out)


def _dangling(s, removed):
    """Ids of removed objects that the scene still names."""
    ids = set()
    for e in removed:
        _ids(e, ids)
    if not ids:
        return set()
    import json
    text = json.dumps(s.to_json())
    return {i for i in ids if '"#%s"' % i in text}
