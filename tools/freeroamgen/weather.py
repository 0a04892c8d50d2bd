"""The world around the car on "FreeRoam": the day clock on the object "WeatherManager"
(the sun, stars, clouds, fog, house windows, street lamps, the day and night reflection
probes), the forecast with its HUD, the rain, the wet road and car materials, the
ambience and the music, and the water (the lake and the channel as deep water, their
water-level zones, the underwater filter and sound, the kill volume and the controls that
repair the car and take it out of the water).

    build(s, W, H, parts)  adds it all to the scene; parts names the objects of the scene's
                           own builder it hooks into (see scene.py)
    write_assets(out)      the materials, pictures and filter settings it uses
"""
import math

from kcgen import ui
from kcgen.objects import POINT, render
from kcgen.pictures import Canvas
from kcgen.scene import asset, call, set_active

from garagegen import cars as carlib

from . import art
from . import plan as P
from .world import mat

CLICK = "ButtonSound.MakeSound"
MIXER = "@sounds/mixers/sfx.mixer.json"
POSTFX = "postfx/freeroam"
OWNED = [POSTFX]

# One day lasts 12 minutes of game time; a scene starts in the morning, the sun well up.
DAY_LENGTH = 720.0
START_TIME = 0.4

# Fog densities (exponential squared, per metre): the haze of a normal day, a rainy day
# (the far hills go) and a fog day (about 50 m of sight).
NORMAL_FOG, RAINY_FOG, FOG_DAY = 0.0042, 0.011, 0.032

# The songs: three per playlist, made by tools/gen_music.py.
TUNING_SONGS = ["@sounds/music/tuning_%d.wav" % k for k in (1, 2, 3)]
RACE_SONGS = ["@sounds/music/race_%d.wav" % k for k in (1, 2, 3)]

# The fix points the rescue controls send the car to (index into plan.FIXES, 0..6):
# the lake's to "Lakeside", the channel's to "Harbour".
LAKE_FIX, CHANNEL_FIX = 4, 2


def grad(*keys, alpha=None):
    """A colour gradient from (t, r, g, b) keys; alpha keys (t, a), opaque without."""
    return {"colors": [list(k) for k in keys], "alphas": [list(a) for a in (alpha or [(0, 1), (1, 1)])],
            "mode": "blend"}


def curve(*keys):
    return [list(k) for k in keys]


# ---- the looks by time of day (0 midnight, 0.25 sunrise, 0.5 noon, 0.75 sunset) ----------

SUN_COLOUR = grad((0.0, 0.45, 0.55, 0.85), (0.21, 0.5, 0.5, 0.72), (0.25, 1.0, 0.55, 0.3), (0.31, 1.0, 0.84, 0.64),
                  (0.4, 1.0, 0.96, 0.88), (0.6, 1.0, 0.96, 0.88), (0.69, 1.0, 0.8, 0.55), (0.75, 1.0, 0.48, 0.24),
                  (0.79, 0.5, 0.5, 0.72), (1.0, 0.45, 0.55, 0.85))
SUN_INTENSITY = curve((0.0, 0.0), (0.23, 0.0), (0.28, 0.55), (0.36, 1.05), (0.64, 1.05), (0.72, 0.55), (0.77, 0.0),
                      (1.0, 0.0))
STARS = curve((0.0, 1.0), (0.2, 1.0), (0.255, 0.0), (0.745, 0.0), (0.8, 1.0), (1.0, 1.0))
# Cloud tint ("_TintColor"; the cloud shader doubles it): white by day, rosy at the ends
# of the day, dark blue at night; grey and thicker in rain.
CLOUDS = grad((0.0, 0.07, 0.08, 0.12), (0.22, 0.12, 0.12, 0.16), (0.26, 0.55, 0.4, 0.34), (0.33, 0.5, 0.5, 0.5),
              (0.67, 0.5, 0.5, 0.5), (0.74, 0.55, 0.36, 0.3), (0.79, 0.12, 0.12, 0.16), (1.0, 0.07, 0.08, 0.12),
              alpha=[(0, 0.35), (0.5, 0.42), (1, 0.35)])
