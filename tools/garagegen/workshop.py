"""The garage kit's workshop: its stickers, its five screens over the garage's canvas
(performance upgrades, wheel alignment, the decal painter, repair, settings), the
showroom's buttons that open them, the paint shop's buttons for the custom liveries
(99..104) the painter saves, the garage camera's bloom, and the loader that fits the
workshop's work to each driving template.

    build_workshop(s, out, U, main, cam, cars_h)   from tuning_scene.build_scene
    add_loader(root, index, c)                     from templates.build_templates
"""
import math

from kcgen import ui
from kcgen.pictures import Canvas
from kcgen.scene import call, set_active

from . import cars as carlib
from .common import TEX, sound, tex

# The body's wrap-round texture: see art.py. The painter's canvas has the size the paint
# shop makes its custom livery picture at.
CANVAS_SIZE = 1024
UPGRADE_ROWS = [("ENGINE", 4), ("TURBO", 3), ("GEARBOX", 3), ("BRAKES", 3), ("SUSPENSION", 3), ("TYRES", 3),
                ("WEIGHT", 3)]
DARK = (0.05, 0.05, 0.06, 1)
WHITE = (1, 1, 1, 1)


# ---- stickers ---------------------------------------------------------------------------------
# White shapes (they take the painter's colour) with dark outlines, on transparent ground.

def _outlined(w, h, draw, outline=3):
    """draw(cv, colour, grow) is called twice: grown and dark for the outline, then white."""
    cv = Canvas(w, h, (1, 1, 1, 0))
    draw(cv, DARK, outline)
    draw(cv, WHITE, 0)
    return cv


def sticker_stripes():
    def draw(cv, c, g):
        for y0, y1 in ((14, 34), (44, 52)):
            cv.rect(4 - g, y0 - g, 252 + g, y1 + g, c)
    return _outlined(256, 66, draw)


def sticker_number():
    cv = Canvas(128, 128, (1, 1, 1, 0))
    cv.circle(64, 64, 60, DARK)
    cv.circle(64, 64, 56, WHITE)
    cv.circle(64, 64, 46, DARK)
    cv.text(64, 36, "27", 7, WHITE, align="center")
    return cv


def sticker_flames():
    def draw(cv, c, g):
        # Tongues that point to the right (to the nose, where the canvas runs).
        pts = [(0, 20 - g), (40, 24 - g)]
        for k in range(5):
            tip = 150 + 25 * (k % 3) + 10 * k
            y = 20 + k * 14
            pts += [(tip + g, y + 4), (60, y + 11)]
        pts += [(40, 96 + g), (0, 100 + g)]
        cv.poly(pts, c)
    return _outlined(256, 120, draw)


def sticker_logo():
    cv = Canvas(224, 72, (1, 1, 1, 0))
    cv.round_rect(2, 2, 222, 70, 14, DARK)
    cv.round_rect(7, 7, 217, 65, 10, WHITE)
    cv.text(112, 18, "KITCAR", 6, DARK, align="center")
    return cv


def sticker_star():
    def draw(cv, c, g):
        pts = []
        for i in range(10):
            r = (56 + g) if i % 2 == 0 else (24 + g * 0.6)
            a = -math.pi / 2 + i * math.pi / 5
            pts.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
        cv.poly(pts, c)
    return _outlined(128, 128, draw)


def sticker_bolt():
    def draw(cv, c, g):
        pts = [(4 - g, 40), (90, 4 - g), (84, 30), (176 + g, 22), (80, 76 + g), (88, 48), (4 - g, 58)]
        cv.poly(pts, c)
    return _outlined(180, 80, draw)


def sticker_checkers():
    cv = Canvas(160, 80, (1, 1, 1, 0))
    cv.rect(0, 0, 160, 80, DARK)
    sq = 16
    for r in range(5):
        for k in range(10):
            if (r + k) % 2 == 0:
                cv.rect(k * sq + 2, r * sq + 2, (k + 1) * sq - 2 + 2 * (k == 9), (r + 1) * sq - 2 + 2 * (r == 4), WHITE)
    return cv


def sticker_turbo():
    cv = Canvas(200, 60, (1, 1, 1, 0))
    cv.text(100, 6, "TURBO", 8, DARK, align="center")
    cv.text(97, 3, "TURBO", 8, WHITE, align="center")
    return cv


