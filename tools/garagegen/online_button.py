"""The garage's way into an online room: the showroom's ONLINE button opens the same
location screen as DRIVE, set to load the map's online scene, with a note that says the
drive is online. DRIVE sets the screen back to the single-player map."""
from kcgen import ui
from kcgen.scene import call, set_active

ONLINE_SCENE = "FreeRoamOnline"


def add_online(scr, menu_gui, click, map_scene):
    """scr: the location screen's entity; menu_gui: the showroom's menu with the DRIVE
    button ("ToDrive"); map_scene: the single-player map."""
    banner = ui.panel(scr, "OnlineBanner", "tc", (0, -67), (560, 26), [0.1, 0.35, 0.6, 0.95], pivot=(0.5, 1),
                      active=False)
    ui.label(banner, "Label", "ONLINE: you join a room of up to 4 players", "mc", (0, 0), (540, 24), 16, ui.WHITE,
             ui.CENTRE, True)
    to_drive = menu_gui.find("ToDrive")
    scene_of = lambda name: call(scr, "LocationScreen.SetMapScene", name)
    if to_drive is not None:
        b = to_drive.get("Button")
        b.fields["onClick"] = [b.fields["onClick"][0], scene_of(map_scene), set_active(banner, False)] + \
            b.fields["onClick"][1:]
    ui.button(menu_gui, "ToOnline", "ONLINE", "br", (-16, 228), (230, 50),
              [click, scene_of(ONLINE_SCENE), set_active(banner, True), call(scr, "LocationScreen.Refresh"),
               set_active(menu_gui, False), set_active(scr, True)],
              ui.BLUE, 22, pivot=(1, 0))
