"""The garage's options screen (GameOptions): graphics, sounds, gameplay and privacy pages,
deleting all saved data, and the OPTIONS button in the showroom that opens it. The
garage's camera gets the post-processing effect the option switches (PostProccesEnabler
applies it when the garage starts) and the interface's sounds go through the effects
mixer, so the sliders are heard at once."""
from kcgen import ui
from kcgen.optionrows import choice_row, self_lit, slider_row
from kcgen.scene import asset, call, set_active

from .common import SCENE

SFX_MIXER = asset("sounds/mixers/sfx.mixer.json")
CAR_MIXER = asset("sounds/mixers/car.mixer.json")
# The pages: tab title and page object (named as GameOptions names the pages).
PAGES = (("GRAPHICS", "GraphicsMenu"), ("SOUNDS", "SoundsMenu"), ("GAMEPLAY", "GamePlayMenu"),
         ("PRIVACY", "PrivacyPolicyMenu"))
PRIVACY = ("kitcar keeps its save data (money, cars, paint, options) on this device only.",
           "Nothing is sent anywhere; online rooms carry only your car's paint, parts and driving.",
           "DELETE ALL DATA below removes every saved value and starts the game as new.")


def build_options(s, canvas, menu_gui, click, main, camera):
    """The screen over the garage's canvas and its button in the showroom's menu."""
    go = "GameOptions."
    scr = ui.node(canvas, "OptionsScreen", "stretch", active=False)
    # The backdrop: blurred (see-through) or plain dark, as the blur option says.
    blur = ui.panel(scr, "BlurBackdrop", "stretch", (0, 0), (100, 100), [0.05, 0.06, 0.09, 0.62], active=False)
    dark = ui.panel(scr, "DarkBackdrop", "stretch", (0, 0), (100, 100), [0.02, 0.02, 0.03, 0.96])
    for e in (blur, dark):
        e.get("Image").set(raycastTarget=True)
    ui.title_bar(scr, "OPTIONS")
    tabs = ui.node(scr, "Tabs", "tl", (24, -88), (220, 4 * 60), pivot=(0, 1))
    pages, tab_lit = [], {}
    for k, (name, page) in enumerate(PAGES):
        t = ui.button(tabs, "Tab" + name.title(), name, "tl", (0, -60 * k), (220, 50),
                      [click, call(scr, go + "switchmenu", k)], ui.PANEL_LIGHT, 18, pivot=(0, 1))
        tab_lit[name] = ui.panel(t, "Selected", "ml", (0, 0), (5, 50), ui.ORANGE, active=(k == 0), pivot=(0, 0.5))
        pages.append(ui.panel(scr, page, "tl", (268, -88), (988, 520), ui.PANEL, pivot=(0, 1),
                              active=(k == 0)))
    graphics, sounds, gameplay, privacy = pages

    def op(name, arg=None):
        return call(scr, go + name, arg)

    q = choice_row(graphics, "Quality", "GRAPHICS QUALITY", -24,
                   [("ULTRA LOW", [op("QualityUltraLow")]), ("LOW", [op("QualityLow")]),
                    ("MEDIUM", [op("QualityMedium")]), ("HIGH", [op("QualityHigh")])], click)
    ui.label(graphics, "QualityHint", "Shadows, draw distance, smoke and effects: lower runs faster.", "tl",
             (254, -72), (700, 24), 16, ui.DIM, ui.LEFT, pivot=(0, 1))
    post = choice_row(graphics, "Post", "POST-PROCESSING", -110, [("ON", [op("EnablePostProcessor")]),
                                                                   ("OFF", [op("DisablePostProcessor")])], click)
    shadow = choice_row(graphics, "Shadows", "CAR SHADOWS", -174, [("ON", [op("CarShadowOn")]),
                                                                    ("OFF", [op("CarShadowOFF")])], click)
    blur_row = choice_row(graphics, "Blur", "MENU BLUR", -238, [("ON", [op("BlurOn")]), ("OFF", [op("BlurOff")])],
                          click)

    slider_row(sounds, "Effects", "EFFECTS VOLUME", -24, -40, 0, 0, [op("SetVolumeSFX")])
    slider_row(sounds, "Car", "CAR VOLUME", -88, -40, 0, 0, [op("SetVolumeCar")])
    menu_fx = slider_row(sounds, "MenuSounds", "MENU SOUNDS", -152, 0, 1, 0.9, [])
    ui.label(sounds, "Hint", "Volumes last until the game is closed.", "tl", (24, -218), (700, 24), 16, ui.DIM,
             ui.LEFT, pivot=(0, 1))
    # The garage's own button sounds (the music has its own player and volume).
    sounds.add("VolumeSettings", effectsVolume=menu_fx.get("Slider"), effectsPlayer=main.get("AudioSource"))

    units = choice_row(gameplay, "Units", "SPEED UNITS", -24, [("KM/H", [op("SetKMHMPH", 0)]),
                                                                ("MPH", [op("SetKMHMPH", 1)])], click)
    damage = choice_row(gameplay, "Damage", "CAR DAMAGE", -88, [("ON", [op("CarDamageOn")]),
                                                                 ("OFF", [op("CarDamageOff")])], click)
    dirt = choice_row(gameplay, "Dirt", "CAR DIRT", -152, [("ON", [op("CarDirtOn")]), ("OFF", [op("CarDirtOff")])],
                      click)
    behaviour = choice_row(gameplay, "Behaviour", "DRIVING", -216,
                           [(n, [op("ChangeTo" + n.title()), op("InitBehavior", k)])
                            for k, n in enumerate(("SIMULATOR", "RACING", "DRIFT"))], click)
    control = choice_row(gameplay, "Control", "CONTROLS", -280, [(n, [op("SetControlType", k)])
                                                                 for k, n in enumerate(("KEYBOARD", "TOUCH", "GAME PAD"))],
                         click)
    # Their operations show no indicator: each choice lights itself as it is pressed.
    for row in (shadow, blur_row, units, damage, dirt, tab_lit):
        self_lit(row)
    ui.label(gameplay, "Hint", "Damage and dirt take effect on the next drive.", "tl", (24, -346), (700, 24), 16,
             ui.DIM, ui.LEFT, pivot=(0, 1))
    for k, line in enumerate(PRIVACY):
        ui.label(privacy, "Line%d" % k, line, "tl", (24, -30 - 40 * k), (940, 30), 18, ui.WHITE, ui.LEFT, pivot=(0, 1))

    # Deleting all data asks first.
    confirm = ui.dialog(scr, "ConfirmDelete", (560, 250), "DELETE ALL DATA?", ui.RED)
    ui.label(confirm, "Text", "Money, cars, paint, distances and options go.", "mc", (0, 10), (520, 30), 17, ui.DIM)
    ui.button(confirm, "Yes", "DELETE", "bc", (-100, 24), (170, 50), [click, op("DeleteAllData")], ui.RED, 20)
    ui.button(confirm, "No", "KEEP", "bc", (100, 24), (170, 50), [click, set_active(confirm, False)], ui.GREY, 20)
    ui.button(scr, "DeleteAll", "DELETE ALL DATA", "bl", (24, 24), (220, 50), [click, set_active(confirm, True)],
              ui.RED, 16, pivot=(0, 0))
    ui.button(scr, "Back", "BACK", "br", (-24, 24), (200, 56),
              [click, op("SaveSett"), set_active(scr, False), set_active(menu_gui, True)], ui.GREY, 20, pivot=(1, 0))

    camera.add("PostProcessing", profile=asset("postfx/Warm.post"), enabled=False)
    camera.add("PostProccesEnabler", PostProcessorCamera=camera)
    main.get("AudioSource").set(mixer=SFX_MIXER, mixerGroup="SFX")
    scr.add("GameOptions", sfxmixer=SFX_MIXER, carmixer=CAR_MIXER, GraphicsMenu=graphics, SoundsMenu=sounds,
            GamePlayMenu=gameplay, PrivacyPolicyMenu=privacy,
            ShadowOnIndicator=shadow["ON"], ShadowOffIndicator=shadow["OFF"],
            DamageOnIndicator=damage["ON"], DamageOffIndicator=damage["OFF"],
            DirtOnIndicator=dirt["ON"], DirtOffIndicator=dirt["OFF"],
            BlurOnIndicator=blur_row["ON"], BlurOffIndicator=blur_row["OFF"], BlurPanel=[blur], BlackPanels=[dark],
            SimulatorIndicator=behaviour["SIMULATOR"], RacingIndicator=behaviour["RACING"],
            DriftIndicator=behaviour["DRIFT"], UltraLow=q["ULTRA LOW"], Low=q["LOW"], Medium=q["MEDIUM"],
            High=q["HIGH"], PostProcessorCamera=[camera], PostOn=post["ON"], PostOff=post["OFF"],
            KmhIndicator=units["KM/H"], MphIndicator=units["MPH"], Scene=SCENE,
            KeyboardIndicator=control["KEYBOARD"], TouchIndicator=control["TOUCH"], GamepadIndicator=control["GAME PAD"])
    ui.button(menu_gui, "Options", "OPTIONS", "tr", (-166, -284), (140, 34),
              [click, set_active(menu_gui, False), set_active(scr, True)], [0.12, 0.13, 0.16, 0.95], 14, pivot=(1, 1))
    return scr