# (file name, shown name, drawing, readable on both flanks)
STICKERS = [("sticker_stripes", "RACING STRIPES", sticker_stripes, False),
            ("sticker_number", "NUMBER 27", sticker_number, True),
            ("sticker_flames", "FLAMES", sticker_flames, False),
            ("sticker_logo", "KITCAR LOGO", sticker_logo, True),
            ("sticker_star", "STAR", sticker_star, True),
            ("sticker_bolt", "LIGHTNING", sticker_bolt, False),
            ("sticker_checkers", "CHECKERED", sticker_checkers, True),
            ("sticker_turbo", "TURBO", sticker_turbo, True)]


def write_stickers(out):
    for name, _, fn, _ in STICKERS:
        out.picture("%s/%s.png" % (TEX, name), fn(), True)


# ---- per-car data -------------------------------------------------------------------------------

def alignment_limits(c):
    """A car's alignment limits: the tyre keeps 5 cm to its arch and grows at most 4 cm."""
    r = c["R"]
    return dict(minRideHeight=-0.06, maxRideHeight=0.06, minCamber=-6, maxCamber=2, minTrack=-0.02,
                maxTrack=0.05, minWheelSize=0.9, maxWheelSize=round(min(1.12, (r + 0.04) / r), 3), radius=r,
                archClearance=0.05)


def stock_car(c):
    from .templates import CAR_MASS, top_speed
    return dict(PowerHp=c["hp"], Torque=c["torque"], Brake=c["brake"], TopSpeed=top_speed(c),
                Mass=CAR_MASS[c["style"]], PriceFactor=round(min(2.0, max(0.6, c["price"] / 30000.0)), 2))


def add_loader(root, index, c):
    """The driving template's loader of the workshop's upgrades and alignment."""
    root.add("WorkshopCarLoader", CarNumber=index, Limits=alignment_limits(c))


# ---- the screens ---------------------------------------------------------------------------------

def _screen(canvas, name, title, money_default="50000 $", per_car=True):
    scr = ui.node(canvas, name, "stretch", active=False)
    top = ui.title_bar(scr, title)
    money = ui.label(top, "Money", money_default, "mr", (-24, 0), (260, 40), 26, ui.WHITE, ui.RIGHT, True,
                     pivot=(1, 0.5))
    ui.label(top, "MoneyCaption", "BALANCE", "mr", (-210, 0), (120, 30), 14, ui.DIM, ui.RIGHT, pivot=(1, 0.5))
    car_name = ui.label(top, "CarName", "", "mc", (0, 0), (400, 40), 22, ui.WHITE, ui.CENTRE, True) if per_car else None
    notice = ui.label(scr, "Notice", "", "bc", (0, 100), (900, 30), 19, ui.ORANGE, ui.CENTRE, True)
    return scr, money, car_name, notice


def _not_money(canvas, name, screen_comp, text):
    d = ui.dialog(canvas, name, (480, 230), "NOT ENOUGH MONEY", ui.RED)
    ui.label(d, "Text", text, "mc", (0, 6), (440, 30), 17, ui.DIM)
    ui.button(d, "Close", "OK", "bc", (0, 26), (160, 50),
              [call(screen_comp, screen_comp.type + ".NotMoneyBack"), set_active(d, False)], ui.GREY, 22)
    return d


def _shared(comp, money, car_name, notice, not_money=None):
    # Every screen sounds through the garage manager's one source.
    comp.set(AuSource=comp.entity.get("AudioSource"), MoneyText=money.get("Text"), Notice=notice.get("Text"), StartMoney=50000, ButtonSound=sound("ui_click"),
             BuySound=sound("ui_buy"), NotMoneySound=sound("ui_error"))
    if car_name is not None:
        comp.set(CarNameText=car_name.get("Text"), CarNames=[c["name"] for c in carlib.CARS])
    if not_money is not None:
        comp.set(NotMoney=not_money)


def _indicator(parent, name, anchor, pos, size, pivot=None):
    """The orange line under the chosen one of a set of buttons."""
    return ui.accent(parent, name, anchor, pos, size)


