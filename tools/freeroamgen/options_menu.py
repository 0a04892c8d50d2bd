"""The driving scene's options (SceneSettingsLoader), opened from the pause menu: the
driving behaviour, speed units, car shadows and restart; the control and touch-control
types; the weather page; graphics quality, post-processing and its six filter presets.
The driving camera gets the post-processing effect (PostProccesEnabler applies the
stored option when the scene starts) and a bloom effect that follows the garage's
"Bloom" setting (CameraLoadOptions)."""
from kcgen import ui
from kcgen.optionrows import choice_row, self_lit
from kcgen.scene import asset, call, set_active

POST = "postfx/drive"
# The six filter presets: (name, settings).
FILTERS = [
    ("Clear", {"bloom": {"enabled": True, "intensity": 0.35, "threshold": 0.85}, "vignette": 0.15}),
    ("Warm", {"bloom": {"enabled": True, "intensity": 0.5, "threshold": 0.8}, "colorTint": [1.0, 0.95, 0.86],
              "vignette": 0.25, "contrast": 1.05, "saturation": 1.1}),
    ("Cool", {"colorTint": [0.88, 0.95, 1.05], "vignette": 0.2, "contrast": 1.08, "saturation": 0.95}),
    ("Vivid", {"bloom": {"enabled": True, "intensity": 0.4, "threshold": 0.8}, "contrast": 1.15,
               "saturation": 1.35}),
    ("Noir", {"saturation": 0.0, "contrast": 1.25, "vignette": 0.4}),
    ("Dusk", {"bloom": {"enabled": True, "intensity": 0.7, "threshold": 0.7}, "colorTint": [1.05, 0.85, 0.78],
              "vignette": 0.35, "saturation": 0.9}),
]


def _preset(k):
    return asset("%s/Filter%d.post" % (POST, k + 1))


def write_presets(out):
    out.own(POST)
    for k, (_name, doc) in enumerate(FILTERS):
        out.json("%s/Filter%d.post" % (POST, k + 1), doc)


