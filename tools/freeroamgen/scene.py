"""The scene "FreeRoam": light, sky and fog, the cameras (driving, sky and the big map's),
the map's geometry, the zone grid, the car spawner with the service and respawn volumes,
the HUD and the scene-flow objects, and how they are wired together."""
import math

from kcgen.objects import render
from kcgen.scene import Scene

from garagegen import cars as carlib

from . import activities, art, condition, hud, options_menu, pad, photo
from . import weather as wx
from . import plan as P
from .world import World, mat

SCENE = "FreeRoam"
GARAGE = "TuningScene"

# What each camera shows (layer names of settings/project.json).
MAIN_LAYERS_HIDDEN = ("UI_mapa", "MaxiMap")


def build_scene(out, ground, network, layout, debug_car=None):
    s = Scene()
    W = World(s, out, ground, network, layout)

    # ---- light, sky, fog ----------------------------------------------------------------------
    env = s.entity("Environment")
    sun = env.child("Sun", rotation=[48, -40, 0])
    sun.add("Light", type=1, color=[1, 0.96, 0.88, 1], intensity=1.05, shadows=2, shadowStrength=0.65)
    env.add("SceneRenderSettings", fog=True, fogColor=[0.68, 0.76, 0.84, 1], fogDensity=0.0042,
            ambientLight=[0.42, 0.45, 0.5, 1], skybox=mat("sky"), sun=sun, reflectionIntensity=0.8)
    probe = env.child("Reflections")
    probe.add("ReflectionProbe", skyColor=[0.55, 0.7, 0.9, 1], horizonColor=[0.7, 0.78, 0.86, 1],
              groundColor=[0.3, 0.32, 0.26, 1], intensity=0.9)
    # The object the weather and day clock live on (the spawner names it).
    weather = s.entity("WeatherManager")

    # ---- the driving camera and the sky camera behind it ---------------------------------------
    cam = s.entity("Main Camera", tag="MainCamera", position=[0, 3, -6])
    cam_c = cam.add("Camera", fieldOfView=58, nearClipPlane=0.3, farClipPlane=900, depth=0, clearFlags=3,
                    cullingMask=[n for n in ALL_LAYERS if n not in MAIN_LAYERS_HIDDEN])
    cam.add("ChaseCamera", distance=6.5, height=2.2, lookAtHeight=1.0, heightDamping=3, rotationDamping=3)
    cam.add("AudioListener")
    # The road traffic the big map switches off while it is shown.
    cam.add("TrafficGenerator")
    sky = cam.child("SkyCamera")
    sky_c = sky.add("Camera", fieldOfView=58, nearClipPlane=0.3, farClipPlane=10, depth=-1, clearFlags=1,
                    cullingMask=0)

    # ---- the map's geometry -----------------------------------------------------------------------
    W.build_ground()
    W.build_water()
    W.build_props()
    grid = s.entity("Zones")
    gm = grid.add("GridManager", checkInterval=0.5)
    W.build_zones(grid)
    W.build_points()

    # ---- the car spawner, the service points and the respawn volumes ------------------------------
    spawner = s.entity("CarSpawner")
    restart_here = s.entity("RestartFreeRoam")
    restart_here.add("RestartScene", Scene=SCENE)
    to_garage = s.entity("BackToGarage")
    to_garage.add("RestartScene", Scene=GARAGE)
    quitter = s.entity("QuitGame")
    quitter.add("Quit", esc="Escape")

    rig = s.entity("MapCameraRig", position=[0, 600, 0])
    H = hud.build_hud(s, spawner, rig, restart_here, to_garage, quitter)
    map_canvas = hud.build_map_canvas(s, rig)
    options_menu.build_options_menu(s, out, H, cam)
    pad.build_pad_buttons(s, H, spawner, cam)

    services = s.entity("ServicePoints")
    for name, x, y, z, heading, rad, _top in W.service_sites:
        site = services.child(name.replace(" ", ""), position=[x, y, z], rotation=[0, round(heading, 3), 0])
        vol = site.child("ServiceVolume", layer="Ignore Raycast", position=[0, 1.5, 0])
        vol.add("BoxCollider", isTrigger=True, size=[15.0, 3.0, 9.0])
        vol.add("TriggerCallService", ServiceManager=spawner)
        W.service_volumes.append(vol)
        sign = site.child("Sign", position=_sign_pos(heading, rad, y), rotation=[0, round(heading + 180, 3), 0])
        sign.add("TextMesh", text="SERVICE", fontSize=48, characterSize=0.16, anchor=4, color=[1, 1, 1, 1])

    condition.place(s, W, out, H)

    respawns = s.entity("RespawnVolumes")
    for name, x, z, sx, sz, (pname, road, frac, facing) in P.RESPAWNS:
        floor = min(ground.height(x + dx * sx / 2, z + dz * sz / 2) for dx in (-1, 0, 1) for dz in (-1, 0, 1))
        level = P.LAKE_LEVEL if name == "LakeBed" else (P.SEA if name == "ChannelBed" else floor + 3.0)
        # Over deep water only a sunken car is put back: a floating one is the water's.
        top = max(level - 2.5 if name in ("LakeBed", "ChannelBed") else level, floor + 3.0)
        vol = respawns.child(name, layer="Ignore Raycast", position=[x, (floor - 4 + top) / 2, z])
        vol.add("BoxCollider", isTrigger=True, size=[sx, top - floor + 4, sz])
        pos, heading = W.place(road, frac, facing)
        point = respawns.child(pname, position=pos, rotation=[0, round(heading, 3), 0])
        vol.add("TimeRespawn", timeLeft=5, startText=H.countdown.get("Text"), TimeObj=H.stuck, respawnPoint=point)
        W.respawns.append(vol)

    spawner.add("CarSpawner", WeatherManager=weather, SpawnPoints=W.spawn_points,
                ObjSelected=["@prefabs/cars/%s.json" % c["key"] for c in carlib.CARS], UIParts=H.damage,
                ServiceTriggers=W.service_volumes, FixPoints=W.fix_points, ServiceButton=H.service,
                HoldToHideScript=H.canvas)
    H.hold.set(SceneUI=H.scene_ui.get("CanvasGroup"))
    wx.build(s, W, H, wx.Parts(env, sun, probe, weather, cam, spawner))

    # ---- the big map --------------------------------------------------------------------------------
    build_big_map(s, rig, W, gm, H, map_canvas, cam_c, sky_c)
    photo.build_photo(s, H, cam, sky_c, rig, [n for n in ALL_LAYERS if n not in MAIN_LAYERS_HIDDEN])
    activities.build(s, W, out, H, cam, cam_c, sky, spawner)
    if debug_car is not None:
        # A car already in the scene at spawn point 0 (for looking round the map before
        # the spawner exists; never in the committed scene).
        sp = W.spawn_points[0]
        s.instance("@prefabs/cars/%s.json" % carlib.CARS[debug_car]["key"], "DebugCar", position=sp.position,
                   rotation=sp.rotation)
    return s, W