def build_upgrades(canvas, main, back_to):
    scr, money, car_name, notice = _screen(canvas, "UpgradeScreen", "PERFORMANCE UPGRADES")
    comp = main.get("PerformanceUpgradeScreen")
    click = call(comp, "PerformanceUpgradeScreen.genBut")
    rows = ui.panel(scr, "Upgrades", "tl", (16, -80), (560, 60 + 58 * len(UPGRADE_ROWS)), pivot=(0, 1))
    ui.label(rows, "Title", "UPGRADES", "tl", (16, -22), (300, 28), 18, ui.ORANGE, ui.LEFT, True, pivot=(0, 0.5))
    ui.label(rows, "PriceCaption", "NEXT LEVEL", "tr", (-120, -22), (140, 24), 13, ui.DIM, ui.RIGHT, pivot=(1, 0.5))
    levels, bars, prices, buys = [], [], [], []
    for k, (label, top) in enumerate(UPGRADE_ROWS):
        y = -62 - 58 * k
        row = ui.node(rows, "Row%d" % k, "tl", (0, y), (560, 52), pivot=(0, 1))
        ui.label(row, "Name", label, "ml", (16, 0), (140, 30), 17, ui.WHITE, ui.LEFT, True, pivot=(0, 0.5))
        bars.append(ui.bar(row, "Level", "ml", (160, 6), (150, 12), 1, pivot=(0, 0.5)).get("Slider"))
        levels.append(ui.label(row, "LevelText", "0 / %d" % top, "ml", (160, -12), (150, 22), 14, ui.DIM, ui.LEFT,
                               pivot=(0, 0.5)).get("Text"))
        prices.append(ui.label(row, "Price", "", "mr", (-120, 0), (120, 30), 18, ui.WHITE, ui.RIGHT, True,
                               pivot=(1, 0.5)).get("Text"))
        buys.append(ui.button(row, "Buy", "BUY", "mr", (-12, 0), (96, 42), [call(comp, "PerformanceUpgradeScreen.Buy", k)],
                              ui.GREEN, 18, pivot=(1, 0.5)))
    figs = ui.panel(scr, "Figures", "tr", (-16, -80), (320, 262), pivot=(1, 1))
    ui.label(figs, "Title", "FIGURES", "tc", (0, -22), (280, 28), 18, ui.ORANGE, ui.CENTRE, True)
    fig = {}
    for k, (nm, cap, mx) in enumerate((("Power", "POWER", 900), ("TopSpeed", "TOP SPEED", 340),
                                       ("Accel", "0 - 100 KM/H", 15), ("Weight", "WEIGHT", 2200))):
        y = -60 - 50 * k
        ui.label(figs, nm + "Caption", cap, "tl", (18, y), (150, 20), 14, ui.DIM, ui.LEFT, pivot=(0, 0.5))
        fig[nm] = (ui.label(figs, nm + "Value", "", "tr", (-18, y), (140, 22), 17, ui.WHITE, ui.RIGHT, True,
                            pivot=(1, 0.5)).get("Text"),
                   ui.bar(figs, nm + "Bar", "tl", (18, y - 20), (284, 10), mx, pivot=(0, 0.5)).get("Slider"))
    nm = _not_money(canvas, "UpgradeNotMoney", comp, "This upgrade costs more than you have.")
    _shared(comp, money, car_name, notice, nm)
    comp.set(Cars=[stock_car(c) for c in carlib.CARS], LevelTexts=levels, LevelBars=bars, PriceTexts=prices,
             BuyButtons=buys, PowerText=fig["Power"][0], TopSpeedText=fig["TopSpeed"][0], AccelText=fig["Accel"][0],
             WeightText=fig["Weight"][0], PowerBar=fig["Power"][1], TopSpeedBar=fig["TopSpeed"][1],
             AccelBar=fig["Accel"][1], WeightBar=fig["Weight"][1])
    ui.button(scr, "Back", "BACK", "bl", (16, 24), (160, 60), [click, set_active(scr, False), set_active(back_to, True)],
              ui.GREY, 22, pivot=(0, 0))
    return scr, comp, [call(comp, "PerformanceUpgradeScreen.Refresh")]


