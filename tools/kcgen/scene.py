"""Scene and prefab files: the entity tree, references and event bindings.

A scene is {"entities": [ENTITY, ...]}, a prefab {"root": ENTITY}. An ENTITY holds
id/name/tag/layer/active/position/rotation/scale/components/children; references inside
the file are "#id" (or "#id/Child/Path"), assets "@path/under/assets", and events are
lists of bindings {"target": "#id", "call": "Type.Op", "arg": ...}.

    from kcgen.scene import Scene, call, asset
    s = Scene()
    cam = s.entity("Main Camera", tag="MainCamera", position=[0, 1.6, -6])
    cam.add("Camera", fieldOfView=45)
    btn = s.entity("Next", parent=canvas)
    btn.add("Button", onClick=[call(selector, "CarSelector.Next")])
    out.document("scenes/Garage.json", s)     # out: a kcgen.output.Output

Entities and components get an id only when something refers to them (their `ref`), so
files stay small; ids are unique within the file.
"""
import json
import os
import re


def asset(path):
    """An asset reference: "@path" (the path is under the assets folder)."""
    return path if path.startswith("@") else "@" + path


def ref(x):
    """The "#id" of an entity or component (or a text passed through)."""
    if x is None:
        return None
    if isinstance(x, str):
        return x
    return x.ref


def call(target, op, arg=None, dynamic=False):
    """One event binding: target is an Entity (or "#id"); op is "Type.Operation", or
    "SetActive" for the entity's own active flag. dynamic passes the event's own argument."""
    if isinstance(target, Component):
        target = target.entity  # bindings name the entity; the call names the type
    b = {"target": ref(target), "call": op}
    if dynamic:
        b["dynamic"] = True
    elif arg is not None:
        b["arg"] = arg
    return b


def set_active(target, on):
    return call(target, "SetActive", bool(on))


def _round(v):
    if isinstance(v, float):
        r = round(v, 5)
        return 0.0 if r == 0 else r
    if isinstance(v, (list, tuple)):
        return [_round(x) for x in v]
    if isinstance(v, dict):
        return {k: _round(x) for k, x in v.items()}
    return v


def _resolve(v):
    """Turns Entities and Components inside field values into their "#id"."""
    if isinstance(v, (Entity, Component)):
        return v.ref
    if isinstance(v, (list, tuple)):
        return [_resolve(x) for x in v]
    if isinstance(v, dict):
        return {k: _resolve(x) for k, x in v.items()}
    return v


class Component:
    def __init__(self, entity, type_name, fields, enabled=None, cid=None):
        self.entity = entity
        self.type = type_name
        self.fields = dict(fields)
        self.enabled = enabled
        self._id = cid

    @property
    def ref(self):
        if self._id is None:
            self._id = self.entity.doc._new_id(self.entity.name + "." + self.type)
        return "#" + self._id

    def set(self, **fields):
        self.fields.update(fields)
        return self

    def to_json(self):
        j = {"type": self.type}
        if self._id is not None:
            j["id"] = self._id
        if self.enabled is not None:
            j["enabled"] = self.enabled
        if self.fields:
            j["fields"] = _round(_resolve(self.fields))
        return j


class Entity:
    def __init__(self, doc, name, parent=None, eid=None, tag=None, layer=None, active=True,
                 position=None, rotation=None, scale=None, prefab=None, overrides=None):
        self.doc = doc
        self.name = name
        self.parent = parent
        self._id = eid
        if eid is not None:
            doc._claim(eid)
        self.tag = tag
        self.layer = layer
        self.active = active
        self.position = position
        self.rotation = rotation
        self.scale = scale
        self.prefab = prefab
        self.overrides = overrides or {}
        self.components = []
        self.children = []

    @property
    def ref(self):
        if self._id is None:
            self._id = self.doc._new_id(self.name)
        return "#" + self._id

    def path(self):
        """The entity's path from the scene root, as the console names it."""
        parts = []
        e = self
        while e is not None:
            parts.append(e.name)
            e = e.parent
        return "/" + "/".join(reversed(parts))

    def add(self, type_name, enabled=None, id=None, **fields):
        c = Component(self, type_name, fields, enabled, None)
        if id is not None:
            self.doc._claim(id)
            c._id = id
        self.components.append(c)
        return c

    def get(self, type_name):
        for c in self.components:
            if c.type == type_name:
                return c
        return None

    def child(self, name, **kw):
        return self.doc.entity(name, parent=self, **kw)

    def find(self, name):
        for c in self.children:
            if c.name == name:
                return c
        return None

    def to_json(self):
        j = {}
        if self.prefab is not None:
            j["prefab"] = asset(self.prefab)
        if self._id is not None:
            j["id"] = self._id
        j["name"] = self.name
        if self.tag is not None:
            j["tag"] = self.tag
        if self.layer is not None:
            j["layer"] = self.layer
        if self.active is not True:
            j["active"] = bool(self.active)
        if self.position is not None:
            j["position"] = _round(list(self.position))
        if self.rotation is not None:
            j["rotation"] = _round(list(self.rotation))
        if self.scale is not None:
            s = self.scale
            j["scale"] = _round([s, s, s] if isinstance(s, (int, float)) else list(s))
        if self.overrides:
            j["fields"] = _round(_resolve(self.overrides))
        if self.components:
            j["components"] = [c.to_json() for c in self.components]
        if self.children:
            j["children"] = [c.to_json() for c in self.children]
        return j