RAIN_CLOUDS = grad((0.0, 0.05, 0.055, 0.07), (0.24, 0.12, 0.12, 0.13), (0.32, 0.27, 0.28, 0.3), (0.68, 0.27, 0.28, 0.3),
                   (0.76, 0.12, 0.12, 0.13), (1.0, 0.05, 0.055, 0.07), alpha=[(0, 0.45), (1, 0.45)])
FOG = grad((0.0, 0.05, 0.07, 0.13), (0.22, 0.1, 0.11, 0.17), (0.26, 0.78, 0.62, 0.52), (0.33, 0.72, 0.77, 0.82),
           (0.67, 0.72, 0.77, 0.82), (0.74, 0.84, 0.6, 0.48), (0.79, 0.12, 0.12, 0.2), (1.0, 0.05, 0.07, 0.13))
RAIN_FOG = grad((0.0, 0.04, 0.05, 0.07), (0.23, 0.1, 0.11, 0.13), (0.3, 0.46, 0.49, 0.53), (0.7, 0.46, 0.49, 0.53),
                (0.77, 0.1, 0.11, 0.13), (1.0, 0.04, 0.05, 0.07))


class Parts:
    """The objects of the scene's own builder that the weather hooks into."""

    def __init__(self, env, sun, probe, weather, cam, spawner):
        self.env, self.sun, self.probe, self.weather, self.cam, self.spawner = env, sun, probe, weather, cam, spawner


def build(s, W, H, parts):
    """Everything of the day, the weather, the sound and the water in the scene s."""
    p = parts
    sun_light = p.sun.get("Light")
    # The night's reflections: the same probe's shape in moonlit colours, off until night.
    night_probe = p.env.child("NightReflections")
    night_probe.add("ReflectionProbe", enabled=False, skyColor=[0.05, 0.07, 0.14, 1],
                    horizonColor=[0.1, 0.12, 0.2, 1], groundColor=[0.03, 0.03, 0.04, 1], intensity=0.5)
    sky = sky_objects(p.cam)
    widget = build_weather_hud(H)
    build_ambience(p.weather)
    build_music(s)

    cars = [c["key"].lower() for c in carlib.CARS]
    cycle = p.weather.add(
        "DayNightCycle", circleUI=widget["dial"].get("Image"), phaseDay=widget["phase"].get("Text"), sun=sun_light,
        sunShadowInt=sun_light, dayLength=DAY_LENGTH, timeOfDay=START_TIME, lightColor=SUN_COLOUR,
        lightIntensity=SUN_INTENSITY, houseWindows=mat("house_window"), dayReflection=p.probe.get("ReflectionProbe"),
        nightReflection=night_probe.get("ReflectionProbe"), starAlphaCurve=STARS, starMat=mat("stars"),
        cloudsColor=CLOUDS, normalClouds=mat("clouds"), clouds=sky["clouds"].get("ParticleSystem"),
        fogColor=FOG, transitionDuration=4, normalFogValue=NORMAL_FOG, fogDayValue=FOG_DAY,
        rainyFogValue=RAINY_FOG, rainyFogColor=RAIN_FOG, rainCloudsColor=RAIN_CLOUDS,
        rainParticle=sky["rain"].get("ParticleSystem"), dryDelay=8, Rain=sky["splashes"], PlayerSpawner=p.spawner,
        rainyCloudMaxParticles=60, clearSkyCloudMaxParticles=14, rainyEmissionRate=6, clearSkyEmissionRate=1.2,
        cloudTransitionDuration=6,
        carGlass=[asset("materials/cars/%s_glass.mat" % k) for k in cars],
        carBody=[asset("materials/cars/%s_body.mat" % k) for k in cars], rainBumpStrength=1, normalBumpStrength=0,
        bumpLerpDuration=4, wetRoadMaterials=[mat("road")], normalGlossiness=0.0, wetGlossiness=0.85,
        glossLerpDuration=4)
    p.weather.add("DaylightLook", sun=sun_light, cycle=cycle, skybox=mat("sky"),
                  nightMaterials=[mat("lamp_glow")], nightObjects=sky["night_objects"] + [street_lights(s, W)])
    p.weather.add("RandomWeatherGenerator", DayNightScript=cycle, timerText=widget["countdown"].get("Text"),
                  clearIcon=widget["icons"]["clear"], normalIcon=widget["icons"]["normal"],
                  rainIcon=widget["icons"]["rain"], fogIcon=widget["icons"]["fog"],
                  forecastContainer=widget["row"], ClearDayIndicator=widget["now"]["clear"],
                  NormalDayIndicator=widget["now"]["normal"], RainDayIndicator=widget["now"]["rain"],
                  FogDayIndicator=widget["now"]["fog"])
    widget["skip"].get("Button").fields["onClick"] = [call(H.canvas, CLICK, 0),
                                                      call(p.weather, "RandomWeatherGenerator.SkipWeather")]
    build_underwater(p.cam)
    build_water_volumes(s, W, H, p.spawner)
    return cycle


