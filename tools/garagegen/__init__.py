"""The garage's generator: the scene "TuningScene" and everything it uses (the cars'
meshes and materials, the rooms' materials, liveries, plates, decals, category pictures,
room textures, the camera, car, door, trunk, top, pop-up and flame animations) and each
car's driving templates. Built on kcgen; the command is tools/gen_tuning_scene.py.

    cars.py        the catalogue (CARS), materials and the car meshes
    carmesh.py     the body's lofted sections, cabin, tyres and rim lips
    model.py       the entity tree of one car, with every body-kit variant
    rooms.py       showroom, body shop and paint shop
    interface.py   the screens
    tuning_scene.py  the scene and its wiring
    templates.py   the driving templates
    online_templates.py  the networked templates for online rooms and their list
    carcanvas.py   what the templates add for the road: signals, horn, wipers, the car's canvas
    drive.py       the way to the road: the DRIVE button, the location and loading screens
    anims.py       the garage's animation controllers
    art.py         the garage's pictures
"""
from kcgen.schema import SchemaError

from . import activity_parts, anims, art, carcanvas, cars, condition_parts, online_templates, rooms
from .common import SCENE, TURN_SPEED
from .templates import build_templates
from .tuning_scene import build_scene, silent_buttons, update_build_list

# The folders that hold only what this generator writes.
OWNED = ["materials/cars", "materials/garage", "meshes/cars", "textures/garage", "animations/garage", "prefabs/cars"]


class GenerationError(Exception):
    pass


def _checked(schema, doc, what, allow_missing):
    """The document checked against the game's schema (see kcgen.schema.Schema.checked)."""
    try:
        return schema.checked(doc, what, allow_missing)
    except SchemaError as e:
        raise GenerationError(str(e))


def generate(out, assets_root, schema, skip_pictures=False, allow_missing=False):
    """Writes everything through out (a kcgen Output); assets_root is where the current
    build list is read. Raises GenerationError on content the game would refuse."""
    out.own(*OWNED)
    if not skip_pictures:
        art.write_all(out)
    cars.write_materials(out)
    activity_parts.write_materials(out, cars.CARS)
    condition_parts.write_materials(out)
    rooms.write_materials(out)
    cars.write_shared_meshes(out)
    controllers = dict(anims.controllers(TURN_SPEED))
    controllers.update({name: fn() for name, fn in carcanvas.CONTROLLERS.items()})
    controllers.update(condition_parts.controllers())
    for name, doc in controllers.items():
        problems = schema.check_controller(doc)
        if problems:
            raise GenerationError("%s: %s" % (anims.controller_path(name), "; ".join(problems)))
        out.json(anims.controller_path(name), doc)
    scene, cars_h, geoms = build_scene(out)
    _checked(schema, scene, SCENE, allow_missing)
    silent = silent_buttons(scene)
    if silent:
        raise GenerationError("%s: these buttons play no sound: %s" % (SCENE, ", ".join(silent)))
    dups = scene.duplicate_paths()
    if dups:
        raise GenerationError("%s: these paths name more than one object: %s" % (SCENE, ", ".join(dups[:10])))
    out.document("scenes/%s.json" % SCENE, scene)
    for path, prefab in build_templates(geoms).items():
        out.document(path, _checked(schema, prefab, path, allow_missing))
    online_templates.write(out, geoms, lambda path, prefab: _checked(schema, prefab, path, allow_missing))
    update_build_list(assets_root, out)
    return "%s: %d entities, %d cars" % (SCENE, scene.entity_count(), len(cars_h))

