"""What every part of the garage's generator names: the scene, the turntable's speed, and
the asset folders of its pictures, room materials and sounds."""
from kcgen.scene import asset

SCENE = "TuningScene"
TURN_SPEED = 0.15  # degrees per frame on the showroom turntable
TEX = "textures/garage"


def tex(name):
    return asset("%s/%s.png" % (TEX, name))


def gmat(name):
    return asset("materials/garage/%s.mat" % name)


def sound(name):
    return asset("sounds/%s.wav" % name)
