"""The game's own list of component types, and checks of generated files against it.

The list comes from the built program (`kitcar --dump-schema`): every registered
component type with its fields (name, type, unit) and operations (name, parameter kinds,
remote). A generator checks what it writes before writing it, so a misspelt type, field
or operation fails the generator instead of the scene load.

The program is found at --game, else $KC_GAME, else $KC_BUILD_DIR/kitcar, else
build/kitcar in the source tree."""
import json
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class SchemaError(Exception):
    pass


def find_game(explicit=None):
    if explicit:
        return explicit
    if os.environ.get("KC_GAME"):
        return os.environ["KC_GAME"]
    build = os.environ.get("KC_BUILD_DIR") or os.path.join(ROOT, "build")
    return os.path.join(build, "kitcar")


def load(game=None):
    """The schema of the program at game (see find_game); SchemaError when it is not built
    or does not answer."""
    path = find_game(game)
    if not os.path.isfile(path) or not os.access(path, os.X_OK):
        raise SchemaError("the game program %s is not built: run ./dev build first, or name the program with "
                          "--game or KC_GAME (the generators ask it for the registered component types)" % path)
    try:
        run = subprocess.run([path, "--dump-schema"], capture_output=True, text=True, timeout=120)
    except (OSError, subprocess.TimeoutExpired) as e:
        raise SchemaError("%s --dump-schema did not run: %s" % (path, e))
    if run.returncode != 0:
        raise SchemaError("%s --dump-schema failed (exit %d): %s" % (path, run.returncode, run.stderr.strip()[-400:]))
    try:
        doc = json.loads(run.stdout)
    except ValueError as e:
        raise SchemaError("%s --dump-schema printed no JSON: %s" % (path, e))
    return Schema(doc)


class TypeSchema:
    def __init__(self, j):
        self.name = j["name"]
        self.fields = {f["name"]: f for f in j.get("fields", [])}
        self.ops = {o["name"]: o for o in j.get("ops", [])}


# Which operation parameters a binding's argument can reach (as the program converts them).
_ARG_FITS = {
    bool: {"bool"},
    int: {"int", "float", "bool"},
    float: {"float", "int"},  # int only for whole numbers, checked below
    str: {"text"},
    list: {"colour"},
}


class Schema:
    def __init__(self, doc):
        if not isinstance(doc, dict) or not isinstance(doc.get("types"), list):
            raise SchemaError("the schema is not {\"types\": [...]}")
        self.types = {t["name"]: TypeSchema(t) for t in doc["types"]}

    def __contains__(self, type_name):
        return type_name in self.types

    def has_operation(self, call):
        """Whether "Type.Operation" names an operation of a registered type."""
        type_name, _, op = call.partition(".")
        t = self.types.get(type_name)
        return t is not None and op in t.ops

    # ---- one entry ------------------------------------------------------------------------

    def field_problems(self, type_name, fields):
        """Field names of a component entry that its type does not have."""
        t = self.types.get(type_name)
        if t is None:
            return []
        return ["%s has no field \"%s\"" % (type_name, f) for f in fields if f not in t.fields]

    def binding_problem(self, b):
        """What is wrong with one event binding {"target", "call", "arg"/"dynamic"}, or None."""
        call = b.get("call", "")
        if "." not in call:
            return None if call == "SetActive" else "entities have no operation \"%s\"" % call
        type_name, op_name = call.split(".", 1)
        t = self.types.get(type_name)
        if t is None:
            return "a binding calls %s of the unknown type %s" % (call, type_name)
        op = t.ops.get(op_name)
        if op is None:
            return "%s has no operation \"%s\"" % (type_name, op_name)
        params = op.get("params", [])
        if len(params) > 1:
            return "%s takes %d arguments and cannot be bound" % (call, len(params))
        if "arg" in b and not b.get("dynamic"):
            arg = b["arg"]
            if not params:
                return "%s takes no argument but is bound with %r" % (call, arg)
            want = params[0]
            fits = _ARG_FITS.get(type(arg), set())
            if want not in fits or (want == "int" and isinstance(arg, float) and not arg.is_integer()):
                return "%s takes %s, not %r" % (call, want, arg)
        return None

    # ---- whole files --------------------------------------------------------------------

    def check_document(self, doc):
        """Problems of a Scene or Prefab (kcgen.scene): component types the program does not
        register, fields their types do not have (also in prefab instances' overrides),
        and event bindings to missing operations or with arguments they cannot take.
        Returns (missing types, other problems), each a sorted list of texts."""
        missing, problems = set(), set()
        for e in doc.walk():
            where = e.path()
            for c in e.components:
                if c.type not in self.types:
                    missing.add(c.type)
                    continue
                problems.update("%s: %s" % (where, p) for p in self.field_problems(c.type, c.fields))
                problems.update("%s: %s.%s: %s" % (where, c.type, f, p)
                                for f, v in c.fields.items() for p in self._bindings_in(v))
            for type_name, fields in (e.overrides or {}).items():
                if type_name not in self.types:
                    missing.add(type_name)
                    continue
                problems.update("%s: %s" % (where, p) for p in self.field_problems(type_name, fields))
        return sorted(missing), sorted(problems)

    def check_controller(self, doc):
        """Problems of an animation controller: curves on "Type.field" of a missing type or
        field, and events calling an operation that no component type has."""
        problems = set()
        ops = {o for t in self.types.values() for o in t.ops}
        for st in doc.get("states", []):
            clip = st.get("clip") or {}
            for c in clip.get("curves", []):
                prop = c.get("property", "")
                if "." in prop:
                    type_name, field = prop.split(".", 1)
                    if type_name not in self.types:
                        problems.add("state %s: a curve on the unknown type %s" % (st.get("name"), type_name))
                    elif field not in self.types[type_name].fields:
                        problems.add("state %s: %s has no field \"%s\"" % (st.get("name"), type_name, field))
            for ev in clip.get("events", []):
                if ev.get("function") not in ops:
                    problems.add("state %s: no component type has the operation \"%s\""
                                 % (st.get("name"), ev.get("function")))
        return sorted(problems)

    def _bindings_in(self, v):
        if isinstance(v, dict):
            if "call" in v and "target" in v:
                p = self.binding_problem(v)
                return [p] if p else []
            return [p for x in v.values() for p in self._bindings_in(x)]
        if isinstance(v, (list, tuple)):
            return [p for x in v for p in self._bindings_in(x)]
        return []

    def checked(self, doc, what, allow_missing=False, log=print):
        """Checks a Scene or Prefab and returns it, or raises SchemaError naming what is
        wrong (at most 30 problems). With allow_missing, components of types the program
        does not register, and bindings to operations it does not have, are dropped with a
        note instead: content can be made ahead of the components it names."""
        missing, problems = self.check_document(doc)
        if missing and not allow_missing:
            raise SchemaError("%s uses component types the game does not register: %s (--allow-missing drops "
                              "them)" % (what, ", ".join(missing)))
        if allow_missing:
            doc.drop_components(lambda t: t in self)
            dropped = doc.drop_bindings(lambda op: op == "SetActive" or self.has_operation(op))
            if missing or dropped:
                log("note: %s: dropped components of missing types: %s; %d bindings to missing operations" %
                    (what, ", ".join(missing) or "none", dropped))
            missing, problems = self.check_document(doc)
        if problems:
            shown = problems[:30] + (["... and %d more" % (len(problems) - 30)] if len(problems) > 30 else [])
            raise SchemaError("%s does not fit the game's component types:\n  %s" % (what, "\n  ".join(shown)))
        return doc
