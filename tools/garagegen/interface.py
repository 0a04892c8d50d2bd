"""The garage's screen interface: the catalogue, the body shop, the paint shop, their
dialogs, the skip buttons of the camera moves and the cheat console."""
from kcgen import ui
from kcgen.scene import call, set_active

from . import art, drive, options_screen
from . import cars as carlib
from .common import tex


class Ui:
    """The screen canvas and everything on it; fields are filled as the panels are made."""


def build_interface(s, main, cam_rig, car_rig, cars_h):
    canvas = ui.screen_canvas(s, "Canvas", sorting_order=1)
    U = Ui()
    U.canvas = canvas
    # One notice line for every screen, under the top bar; its own canvas draws it over them.
    notes = ui.screen_canvas(s, "NoticeCanvas", sorting_order=3)
    # Under the showroom's car name and price, clear of every screen's panels.
    note_panel = ui.panel(notes, "Notice", "tc", (0, -204), (520, 44), [0.04, 0.05, 0.07, 0.96], active=False)
    ui.accent(note_panel, "Accent", "bc", (0, 0), (520, 3), ui.GREEN)
    note_text = ui.label(note_panel, "Text", "", "mc", (0, 1), (500, 34), 20, ui.WHITE, ui.CENTRE, True)
    notice = notes.add("GarageNotice", Panel=note_panel, Message=note_text.get("Text"), Seconds=2.5)
    U.notice = notice
    sel = main.get("CarSelector")
    tun = main.get("TuningController")
    paint = main.get("ChangeColor")
    click = call(main, "CarSelector.genBut")
    relay = cam_rig.get("AcitveorDeacCall")
    menu = car_rig.get("CarMenuManager")
    cam_anim = cam_rig.get("Animator")
    skip = main.get("SkipCutScene")

    # ---- skip buttons: one per move; the button that starts a move shows its own ----
    skips = ui.node(canvas, "SkipButtons", "bc", (0, 24), (260, 56), active=False)
    U.skips = skips
    skip_defs = {}
    for nm, cam_op, car_op, arrive in (
            ("SkipToBody", "SkipToBody", "SkipCarToBody",
             ["CarTuningGuiActive", "BodyActive", "ShopDeactive"]),
            ("SkipFromBody", "SkipToShop", "SkipCarFromBody", ["MenuGuiAcite", "ShopActive", "BodyDeactive"]),
            ("SkipToPaint", "SkipToPaint", "SkipCarToPaint", ["PaintGui", "PaintActive", "ShopDeactive"]),
            ("SkipFromPaint", "SkipToShop1", "SkipCarFromPaint", ["MenuGuiAcite", "ShopActive", "PaintDeactive"])):
        acts = [click, call(skip, "SkipCutScene." + cam_op), call(skip, "SkipCutScene." + car_op)]
        acts += [call(relay, "AcitveorDeacCall." + op) for op in arrive]
        if nm == "SkipToPaint":
            acts.append(call(paint, "ChangeColor.PaintStart"))
        acts.append(call(relay, "AcitveorDeacCall.DestroySkip"))
        b = ui.button(skips, nm, "SKIP  >>", "mc", (0, 0), (260, 56), acts, [0.05, 0.06, 0.08, 0.85], font=22,
                      active=False)
        skip_defs[nm] = b

    def start_move(skip_name):
        acts = [call(relay, "AcitveorDeacCall.ActiveSkip")]
        for nm, b in skip_defs.items():
            acts.append(set_active(b, nm == skip_name))
        return acts

    # ---- showroom: the catalogue ----
    menu_gui = ui.node(canvas, "MenuGui", "stretch")
    U.menu_gui = menu_gui
    top = ui.title_bar(menu_gui, "KITCAR MOTORS", title_name="Brand")
    money = ui.label(top, "Money", "50000 $", "mr", (-24, 0), (260, 40), 26, ui.WHITE, ui.RIGHT, True, pivot=(1, 0.5))
    ui.label(top, "MoneyCaption", "BALANCE", "mr", (-210, 0), (120, 30), 14, ui.DIM, ui.RIGHT, pivot=(1, 0.5))
    name = ui.label(menu_gui, "CarName", "", "tc", (0, -96), (700, 50), 40, ui.WHITE, ui.CENTRE, True)
    locked = ui.label(menu_gui, "Locked", "Locked", "tc", (-90, -140), (180, 30), 20, ui.ORANGE, ui.CENTRE, True)
    price = ui.label(menu_gui, "CarPrice", "", "tc", (90, -140), (200, 30), 24, ui.WHITE, ui.CENTRE, True)
    # The list tabs and the eleven list panels.
    lst = ui.panel(menu_gui, "CarList", "tl", (16, -80), (300, 540), pivot=(0, 1))
    ui.label(lst, "Title", "CATALOGUE", "tc", (0, -22), (280, 28), 18, ui.ORANGE, ui.CENTRE, True)
    tabs = ui.node(lst, "Tabs", "tc", (0, -44), (288, 130), pivot=(0.5, 1))
    tab_images = []
    for i, nm in enumerate(carlib.LISTS):
        tab = ui.button(tabs, "Tab" + nm, nm.upper() if nm != "Suv" else "SUV", "tl", ui.cell(i, 3, (4, -4), (95, -31)),
                        (91, 27), [click, call(sel, "CarSelector.SwitchCarList", i)],
                        ui.ORANGE if i == 0 else [0.18, 0.19, 0.23, 1], 13, pivot=(0, 1))
        tab_images.append(tab.get("Image"))
    panels = {}
    entries = []
    for i, nm in enumerate(carlib.LISTS):
        p = ui.node(lst, nm + "Menu", "tc", (0, -184), (288, 350), pivot=(0.5, 1), active=(i == 0))
        members = [k for k, c in enumerate(carlib.CARS) if nm == "ALL" or nm in c["lists"]]
        for row, k in enumerate(members):
            c = carlib.CARS[k]
            e = ui.button(p, "Entry%d" % k, "", "tc", (0, -row * 42), (284, 38),
                          [click, call(sel, "CarSelector.SetCarFromList", k)], [0.12, 0.13, 0.16, 0.95], pivot=(0.5, 1))
            mark = ui.accent(e, "Mark", "ml", (0, 0), (5, 38), ui.ORANGE)
            mark.active = False
            ui.label(e, "Name", c["name"], "ml", (14, 0), (160, 30), 17, ui.WHITE, ui.LEFT, pivot=(0, 0.5))
            tag = ui.label(e, "Price", "%d $" % c["price"], "mr", (-12, 0), (110, 30), 15, ui.DIM, ui.RIGHT,
                           pivot=(1, 0.5))
            entries.append(dict(car=k, background=e.get("Image"), mark=mark, price=tag.get("Text")))
        panels[nm] = p
    # Performance figures.
    specs = ui.panel(menu_gui, "CarData", "tr", (-16, -80), (300, 196), pivot=(1, 1))
    ui.label(specs, "Title", "PERFORMANCE", "tc", (0, -22), (280, 28), 18, ui.ORANGE, ui.CENTRE, True)
    bars = {}
    for k, (nm, cap, mx) in enumerate((("Torque", "TORQUE", 800), ("Power", "POWER", 700), ("Brakes", "BRAKES", 3200))):
        ui.label(specs, nm + "Caption", cap, "tl", (18, -58 - 44 * k), (120, 20), 14, ui.DIM, ui.LEFT, pivot=(0, 0.5))
        bars[nm] = ui.bar(specs, nm + "Bar", "tl", (18, -76 - 44 * k), (264, 12), mx, pivot=(0, 0.5))
    # Buy, select, back and the arrows.
    buy = ui.button(menu_gui, "Buy", "BUY", "bc", (0, 40), (240, 60), [call(sel, "CarSelector.BuyFunc")], ui.GREEN, 26)
    select = ui.button(menu_gui, "Select", "SELECT", "bc", (0, 40), (240, 60), [call(sel, "CarSelector.SelectFunc")],
                       ui.BLUE, 26, active=False)
    # Kept inside +-350 of the centre: on the narrowest screens (5:3) the room buttons on the
    # right begin 370 right of it.
    back = ui.button(menu_gui, "Back", "BACK", "bc", (-192, 40), (124, 60), [call(sel, "CarSelector.BackFunc")],
                     ui.GREY, 20)
    ui.button(menu_gui, "Previous", "<", "bc", (-305, 40), (80, 60), [call(sel, "CarSelector.Previous")],
              [0.05, 0.06, 0.08, 0.85], 34)
    ui.button(menu_gui, "Next", ">", "bc", (305, 40), (80, 60), [call(sel, "CarSelector.Next")],
              [0.05, 0.06, 0.08, 0.85], 34)
    # The rooms.
    to_body = [click, set_active(menu_gui, False)] + start_move("SkipToBody") + [
        call(cam_anim, "Animator.Play", "CameraToBodyShop"), call(menu, "CarMenuManager.CarAnim2"),
        # The screen shows the balance as the catalogue left it; the car turns the part in view.
        call(tun, "TuningController.Refresh"), call(tun, "TuningController.FaceCategory")]
    to_paint = [click, set_active(menu_gui, False)] + start_move("SkipToPaint") + [
        call(cam_anim, "Animator.Play", "CameraMovePaintShop"), call(menu, "CarMenuManager.CarAnim4"),
        call(paint, "ChangeColor.PaintStart")]
    ui.button(menu_gui, "ToBodyShop", "BODY SHOP", "br", (-16, 112), (230, 50), to_body, ui.ORANGE, 20, pivot=(1, 0))
    ui.button(menu_gui, "ToPaintShop", "PAINT SHOP", "br", (-16, 52), (230, 50), to_paint, ui.ORANGE, 20, pivot=(1, 0))
    # Showroom toys: lights, doors and the convertible top.
    toys = ui.node(menu_gui, "Toys", "br", (-16, 230), (230, 40), pivot=(1, 0))
    lights_on, lights_off = ui.toggle_pair(toys, "Lights", "ml", (0, 0), (72, 36), "LIGHTS", "LIGHTS",
                   [click, call(menu, "CarMenuManager.CarLightOn")], [click, call(menu, "CarMenuManager.CarLightsOff")],
                   [0.12, 0.13, 0.16, 0.95], 14)
    door_open = [click] + [call(d, "anim.Anim1") for ch in cars_h for d in ch["doors"]]
    door_close = [click] + [call(d, "anim.Anim2") for ch in cars_h for d in ch["doors"]]
    doors_on, doors_off = ui.toggle_pair(toys, "Doors", "mc", (0, 0), (72, 36), "DOORS", "DOORS", door_open, door_close,
                   [0.12, 0.13, 0.16, 0.95], 14)
    top_down = [click] + [call(ch["cabrio"], "anima4.Anim3") for ch in cars_h if ch["cabrio"]]
    top_up = [click] + [call(ch["cabrio"], "anima4.Anim4") for ch in cars_h if ch["cabrio"]]
    top_on, top_off = ui.toggle_pair(toys, "Top", "mr", (0, 0), (72, 36), "ROOF", "ROOF", top_down, top_up,
                                     [0.12, 0.13, 0.16, 0.95], 14)
    # The toys follow the browsed car: switched off for the next one, the roof only where it opens.
    U.toys = main.add("ShowroomToys", Catalogue=sel, SwitchOff=[b.get("Button") for b in (lights_off, doors_off, top_off)],
             RoofButton=top_on, RoofOff=top_off, RoofCars=[k for k, ch in enumerate(cars_h) if ch["cabrio"]])
    # Leaving the showroom switches its toys off, so no car drives off with its doors open.
    for b in (menu_gui.find("ToBodyShop"), menu_gui.find("ToPaintShop")):
        acts = b.get("Button").fields["onClick"]
        acts.insert(1, call(U.toys, "ShowroomToys.AllOff"))
    U.location = drive.build_drive(s, canvas, menu_gui, click)
    service_btn = ui.button(menu_gui, "Service", "SERVICE", "tr", (-16, -284), (140, 34), [], [0.12, 0.13, 0.16, 0.95],
                            14, pivot=(1, 1))
    options_screen.build_options(s, canvas, menu_gui, click, main, cam_rig.find("MainCamera"))
    # Not enough money.
    not_money = ui.dialog(canvas, "NotMoney", (480, 230), "NOT ENOUGH MONEY", ui.RED)
    ui.label(not_money, "Text", "This car costs more than your balance.", "mc", (0, 6), (440, 30), 17, ui.DIM)
    nm_ok = ui.button(not_money, "Close", "OK", "bc", (0, 26), (160, 50),
                      [call(sel, "CarSelector.NotMoneyBack"), set_active(not_money, False)], ui.GREY, 22)
    # Service information.
    service = ui.dialog(canvas, "ServiceGui", (520, 260), "SERVICE", title_y=-44)
    ui.label(service, "Text", "Oil changes and repairs are done at the", "mc", (0, 22), (480, 28), 17, ui.DIM)
    ui.label(service, "Text2", "service points on the road.", "mc", (0, -6), (480, 28), 17, ui.DIM)
    ui.button(service, "Close", "CLOSE", "bc", (0, 24), (160, 50), [click, set_active(service, False)], ui.GREY, 20)
    service_btn.get("Button").fields["onClick"] = [click, call(relay, "AcitveorDeacCall.CarServiceGui")]

    sel.set(Locked=locked, CarName=name, CarPrice=price, Buy=buy, Select=select, NotMoney=not_money,
            CarTorqueUI=bars["Torque"], CarHpUI=bars["Power"], CarBrakeUI=bars["Brakes"], MoneyText=money,
            ListTabs=tab_images, ListEntries=entries, SelectLabel=select.find("Label").get("Text"),
            SelectImage=select.get("Image"), Notice=notice, Toys=U.toys)
    sel.set(**{nm + "Menu": panels[nm] for nm in carlib.LISTS})
    U.specs, U.list_panel, U.service_btn, U.service, U.not_money_close = specs, lst, service_btn, service, nm_ok

    # ---- body shop ----
    tg = ui.node(canvas, "CarTuningGui", "stretch", active=False)
    U.tuning_gui = tg
    top = ui.title_bar(tg, "BODY SHOP")
    t_money = ui.label(top, "Money", "5000 $", "mr", (-24, 0), (260, 40), 26, ui.WHITE, ui.RIGHT, True, pivot=(1, 0.5))
    strip = ui.panel(tg, "Categories", "bc", (0, 118), (560, 150), [0.03, 0.035, 0.05, 0.7], pivot=(0.5, 0))
    prev_img = ui.image(strip, "PreviousCategoryImage", tex("category_12"), "mc", (-150, 10), (80, 80), [1, 1, 1, 0.55])
    cur_img = ui.image(strip, "CategoryImage", tex("category_00"), "mc", (0, 14), (104, 104), ui.WHITE)
    cat_name = ui.label(strip, "CategoryName", art.CATEGORY_NAMES[0], "bc", (0, 8), (300, 26), 18, ui.ORANGE, ui.CENTRE,
                        True, pivot=(0.5, 0))
    next_img = ui.image(strip, "NextCategoryImage", tex("category_01"), "mc", (150, 10), (80, 80), [1, 1, 1, 0.55])
    ui.button(strip, "PrevCategory", "<", "ml", (10, 6), (46, 86), [call(tun, "TuningController.PreviousTuningCategory")],
              [0.12, 0.13, 0.16, 0.95], 28, pivot=(0, 0.5))
    ui.button(strip, "NextCategory", ">", "mr", (-10, 6), (46, 86), [call(tun, "TuningController.NextTuningCategory")],
              [0.12, 0.13, 0.16, 0.95], 28, pivot=(1, 0.5))
    parts = ui.panel(tg, "Parts", "bc", (0, 24), (560, 86), [0.05, 0.06, 0.08, 0.85], pivot=(0.5, 0))
    ui.button(parts, "PrevPart", "<", "ml", (10, 0), (70, 66), [call(tun, "TuningController.PreviousTuningPart")],
              ui.GREY, 30, pivot=(0, 0.5))
    ui.button(parts, "NextPart", ">", "mr", (-10, 0), (70, 66), [call(tun, "TuningController.NextTuningPart")],
              ui.GREY, 30, pivot=(1, 0.5))
    part_name = ui.label(parts, "PartName", "STANDARD", "mc", (0, 18), (380, 30), 22, ui.WHITE, ui.CENTRE, True)
    part_count = ui.label(parts, "PartCount", "1 / 1", "mr", (-92, -16), (70, 26), 17, ui.DIM, ui.RIGHT, pivot=(1, 0.5))
    t_locked = ui.label(parts, "Locked", "Unlocked", "mc", (-90, -16), (150, 28), 18, ui.ORANGE, ui.CENTRE, True)
    t_price = ui.label(parts, "PartPrice", "", "mc", (10, -16), (150, 28), 20, ui.WHITE, ui.CENTRE, True)
    t_buy = ui.button(tg, "Buy", "BUY", "br", (-16, 24), (220, 60), [call(tun, "TuningController.BuyPart")], ui.GREEN,
                      26, pivot=(1, 0), active=False)
    t_fit = ui.button(tg, "Fit", "FIT", "br", (-16, 24), (220, 60), [call(tun, "TuningController.SelectTuningPart")],
                      ui.BLUE, 26, pivot=(1, 0))
    facing = car_rig.find("Turntable").get("TurntableFacing")
    leave_body = [call(tun, "TuningController.Back"), call(facing, "TurntableFacing.Release"), set_active(tg, False),
                  call(relay, "AcitveorDeacCall.DisableInteriorCam"), call(relay, "AcitveorDeacCall.DisableExhaustCam"),
                  call(relay, "AcitveorDeacCall.CloseTrunk"), call(menu, "CarMenuManager.CarLightsOff"),
                  call(menu, "CarMenuManager.HideFlames")] + start_move("SkipFromBody") + [
        call(cam_anim, "Animator.Play", "CameraMoveFromBody"), call(menu, "CarMenuManager.CarAnim3")]
    ui.button(tg, "Back", "BACK", "bl", (16, 24), (160, 60), leave_body, ui.GREY, 22, pivot=(0, 0))
    t_not_money = ui.dialog(canvas, "PartNotMoney", (480, 200), "NOT ENOUGH MONEY", ui.RED)
    # Over the car, clear of the category strip and the part panel at the foot.
    t_not_money.get("RectTransformUI").fields["anchoredPosition"] = [0, 110]
    ui.label(t_not_money, "Text", "This part costs more than your balance.", "mc", (0, -6), (440, 30), 17, ui.DIM)
    ui.button(t_not_money, "Close", "OK", "bc", (0, 26), (160, 50),
              [call(tun, "TuningController.NotMoneyBack"), set_active(t_not_money, False)], ui.GREY, 22)
    tun.set(CategoryImageUI=cur_img, NextCategoryImageUI=next_img, PreviuosCategoryImageUI=prev_img, MoneyText=t_money,
            Locked=t_locked, PartPrice=t_price, Buy=t_buy, Fit=t_fit, NotMoney=t_not_money,
            CategoryName=cat_name.get("Text"), CategoryNames=list(art.CATEGORY_NAMES), PartName=part_name.get("Text"),
            PartCount=part_count.get("Text"), FitLabel=t_fit.find("Label").get("Text"), Notice=notice)

    # ---- paint shop ----
    pg = ui.node(canvas, "PaintTuningGui", "stretch", active=False)
    U.paint_gui = pg
    p_top = ui.title_bar(pg, "PAINT SHOP")
    # Paint is free, but the balance is on every screen.
    p_money = ui.label(p_top, "Money", "50000 $", "mr", (-24, 0), (260, 40), 26, ui.WHITE, ui.RIGHT, True,
                       pivot=(1, 0.5))
    p_money.add("BalanceText", StartMoney=sel.fields["StartMoney"])
    side = ui.panel(pg, "Side", "tl", (16, -80), (360, 560), pivot=(0, 1))
    sec_btn = ui.button(side, "Section", "", "tc", (0, -10), (340, 44), [call(paint, "ChangeColor.NextSection")],
                        [0.18, 0.19, 0.23, 1], 20, pivot=(0.5, 1))
    sec_text = ui.label(sec_btn, "SectionText", "Body", "mc", (0, 0), (200, 36), 22, ui.WHITE, ui.CENTRE, True)
    ui.label(sec_btn, "Hint", "<  >", "mr", (-14, 0), (60, 36), 18, ui.ORANGE, ui.RIGHT, True, pivot=(1, 0.5))
    body_sec = ui.node(side, "BodySection", "stretch")
    det_sec = ui.node(side, "DetailsSection", "stretch", active=False)
    menu_node = ui.node(body_sec, "PaintCanvas", "stretch")
    pcm = menu_node.add("PaintCanvasMenu")
    panels4 = {}
    paint_tabs = []
    for i, nm in enumerate(("BODY", "RIMS", "WINDOWS", "NEON")):
        tab = ui.button(body_sec, "Tab" + nm.title(), nm, "tl", (10 + i * 85, -64), (82, 32),
                        [click, call(pcm, "PaintCanvasMenu.switchmenu", i)],
                        ui.ORANGE if i == 0 else [0.12, 0.13, 0.16, 0.95], 13, pivot=(0, 1))
        paint_tabs.append(tab.get("Image"))
    pickers = {}

    def paint_panel(key, title, active, alpha=True):
        p = ui.node(menu_node, key + "PaintPanel", "stretch", active=active)
        ui.label(p, "Title", title, "tl", (14, -112), (300, 24), 16, ui.ORANGE, ui.LEFT, True, pivot=(0, 0.5))
        pk = ui.node(p, key + "Picker", "tc", (0, -130), (330, 210), pivot=(0.5, 1))
        pickers[key] = pk.add("ColorPicker", color=[1, 1, 1, 1], showAlpha=alpha)
        panels4[key] = p
        return p

    def row_slider(p, nm, caption, y, lo, hi, value, actions, interactable=True, fill=None):
        ui.label(p, nm + "Caption", caption, "tl", (14, y), (110, 24), 15, ui.DIM, ui.LEFT, pivot=(0, 0.5))
        return ui.slider(p, nm, "tl", (120, y), (226, 18), lo, hi, value, actions, fill, interactable, pivot=(0, 0.5))

    bp = paint_panel("Body", "BODY COLOUR", True, alpha=False)
    gloss = row_slider(bp, "Gloss", "GLOSS", -370, 0, 1, 0.95, [call(paint, "ChangeColor.SetGloss", dynamic=True)])
    metal = row_slider(bp, "Metal", "METAL FLAKE", -404, 0, 1, 0, [call(paint, "ChangeColor.SetMetal", dynamic=True)])
    # Only controls that act: the colours come from the pickers (the window picker's lower
    # bar is the tint's opacity), the sliders set smoothness, metal flake and the pulse.
    paint_panel("Rim", "RIM COLOUR", False, alpha=False)
    wp = paint_panel("Windows", "WINDOW TINT", False)
    ui.label(wp, "OpacityCaption", "LOWER BAR: HOW DARK THE TINT IS", "tl", (14, -360), (330, 22), 15, ui.DIM,
             ui.LEFT, pivot=(0, 0.5))
    npn = paint_panel("Neon", "NEON UNDERGLOW", False, alpha=False)
    npulse = row_slider(npn, "NeonPulse", "PULSE", -370, 0, 3, 0,
                        [call(paint, "ChangeColor.SetNeonPulseSpeed", dynamic=True)])
    pcm.set(BodyPaintPanel=panels4["Body"], RimPaintPanel=panels4["Rim"], WindowsPaintPanel=panels4["Windows"],
            NeonPaintPanel=panels4["Neon"], Tabs=paint_tabs)
    # The details: liveries, plates, plate text, windscreen decals.
    ui.label(det_sec, "LiveryTitle", "LIVERY", "tl", (14, -78), (300, 24), 16, ui.ORANGE, ui.LEFT, True, pivot=(0, 0.5))
    livery_buttons = []
    for i, (nm, _) in enumerate(art.LIVERIES):
        b = ui.button(det_sec, "Livery%d" % i, "", "tl", ui.cell(i, 2, (14, -96), (168, -50)), (160, 44),
                      [click, call(paint, "ChangeColor.SetLivery", i)], [0.12, 0.13, 0.16, 0.95], pivot=(0, 1))
        livery_buttons.append(b.get("Image"))
        ui.image(b, "Swatch", tex(nm), "ml", (6, 0), (32, 32), pivot=(0, 0.5))
        ui.label(b, "Name", nm.replace("livery_", "").replace("_", " ").upper(), "ml", (46, 0), (110, 30), 13, ui.WHITE,
                 ui.LEFT, pivot=(0, 0.5))
    ui.label(det_sec, "PlateTitle", "LICENCE PLATE", "tl", (14, -262), (300, 24), 16, ui.ORANGE, ui.LEFT, True,
             pivot=(0, 0.5))
    ui.button(det_sec, "PlatePrev", "<", "tl", (14, -280), (60, 40), [click, call(paint, "ChangeColor.PlatePrevious")],
              ui.GREY, 24, pivot=(0, 1))
    plate_name = ui.label(det_sec, "PlateCaption", "EURO   1 / 3", "tc", (0, -300), (200, 30), 16, ui.WHITE)
    ui.button(det_sec, "PlateNext", ">", "tr", (-14, -280), (60, 40), [click, call(paint, "ChangeColor.PlateNext")],
              ui.GREY, 24, pivot=(1, 1))
    plate_field = ui.input_field(det_sec, "PlateText", "tc", (0, -350), (330, 44), "KRVT",
                                 [call(paint, "ChangeColor.PlateText", dynamic=True)], limit=8,
                                 placeholder="PLATE TEXT", font=22)
    ui.label(det_sec, "DecalTitle", "WINDSCREEN DECAL", "tl", (14, -418), (300, 24), 16, ui.ORANGE, ui.LEFT, True,
             pivot=(0, 0.5))
    ui.button(det_sec, "DecalPrev", "<", "tl", (14, -436), (60, 40), [click, call(paint, "ChangeColor.decalPrevious")],
              ui.GREY, 24, pivot=(0, 1))
    decal_name = ui.label(det_sec, "DecalCaption", "NONE   1 / 4", "tc", (0, -456), (200, 30), 16, ui.WHITE)
    ui.button(det_sec, "DecalNext", ">", "tr", (-14, -436), (60, 40), [click, call(paint, "ChangeColor.decalNext")],
              ui.GREY, 24, pivot=(1, 1))
    ui.button(pg, "Confirm", "CONFIRM", "br", (-16, 24), (220, 60), [call(paint, "ChangeColor.ConfirmColor")], ui.GREEN,
              24, pivot=(1, 0))
    ui.button(pg, "Clean", "WASH", "br", (-248, 24), (120, 60), [click, call(paint, "ChangeColor.CleanAllCars")], ui.GREY,
              20, pivot=(1, 0))
    leave_paint = [click, set_active(pg, False)] + start_move("SkipFromPaint") + [
        call(cam_anim, "Animator.Play", "CameraMoveFromPaint"), call(menu, "CarMenuManager.CarAnim5")]
    ui.button(pg, "Back", "BACK", "bl", (16, 24), (160, 60), leave_paint, ui.GREY, 22, pivot=(0, 0))
    # The spray shows the new colour: the paint takes it first (its own subscription runs after the bindings).
    pickers["Body"].entity.get("ColorPicker").fields["onColorChanged"] = [
        call(paint, "ChangeColor.OnChangeColor", dynamic=True), call(paint, "ChangeColor.PlayPaintParticles")]
    paint.set(CarColorPicker=pickers["Body"].entity, WindowsColorPicker=pickers["Windows"].entity,
              WheelColorPicker=pickers["Rim"].entity, NeonColorPicker=pickers["Neon"].entity,
              SectionText=sec_text, BodySection=body_sec, DetailsSection=det_sec, CarGloss=gloss, CarMetal=metal,
              NeonPulseSlider=npulse, PlateTextText=plate_field, PaintPanel=panels4["Body"],
              LiveryButtons=livery_buttons, PlateName=plate_name.get("Text"), DecalName=decal_name.get("Text"),
              PlateNames=[art.PLATE_NAMES[n] for n, _ in art.PLATES], DecalNames=[art.DECAL_NAMES[n] for n, _ in art.DECALS],
              Notice=notice)

    # ---- the cheat console (left Control + Backslash) ----
    # Opaque: the car's name under it must not show through.
    cheat_ui = ui.panel(canvas, "CheatUI", "tc", (0, -80), (520, 110), [0.02, 0.02, 0.03, 1], active=False)
    ui.accent(cheat_ui, "Accent", "tc", (0, 0), (520, 3), ui.GREEN)
    ui.label(cheat_ui, "Title", "CONSOLE", "tl", (16, -20), (200, 24), 16, ui.GREEN, ui.LEFT, True, pivot=(0, 0.5))
    field = ui.input_field(cheat_ui, "CheatField", "bc", (0, 14), (490, 46), "", limit=40, placeholder="enter a code",
                           font=20)
    U.cheat_ui, U.cheat_field = cheat_ui, field
    return U