# ---- the sky: stars, clouds, rain ---------------------------------------------------------

def sky_objects(cam):
    """Objects that go with the driving camera: the star dome, the cloud layer, the rain
    and the splashes round the car."""
    out = {}
    stars = cam.child("StarDome", scale=[1500, 1500, 1500])
    render(stars, mat("stars"), primitive="Sphere", shadows=0, receive=False)
    # Clouds drift high over the car, a few by fair weather and a low grey deck in rain.
    clouds = cam.child("Clouds", position=[0, 140, 0], rotation=[0, 90, 0])
    clouds.add("ParticleSystem", materials=[mat("clouds")], duration=40, loop=True, playOnAwake=True,
               startLifetime=60, startSpeed=2.5, startSize=150, maxParticles=14, rateOverTime=1.2,
               shapeAngle=8, shapeRadius=420, simulationSpace=1, startColor=[1, 1, 1, 1])
    out["clouds"] = clouds
    # The rain falls round the camera: streaks that stay upright, in the world (the car
    # drives through them).
    rain = cam.child("Rain", position=[0, 14, 6], rotation=[90, 0, 0])
    rain.add("ParticleSystem", materials=[mat("rain")], duration=5, loop=True, playOnAwake=False,
             startLifetime=0.85, startSpeed=22, startSize=0.55, maxParticles=1400, rateOverTime=1600,
             shapeAngle=4, shapeRadius=18, simulationSpace=1, randomRotation=0, startColor=[0.8, 0.84, 0.9, 0.7])
    out["rain"] = rain
    # Active only while it rains: drops bursting on the road round the car.
    splashes = cam.child("RainSplashes", position=[0, -2.1, 5], rotation=[-90, 0, 0], active=False)
    splashes.add("ParticleSystem", materials=[mat("splash")], duration=5, loop=True, playOnAwake=True,
                 startLifetime=0.25, startSpeed=1.2, startSize=0.25, maxParticles=240, rateOverTime=900,
                 shapeAngle=30, shapeRadius=9, simulationSpace=1, startColor=[0.85, 0.88, 0.92, 0.6])
    out["splashes"] = splashes
    # The dome costs a pass over the sky: it is there only by night.
    out["night_objects"] = [stars]
    stars.active = False
    return out


def street_lights(s, W):
    """A warm light under each street lamp's head, on by night (the renderer lights each
    thing by the lights nearest it)."""
    group = s.entity("StreetLights", active=False)
    for k, (x, z, yaw) in enumerate(W.layout.lamps):
        a = math.radians(yaw)
        hx, hz = x + math.sin(a) * 1.6, z + math.cos(a) * 1.6
        y = W.ground.height(x, z) - 0.2 + 6.6
        e = group.child("Lamp%d" % k, position=[round(hx, 3), round(y, 3), round(hz, 3)])
        e.add("Light", type=POINT, color=[1.0, 0.8, 0.5, 1], intensity=1.8, range=16, shadows=0)
    return group