class Document:
    """What scenes and prefabs share: the entity tree and the id table."""

    def __init__(self):
        self.roots = []
        self._ids = set()

    def _claim(self, eid):
        if eid in self._ids:
            raise ValueError("the id %r is used twice" % eid)
        self._ids.add(eid)

    def _new_id(self, hint):
        base = re.sub(r"[^A-Za-z0-9_.-]+", "_", hint).strip("_") or "e"
        eid, n = base, 2
        while eid in self._ids:
            eid = "%s_%d" % (base, n)
            n += 1
        self._ids.add(eid)
        return eid

    def entity(self, name, parent=None, id=None, **kw):
        e = Entity(self, name, parent=parent, eid=id, **kw)
        (parent.children if parent is not None else self.roots).append(e)
        return e

    def instance(self, prefab, name, parent=None, id=None, fields=None, **kw):
        """A prefab instance; fields overrides the root's components: {"Type": {...}}."""
        return self.entity(name, parent=parent, id=id, prefab=prefab, overrides=fields, **kw)

    def assign_ids(self):
        """Gives an id to everything that something refers to, before any is written."""
        for e in self.walk():
            _resolve(e.overrides)
            for c in e.components:
                _resolve(c.fields)

    def walk(self):
        stack = list(reversed(self.roots))
        while stack:
            e = stack.pop()
            yield e
            stack.extend(reversed(e.children))

    def entity_count(self):
        return sum(1 for _ in self.walk())

    def duplicate_paths(self):
        """Paths that name more than one entity (the console could reach only the first)."""
        dups = []

        def check(kids, prefix):
            names = [k.name for k in kids]
            dups.extend(prefix + "/" + n for n in sorted(set(names)) if names.count(n) > 1)
            for k in kids:
                check(k.children, prefix + "/" + k.name)

        check(self.roots, "")
        return dups

    def drop_components(self, keep):
        """Removes components (and prefab instances' overrides) whose type keep(type)
        refuses; returns the removed types."""
        removed = set()
        for e in self.walk():
            kept = []
            for c in e.components:
                if keep(c.type):
                    kept.append(c)
                else:
                    removed.add(c.type)
            e.components = kept
            for t in [t for t in e.overrides if not keep(t)]:
                removed.add(t)
                del e.overrides[t]
        return removed

    def drop_bindings(self, keep):
        """Removes event bindings whose call keep(call) refuses ("Type.Op" or "SetActive"),
        wherever they are in component fields and overrides; returns how many went."""
        count = [0]

        def walk(v):
            if isinstance(v, list):
                kept = []
                for x in v:
                    if isinstance(x, dict) and "call" in x and "target" in x and not keep(x["call"]):
                        count[0] += 1
                        continue
                    kept.append(walk(x))
                return kept
            if isinstance(v, dict):
                return {k: walk(x) for k, x in v.items()}
            return v

        for e in self.walk():
            for c in e.components:
                c.fields = walk(c.fields)
            e.overrides = walk(e.overrides)
        return count[0]


class Scene(Document):
    def to_json(self):
        self.assign_ids()
        return {"entities": [e.to_json() for e in self.roots]}

    def write(self, path):
        write_json(path, self.to_json())


class Prefab(Document):
    def to_json(self):
        if len(self.roots) != 1:
            raise ValueError("a prefab has exactly one root entity")
        self.assign_ids()
        return {"root": self.roots[0].to_json()}

    def write(self, path):
        write_json(path, self.to_json())


def json_text(doc, compact=False):
    """The text of a JSON file as the generators write it: indented, with short numeric
    lists (vectors, colours, keys) on one line so that diffs stay readable; or compact."""
    if compact:
        return json.dumps(doc, separators=(",", ":")) + "\n"
    text = json.dumps(doc, indent=1)
    text = re.sub(r"\[\s+([-0-9.eE,\s]+?)\s+\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    return text + "\n"


def write_json(path, doc, compact=False):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json_text(doc, compact))
