"""The scene "FreeRoamOnline": the map "FreeRoam" as its own builders make it (so whatever
they add reaches the online map too), made into an online room:

* the car spawner gives way to the room manager (OnlineRoomManager: connect, lobby, a
  random room or a new one, the player's networked car at the chosen start) and the
  offline notice (CheckConnection);
* the zone grid, the big map's camera, the followers and the gates become their online
  forms (the local player's car among every "Player" car of the room), and the HUD's
  buttons that went to the spawner go to the online zone grid, which relays them to the
  local car and to every peer;
* the environment becomes the room's: the day-night cycle's online form (the wheels'
  spray through the online zone grid) and the master's weather forecast on a scene
  object with a network view;
* a no-collision zone round every start point (cars on layer 20 there: physics.json
  keeps it clear of cars and of itself), so that cars spawning together do not collide;
* the pause menu does not pause (the room plays on): respawn at the last position, a new
  car at the start, back to the garage (leaving the room first) and quit; the room panel
  shows the room, its players and the chat, with a line to write in;
* no road traffic: every peer's would be its own, unseen by the others.
"""
import copy
import sys

from kcgen import ui
from kcgen.scene import Prefab, call, set_active

SCENE = "FreeRoamOnline"
CHAT_LINE = "prefabs/freeroam_online/ChatLine.json"
OWNED = ["prefabs/freeroam_online"]
WEATHER_VIEW_ID = 1  # the forecast's scene object: the same view id on every peer

# Components whose online form takes their place (the same fields unless listed below).
ONLINE_FORMS = {"GridManager": "GridManagerOnline", "MaxMapCameraLocation": "MaxMapCameraLocationOnline",
                "DayNightCycle": "DayNightCycleOnline", "RandomWeatherGenerator": "RandomWeatherGeneratorOnline",
                "FollowTarget": "FollowTargetOnline", "Open_Gate": "OpenGateOnline"}
# Components of the single-player scene that have no place in a room.
DROPPED = ("CarSpawner", "TriggerCallService", "TrafficGenerator")
# The spawner's relays and the online zone grid's operation that does the same for the
# local car (the lights for every peer).
SPAWNER_OPS = {"CarLightsOn": "CarLightsOnOnline", "CarLightsOff": "CarLightsOffOnline",
               "SmerovkyAnim1": "SmerovkyAnim1Online", "SmerovkyAnim2": "SmerovkyAnim2Online",
               "SmerovkyAnim3": "SmerovkyAnim3Online", "SmerovkyAmimOff": "SmerovkyAmimOffOnline",
               "playHorn": "playHornOnline", "StopHorn": "StopHornOnline", "WipersOn": "WipersOnOnline",
               "SmartPhoneMenuActive": "SmartPhoneMenuActive"}

DARK = [0.04, 0.05, 0.07, 0.78]
DARK_BTN = [0.08, 0.09, 0.12, 0.86]


class Handles:
    """The scene's objects the online changes work on, found by name."""

    def __init__(self, s):
        roots = {e.name: e for e in s.roots}
        self.s = s
        self.spawner = roots["CarSpawner"]
        self.grid = roots["Zones"]
        self.weather = roots["WeatherManager"]
        self.sun = roots["Environment"].find("Sun")
        self.canvas = roots["DriveCanvas"]
        self.to_garage = roots["BackToGarage"]
        self.quitter = roots["QuitGame"]
        self.restart = roots["RestartFreeRoam"]
        self.spawns = roots["SpawnPoints"].children


def make_online(s, out):
    """Turns the built "FreeRoam" scene s into "FreeRoamOnline" (in place); writes the
    chat line's prefab through out. Returns notes on what was left out."""
    h = Handles(s)
    notes = []
    _online_forms(s, h, notes)
    manager = h.spawner
    manager.name = "RoomManager"
    rm = manager.add("OnlineRoomManager", SpawnPoints=list(h.spawns))
    _environment(s, h)
    _no_collision_zones(s, h)
    out.document(CHAT_LINE, _chat_line())
    _hud(s, h, rm, notes)
    s.roots.remove(h.restart)
    return notes


# ---- components and their bindings ----------------------------------------------------------