# ---- the HUD: clock, phase, forecast ------------------------------------------------------

def build_weather_hud(H):
    """The weather panel under the map and lights buttons: the clock dial with the phase of
    the day, the weather in force, the next three and the time to the next change."""
    scene_ui = H.scene_ui
    panel = ui.panel(scene_ui, "WeatherPanel", "tr", (-16, -80), (256, 128), [0.04, 0.05, 0.07, 0.78], pivot=(1, 1))
    out = {}
    ui.image(panel, "DialBack", art.tex("dial"), "tl", (10, -10), (64, 64), pivot=(0, 1))
    dial = ui.image(panel, "Dial", art.tex("dial_fill"), "tl", (10, -10), (64, 64), color=[1.0, 0.7, 0.25, 1],
                    pivot=(0, 1))
    dial.get("Image").set(type=3, fillMethod=4, fillOrigin=2, fillClockwise=True, fillAmount=START_TIME)
    out["dial"] = dial
    out["phase"] = ui.label(panel, "Phase", "Morning", "tl", (84, -12), (120, 28), 20, ui.WHITE, ui.LEFT, True,
                            pivot=(0, 1))
    ui.label(panel, "NowTitle", "NOW", "tl", (84, -44), (50, 22), 16, ui.DIM, ui.LEFT, pivot=(0, 1))
    now = {}
    for kind in ("clear", "normal", "rain", "fog"):
        now[kind] = ui.image(panel, "Now" + kind.capitalize(), art.tex("weather_" + kind), "tl", (132, -36),
                             (40, 40), pivot=(0, 1), active=kind == "normal")
    out["now"] = now
    out["countdown"] = ui.label(panel, "Countdown", "03:30", "tr", (-10, -44), (70, 24), 18, ui.ORANGE, ui.RIGHT,
                                pivot=(1, 1))
    ui.label(panel, "NextTitle", "NEXT", "bl", (10, 14), (50, 22), 16, ui.DIM, ui.LEFT, pivot=(0, 0))
    out["row"] = ui.node(panel, "Forecast", "bl", (60, 6), (120, 40), pivot=(0, 0))
    # The icon templates the forecast copies into its row (kept hidden).
    templates = ui.node(panel, "ForecastIcons", "bl", (0, 0), (40, 40), active=False)
    out["icons"] = {kind: ui.image(templates, kind.capitalize(), art.tex("weather_" + kind), "mc", (0, 0), (36, 36),
                                   active=False) for kind in ("clear", "normal", "rain", "fog")}
    out["skip"] = ui.button(panel, "Skip", ">>", "br", (-10, 8), (56, 36), [], [0.14, 0.15, 0.19, 1], 18,
                            pivot=(1, 0))
    return out


# ---- sound --------------------------------------------------------------------------------

def _loop(parent, name, clip):
    e = parent.child(name)
    e.add("AudioSource", clip=clip, loop=True, playOnAwake=False, volume=0, spatialBlend=0, mixer=MIXER,
          mixerGroup="Ambience")
    return e.get("AudioSource")


def build_ambience(weather):
    amb = weather.child("Ambience")
    return amb.add("AmbientAudioManager", dayAmbient=_loop(amb, "Day", "@sounds/ambience_day_loop.wav"),
                   nightAmbient=_loop(amb, "Night", "@sounds/ambience_night_loop.wav"),
                   rainAmbient=_loop(amb, "Rain", "@sounds/rain_loop.wav"), fadeDuration=3)


def build_music(s, section="Race"):
    """The game's music player (the first scene that has one keeps it for the whole game;
    later copies go) and the switch to this scene's playlist."""
    player = s.entity("MusicPlayer")
    player.add("AudioSource", loop=False, playOnAwake=False, volume=1, spatialBlend=0, mixer=MIXER,
               mixerGroup="Music", ignoreListenerPause=True)
    player.add("MusicPlayer", TuningMusic=TUNING_SONGS, RaceMusic=RACE_SONGS, SectionName=section)
    s.entity("MusicSection").add("MusicPlayerChangeSection", Section=section)


