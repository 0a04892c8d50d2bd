#!/usr/bin/env python3
"""Generates the free-roam map "FreeRoam" and everything it uses: the ground, roads, bridge,
water, the zones' props, the HUD, the big map, their meshes, materials and pictures.
Standard library only.

    tools/gen_freeroam.py [--out DIR] [--assets DIR] [--game PROGRAM] [--allow-missing]
                          [--manifest FILE]

Writes under the output folder (default: the assets folder): scenes/FreeRoam.json and
scenes/NightCity.json (put in scenes/build.json after "TuningScene"; the list is read from
the assets folder), postfx/freeroam/,
meshes/freeroam/, materials/freeroam/, textures/freeroam/.

Component types, their fields and the operations that buttons call are checked against
the built game's own list (`kitcar --dump-schema`; the program is --game, else $KC_GAME,
else build/kitcar). --allow-missing drops components of types the game does not register,
and the bindings that call them, with a note, instead of failing. --manifest writes the
list of files made and of the folders that hold only them (the content test reads it).
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import freeroamgen  # noqa: E402
from kcgen import schema as kschema  # noqa: E402
from kcgen.output import Output  # noqa: E402

ROOT = os.path.dirname(HERE)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"), help="the assets folder (build list read here)")
    ap.add_argument("--out", help="write here instead of the assets folder")
    ap.add_argument("--game", help="the built game program to ask for its component types")
    ap.add_argument("--allow-missing", action="store_true")
    ap.add_argument("--debug-car", type=int, help="put car N at the first spawn point (for looking round)")
    ap.add_argument("--manifest", help="write the list of generated files and owned folders here (JSON)")
    args = ap.parse_args()
    try:
        schema = kschema.load(args.game)
    except kschema.SchemaError as e:
        sys.exit("gen_freeroam: %s" % e)
    out = Output(args.out or args.assets)
    try:
        summary = freeroamgen.generate(out, args.assets, schema, args.allow_missing, args.debug_car)
    except freeroamgen.GenerationError as e:
        sys.exit("gen_freeroam: %s" % e)
    if args.manifest:
        out.write_manifest(args.manifest)
    print(summary)


if __name__ == "__main__":
    main()