def build_alignment(canvas, main, cars_h, back_to):
    scr, money, car_name, notice = _screen(canvas, "AlignmentScreen", "WHEEL ALIGNMENT")
    comp = main.get("WheelAlignmentScreen")
    click = call(comp, "WheelAlignmentScreen.genBut")
    p = ui.panel(scr, "Settings", "tl", (16, -80), (460, 360), pivot=(0, 1))
    ui.label(p, "Title", "STANCE", "tl", (16, -22), (300, 28), 18, ui.ORANGE, ui.LEFT, True, pivot=(0, 0.5))
    widgets = {}
    for k, (nm, cap, lo, hi, v, op) in enumerate((("RideHeight", "RIDE HEIGHT", -0.06, 0.06, 0, "SetRideHeight"),
                                                   ("Camber", "CAMBER", -6, 2, 0, "SetCamber"),
                                                   ("Track", "TRACK WIDTH", -0.02, 0.05, 0, "SetTrack"),
                                                   ("WheelSize", "WHEEL SIZE", 0.9, 1.12, 1, "SetWheelSize"))):
        y = -66 - 62 * k
        ui.label(p, nm + "Caption", cap, "tl", (16, y), (200, 22), 15, ui.DIM, ui.LEFT, pivot=(0, 0.5))
        val = ui.label(p, nm + "Value", "", "tr", (-16, y), (200, 22), 16, ui.WHITE, ui.RIGHT, True, pivot=(1, 0.5))
        sl = ui.slider(p, nm, "tl", (16, y - 26), (428, 20), lo, hi, v,
                       [call(comp, "WheelAlignmentScreen." + op, dynamic=True)], pivot=(0, 0.5))
        widgets[nm] = (sl.get("Slider"), val.get("Text"))
    ui.button(p, "Save", "SAVE", "br", (-16, 16), (200, 52), [call(comp, "WheelAlignmentScreen.Save")], ui.GREEN, 22,
              pivot=(1, 0))
    ui.button(p, "Stock", "STOCK", "bl", (16, 16), (140, 52), [call(comp, "WheelAlignmentScreen.ResetToStock")],
              ui.GREY, 18, pivot=(0, 0))
    ui.label(scr, "Hint", "The wheels stay clear of their arches; SAVE keeps the setting for the road.", "bc",
             (0, 134), (900, 26), 15, ui.DIM)
    _shared(comp, money, car_name, notice)
    comp.set(Cars=[dict(Root=h["root"], Wheels=[h["root"].find("Wheel_" + k) for k in ("FR", "RR", "FL", "RL")],
                        Limits=alignment_limits(c)) for c, h in zip(carlib.CARS, cars_h)],
             RideHeightSlider=widgets["RideHeight"][0], CamberSlider=widgets["Camber"][0],
             TrackSlider=widgets["Track"][0], WheelSizeSlider=widgets["WheelSize"][0],
             RideHeightText=widgets["RideHeight"][1], CamberText=widgets["Camber"][1],
             TrackText=widgets["Track"][1], WheelSizeText=widgets["WheelSize"][1])
    ui.button(scr, "Back", "BACK", "bl", (16, 24), (160, 60),
              [click, call(comp, "WheelAlignmentScreen.Discard"), set_active(scr, False), set_active(back_to, True)],
              ui.GREY, 22, pivot=(0, 0))
    return scr, comp, [call(comp, "WheelAlignmentScreen.Refresh")]


