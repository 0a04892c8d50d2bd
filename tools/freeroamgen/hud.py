"""The driving scene's own controls, "DriveCanvas": the map button, the lights (through the
spawner's relays), the service button, the HUD's hide and show, the damage indicators,
the respawn countdown, and the pause menu with repair, restart, back to the garage and
quit. Laid out on the 1280 x 720 reference and scaled with the screen, so that it reads at
800 x 480 too (nothing smaller than 16 reference units of text)."""
from kcgen import ui
from kcgen.scene import call, set_active

from . import condition
from . import plan as P

CLICK = "ButtonSound.MakeSound"

DARK = [0.04, 0.05, 0.07, 0.78]
DARK_BTN = [0.08, 0.09, 0.12, 0.86]


class Hud:
    """Handles of the HUD's parts for the scene's wiring."""


def build_hud(s, spawner, rig, restart_here, to_garage, quit_obj):
    """spawner, rig: the CarSpawner's and the map rig's entities; restart_here and
    to_garage: objects with a RestartScene each; quit_obj: the object whose Quit leaves."""
    H = Hud()
    canvas = ui.screen_canvas(s, "DriveCanvas", sorting_order=2)
    H.canvas = canvas
    src = canvas.add("AudioSource", playOnAwake=False, volume=0.8)
    canvas.add("ButtonSound", Source=src, Clips=["@sounds/ui_click.wav"])
    click = call(canvas, CLICK, 0)
    hold = canvas.add("HoldToHide")
    H.hold = hold
    sp = "CarSpawner."

    # ---- the scene's controls: faded by the HUD fader ---------------------------------------
    scene_ui = ui.node(canvas, "SceneControls", "stretch")
    ui.canvas_group(scene_ui)
    H.scene_ui = scene_ui
    menu_btn = ui.button(scene_ui, "Menu", "MENU", "tl", (16, -16), (124, 52), [], DARK_BTN, 20, pivot=(0, 1))
    H.map_btn = ui.button(scene_ui, "Map", "MAP", "tr", (-16, -16), (124, 52), [], DARK_BTN, 20, pivot=(1, 1))
    ui.toggle_pair(scene_ui, "Lights", "tr", (-148, -16), (124, 52), "LIGHTS", "LIGHTS",
                   [click, call(spawner, sp + "CarLightsOn")], [click, call(spawner, sp + "CarLightsOff")],
                   DARK_BTN, 20, pivot=(1, 1))
    # Photo mode (PhotoMode on this canvas, as the car's own PHOTO button finds it).
    H.photo_btn = ui.button(scene_ui, "Photo", "PHOTO", "tr", (-280, -16), (124, 52),
                            [click, call(canvas, "PhotoMode.PhotomodeON"), call(canvas, "HoldToHide.DisableUI")],
                            DARK_BTN, 20, pivot=(1, 1))
    # Shown by the spawner while the car stands in a service volume.
    service = ui.button(scene_ui, "ServiceButton", "", "tc", (0, -84), (300, 72),
                        [click, call(spawner, sp + "FixCar")], ui.ORANGE, pivot=(0.5, 1), active=False)
    ui.label(service, "Title", "SERVICE", "tc", (0, -8), (280, 32), 26, ui.WHITE, ui.CENTRE, True, pivot=(0.5, 1))
    ui.label(service, "Hint", "fix the car here", "bc", (0, 8), (280, 24), 16, [1, 1, 1, 0.85], ui.CENTRE,
             pivot=(0.5, 0))
    H.service = service
    # The damage panel: one indicator per breakable part, tinted as the part suffers.
    H.damage, H.condition_controllers = condition.build_damage_panel(scene_ui, DARK)
    # Hide the HUD for a clear view: the button fades with the scene's controls, and the
    # one that brings them back stays in sight (a faded control still takes touches).
    hide = ui.button(scene_ui, "HideHud", "HIDE HUD", "tl", (16, -246), (124, 40), [], DARK_BTN, 16, pivot=(0, 1))
    show = ui.button(canvas, "ShowHud", "SHOW HUD", "tl", (16, -246), (124, 40), [], ui.ORANGE, 16, pivot=(0, 1),
                     active=False)
    hide.get("Button").fields["onClick"] = [click, call(canvas, "HoldToHide.Hide"), set_active(hide, False),
                                            set_active(show, True)]
    show.get("Button").fields["onClick"] = [click, call(canvas, "HoldToHide.Show"), set_active(show, False),
                                            set_active(hide, True)]

    # ---- the respawn countdown (TimeRespawn shows it while a car is stuck) --------------------
    stuck = ui.panel(canvas, "RespawnPanel", "mc", (0, 120), (420, 110), [0.05, 0.06, 0.08, 0.88], active=False)
    ui.accent(stuck, "Accent", "tc", (0, 0), (420, 4))
    ui.label(stuck, "Title", "STUCK? BACK ON THE ROAD IN", "tc", (0, -14), (400, 30), 18, ui.DIM, ui.CENTRE, True,
             pivot=(0.5, 1))
    H.countdown = ui.label(stuck, "Countdown", "5", "bc", (0, 10), (200, 52), 44, ui.ORANGE, ui.CENTRE, True,
                           pivot=(0.5, 0))
    H.stuck = stuck

    # ---- the pause menu ------------------------------------------------------------------------
    menu = ui.panel(canvas, "PauseMenu", "stretch", (0, 0), (100, 100), [0.02, 0.02, 0.03, 0.72], active=False)
    H.menu = menu
    box = ui.dialog(menu, "Box", (760, 560), "PAUSED", active=True, title_y=-40)
    repair = ui.node(box, "Repair", "tr", (-30, -84), (340, 450), pivot=(1, 1))
    ui.label(repair, "Title", "TOW THE CAR TO", "tl", (0, 0), (340, 26), 18, ui.ORANGE, ui.LEFT, True, pivot=(0, 1))
    resume_acts = [click, set_active(menu, False), call(rig, "MaxMapCameraLocation.BackToNormal")]
    # Repair() tows to fix point 0 (the stored "FixSelected"); Repair1..6 to the others.
    for k, (name, *_rest) in enumerate(P.FIXES[:7]):
        op = sp + ("Repair" if k == 0 else "Repair%d" % k)
        ui.button(repair, "Repair%d" % k, name.upper(), "tl", (0, -34 - 56 * k), (340, 48),
                  [click, call(spawner, op)] + resume_acts[1:], [0.14, 0.15, 0.19, 1], 18, pivot=(0, 1))
    left = ui.node(box, "Actions", "tl", (30, -84), (340, 450), pivot=(0, 1))
    ui.button(left, "Resume", "RESUME", "tl", (0, -34), (340, 64), resume_acts, ui.GREEN, 24, pivot=(0, 1))
    ui.button(left, "Restart", "RESTART", "tl", (0, -112), (340, 56),
              [click, call(restart_here, "RestartScene.restart")], ui.GREY, 20, pivot=(0, 1))
    ui.button(left, "Garage", "BACK TO GARAGE", "tl", (0, -182), (340, 56),
              [click, call(to_garage, "RestartScene.restart")], ui.BLUE, 20, pivot=(0, 1))
    ui.button(left, "Quit", "QUIT GAME", "tl", (0, -252), (340, 56), [click, call(quit_obj, "Quit.QuitGame")],
              ui.RED, 20, pivot=(0, 1))
    # The map opens over the paused game; closing it sets the game going again.
    ui.button(left, "Map", "MAP", "tl", (0, -322), (340, 56),
              [click, set_active(menu, False), call(rig, "MaxMapCameraLocation.ActiveMAxiMap")], ui.GREY, 20,
              pivot=(0, 1))
    ui.label(left, "Hint", "The game is paused while this menu is open.", "tl", (0, -392), (340, 40), 16, ui.DIM,
             ui.LEFT, pivot=(0, 1))
    menu_btn.get("Button").fields["onClick"] = [click, set_active(menu, True), call(canvas, "HoldToHide.Pause")]
    H.map_btn.get("Button").fields["onClick"] = [click, call(rig, "MaxMapCameraLocation.ActiveMAxiMap")]
    return H


