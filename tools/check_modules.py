#!/usr/bin/env python3
"""Checks the module graph three ways and fails on any disagreement:

* the graph the build declares (modules.json, written by cmake/Modules.cmake) and the one
  drawn in docs/ARCHITECTURE.md under "## The module graph" are the same;
* every #include of a module header in src/ names the including module itself or a module
  it declares directly (the build lets through what a used module exposes; this keeps the
  declarations honest);
* no platform module uses a game module.
"""
import argparse
import json
import pathlib
import re
import sys


def doc_graph(doc):
    text = doc.read_text()
    m = re.search(r"^## The module graph\n(.*?)^## ", text, re.S | re.M)
    if not m:
        sys.exit(f"{doc}: no '## The module graph' section")
    block = re.search(r"```\n(.*?)```", m.group(1), re.S)
    if not block:
        sys.exit(f"{doc}: the module graph section has no ``` block")
    graph = {}
    for line in block.group(1).splitlines():
        if not line.strip():
            continue
        name, _, uses = line.partition(":")
        uses = uses.split("#")[0].strip()
        graph[name.strip()] = [] if uses in ("", "-") else uses.split()
    return graph


def module_dirs(graph_json):
    dirs = {}
    for name, info in graph_json.items():
        dirs[name] = f"platform/{name}" if info["kind"] == "platform" else name
    return dirs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--graph", required=True)
    ap.add_argument("--doc", required=True)
    ap.add_argument("--src", required=True)
    a = ap.parse_args()
    built = json.loads(pathlib.Path(a.graph).read_text())
    drawn = doc_graph(pathlib.Path(a.doc))
    errors = []

    for name in sorted(set(built) | set(drawn)):
        b = sorted(built.get(name, {}).get("uses", [])) if name in built else None
        d = sorted(drawn.get(name, [])) if name in drawn else None
        if b is None:
            errors.append(f"docs draw module {name}, which the build does not declare")
        elif d is None:
            errors.append(f"the build declares module {name}, which the docs do not draw")
        elif b != d:
            errors.append(f"module {name}: the build says it uses {b}, the docs say {d}")

    dirs = module_dirs(built)
    by_dir = {v: k for k, v in dirs.items()}
    inc = re.compile(r'^\s*#\s*include\s*"((?:platform/)?[a-z_]+)/', re.M)
    src = pathlib.Path(a.src)
    for name, d in dirs.items():
        allowed = {d} | {dirs[u] for u in built[name]["uses"]}
        if built[name]["kind"] == "platform":
            for u in built[name]["uses"]:
                if built[u]["kind"] != "platform":
                    errors.append(f"platform module {name} uses the game module {u}")
        for f in sorted((src / d).rglob("*")):
            if f.suffix not in (".h", ".cpp"):
                continue
            for lineno, line in enumerate(f.read_text(errors="replace").splitlines(), 1):
                m = inc.match(line)
                if not m:
                    continue
                target = m.group(1)
                if target in by_dir and target not in allowed:
                    errors.append(f"{f.relative_to(src)}:{lineno}: includes {target}, "
                                  f"which module {name} does not declare")
    if errors:
        print("\n".join(errors))
        sys.exit(1)
    print(f"module graph ok ({len(built)} modules)")


if __name__ == "__main__":
    main()