# ---- water ----------------------------------------------------------------------------------

def build_underwater(cam):
    """Under the surface the picture turns green-blue and murky and the sound goes dull: the
    camera carries a small trigger that meets the water volumes (tagged "Water")."""
    cam.add("Rigidbody", isKinematic=True, useGravity=False)
    cam.add("SphereCollider", isTrigger=True, radius=0.2)
    cam.add("PostProcessing", enabled=False, profile=asset(POSTFX + "/normal.post"))
    src = cam.child("UnderwaterSound")
    src.add("AudioSource", clip="@sounds/underwater_loop.wav", loop=True, playOnAwake=False, volume=0.7,
            spatialBlend=0, mixer=MIXER, mixerGroup="Ambience")
    cam.add("Underwater", ObjPostProcess=cam, Filter1=asset(POSTFX + "/normal.post"),
            UnderwaterFilter=asset(POSTFX + "/underwater.post"), zvuk=src.get("AudioSource"))


def _volume(parent, name, pos, size, tag=None, yaw=0.0):
    e = parent.child(name, tag=tag, layer="Ignore Raycast", position=[round(v, 3) for v in pos],
                     rotation=[0, round(yaw, 3), 0] if yaw else None)
    e.add("BoxCollider", isTrigger=True, size=[round(v, 3) for v in size])
    return e


def _water(parent, name, pos, size, yaw=0.0):
    """A piece of deep water: the float scripts know the water by the name "WaterCollider",
    so each piece is one under a holder of its own (console paths stay unique)."""
    holder = parent.child(name, layer="Ignore Raycast", position=[round(v, 3) for v in pos],
                          rotation=[0, round(yaw, 3), 0] if yaw else None)
    return _volume(holder, "WaterCollider", (0, 0, 0), size, "Water")


def channel_pieces(z0, z1, step=80.0):
    """The channel from z0 to z1 as straight pieces: (centre x, centre z, length, yaw)."""
    out = []
    z = z0
    while z < z1 - 1e-6:
        za, zb = z, min(z1, z + step)
        xa, xb = P.channel_x(za), P.channel_x(zb)
        length = math.hypot(xb - xa, zb - za)
        out.append(((xa + xb) / 2, (za + zb) / 2, length + 2, math.degrees(math.atan2(xb - xa, zb - za))))
        z = zb
    return out