def _sign_pos(heading, rad, y):
    """The service sign's board, in the site's space, its text just in front of the board."""
    a = math.radians(heading)
    f = (math.sin(a), math.cos(a))
    r = (math.cos(a), -math.sin(a))
    along, side = rad - 3 + 0.2, 9
    return [round(f[0] * along + r[0] * side, 3), 5.3, round(f[1] * along + r[1] * side, 3)]


# Every layer the scene's objects use, for the driving camera's mask.
ALL_LAYERS = ["Default", "TransparentFX", "Ignore Raycast", "Water", "UI", "Ground", "Props", "Interior", "Car",
              "Player", "Terrain", "Road", "Node", "Garage", "CarParts", "UI_mapa", "MaxiMap"]

TOP = 1150.0
BOARD_DEPTH = 60.0                       # the map's picture hangs this far below the top point
BOARD_SCALE = BOARD_DEPTH / (TOP + 150.0)  # ... a little smaller than the land looks from there, so
                                           # that the map clears the map screen's title bar


def build_big_map(s, rig, W, gm, H, map_canvas, cam_c, sky_c):
    """The rig that flies up from the car to the map view: its camera (looking straight
    down, north up), the top point, the cloud layer it flies through, the map's picture
    and its icons."""
    map_cam = rig.child("MapCamera", rotation=[90, 0, 0])
    cam = map_cam.add("Camera", enabled=False, fieldOfView=65, nearClipPlane=1.0, farClipPlane=2600, depth=1,
                      clearFlags=2, backgroundColor=[0.55, 0.68, 0.82, 1], cullingMask=["UI_mapa"])
    top = s.entity("MapTop", position=[0, TOP, 0])
    clouds = s.entity("MapClouds", layer="UI_mapa", active=False)
    rng = W.layout.rng
    for k in range(14):
        a = 2 * math.pi * k / 14 + rng.uniform(-0.2, 0.2)
        rad = rng.uniform(160, 620)
        x, z = rad * math.cos(a), rad * math.sin(a)
        y = rng.uniform(260, 720)
        size = rng.uniform(160, 300)
        c = clouds.child("Cloud%d" % k, layer="UI_mapa", position=[round(x, 2), round(y, 2), round(z, 2)],
                         rotation=[90, round(rng.uniform(0, 360), 2), 0], scale=[size, size, 1])
        render(c, mat("cloud"), primitive="Quad", shadows=0, receive=False)
    # The map's picture, seen only by the map camera: a small copy of the land just below
    # the top point, so that the haze over the land does not veil it (fog thickens with
    # distance, and the land itself is 1150 m down); from the top it covers the same part
    # of the view as the land would.
    board = s.entity("MapBoard", layer="MaxiMap", position=[0, TOP - BOARD_DEPTH, 0])
    render(board, mat("map"), mesh=W.mesh("map_board", _board(BOARD_SCALE)), shadows=0, receive=False)
    icons = s.entity("MapIcons", layer="MaxiMap", position=[0, TOP - BOARD_DEPTH + 0.05, 0], active=False)
    for name, x, y, z, *_ in W.service_sites:
        _icon(icons, "Service " + name, "icon_service", x, z, 56)
    for sp in W.spawn_points:
        _icon(icons, "Start " + sp.name, "icon_spawn", sp.position[0], sp.position[2], 44)
    for pad in ("WestPier", "EastPier"):
        x, z, _ = P.PADS[pad]
        _icon(icons, "Landing " + pad, "icon_landing", x, z, 50)
    rig.add("MaxMapCameraLocation", TopHeight=top, HereIsPlayerMaBoi=gm.entity, UI=H.hold, MapUICanvas=map_canvas,
            MaxiIconUI=icons, MapCamera=cam, MainCamera=cam_c, SkyCameraMainCamera=sky_c, Clouds=clouds,
            CarOffset=[0, 5, 0], smoothTime=0.3)