def build_painter(canvas, main, cars_h, back_to):
    scr, money, car_name, notice = _screen(canvas, "DecalScreen", "DECAL PAINTER")
    comp = main.get("DecalPainterScreen")
    click = call(comp, "DecalPainterScreen.genBut")
    op = lambda name, arg=None, dynamic=False: call(comp, "DecalPainterScreen." + name, arg, dynamic=dynamic)
    # The canvas, on the left; the car turns in the middle; the tools on the right.
    frame = ui.panel(scr, "CanvasFrame", "tl", (16, -76), (420, 446), pivot=(0, 1))
    ui.label(frame, "Caption", "EACH SIDE AS SEEN FROM THAT SIDE, ROOF AT THE MIDDLE", "tc", (0, -12),
             (410, 20), 12, ui.DIM, ui.CENTRE)
    view = ui.panel(frame, "Canvas", "bc", (0, 8), (404, 404), ui.WHITE, pivot=(0.5, 0))
    view.add("DecalCanvasPad", Painter=comp)
    # The two flanks meet at the middle; each says which it is and where its nose is.
    ui.panel(view, "Divider", "mc", (0, 0), (404, 2), [0.2, 0.2, 0.24, 0.8]).get("Image").set(raycastTarget=False)
    ui.label(view, "LeftSide", "< NOSE     LEFT SIDE", "tl", (6, -4), (200, 16), 11, [0.3, 0.3, 0.34, 1], ui.LEFT,
             pivot=(0, 1))
    ui.label(view, "RightSide", "RIGHT SIDE     NOSE >", "br", (-6, 4), (200, 16), 11, [0.3, 0.3, 0.34, 1], ui.RIGHT,
             pivot=(1, 0))
    tools = ui.panel(scr, "Tools", "tr", (-16, -76), (330, 560), pivot=(1, 1))
    tool_marks = []
    for k, nm in enumerate(("BRUSH", "ERASER", "STICKER", "TEXT")):
        b = ui.button(tools, "Tool" + nm.title(), nm, "tl", (10 + 79 * k, -10), (75, 34), [op("SetTool", k)],
                      [0.18, 0.19, 0.23, 1], 13, pivot=(0, 1))
        tool_marks.append(_indicator(b, "Chosen", "bc", (0, 0), (75, 4)))
    picker = ui.node(tools, "Picker", "tl", (10, -52), (200, 130), pivot=(0, 1))
    picker.add("ColorPicker", color=[0.9, 0.1, 0.08, 1], onColorChanged=[op("SetColor", dynamic=True)])
    swatch = ui.panel(tools, "Swatch", "tr", (-10, -52), (100, 40), [0.9, 0.1, 0.08, 1], pivot=(1, 1))
    ui.label(tools, "SizeCaption", "BRUSH", "tr", (-10, -104), (100, 20), 13, ui.DIM, ui.RIGHT, pivot=(1, 0.5))
    size_text = ui.label(tools, "SizeValue", "", "tr", (-10, -124), (100, 20), 14, ui.WHITE, ui.RIGHT, True,
                         pivot=(1, 0.5))
    ui.slider(tools, "BrushSize", "tr", (-10, -150), (100, 18), 1, 60, 10, [op("SetBrushSize", dynamic=True)],
              pivot=(1, 0.5))
    # Stickers: a grid of eight.
    ui.label(tools, "StickerTitle", "STICKERS", "tl", (10, -196), (200, 20), 14, ui.ORANGE, ui.LEFT, True,
             pivot=(0, 0.5))
    sticker_name = ui.label(tools, "StickerName", "", "tr", (-10, -196), (180, 20), 13, ui.WHITE, ui.RIGHT,
                            pivot=(1, 0.5))
    for k, (name, shown, _, _) in enumerate(STICKERS):
        b = ui.button(tools, "Sticker%d" % k, "", "tl", ui.cell(k, 4, (10, -210), (79, -52)), (75, 48),
                      [op("SelectSticker", k)], [0.2, 0.21, 0.25, 1], pivot=(0, 1))
        ui.image(b, "Picture", tex(name), "mc", (0, 0), (66, 40)).get("Image").set(preserveAspect=True)
    rows = (("Scale", "SCALE", 0.2, 4, 1, "SetStickerScale"), ("Rotation", "TURN", -180, 180, 0, "SetStickerRotation"))
    texts = {}
    for k, (nm, cap, lo, hi, v, o) in enumerate(rows):
        y = -330 - 34 * k
        ui.label(tools, nm + "Caption", cap, "tl", (10, y), (60, 20), 13, ui.DIM, ui.LEFT, pivot=(0, 0.5))
        ui.slider(tools, nm, "tl", (70, y), (180, 18), lo, hi, v, [op(o, dynamic=True)], pivot=(0, 0.5))
        texts[nm] = ui.label(tools, nm + "Value", "", "tr", (-10, y), (60, 20), 13, ui.WHITE, ui.RIGHT,
                             pivot=(1, 0.5)).get("Text")
    mirror = ui.button(tools, "Mirror", "MIRROR", "tl", (10, -384), (150, 34), [op("ToggleMirror")],
                       [0.18, 0.19, 0.23, 1], 13, pivot=(0, 1))
    mirror_on = _indicator(mirror, "On", "bc", (0, 0), (150, 4))
    both = ui.button(tools, "BothSides", "BOTH SIDES", "tr", (-10, -384), (150, 34), [op("ToggleBothSides")],
                     [0.18, 0.19, 0.23, 1], 13, pivot=(1, 1))
    both_on = _indicator(both, "On", "bc", (0, 0), (150, 4))
    ui.input_field(tools, "Lettering", "tl", (10, -426), (310, 36), "KITCAR", [op("SetText", dynamic=True)], limit=24,
                   placeholder="TEXT TO STAMP", font=18)
    # Slots: choose one, then save into it or load from it.
    ui.label(tools, "SlotTitle", "MY LIVERIES", "tl", (10, -478), (200, 20), 14, ui.ORANGE, ui.LEFT, True,
             pivot=(0, 0.5))
    slot_marks, slot_texts = [], []
    for k in range(6):
        b = ui.button(tools, "Slot%d" % k, "", "tl", ui.cell(k, 6, (10, -490), (52, 0)), (48, 56), [op("SelectSlot", k)],
                      [0.18, 0.19, 0.23, 1], pivot=(0, 1))
        slot_texts.append(ui.label(b, "Label", "%d" % (k + 1), "mc", (0, 0), (46, 50), 22, ui.DIM, ui.CENTRE,
                                   True).get("Text"))
        slot_marks.append(_indicator(b, "Chosen", "bc", (0, 0), (48, 4)))
    # The actions along the bottom.
    ui.button(scr, "Save", "SAVE", "br", (-16, 24), (160, 60), [op("Save")], ui.GREEN, 22, pivot=(1, 0))
    ui.button(scr, "Load", "LOAD", "br", (-184, 24), (110, 60), [op("LoadSlot")], ui.GREY, 18, pivot=(1, 0))
    ui.button(scr, "Undo", "UNDO", "bl", (192, 24), (110, 60), [op("Undo")], ui.GREY, 18, pivot=(0, 0))
    ui.button(scr, "Clear", "CLEAR", "bl", (310, 24), (110, 60), [op("ClearCanvas")], ui.GREY, 18, pivot=(0, 0))
    _shared(comp, money, car_name, notice)
    comp.set(BodyMaterials=[carlib.car_mat(c, "body") for c in carlib.CARS], CarRoots=[h["root"] for h in cars_h],
             Stickers=[dict(Name=shown, Picture=tex(name), Readable=readable) for name, shown, _, readable in STICKERS],
             CanvasSize=CANVAS_SIZE, CanvasView=view.get("Image"), ToolIndicators=tool_marks, SlotIndicators=slot_marks,
             SlotTexts=slot_texts, StickerName=sticker_name.get("Text"), ColorSwatch=swatch.get("Image"),
             MirrorIndicator=mirror_on, BothSidesIndicator=both_on, BrushSizeText=size_text.get("Text"),
             ScaleText=texts["Scale"], RotationText=texts["Rotation"], BothSides=True, Lettering="KITCAR")
    ui.button(scr, "Back", "BACK", "bl", (16, 24), (160, 60),
              [click, op("Close"), set_active(scr, False), set_active(back_to, True)], ui.GREY, 22, pivot=(0, 0))
    return scr, comp, [op("Open")]


