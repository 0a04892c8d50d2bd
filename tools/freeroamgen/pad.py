"""The game pad's buttons on the map (GamepadButtons): Start opens the pause menu, Y
switches the lights (as the HUD's LIGHTS buttons do, so they show the state), B sounds the
horn while held, Back lifts the chase camera for a high view and brings it down again. The
triggers, the left stick and the hand brake (X) are the car's own; the menus are walked
with the direction pad and A."""
from kcgen.scene import call


def build_pad_buttons(s, H, spawner, cam):
    """H: the HUD's handles; spawner and cam: the CarSpawner's and the driving camera's
    entities."""
    controls = H.scene_ui
    on, off = controls.find("LightsOn"), controls.find("LightsOff")
    menu = controls.find("Menu")

    def clicks(button):
        return list(button.get("Button").fields["onClick"])

    pad = s.entity("PadButtons")
    pad.add("GamepadButtons", bindings=[
        {"button": "Start", "onPress": clicks(menu)},
        {"button": "Y", "onPress": clicks(on), "onPressAgain": clicks(off)},
        {"button": "B", "onPress": [call(spawner, "CarSpawner.playHorn")],
         "onRelease": [call(spawner, "CarSpawner.StopHorn")]},
        {"button": "Back", "onPress": [call(cam, "ChaseCamera.SetHeight", 4.5)],
         "onPressAgain": [call(cam, "ChaseCamera.SetHeight", 2.2)]},
    ])
    return pad