def _online_forms(s, h, notes):
    grid_c = h.grid.get("GridManager")
    for e in s.walk():
        kept = []
        for k in e.components:
            if k.type in DROPPED:
                continue
            if k.type in ONLINE_FORMS:
                k.type = ONLINE_FORMS[k.type]
                if k.type == "FollowTargetOnline":
                    k.fields = {"Target": grid_c, "offset": k.fields.get("offset", [0, 7.5, 0])}
                if k.type == "OpenGateOnline" and e.get("NetworkView") is None:
                    notes.append("gate %s needs a network view id of its own" % e.path())
            kept.append(k)
        e.components = kept
    dropped = [0]

    def rebind(v):
        if isinstance(v, list):
            out = []
            for x in v:
                x = rebind(x)
                if x is not None:
                    out.append(x)
            return out
        if isinstance(v, dict):
            if "call" in v and "target" in v:
                kind, _, op = v["call"].partition(".")
                if kind == "CarSpawner":
                    if op not in SPAWNER_OPS:
                        dropped[0] += 1
                        return None
                    return dict(v, target=h.grid.ref, call="GridManagerOnline." + SPAWNER_OPS[op])
                if kind in ONLINE_FORMS:
                    return dict(v, call=ONLINE_FORMS[kind] + "." + op)
                if v["call"] == "HoldToHide.Pause":  # the room plays on
                    return None
                return v
            return {k: rebind(x) for k, x in v.items()}
        return v

    for e in s.walk():
        for k in e.components:
            k.fields = rebind(k.fields)
    if dropped[0]:
        notes.append("%d of the spawner's service and tow bindings have no online form" % dropped[0])


# ---- the environment -------------------------------------------------------------------------

def _environment(s, h):
    """The room's clock and weather. The map's own environment, when its builders made
    one, has become the online forms above; otherwise a plain one on the weather object."""
    cycle = _find_component(s, "DayNightCycleOnline")
    if cycle is None:
        cycle = h.weather.add("DayNightCycleOnline", **_plain_cycle(h))
    cycle.set(PlayerSpawner=h.grid)
    forecast = _find_component(s, "RandomWeatherGeneratorOnline")
    if forecast is None:
        forecast = h.weather.add("RandomWeatherGeneratorOnline", DayNightScript=cycle, **_forecast_hud(h))
    holder = forecast.entity
    if holder.get("NetworkView") is None:
        holder.components.insert(0, _detached(holder, "NetworkView", viewId=WEATHER_VIEW_ID))


def _find_component(s, type_name):
    for e in s.walk():
        k = e.get(type_name)
        if k is not None:
            return k
    return None


def _detached(entity, type_name, **fields):
    k = entity.add(type_name, **fields)
    entity.components.pop()
    return k


def _plain_cycle(h):
    """A day of 24 minutes that starts mid-morning: the sun, its colour and brightness,
    the fog's colour, the house windows at night and the road's gloss in the rain."""
    sun = h.sun.get("Light")
    return dict(
        sun=sun, sunShadowInt=sun, dayLength=1440, timeOfDay=0.35,
        lightColor={"colors": [[0.0, 0.2, 0.25, 0.45], [0.25, 1.0, 0.62, 0.38], [0.35, 1.0, 0.93, 0.82],
                               [0.5, 1.0, 0.96, 0.88], [0.7, 1.0, 0.74, 0.5], [0.8, 0.35, 0.3, 0.55],
                               [1.0, 0.2, 0.25, 0.45]], "alphas": [[0, 1], [1, 1]]},
        lightIntensity=[[0.0, 0.05], [0.22, 0.15], [0.3, 0.8], [0.5, 1.05], [0.72, 0.75], [0.8, 0.15],
                        [1.0, 0.05]],
        fogColor={"colors": [[0.0, 0.08, 0.1, 0.16], [0.25, 0.7, 0.62, 0.58], [0.4, 0.68, 0.76, 0.84],
                             [0.7, 0.74, 0.62, 0.52], [0.82, 0.1, 0.12, 0.2], [1.0, 0.08, 0.1, 0.16]],
                  "alphas": [[0, 1], [1, 1]]},
        rainyFogColor={"colors": [[0.0, 0.1, 0.11, 0.13], [0.5, 0.45, 0.48, 0.52], [1.0, 0.1, 0.11, 0.13]],
                       "alphas": [[0, 1], [1, 1]]},
        normalFogValue=0.0042, fogDayValue=0.02, rainyFogValue=0.012,
        houseWindows="@materials/freeroam/house_window.mat",
        wetRoadMaterials=["@materials/freeroam/road.mat"], normalGlossiness=0.0, wetGlossiness=0.7)