def build_water_volumes(s, W, H, spawner):
    """The deep water: volumes named "WaterCollider" (tagged "Water") under the surface of
    the lake and the channel, the lake's water-level zone (the cars' templates float on the
    channel's level), the zones that show the rescue controls, and the kill volume."""
    g = W.ground
    deep = s.entity("DeepWater")
    lk = P.LAKE
    lake_w, lake_d = lk["rx"] * 2.5, lk["rz"] * 2.5
    depth = lk["depth"] + 4
    _water(deep, "Lake", (lk["cx"], P.LAKE_LEVEL - depth / 2, lk["cz"]), (lake_w, depth, lake_d))
    pieces = channel_pieces(-P.HALF, P.HALF)
    ch_depth = 24.0
    for k, (x, z, length, yaw) in enumerate(pieces):
        # Only the water is water: the piece is as wide as the channel at sea level.
        _water(deep, "Channel%d" % k, (x, P.SEA - ch_depth / 2, z), (2 * P.CHANNEL_HALF + 6, ch_depth, length), yaw)

    # A car that comes near the water gets the rescue controls; in the lake its float
    # script takes the lake's level for as long as it is there.
    rescue_lake = rescue_panel(H, spawner, "LakeRescue", LAKE_FIX)
    rescue_channel = rescue_panel(H, spawner, "ChannelRescue", CHANNEL_FIX)
    zones = s.entity("WaterZones")
    lz = _volume(zones, "LakeLevel", (lk["cx"], P.LAKE_LEVEL - 2, lk["cz"]), (lake_w, 8, lake_d))
    lz.add("changewaterleve", newWaterLevel=P.LAKE_LEVEL)
    lz.add("CarWaterLvlTrigger", RepairGuiAndTeleport=rescue_lake)
    for k, (x, z, length, yaw) in enumerate(pieces):
        cz = _volume(zones, "ChannelShore%d" % k, (x, P.SEA - 2, z), (2 * P.CHANNEL_HALF + 6, 8, length), yaw=yaw)
        cz.add("CarWaterLvlTrigger", RepairGuiAndTeleport=rescue_channel)

    # Where the channel leaves the harbour (the harbour's bed puts a car back on the road),
    # a car that sinks to the bottom is gone; the rescue controls bring a new one.
    bed = min(g.height(P.channel_x(z), z) for z in range(-600, 601, 40))
    kill = s.entity("KillVolumes")
    for name, z0, z1 in (("ChannelSouth", -P.HALF, -210.0), ("ChannelNorth", 210.0, P.HALF)):
        for k, (x, z, length, yaw) in enumerate(channel_pieces(z0, z1, 120.0)):
            e = _volume(kill, "%s%d" % (name, k), (x, bed + 0.5, z), (2 * P.CHANNEL_HALF + 6, 4, length), yaw=yaw)
            e.add("WaterPlayerDestroyer")


def rescue_panel(H, spawner, name, fix):
    """Shown while the car is at the water: repair it and take it to a fix point."""
    panel = ui.panel(H.canvas, name, "bc", (0, 120), (440, 120), [0.04, 0.05, 0.07, 0.9], active=False,
                     pivot=(0.5, 0))
    ui.accent(panel, "Accent", "tc", (0, 0), (440, 4))
    ui.label(panel, "Title", "YOUR CAR IS IN THE WATER", "tc", (0, -14), (420, 28), 20, ui.WHITE, ui.CENTRE, True,
             pivot=(0.5, 1))
    where = P.FIXES[fix][0].upper()
    op = "CarSpawner.Repair%d" % fix if fix else "CarSpawner.Repair"
    ui.button(panel, "RepairTeleport", "REPAIR & TOW TO " + where, "bc", (0, 12), (400, 52),
              [call(H.canvas, CLICK, 0), call(spawner, op), set_active(panel, False)], ui.ORANGE, 20,
              pivot=(0.5, 0))
    return panel


# ---- assets --------------------------------------------------------------------------------

def write_assets(out):
    out.own(*OWNED)
    M = "materials/freeroam/"
    out.json(M + "stars.mat", {"shader": "Kitcar/Stars", "properties": {"_Color": [1, 1, 1, 0]}})
    out.json(M + "clouds.mat", {"shader": "Kitcar/Clouds", "properties": {
        "_TintColor": [0.5, 0.5, 0.5, 0.4], "_MainTex": art.tex("cloud")}})
    out.json(M + "rain.mat", {"shader": "Particles/Alpha Blended", "properties": {
        "_TintColor": [0.5, 0.5, 0.5, 0.5], "_MainTex": art.tex("rain_streak")}})
    out.json(M + "splash.mat", {"shader": "Particles/Alpha Blended", "properties": {
        "_TintColor": [0.5, 0.5, 0.5, 0.5], "_MainTex": art.tex("rain_splash")}})
    out.picture(art.TEX + "/rain_streak.png", rain_streak_picture())
    out.picture(art.TEX + "/rain_splash.png", splash_picture())
    out.picture(art.TEX + "/dial.png", dial_picture(False))
    out.picture(art.TEX + "/dial_fill.png", dial_picture(True))
    for kind in ("clear", "normal", "rain", "fog"):
        out.picture(art.TEX + "/weather_%s.png" % kind, weather_icon(kind))
    out.text(POSTFX + "/normal.post", '{"name": "Normal"}\n')
    out.text(POSTFX + "/underwater.post",
             '{"name": "Underwater",\n'
             ' "colorTint": {"enabled": true, "color": [0.45, 0.8, 0.78]},\n'
             ' "vignette": {"enabled": true, "intensity": 0.55, "begin": 0.35, "expand": 0.8, '
             '"color": [0.0, 0.08, 0.1]},\n'
             ' "brightnessContrast": {"enabled": true, "brightness": -0.12, "contrast": 0.75},\n'
             ' "saturation": 0.6}\n')


