"""kcgen: the library the content generators share (standard library only).

    scene     scene and prefab files: entities, components, references, event bindings
    objects   scene objects from a line each: primitives, meshes, lights, solid boxes,
              trigger volumes, ground
    mesh      generated meshes: lathes, boxes, curves and swept profiles (roads, kerbs),
              extruded footprints (houses), height grids (terrain)
    pictures  pictures drawn from shapes, written as PNG
    ui        canvases (screen HUDs, world-space panels) and their widgets
    anim      animation controllers and clips
    schema    the game's registered component types (kitcar --dump-schema) and checks of
              generated files against them
    output    the folder a generator writes into, and the record of what it wrote

A generator builds documents with these, checks them with a Schema, and writes every
file through one Output. tools/garagegen/ is the garage's generator; its command is
tools/gen_tuning_scene.py.
"""