WEATHERS = (("Clear", "CLEAR", [0.95, 0.7, 0.15, 0.95]), ("Normal", "CLOUDY", [0.45, 0.5, 0.58, 0.95]),
            ("Rain", "RAIN", [0.2, 0.4, 0.75, 0.95]), ("Fog", "FOG", [0.6, 0.62, 0.66, 0.95]))


def _forecast_hud(h):
    """The forecast's row on the HUD: the weather in force and the next two, and the time
    left of the one in force."""
    panel = ui.panel(h.canvas.find("SceneControls"), "Forecast", "tr", (-16, -80), (256, 74), DARK, pivot=(1, 1))
    panel.get("Image").set(raycastTarget=False)
    ui.label(panel, "Title", "WEATHER", "tl", (10, -4), (120, 20), 16, ui.DIM, ui.LEFT, True, pivot=(0, 1))
    timer = ui.label(panel, "Timer", "00:00", "tr", (-10, -4), (100, 20), 16, ui.WHITE, ui.RIGHT, True, pivot=(1, 1))
    row = ui.node(panel, "Row", "bc", (0, 6), (240, 36), pivot=(0.5, 0))
    icons = ui.node(panel, "IconTemplates", "stretch", active=False)
    fields = {"timerText": timer.get("Text"), "forecastContainer": row}
    for key, text, colour in WEATHERS:
        icon = ui.panel(icons, key, "stretch", (-8, 0), (100, 100), colour)
        icon.get("Image").set(raycastTarget=False)
        ui.label(icon, "Label", text, "mc", (0, 0), (76, 30), 16, ui.WHITE, ui.CENTRE, True)
        fields[key[0].lower() + key[1:] + "Icon"] = icon
    return fields


# ---- no-collision zones ------------------------------------------------------------------------

def _no_collision_zones(s, h):
    """A trigger named "NoCollisionZone" over every start point: a car inside passes
    through the others (NoCollisionZone on the car templates)."""
    zones = s.entity("NoCollisionZones")
    for sp in h.spawns:
        holder = zones.child(sp.name, position=list(sp.position), rotation=list(sp.rotation))
        z = holder.child("NoCollisionZone", layer="Ignore Raycast", position=[0, 1.5, 0])
        z.add("BoxCollider", isTrigger=True, size=[14.0, 4.0, 26.0])


# ---- the HUD --------------------------------------------------------------------------------------

def _chat_line():
    p = Prefab()
    line = p.entity("ChatLine")
    ui.place(line, "bl", (0, 0), (360, 24), pivot=(0, 0))
    line.add("Text", text="", fontSize=16, color=ui.WHITE, alignment=ui.LEFT, raycastTarget=False,
             horizontalOverflow=0)
    line.add("ChatLineView")
    return p