def _board(scale):
    from kcgen.mesh import MeshBuilder
    mb = MeshBuilder()
    h = P.HALF * scale
    a = mb.vertex((-h, 0, -h), (0, 1, 0), (0, 0))
    b = mb.vertex((h, 0, -h), (0, 1, 0), (1, 0))
    c = mb.vertex((h, 0, h), (0, 1, 0), (1, 1))
    d = mb.vertex((-h, 0, h), (0, 1, 0), (0, 1))
    mb.quad(a, b, c, d, (0, 1, 0))
    return mb


def _icon(parent, name, icon, x, z, size):
    """An icon lying on the map's picture over the place (x, z) of the land."""
    e = parent.child(name, layer="MaxiMap", position=[round(x * BOARD_SCALE, 3), 0, round(z * BOARD_SCALE, 3)],
                     rotation=[90, 0, 0], scale=[round(size * BOARD_SCALE, 3)] * 2 + [1])
    render(e, mat(icon), primitive="Quad", shadows=0, receive=False)


def write_materials(out):
    M = "materials/freeroam/"
    out.json(M + "ground.mat", {"shader": "Standard", "properties": {
        "_Color": [1, 1, 1, 1], "_MainTex": art.tex("ground"), "_Glossiness": 0.04, "_Metallic": 0.0}})
    out.json(M + "road.mat", {"shader": "Kitcar/Road", "properties": {
        "_Color": [1, 1, 1, 1], "_MainTex": art.tex("road"), "_Glossiness": 0.12, "_GlossMapScale": 0.0}})
    out.json(M + "props.mat", {"shader": "Standard", "properties": {
        "_Color": [1, 1, 1, 1], "_MainTex": art.tex("palette"), "_Glossiness": 0.12, "_Metallic": 0.0}})
    # Day: the glass reflects; at night the day clock turns "_EMISSION" on and it glows.
    out.json(M + "house_window.mat", {"shader": "Standard", "properties": {
        "_Color": [0.2, 0.27, 0.34, 1], "_Glossiness": 0.85, "_Metallic": 0.2,
        "_EmissionColor": [1.0, 0.78, 0.42, 1]}})
    out.json(M + "lamp_glow.mat", {"shader": "Standard", "properties": {
        "_Color": [0.95, 0.92, 0.8, 1], "_Glossiness": 0.6, "_EmissionColor": [1.2, 1.0, 0.7, 1]}})
    out.json(M + "water.mat", {"shader": "Standard", "properties": {
        "_Color": [0.75, 0.85, 0.95, 1], "_MainTex": art.tex("water"), "_Glossiness": 0.92, "_Metallic": 0.1}})
    out.json(M + "sky.mat", {"shader": "Skybox/Gradient", "properties": {
        "_SkyTint": [0.34, 0.55, 0.88, 1], "_HorizonColor": [0.72, 0.8, 0.88, 1], "_GroundColor": [0.4, 0.42, 0.36, 1],
        "_Exposure": 1.0, "_SunSize": 0.04}})
    out.json(M + "map.mat", {"shader": "Unlit/Texture", "properties": {"_MainTex": art.tex("map")}})
    out.json(M + "cloud.mat", {"shader": "Unlit/Transparent", "properties": {
        "_Color": [1, 1, 1, 0.85], "_MainTex": art.tex("cloud")}})
    for k in ("icon_service", "icon_spawn", "icon_landing"):
        out.json(M + k + ".mat", {"shader": "Unlit/Transparent", "properties": {
            "_Color": [1, 1, 1, 1], "_MainTex": art.tex(k)}})