def rain_streak_picture(w=16, h=64):
    """A thin bright streak, soft at its ends: a raindrop seen falling."""
    c = Canvas(w, h, (1, 1, 1, 0))
    for y in range(h):
        t = y / (h - 1)
        a = math.sin(math.pi * t) ** 0.7
        for x in range(w):
            d = abs(x + 0.5 - w / 2) / 1.4
            c.blend(x, y, (1, 1, 1, 1), max(0.0, 1 - d) * a)
    return c


def splash_picture(size=32):
    c = Canvas(size, size, (1, 1, 1, 0))
    c.ring(size / 2, size / 2, size * 0.28, size * 0.42, (1, 1, 1, 0.9))
    c.circle(size / 2, size / 2, size * 0.12, (1, 1, 1, 0.6))
    return c


def dial_picture(fill, size=64):
    """The clock dial: a dark ring with hour ticks, and the ring its fill sweeps."""
    c = Canvas(size, size, (0, 0, 0, 0))
    m = size / 2
    if fill:
        c.ring(m, m, size * 0.3, size * 0.46, (1, 1, 1, 1))
        return c
    c.ring(m, m, size * 0.3, size * 0.46, (0.2, 0.22, 0.28, 1))
    for k in range(4):
        a = k * math.pi / 2
        c.line(m + math.cos(a) * size * 0.18, m + math.sin(a) * size * 0.18, m + math.cos(a) * size * 0.26,
               m + math.sin(a) * size * 0.26, 2.5, (0.8, 0.82, 0.86, 1))
    return c


def weather_icon(kind, size=64):
    """The forecast's icons: a sun, a sun behind a cloud, a rain cloud, fog bands."""
    c = Canvas(size, size, (0, 0, 0, 0))
    sun, cloud, grey, drop = (1.0, 0.78, 0.2, 1), (0.95, 0.96, 0.98, 1), (0.62, 0.66, 0.72, 1), (0.4, 0.7, 1.0, 1)
    u = size / 64.0

    def puff(cx, cy, col):
        # y runs down: the puffs bulge up from a flat bottom.
        for (dx, dy, r) in ((-12, 2, 9), (0, -5, 13), (13, 0, 10)):
            c.circle((cx + dx) * u, (cy + dy) * u, r * u, col)
        c.round_rect((cx - 21) * u, (cy + 1) * u, (cx + 23) * u, (cy + 11) * u, 5 * u, col)

    if kind == "clear":
        for k in range(8):
            a = k * math.pi / 4
            c.line(32 * u + math.cos(a) * 16 * u, 32 * u + math.sin(a) * 16 * u, 32 * u + math.cos(a) * 26 * u,
                   32 * u + math.sin(a) * 26 * u, 4 * u, sun)
        c.circle(32 * u, 32 * u, 12 * u, sun)
    elif kind == "normal":
        c.circle(40 * u, 22 * u, 12 * u, sun)
        puff(28, 38, cloud)
    elif kind == "rain":
        puff(32, 24, grey)
        for x in (20, 32, 44):
            c.line((x + 3) * u, 44 * u, (x - 2) * u, 56 * u, 3.5 * u, drop)
    else:
        for k, y in enumerate((18, 30, 42)):
            c.round_rect((10 + 4 * (k % 2)) * u, (y - 3) * u, (54 - 4 * (k % 2)) * u, (y + 3) * u, 3 * u, grey)
    return c
