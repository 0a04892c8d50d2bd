"""What the driving templates carry for the map's activities, and the traffic variants'
own materials.

Every template (the player's car and its traffic variant) gets the rope end the towing
helicopter hooks, "ConnectorB", over the roof above the centre of mass (the car hangs
level under it), and the trailers' tow point, "TowPoint", behind the rear bumper at the
height of a hitch.

A traffic variant wears materials of its own: the paint shop paints the player's
materials in place (body, glass, wheels, neon, plate), so a traffic car that shared them
would show the player's paint on its doors and hood. Its renderers use the copies
`<key>_ai_body.mat`, `_ai_glass`, `_ai_wheel`, `_ai_neon` and the plain traffic plate,
and every slot that holds the body paint gets a RandomColor copier of the controller on
the body, so the random colour covers the whole car (each copier paints the renderer's
own copy of that material)."""
from .cars import MAT_DIR, SHARED_MATERIALS, car_materials, mat

# The materials of a car that the paint shop changes, and their traffic copies.
PAINTED = ("body", "glass", "wheel", "neon")
TRAFFIC_PLATE = "traffic_plate"


def traffic_mat(c, part):
    return "@%s/%s_ai_%s.mat" % (MAT_DIR, c["key"].lower(), part)


def finish(prefab, root, c, g, traffic):
    """The activity points on a template, and a traffic variant's own materials."""
    add_points(root, c, g)
    if traffic:
        own_materials(prefab, c)


def add_points(root, c, g):
    """The helicopter's rope end and the trailers' tow point on a template's root."""
    root.child("ConnectorB", position=[0.0, round(c["roof"] + 0.08, 3), 0.0])
    root.child("TowPoint", position=[0.0, round(c["sill"] + 0.25, 3), round(g["zR"] - 0.25, 3)])


def own_materials(prefab, c):
    """Points every renderer of a traffic variant at its own materials and puts a copier
    of the body's RandomColor on every other body-paint slot."""
    swap = {mat("%s_%s" % (c["key"].lower(), part)): traffic_mat(c, part) for part in PAINTED}
    swap[mat("plate")] = mat(TRAFFIC_PLATE)
    body_paint = traffic_mat(c, "body")
    controller = None
    for e in prefab.walk():
        rc = e.get("RandomColor")
        if rc is not None and rc.fields.get("Controller", True):
            controller = rc
    if controller is None:
        raise ValueError("%s: the traffic variant has no RandomColor controller" % c["key"])
    for e in prefab.walk():
        for comp in list(e.components):
            if comp.type == "MeshRenderer":
                mats = [swap.get(m, m) for m in comp.fields.get("materials", [])]
                comp.fields["materials"] = mats
                for k, m in enumerate(mats):
                    if m == body_paint and not (comp.entity is controller.entity and k == controller.fields["MatIndex"]):
                        e.add("RandomColor", Controller=False, MatIndex=k, script=controller,
                              LiveryTexture=list(controller.fields.get("LiveryTexture", [])))
            elif comp.type == "Projector" and comp.fields.get("material") in swap:
                comp.fields["material"] = swap[comp.fields["material"]]


def write_materials(out, cars):
    """The traffic variants' material files: the catalogue's own look of each car (the
    garage's paint never reaches them) and the plain traffic plate."""
    for c in cars:
        docs = car_materials(c)
        for part in PAINTED:
            out.json("%s/%s_ai_%s.mat" % (MAT_DIR, c["key"].lower(), part), docs[part])
    out.json("%s/%s.mat" % (MAT_DIR, TRAFFIC_PLATE), SHARED_MATERIALS["plate"])
