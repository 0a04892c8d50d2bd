"""What the weather and the water need on each car template: the wheels' spray and
`WetWheels` (the player's cars: the weather switches it through the car spawner), the
grip that falls on a wet road (`WetRoadGrip`), and floating (`FloatObjectScript`): the
level probe that the water-level zones react to (tagged "ChangeWaterLvl", at roof height,
so that it stays out of the water while the car floats) and the message shown once the
engine has drowned."""
from kcgen import ui
from kcgen.scene import asset

from freeroamgen import plan

SPRAY = asset("materials/garage/spray.mat")


def add(root, c, player):
    """Adds the weather's and the water's parts to the car template's root."""
    root.add("WetRoadGrip", wetGrip=0.7)
    probe = root.child("WaterLevelProbe", tag="ChangeWaterLvl", layer="Ignore Raycast",
                       position=[0, round(c["roof"] + 0.2, 3), 0])
    probe.add("SphereCollider", isTrigger=True, radius=0.3)
    message = None
    if player:
        canvas = root.find("CarCanvas")
        message = ui.panel(canvas, "EngineDamage", "tc", (0, -160), (460, 64), [0.45, 0.06, 0.05, 0.9],
                           active=False, pivot=(0.5, 1))
        ui.label(message, "Text", "THE ENGINE IS FLOODED", "mc", (0, 0), (440, 40), 24, ui.WHITE, ui.CENTRE, True)
    root.add("FloatObjectScript", waterLevel=plan.SEA, **({"engineDamageText": message} if message else {}))
    if not player:
        return
    spray = root.child("WheelSpray")
    emitters = []
    for corner in ("FL", "FR", "RL", "RR"):
        pivot = root.find("Wheel_" + corner)
        x, _, z = pivot.position
        # Behind each tyre, thrown back and up.
        e = spray.child("Spray" + corner, position=[round(x, 3), 0.15, round(z - c["R"] - 0.1, 3)],
                        rotation=[-25, 180, 0])
        emitters.append(e.add("ParticleSystem", materials=[SPRAY], duration=2, loop=True, playOnAwake=False,
                              startLifetime=0.5, startSpeed=4.5, startSize=0.55, maxParticles=40,
                              rateOverTime=70, shapeAngle=22, shapeRadius=0.15, simulationSpace=1,
                              gravityModifier=0.6, startColor=[0.85, 0.88, 0.9, 0.5]))
    root.add("WetWheels", SplashEffect=spray, WheelSplash=emitters, speedThreshold=30)
