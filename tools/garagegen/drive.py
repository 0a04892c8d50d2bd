"""The way from the showroom to the road: the DRIVE button, the garage kit's location
screen (the free-roam map's spawn points, a picture and a name each) and the loading
screen with its progress bar, which loads the map when a location is chosen."""
from kcgen import ui
from kcgen.scene import call, set_active

from freeroamgen import plan

from . import online_button

MAP_SCENE = "FreeRoam"
NIGHT_SCENE = "NightCity"


def location_picture(k):
    return "@textures/freeroam/location_%d.png" % k


def locations():
    """Every start point the screen lists: the map's, then the night city's.
    (name, picture, the entry's fields beyond name and picture)."""
    out = [(n, location_picture(k), {}) for k, (n, *_r) in enumerate(plan.SPAWNS)]
    out += [(n, "@textures/freeroam/location_night_%d.png" % k, {"Scene": NIGHT_SCENE, "SpawnPoint": k})
            for k, (n, *_r) in enumerate(plan.NIGHT_SPAWNS)]
    return out


def build_drive(s, canvas, menu_gui, click):
    """Adds the DRIVE button to the showroom's menu, and the location and loading screens
    over the garage's canvas; returns the location screen's entity."""
    # The loading screen: over everything, shown by LoadingScreen.LoadScene.
    lc = ui.screen_canvas(s, "LoadingCanvas", sorting_order=10)
    loading = ui.panel(lc, "LoadingScreenUI", "stretch", (0, 0), (100, 100), [0, 0, 0, 1], active=False)
    ui.image(loading, "Backdrop", "@textures/freeroam/loading.png", "stretch", (0, 0), (100, 100), touchable=True)
    ui.label(loading, "Title", "LOADING", "bl", (60, 150), (600, 60), 44, ui.WHITE, ui.LEFT, True, pivot=(0, 0))
    ui.label(loading, "Hint", "Drive to a service point to fix the car; the map shows where they are.", "bl",
             (60, 112), (1100, 30), 18, ui.DIM, ui.LEFT, pivot=(0, 0))
    bar_bg = ui.panel(loading, "BarBack", "bc", (0, 60), (1160, 18), [0.1, 0.11, 0.14, 0.9], pivot=(0.5, 0))
    bar = ui.panel(bar_bg, "Bar", "stretch", (0, 0), (100, 100), ui.ORANGE)
    bar.get("Image").set(type=3, fillMethod=0, fillOrigin=0, fillAmount=0, raycastTarget=False)
    loader = s.entity("LoadingScreen")
    loader.add("LoadingScreen", LoadingScreenUI=loading, LoadingBar=bar.get("Image"))

    # The location screen.
    scr = ui.node(canvas, "LocationScreen", "stretch", active=False)
    ui.panel(scr, "Shade", "stretch", (0, 0), (100, 100), [0.02, 0.02, 0.03, 0.8])
    ui.title_bar(scr, "CHOOSE WHERE TO DRIVE")
    big = ui.panel(scr, "Selected", "tl", (40, -96), (640, 470), [0.05, 0.06, 0.08, 0.95], pivot=(0, 1))
    pic = ui.image(big, "Picture", location_picture(0), "tc", (0, -16), (608, 342), pivot=(0.5, 1))
    name = ui.label(big, "Name", "", "bl", (20, 64), (440, 44), 32, ui.WHITE, ui.LEFT, True, pivot=(0, 0))
    entries = locations()
    count = ui.label(big, "Counter", "1 / %d" % len(entries), "br", (-20, 70), (140, 30), 20, ui.DIM, ui.RIGHT,
                     pivot=(1, 0))
    lst = ui.panel(scr, "List", "tr", (-40, -96), (520, 470), [0.05, 0.06, 0.08, 0.95], pivot=(1, 1))
    ui.label(lst, "Title", "START POINTS", "tc", (0, -14), (480, 28), 18, ui.ORANGE, ui.CENTRE, True, pivot=(0.5, 1))
    loc = scr.add("LocationScreen", Locations=[dict(Name=n, Picture=p, **more) for n, p, more in entries],
                  MapScene=MAP_SCENE, NameLabel=name.get("Text"), Picture=pic.get("Image"),
                  CounterLabel=count.get("Text"),
                  OnChoose=[call(loader, "LoadingScreen.LoadScene", dynamic=True)])
    labels, pictures = [], []
    step = min(80, (470 - 60) // len(entries))  # the list fills its panel, at most 80 apart
    for k, (n, picture, _more) in enumerate(entries):
        e = ui.button(lst, "Entry%d" % k, "", "tc", (0, -52 - step * k), (488, step - 8),
                      [click, call(scr, "LocationScreen.Select", k)], [0.12, 0.13, 0.16, 0.95], pivot=(0.5, 1))
        pictures.append(ui.image(e, "Picture", picture, "ml", (6, 0), (107 * (step - 20) // 60, step - 20),
                                 pivot=(0, 0.5))
                        .get("Image"))
        labels.append(ui.label(e, "Name", n, "ml", (128, 0), (340, 40), 22, ui.WHITE, ui.LEFT, True, pivot=(0, 0.5))
                      .get("Text"))
    loc.set(EntryLabels=labels, EntryPictures=pictures)
    ui.button(big, "Previous", "<", "bl", (20, 14), (70, 44), [click, call(scr, "LocationScreen.Previous")], ui.GREY,
              26, pivot=(0, 0))
    ui.button(big, "Next", ">", "bl", (100, 14), (70, 44), [click, call(scr, "LocationScreen.Next")], ui.GREY, 26,
              pivot=(0, 0))
    # The loading screen covers the garage; should the load fail, it goes and the list is
    # still there.
    ui.button(scr, "Drive", "DRIVE HERE", "br", (-40, 24), (300, 64), [click, call(scr, "LocationScreen.Choose")],
              ui.GREEN, 26, pivot=(1, 0))
    ui.button(scr, "Back", "BACK", "bl", (40, 24), (180, 64),
              [click, set_active(scr, False), set_active(menu_gui, True)], ui.GREY, 22, pivot=(0, 0))

    # The showroom's button that opens it.
    ui.button(menu_gui, "ToDrive", "DRIVE", "br", (-16, 172), (230, 50),
              [click, call(scr, "LocationScreen.Refresh"), set_active(menu_gui, False), set_active(scr, True)],
              ui.GREEN, 22, pivot=(1, 0))
    online_button.add_online(scr, menu_gui, click, MAP_SCENE)
    return scr
