"""The free-roam map's generator: the scene "FreeRoam" and everything it uses (the ground's
chunks and collider, roads, the bridge, water, every zone's merged props, the service and
respawn volumes, the HUD, the big map and its pictures). Built on kcgen; the command is
tools/gen_freeroam.py.

    plan.py     the map's plan: size, water, hills, the road network, named places
    terrain.py  the land's heights, the grid with the roads cut in, the render chunks
    roads.py    road centre lines, height profiles, surfaces, junctions
    props.py    houses, lamps, trees, service stations; where each goes
    world.py    the geometry as scene objects (ground, roads, bridge, water, zones, points)
    hud.py      the HUD "DriveCanvas" and the big map's controls
    scene.py    the scene, its cameras, spawner, volumes and the big map's rig
    online.py   "FreeRoamOnline": the same map made into an online room
    art.py      the pictures
"""
import json
import os

from kcgen.schema import SchemaError

from . import art, nightcity, online, plan, props, roads, terrain, weather
from .scene import SCENE, build_scene, write_materials

OWNED = ["materials/freeroam", "meshes/freeroam", "textures/freeroam"]
CLICK = "ButtonSound.MakeSound"


class GenerationError(Exception):
    pass


def check(schema, doc, what, allow_missing):
    """The document checked against the game's schema (see kcgen.schema.Schema.checked),
    and with no two objects at one console path."""
    try:
        schema.checked(doc, what, allow_missing)
    except SchemaError as e:
        raise GenerationError(str(e))
    dups = doc.duplicate_paths()
    if dups:
        raise GenerationError("%s: these paths name more than one object: %s" % (what, ", ".join(dups[:10])))
    return doc


def silent_buttons(doc):
    """Paths of buttons whose actions play no click."""
    return [e.path() for e in doc.walk()
            if e.get("Button") and not any(a.get("call") == CLICK for a in e.get("Button").fields.get("onClick", []))]


def update_build_list(assets_root, out, scene, after):
    """Puts scene (a name or a list of names) into the build list read from assets_root
    (right after `after`, or at the end), written to out; the other entries keep their order."""
    names = [scene] if isinstance(scene, str) else list(scene)
    path = os.path.join(assets_root, "scenes/build.json")
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError):
        doc = {"scenes": []}
    scenes = [n for n in doc.get("scenes", []) if n not in names]
    at = scenes.index(after) + 1 if after in scenes else len(scenes)
    doc["scenes"] = scenes[:at] + names + scenes[at:]
    out.json("scenes/build.json", doc)


def generate(out, assets_root, schema, allow_missing=False, debug_car=None):
    """Writes everything through out (a kcgen Output); assets_root is where the current
    build list is read. Raises GenerationError on content the game would refuse."""
    out.own(*OWNED)
    network = roads.Network()
    ground = terrain.Ground(network)
    layout = props.Layout(ground, network)
    art.write_static(out)
    raster = art.Raster(ground, network, 512)
    out.bytes(art.TEX + "/ground.png", art.ground_picture(raster))
    out.bytes(art.TEX + "/map.png", art.map_picture(raster, [(h[0], h[1]) for h in layout.houses]))
    for k, (name, road, frac, facing) in enumerate(plan.SPAWNS):
        (x, _, z), _ = network.by_name[road].place(frac, facing)
        out.picture(art.TEX + "/location_%d.png" % k, art.location_picture(raster, x, z, name), alpha=False)
    for k, (name, road, frac, facing) in enumerate(plan.NIGHT_SPAWNS):
        (x, _, z), _ = network.by_name[road].place(frac, facing)
        out.picture(art.TEX + "/location_night_%d.png" % k, art.location_picture(raster, x, z, name), alpha=False)
    write_materials(out)
    weather.write_assets(out)
    nightcity.write_assets(out)
    props_state = layout.rng.getstate()
    scene, world = build_scene(out, ground, network, layout, debug_car)
    complete = CLICK.split(".")[0] in schema
    check(schema, scene, SCENE, allow_missing)
    silent = silent_buttons(scene) if complete else []
    if silent:
        raise GenerationError("%s: these buttons play no sound: %s" % (SCENE, ", ".join(silent)))
    out.document("scenes/%s.json" % SCENE, scene)
    for path, prefab in world.prefabs:
        out.document(path, check(schema, prefab, path, allow_missing))
    for path, doc in world.controllers:
        problems = schema.check_controller(doc)
        if problems:
            raise GenerationError("%s: %s" % (path, "; ".join(problems)))
        out.json(path, doc)
    # The town's corner again, from the same random draws, on its lighter environment.
    layout.rng.setstate(props_state)
    night = nightcity.build(out, ground, network, layout, lambda doc, what: check(schema, doc, what, allow_missing))
    out.document("scenes/%s.json" % nightcity.SCENE, night)
    # The online map: the same map's finished scene, made into a room.
    online_summary = online.write(out, scene, lambda doc, what: check(schema, doc, what, allow_missing))
    update_build_list(assets_root, out, [SCENE, online.SCENE, nightcity.SCENE], "TuningScene")
    summary = "%s: %d entities, %d houses, %d trees, %d lamps, %d zones" % (
        SCENE, scene.entity_count(), len(layout.houses), len(layout.trees), len(layout.lamps),
        sum(1 for _ in world.zone_geo))
    return summary + "\n" + online_summary