def _hud(s, h, rm, notes):
    c = h.canvas
    click = call(c, "ButtonSound.MakeSound", 0)
    scene_ui = c.find("SceneControls")
    grid = h.grid
    # Online there is no service: the spawner showed its button.
    service = scene_ui.find("ServiceButton")
    if service is not None:
        scene_ui.children.remove(service)
    # The room panel: the room, its players and the chat.
    room = ui.panel(scene_ui, "RoomPanel", "tl", (16, -296), (300, 128), DARK, pivot=(0, 1))
    room.get("Image").set(raycastTarget=False)
    room_label = ui.label(room, "Room", "CONNECTING...", "tl", (10, -6), (280, 22), 16, ui.ORANGE, ui.LEFT, True,
                          pivot=(0, 1))
    players = ui.label(room, "Players", "", "tl", (10, -32), (280, 92), 16, ui.WHITE, ui.LEFT, pivot=(0, 1))
    players.get("Text").set(verticalOverflow=1)
    chat = ui.node(scene_ui, "Chat", "tl", (16, -432), (360, 96), pivot=(0, 1))
    lines = ui.node(chat, "Lines", "stretch")
    chat.add("ChatList", linePrefab="@" + CHAT_LINE, content=lines, maxLines=4)
    c.add("OnlineRoomPanel", roomLabel=room_label.get("Text"), playersLabel=players.get("Text"), chatContent=lines,
          lineHeight=24)
    field = ui.input_field(scene_ui, "ChatInput", "tl", (16, -534), (270, 36), "", limit=120,
                           placeholder="say something", font=16, pivot=(0, 1))
    send = [call(chat, "ChatList.Send", dynamic=True), call(field, "InputField.SetText", "")]
    field.get("InputField").set(onEndEdit=send)
    ui.button(scene_ui, "ChatSend", "SEND", "tl", (292, -534), (84, 36),
              [click, call(field, "InputField.DeactivateInputField")], DARK_BTN, 16, pivot=(0, 1))
    # The offline notice.
    offline = ui.panel(c, "OfflineNotice", "tc", (0, -140), (520, 60), [0.55, 0.12, 0.1, 0.92], active=False)
    ui.label(offline, "Text", "NO NETWORK: only players on this device can join", "mc", (0, 0), (500, 50), 18,
             ui.WHITE, ui.CENTRE, True)
    h.spawner.add("CheckConnection", OfflineNotify=offline)

    # The pause menu, for a game that goes on: respawns in place of the tow, leaving.
    menu = c.find("PauseMenu")
    box = menu.find("Box")
    box.find("Title").get("Text").set(text="MENU")
    box.children.remove(box.find("Repair"))
    left = box.find("Actions")
    resume = left.find("Resume")
    close = [click, set_active(menu, False)]
    right = ui.node(box, "Car", "tr", (-30, -84), (340, 450), pivot=(1, 1))
    ui.label(right, "Title", "YOUR CAR", "tl", (0, 0), (340, 26), 18, ui.ORANGE, ui.LEFT, True, pivot=(0, 1))
    ui.button(right, "Respawn", "BACK WHERE I STARTED", "tl", (0, -34), (340, 56),
              close + [call(grid, "GridManagerOnline.RespawnPlayer")], ui.GREY, 18, pivot=(0, 1))
    ui.button(right, "NewCar", "A NEW CAR AT THE START", "tl", (0, -104), (340, 56),
              close + [call(h.spawner, "OnlineRoomManager.ForceSpawn")], ui.GREY, 18, pivot=(0, 1))
    ui.label(right, "Hint", "Everybody in the room sees your new car.", "tl", (0, -170), (340, 40), 16, ui.DIM,
             ui.LEFT, pivot=(0, 1))
    left.children.remove(left.find("Restart"))
    garage = left.find("Garage")
    garage.get("Button").fields["onClick"] = [click, call(h.spawner, "OnlineRoomManager.Left"),
                                              call(h.to_garage, "RestartScene.restart")]
    garage.find("Label").get("Text").set(text="LEAVE THE ROOM")
    garage.get("RectTransformUI").fields["anchoredPosition"] = [0, -112]
    q = left.find("Quit")
    q.get("Button").fields["onClick"] = [click, call(h.spawner, "OnlineRoomManager.Left"),
                                         call(h.quitter, "Quit.QuitGame")]
    q.get("RectTransformUI").fields["anchoredPosition"] = [0, -182]
    m = left.find("Map")
    m.get("RectTransformUI").fields["anchoredPosition"] = [0, -252]
    left.find("Hint").get("Text").set(text="The room plays on while this menu is open.")
    left.find("Hint").get("RectTransformUI").fields["anchoredPosition"] = [0, -322]
    del resume


def write(out, freeroam, check):
    """Makes the online scene from a copy of the map's finished scene (so it has all that
    the map's builders put in), checks it (check(scene, name)) and writes it. The map's
    generator puts it in the build list, after "FreeRoam"."""
    out.own(*OWNED)
    sys.setrecursionlimit(max(sys.getrecursionlimit(), 20000))
    s = copy.deepcopy(freeroam)
    notes = make_online(s, out)
    check(s, SCENE)
    out.document("scenes/%s.json" % SCENE, s)
    return "%s: %d entities%s" % (SCENE, s.entity_count(), "".join("; " + n for n in notes))