def build_options_menu(s, out, H, cam):
    """The options panel over the pause menu, its button in the pause menu's box, and the
    driving camera's effects; cam is the driving camera's entity."""
    write_presets(out)
    canvas, menu = H.canvas, H.menu
    click = call(canvas, "ButtonSound.MakeSound", 0)
    canvas.get("AudioSource").set(mixer=asset("sounds/mixers/sfx.mixer.json"), mixerGroup="SFX")
    box = menu.find("Box")
    ssl = "SceneSettingsLoader."
    opt = ui.panel(canvas, "OptionsMenu", "stretch", (0, 0), (100, 100), [0.02, 0.02, 0.03, 0.9], active=False)
    frost = ui.panel(opt, "Frost", "stretch", (0, 0), (100, 100), [0.7, 0.76, 0.86, 0.1], active=False)
    frost.get("Image").set(raycastTarget=False)
    pause_frost = ui.panel(menu, "Frost", "stretch", (0, 0), (100, 100), [0.7, 0.76, 0.86, 0.1], active=False)
    pause_frost.get("Image").set(raycastTarget=False)
    dlg = ui.dialog(opt, "Box", (1080, 600), "OPTIONS", active=True, title_y=-34)

    # The loader lives on an object that is always active, so that it applies the stored
    # options when the scene starts, not when the menu first opens.
    holder = ui.node(canvas, "SceneSettings", "stretch")

    def op(name, arg=None):
        return call(holder, ssl + name, arg)

    tabs = ui.node(dlg, "Tabs", "tl", (24, -84), (200, 4 * 58), pivot=(0, 1))
    pages, tab_lit = [], {}
    for k, (name, title) in enumerate((("GamePlayMenu", "GAMEPLAY"), ("ControllerMenu", "CONTROLS"),
                                       ("WeatherMenu", "WEATHER"), ("GraphicMenu", "GRAPHICS"))):
        t = ui.button(tabs, "Tab%d" % k, title, "tl", (0, -58 * k), (200, 48), [click, op("switchmenu", k)],
                      ui.PANEL_LIGHT, 18, pivot=(0, 1))
        tab_lit[title] = ui.panel(t, "Selected", "ml", (0, 0), (5, 48), ui.ORANGE, active=(k == 0), pivot=(0, 0.5))
        pages.append(ui.panel(dlg, name, "tl", (244, -84), (812, 430), ui.PANEL, pivot=(0, 1), active=(k == 0)))
    gameplay, controller, weather, graphic = pages
    kw = dict(caption_w=200, button_w=140)

    behaviour = choice_row(gameplay, "Behaviour", "DRIVING", -20,
                           [(n, [op("ChangeTo" + n.title()), op("InitBehaviorIndex", k)])
                            for k, n in enumerate(("SIMULATOR", "RACING", "DRIFT"))], click, **kw)
    units = choice_row(gameplay, "Units", "SPEED UNITS", -84, [("KM/H", [op("SetKMHMPH", 0)]),
                                                                ("MPH", [op("SetKMHMPH", 1)])], click, **kw)
    shadows = choice_row(gameplay, "Shadows", "CAR SHADOWS", -148, [("ON", [op("CarShadowOn")]),
                                                                     ("OFF", [op("CarShadowOFF")])], click, **kw)
    ui.label(gameplay, "ShadowHint", "Shadows change with the next car (a fix or a repair).", "tl", (224, -196),
             (560, 24), 16, ui.DIM, ui.LEFT, pivot=(0, 1))
    ui.button(gameplay, "Restart", "RESTART THE DRIVE", "tl", (24, -250), (300, 48), [click, op("RestartScene")],
              ui.GREY, 18, pivot=(0, 1))

    control = choice_row(controller, "Control", "CONTROLS", -20,
                         [(n, [op("SetControlType", k)]) for k, n in enumerate(("KEYBOARD", "TOUCH", "GAME PAD"))],
                         click, **kw)
    touch = choice_row(controller, "Touch", "TOUCH TYPE", -84,
                       [(n, [op("SetMobileController", k)]) for k, n in enumerate(("BUTTONS", "TILT", "WHEEL"))],
                       click, **kw)
    touch.update(choice_row(controller, "Touch2", "", -140, [("JOYSTICK", [op("SetMobileController", 3)])], click,
                            **kw))
    ui.label(controller, "PadHint", "A game pad: triggers for throttle and brake, left stick to steer.", "tl",
             (24, -200), (760, 24), 16, ui.DIM, ui.LEFT, pivot=(0, 1))
    ui.label(weather, "Hint", "The forecast brings clear skies, rain and fog by itself; the sky shows what comes.",
             "tl", (24, -24), (760, 24), 16, ui.DIM, ui.LEFT, pivot=(0, 1))

    quality = choice_row(graphic, "Quality", "QUALITY", -20,
                         [("ULTRA LOW", [op("QualityUltraLow")]), ("LOW", [op("QualityLow")]),
                          ("MEDIUM", [op("QualityMedium")]), ("HIGH", [op("QualityHigh")])], click,
                         caption_w=140, button_w=150)
    post = choice_row(graphic, "Post", "EFFECTS", -84, [("ON", [op("EnablePostProcessor")]),
                                                         ("OFF", [op("DisablePostProcessor")])], click, **kw)
    filters = choice_row(graphic, "Filters", "FILTER", -148,
                         [(n.upper(), [op("FilterSwitchet", k)]) for k, (n, _d) in enumerate(FILTERS[:3])], click,
                         **kw)
    filters.update(choice_row(graphic, "Filters2", "", -204,
                              [(n.upper(), [op("FilterSwitchet", k + 3)]) for k, (n, _d) in enumerate(FILTERS[3:])],
                              click, **kw))
    for row in (units, shadows, touch, filters, tab_lit):
        self_lit(row)

    ui.button(dlg, "Close", "CLOSE", "br", (-24, 20), (180, 50), [click, set_active(opt, False)], ui.GREY, 20,
              pivot=(1, 0))
    ui.button(box, "Options", "OPTIONS", "tl", (30, -22), (160, 44), [click, set_active(opt, True)], ui.ORANGE, 18,
              pivot=(0, 1))

    cam.add("PostProcessing", profile=_preset(1), enabled=False)
    cam.add("PostProccesEnabler", PostProcessorCamera=cam)
    bloom = cam.add("Bloom", enabled=False, intensity=0.6, threshold=0.8)
    cam.add("CameraLoadOptions", Bloom=bloom)
    holder.add("SceneSettingsLoader", SimulatorIndicator=behaviour["SIMULATOR"], RacingIndicator=behaviour["RACING"],
            DriftIndicator=behaviour["DRIFT"], BlurPanel=frost, BlurPanel1=pause_frost, GamePlayMenu=gameplay,
            ControllerMenu=controller, GraphicMenu=graphic, WeatherMenu=weather, PostProcessorCamera=[cam],
            PostOn=post["ON"], PostOff=post["OFF"],
            **{"Filter%d" % (k + 1): _preset(k) for k in range(6)},
            CarShadowIndicatorOn=shadows["ON"], CarShadowIndicatorOff=shadows["OFF"],
            UltraLow=quality["ULTRA LOW"], Low=quality["LOW"], Medium=quality["MEDIUM"], High=quality["HIGH"],
            KeyboardIndicator=control["KEYBOARD"], TouchIndicator=control["TOUCH"],
            GamepadIndicator=control["GAME PAD"])
    return opt