def build_repair(canvas, main, back_to):
    scr, money, car_name, notice = _screen(canvas, "RepairScreen", "REPAIR AND SERVICE")
    comp = main.add("RepairScreen")
    click = call(comp, "RepairScreen.genBut")
    p = ui.panel(scr, "Condition", "tl", (16, -80), (480, 330), pivot=(0, 1))
    ui.label(p, "Title", "CONDITION", "tl", (16, -22), (300, 28), 18, ui.ORANGE, ui.LEFT, True, pivot=(0, 0.5))
    vals = {}
    for k, (nm, cap) in enumerate((("Odometer", "ODOMETER"), ("Service", "SINCE LAST SERVICE"), ("Oil", "OIL"),
                                   ("Dirt", "DIRT"), ("Engine", "ENGINE"), ("Damage", "BODY"))):
        y = -62 - 44 * k
        ui.label(p, nm + "Caption", cap, "tl", (16, y), (180, 22), 14, ui.DIM, ui.LEFT, pivot=(0, 0.5))
        vals[nm] = ui.label(p, nm + "Value", "", "tr", (-16, y), (300, 22), 15 if k < 4 else 13, ui.WHITE, ui.RIGHT,
                            k < 4, pivot=(1, 0.5)).get("Text")
    oil_bar = ui.bar(p, "OilBar", "tl", (200, -150), (110, 10), 1, [0.85, 0.6, 0.2, 1], pivot=(0, 0.5)).get("Slider")
    dirt_bar = ui.bar(p, "DirtBar", "tl", (200, -194), (110, 10), 1, [0.55, 0.42, 0.3, 1], pivot=(0, 0.5)).get("Slider")
    jobs = ui.panel(scr, "Jobs", "tr", (-16, -80), (360, 250), pivot=(1, 1))
    ui.label(jobs, "Title", "WORKSHOP", "tc", (0, -22), (300, 28), 18, ui.ORANGE, ui.CENTRE, True)
    prices = {}
    for k, (nm, cap, o) in enumerate((("Wash", "WASH", "Wash"), ("Oil", "OIL SERVICE", "OilService"),
                                      ("Repair", "FULL SERVICE", "FullRepair"))):
        y = -56 - 62 * k
        ui.button(jobs, nm, cap, "tl", (16, y), (200, 50), [call(comp, "RepairScreen." + o)],
                  ui.GREEN if k == 2 else ui.BLUE, 18, pivot=(0, 1))
        prices[nm] = ui.label(jobs, nm + "Price", "", "tr", (-16, y - 25), (110, 30), 18, ui.WHITE, ui.RIGHT, True,
                              pivot=(1, 0.5)).get("Text")
    nm = _not_money(canvas, "RepairNotMoney", comp, "The workshop needs more money for that.")
    _shared(comp, money, car_name, notice, nm)
    comp.set(WashPrice=150, OilPrice=400, RepairPrice=450,
             DirtMaterials=[carlib.car_mat(c, "body") for c in carlib.CARS], OdometerText=vals["Odometer"],
             ServiceText=vals["Service"], OilText=vals["Oil"], DirtText=vals["Dirt"], EngineText=vals["Engine"],
             DamageText=vals["Damage"], OilBar=oil_bar, DirtBar=dirt_bar, WashPriceText=prices["Wash"],
             OilPriceText=prices["Oil"], RepairPriceText=prices["Repair"])
    ui.button(scr, "Back", "BACK", "bl", (16, 24), (160, 60), [click, set_active(scr, False), set_active(back_to, True)],
              ui.GREY, 22, pivot=(0, 0))
    return scr, comp, [call(comp, "RepairScreen.Refresh")]


