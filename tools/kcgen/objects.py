"""Scene objects from a line each: rendered primitives and meshes, groups, lights, solid
boxes with colliders, ground with its collider, and where an object looks.

Primitives are the renderer's built-in "Cube", "Sphere", "Cylinder", "Quad" (and
"Plane"); a Cylinder is 2 units tall along y, 1 across, hence the halved lengths below.
Every helper returns the entity it made."""
import math

from .scene import asset

# Light.type
SPOT, DIRECTIONAL, POINT = 0, 1, 2


def look_euler(frm, to):
    """Euler degrees [pitch, yaw, 0] that turn +z from frm towards to."""
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    ln = math.sqrt(dx * dx + dy * dy + dz * dz)
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.asin(-dy / ln))
    return [round(pitch, 3), round(yaw, 3), 0.0]


def render(e, materials, mesh=None, primitive=None, shadows=1, receive=True):
    """A MeshRenderer on e: a mesh asset or a primitive; shadows is the casting mode
    (0 off, 1 on, 2 two-sided)."""
    f = {"materials": materials if isinstance(materials, list) else [materials]}
    if mesh:
        f["mesh"] = mesh
    else:
        f["primitive"] = primitive
    if shadows != 1:
        f["shadowCastingMode"] = shadows
    if not receive:
        f["receiveShadows"] = False
    e.add("MeshRenderer", **f)
    return e


def prim(parent, name, primitive, material, pos=(0, 0, 0), size=(1, 1, 1), rot=None, shadows=1, active=True):
    e = parent.child(name, position=list(pos), scale=list(size), rotation=list(rot) if rot else None,
                     active=active)
    return render(e, material, primitive=primitive, shadows=shadows)


def box(parent, name, material, center, size, rot=None, **kw):
    return prim(parent, name, "Cube", material, center, size, rot, **kw)


def cyl_x(parent, name, material, center, diameter, length, **kw):
    """A cylinder lying along the x axis."""
    return prim(parent, name, "Cylinder", material, center, (diameter, length / 2, diameter), (0, 0, 90), **kw)


def cyl_y(parent, name, material, center, diameter, length, **kw):
    """A cylinder standing up (posts, poles, trunks)."""
    return prim(parent, name, "Cylinder", material, center, (diameter, length / 2, diameter), None, **kw)


def cyl_z(parent, name, material, center, diameter, length, **kw):
    """A cylinder lying along the z axis."""
    return prim(parent, name, "Cylinder", material, center, (diameter, length / 2, diameter), (90, 0, 0), **kw)


def mesh_object(parent, name, mesh, material, pos=(0, 0, 0), rot=None, two_sided=False, active=True):
    e = parent.child(name, position=list(pos), rotation=list(rot) if rot else None, active=active)
    return render(e, material, mesh=mesh, shadows=2 if two_sided else 1)


def group(parent, name, pos=None, rot=None, active=True):
    return parent.child(name, position=list(pos) if pos else None, rotation=list(rot) if rot else None,
                        active=active)


def point_light(parent, name, pos, color, intensity, rng, active=True):
    e = parent.child(name, position=list(pos), active=active)
    e.add("Light", type=POINT, color=list(color) + [1], intensity=intensity, range=rng)
    return e


def spot_light(parent, name, pos, target, color, intensity, rng, angle):
    """A spot light at pos shining at target."""
    e = parent.child(name, position=list(pos), rotation=look_euler(pos, target))
    e.add("Light", type=SPOT, color=list(color) + [1], intensity=intensity, range=rng, spotAngle=angle)
    return e


def solid_box(parent, name, material, center, size, rot=None, shadows=1):
    """A box the car collides with (a house, a wall, a crate): the rendered cube and a
    BoxCollider of the same size (the collider is in the scaled entity's units)."""
    e = box(parent, name, material, center, size, rot, shadows=shadows)
    e.add("BoxCollider", size=[1, 1, 1])
    return e


def trigger_box(parent, name, center, size, layer=None, active=True):
    """An invisible trigger volume (zones, service points): a BoxCollider marked trigger."""
    e = parent.child(name, position=list(center), layer=layer, active=active)
    e.add("BoxCollider", isTrigger=True, size=list(size))
    return e


def ground(parent, name, material, mesh, heights, samples_x, samples_z, spacing, pos=(0, 0, 0), layer=None):
    """Terrain: the mesh made by kcgen.mesh.heightfield from the same heights, and the
    TerrainCollider that the car drives on."""
    e = parent.child(name, position=list(pos), layer=layer)
    render(e, material, mesh=asset(mesh))
    e.add("TerrainCollider", samplesX=samples_x, samplesZ=samples_z, spacing=list(spacing),
          heights=[round(h, 4) for h in heights])
    return e
