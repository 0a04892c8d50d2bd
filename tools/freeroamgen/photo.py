"""Photo mode on the driving scene: the photo camera that orbits the player's car (with its
own sky camera and the post-processing effect the six filters switch), the photo
interface "PhotoCanvas" (leave, freeze and play, orbit on and off, the filters, height and
distance, capture, where the last picture went), PhotoMode on "DriveCanvas" (the car's
PHOTO button finds it there), the HUD's own PHOTO button, the developer's K key, and the
big map camera's pan and zoom. Laid out on the 1280 x 720 reference like the HUD."""
from kcgen import ui
from kcgen.scene import call, set_active

from . import plan as P

CLICK = "ButtonSound.MakeSound"
DARK_BTN = [0.08, 0.09, 0.12, 0.86]

# The filters' names as the buttons show them, in the order of postfx/photo/Filter1..6
# (each file's own "name").
FILTERS = ("VIVID", "NOIR", "SEPIA", "FROST", "DREAM", "CINEMA")


def build_photo(s, H, cam, sky_c, rig, layers, names=FILTERS):
    """H: the HUD's handles (its canvas carries PhotoMode beside HoldToHide); cam: the
    driving camera's entity; sky_c: its sky camera; rig: the big map's rig
    (its MapCamera gets the pan and zoom); layers: the driving camera's culling mask."""
    # ---- the photo camera: off until photo mode starts ------------------------------------------
    # It starts looking down a little (its pitch and yaw at start are the orbit's), a little
    # over the car's roof, far enough to frame a whole car.
    pcam = s.entity("PhotoCamera", position=[0, 3, -6], rotation=[14, 0, 0], active=False)
    pcam.add("Camera", fieldOfView=50, nearClipPlane=0.2, farClipPlane=900, depth=0, clearFlags=3,
             cullingMask=layers)
    # Orbits the object tagged "Player" (the spawned car), also while the game is frozen.
    pcam_c = pcam.add("PhotoCamera", distance=7.5, yOffset=0.6, distanceMin=3, distanceMax=15, yMinLimit=-5, yMaxLimit=80,
                      xSpeed=10, ySpeed=10, maxOrbitSpeedX=5, maxOrbitSpeedY=5, smoothTime=2)
    pcam.add("PostProcessing", enabled=False, profile="@postfx/photo/Filter1.post")
    psky = pcam.child("SkyCameraPhoto")
    psky_c = psky.add("Camera", enabled=False, fieldOfView=50, nearClipPlane=0.3, farClipPlane=10, depth=-1,
                      clearFlags=1, cullingMask=0)

    # ---- the photo interface ----------------------------------------------------------------------
    pc = ui.screen_canvas(s, "PhotoCanvas", sorting_order=4)
    src = pc.add("AudioSource", playOnAwake=False, volume=0.8)
    pc.add("ButtonSound", Source=src, Clips=["@sounds/ui_click.wav"])
    click = call(pc, CLICK, 0)
    controls = ui.node(pc, "PhotoControls", "stretch", active=False)
    top = ui.panel(controls, "TopBar", "tc", (0, -12), (560, 56), [0.04, 0.05, 0.07, 0.7], pivot=(0.5, 1))
    ui.label(top, "Title", "PHOTO MODE", "ml", (20, 0), (260, 40), 22, ui.WHITE, ui.LEFT, True, pivot=(0, 0.5))
    photo = H.canvas.add("PhotoMode", Camera=cam, PhotoCamera=pcam, SkyCameraPhoto=psky_c, SkyCamera=sky_c,
                         ButtonON=H.scene_ui, ButtonOFF=controls,
                         # the scene's controls go while photo mode is on: nothing but the
                         # photo interface covers the view
                         **{"Filter%d" % (k + 1): "@postfx/photo/Filter%d.post" % (k + 1) for k in range(6)})
    # Leaving thaws the game and brings back the HUD as photo mode found it.
    exit_btn = ui.button(top, "Exit", "DONE", "mr", (-8, 0), (130, 44), [], ui.ORANGE, 20, pivot=(1, 0.5))

    side = ui.node(controls, "Tools", "ml", (16, 0), (170, 380), pivot=(0, 0.5))
    freeze, play = ui.toggle_pair(side, "Freeze", "tl", (0, 0), (170, 52), "FREEZE", "PLAY",
                   [click, call(H.canvas, "PhotoMode.Pause")], [click, call(H.canvas, "PhotoMode.Resume")],
                   DARK_BTN, 18, pivot=(0, 1))
    ui.toggle_pair(side, "Orbit", "tl", (0, -62), (170, 52), "HOLD VIEW", "ORBIT",
                   [click, call(pcam, "PhotoCamera.StopRotate")], [click, call(pcam, "PhotoCamera.StopRotate")],
                   DARK_BTN, 18, pivot=(0, 1))
    ui.button(side, "Filters", "FILTERS", "tl", (0, -124), (170, 52),
              [click, call(H.canvas, "PhotoMode.EnablePostProccesing")], DARK_BTN, 18, pivot=(0, 1))
    ui.label(side, "HeightCaption", "HEIGHT", "tl", (0, -190), (170, 22), 16, ui.DIM, ui.LEFT, pivot=(0, 1))
    ui.slider(side, "Height", "tl", (0, -222), (170, 20), -1, 4, 0.6, [call(pcam, "PhotoCamera.ChangeYoffset",
                                                                          dynamic=True)], pivot=(0, 0.5))
    ui.label(side, "ShiftCaption", "SHIFT", "tl", (0, -246), (170, 22), 16, ui.DIM, ui.LEFT, pivot=(0, 1))
    ui.slider(side, "Shift", "tl", (0, -278), (170, 20), -4, 4, 0, [call(pcam, "PhotoCamera.ChangeDistance",
                                                                        dynamic=True)], pivot=(0, 0.5))
    ui.label(side, "Hint", "drag to turn round the car,\npinch or scroll to zoom", "tl", (0, -300), (190, 44), 14,
             ui.DIM, ui.LEFT, pivot=(0, 1))

    # The game goes on when photo mode ends: the next visit starts at FREEZE.
    exit_btn.get("Button").fields["onClick"] = [click, call(H.canvas, "PhotoMode.PhotoModeOFF"),
                                                set_active(freeze, True), set_active(play, False)]

    # The six filters, shown by FILTERS (which also switches the effect on).
    fp = ui.panel(controls, "FiltersPanel", "bc", (0, 104), (6 * 132 + 16, 64), [0.04, 0.05, 0.07, 0.7],
                  pivot=(0.5, 0), active=False)
    for k, name in enumerate(names):
        ui.button(fp, "Filter%d" % (k + 1), name, "ml", (8 + 132 * k, 0), (124, 48),
                  [click, call(H.canvas, "PhotoMode.FilterSwitchet", k)], [0.14, 0.15, 0.19, 1], 16,
                  pivot=(0, 0.5))
    photo.set(FiltersPanel=fp)

    # Capture: the picture is the whole screen as it is drawn; the address goes below.
    shot = ui.button(controls, "Capture", "", "mr", (-24, 0), (96, 96), [], ui.WHITE, pivot=(1, 0.5))
    ui.panel(shot, "Ring", "mc", (0, 0), (72, 72), [0.85, 0.2, 0.15, 1])
    ui.label(shot, "Label", "SHOT", "bc", (0, -26), (96, 22), 16, ui.WHITE, ui.CENTRE, True, pivot=(0.5, 1))
    address = ui.label(controls, "SavedTo", "", "bc", (0, 16), (1180, 28), 16, ui.WHITE, ui.CENTRE,
                       pivot=(0.5, 0))
    mgr = pc.add("CaptureScreenshotMgr", text1=address.get("Text"))
    shot.get("Button").fields["onClick"] = [click, call(mgr, "CaptureScreenshotMgr.CaptureScreenshot")]

    # The developer's K key: a screenshot of the screen in the data folder's Screenshots/.
    dev = s.entity("DevScreenshots")
    dev.add("screenshotsdev", path="Screenshots/", size=1)

    # The big map: drag to pan, pinch or scroll to zoom, kept over the land.
    map_cam = rig.find("MapCamera")
    if map_cam is not None:
        map_cam.add("ZoomInZoomOut", enabled=False, panSpeed=1.2, zoomSpeed=0.1, minFOV=25, maxFOV=70,
                    Left=-P.HALF * 0.6, Right=P.HALF * 0.6, Bottom=-P.HALF * 0.6, Top=P.HALF * 0.6)
    return pcam_c