def build_settings(canvas, main, back_to):
    scr, money, car_name, notice = _screen(canvas, "SettingsScreen", "SETTINGS", per_car=False)
    comp = main.add("SettingsScreen")
    # Applies at once what the engine keeps (the quality level and the speed units).
    options = main.add("GameOptions")
    click = call(comp, "SettingsScreen.genBut")
    p = ui.panel(scr, "Options", "tc", (0, -80), (640, 420), pivot=(0.5, 1))
    marks = {}

    def choice(row, caption, names, op, extra=None):
        y = -40 - 66 * row
        ui.label(p, "Caption%d" % row, caption, "tl", (20, y), (180, 24), 16, ui.DIM, ui.LEFT, True, pivot=(0, 0.5))
        lst = []
        for k, nm in enumerate(names):
            acts = [call(comp, "SettingsScreen." + op, k)] + (extra(k) if extra else [])
            b = ui.button(p, "%s%d" % (op[3:], k), nm, "tl", (200 + 104 * k, y + 20), (98, 40), acts,
                          [0.18, 0.19, 0.23, 1], 14, pivot=(0, 1))
            lst.append(_indicator(b, "Chosen", "bc", (0, 0), (98, 4)))
        marks[op] = lst

    quality_ops = ["QualityUltraLow", "QualityLow", "QualityMedium", "QualityHigh"]
    choice(0, "BLOOM", ["OFF", "ON"], "SetBloom")
    choice(1, "GRAPHICS", ["ULTRA LOW", "LOW", "MEDIUM", "HIGH"], "SetQuality",
           lambda k: [call(options, "GameOptions." + quality_ops[k])])
    choice(2, "POST EFFECTS", ["OFF", "ON"], "SetPostProcessing")
    choice(3, "CAR SHADOWS", ["OFF", "ON"], "SetCarShadows")
    choice(4, "SPEED UNITS", ["KM/H", "MPH"], "SetUnits", lambda k: [call(options, "GameOptions.SetKMHMPH", k)])
    y = -40 - 66 * 5
    ui.label(p, "MusicCaption", "MUSIC VOLUME", "tl", (20, y), (180, 24), 16, ui.DIM, ui.LEFT, True, pivot=(0, 0.5))
    music = ui.slider(p, "MusicVolume", "tl", (200, y), (408, 20), 0, 1, 1,
                      [call(comp, "SettingsScreen.SetMusicVolume", dynamic=True)], pivot=(0, 0.5))
    _shared(comp, money, car_name, notice)
    comp.set(BloomIndicators=marks["SetBloom"], QualityIndicators=marks["SetQuality"],
             PostIndicators=marks["SetPostProcessing"], ShadowIndicators=marks["SetCarShadows"],
             UnitIndicators=marks["SetUnits"], MusicVolumeSlider=music.get("Slider"))
    ui.button(scr, "Back", "BACK", "bl", (16, 24), (160, 60), [click, set_active(scr, False), set_active(back_to, True)],
              ui.GREY, 22, pivot=(0, 0))
    return scr, comp, [call(comp, "SettingsScreen.Refresh")]