def build_map_canvas(s, rig):
    """The big map's own controls (MapUICanvas): its title, the legend and the close button."""
    mc = ui.screen_canvas(s, "MapCanvas", sorting_order=3, active=False)
    src = mc.add("AudioSource", playOnAwake=False, volume=0.8)
    mc.add("ButtonSound", Source=src, Clips=["@sounds/ui_click.wav"])
    top = ui.title_bar(mc, "MAP")
    ui.label(top, "Hint", "the land, its roads and where to find help", "ml", (110, 0), (520, 30), 16, ui.DIM,
             ui.LEFT, pivot=(0, 0.5))
    ui.button(mc, "Close", "CLOSE", "tr", (-16, -76), (150, 56),
              [call(mc, CLICK, 0), call(rig, "MaxMapCameraLocation.DisableMaxiMap")], ui.ORANGE, 22, pivot=(1, 1))
    legend = ui.panel(mc, "Legend", "bl", (16, 16), (260, 116), DARK, pivot=(0, 0))
    for k, (icon, text) in enumerate((("icon_service", "Service point"), ("icon_spawn", "Start point"),
                                      ("icon_landing", "Ferry landing"))):
        ui.image(legend, "Icon%d" % k, "@textures/freeroam/%s.png" % icon, "tl", (12, -12 - 34 * k), (28, 28),
                 pivot=(0, 1))
        ui.label(legend, "Text%d" % k, text, "tl", (50, -12 - 34 * k), (200, 28), 16, ui.WHITE, ui.LEFT, pivot=(0, 1))
    return mc