def build_workshop(s, out, U, main, cam, cars_h):
    """The workshop's screens over the garage canvas, opened from the showroom."""
    write_stickers(out)
    menu_gui = U.menu_gui
    screens = [("UPGRADES", build_upgrades(U.canvas, main, menu_gui)),
               ("ALIGNMENT", build_alignment(U.canvas, main, cars_h, menu_gui)),
               ("DECALS", build_painter(U.canvas, main, cars_h, menu_gui)),
               ("REPAIR", build_repair(U.canvas, main, menu_gui)),
               ("SETTINGS", build_settings(U.canvas, main, menu_gui))]
    sel_click = call(main.get("CarSelector"), "CarSelector.genBut")
    grid = ui.node(menu_gui, "Workshop", "tr", (-16, -326), (236, 120), pivot=(1, 1))
    for k, (label, (scr, comp, opening)) in enumerate(screens):
        acts = [sel_click, set_active(menu_gui, False), set_active(scr, True)] + opening
        ui.button(grid, "To" + label.title(), label, "tl", ui.cell(k, 2, (0, 0), (122, -40)), (114, 34), acts,
                  [0.12, 0.13, 0.16, 0.95], 13, pivot=(0, 1))
    # The paint shop's own buttons for the painter's slots: liveries 99..104.
    paint = main.get("ChangeColor")
    det = U.paint_gui.find("Side").find("DetailsSection")
    ui.label(det, "MyLiveryTitle", "MY LIVERIES", "tl", (14, -494), (300, 22), 15, ui.ORANGE, ui.LEFT, True,
             pivot=(0, 0.5))
    for k in range(6):
        ui.button(det, "MyLivery%d" % k, "%d" % (k + 1), "tl", ui.cell(k, 6, (14, -508), (55, 0)), (50, 40),
                  [call(main.get("CarSelector"), "CarSelector.genBut"), call(paint, "ChangeColor.SetLivery", 99 + k)],
                  [0.12, 0.13, 0.16, 0.95], 16, pivot=(0, 1))
    # The showroom camera's bloom, switched by the settings screen's "Bloom".
    cam.add("Bloom", intensity=0.6, threshold=0.8)
    cam.add("CameraLoadOptions", Bloom=cam.get("Bloom"))
    return {label: comp for label, (scr, comp, _) in screens}


# The workshop's operations that play the screens' click (or their own) sound.
SOUNDING = {"%s.%s" % (t, o) for t, ops in (
    ("PerformanceUpgradeScreen", ("Buy", "genBut", "NotMoneyBack")),
    ("WheelAlignmentScreen", ("Save", "ResetToStock", "genBut", "NotMoneyBack")),
    ("DecalPainterScreen", ("SetTool", "SelectSticker", "ToggleMirror", "ToggleBothSides", "SelectSlot", "Save",
                            "LoadSlot", "Undo", "ClearCanvas", "genBut", "NotMoneyBack")),
    ("RepairScreen", ("Wash", "OilService", "FullRepair", "genBut", "NotMoneyBack")),
    ("SettingsScreen", ("SetBloom", "SetQuality", "SetPostProcessing", "SetCarShadows", "SetUnits", "genBut",
                        "NotMoneyBack"))) for o in ops}
