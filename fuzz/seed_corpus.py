#!/usr/bin/env python3
"""Seeds each fuzz target's corpus from the game's own data: scenes, prefabs, pictures,
fonts, sounds, meshes and the scenario scripts' console lines, plus a few save-data
records. Files already in a corpus stay (the fuzzer's finds are kept between runs); seeds
are written under a name of their own each time, so a changed asset reaches the corpus."""
import argparse
import glob
import hashlib
import json
import os
import struct

# Seeds larger than this are cut or left out: the fuzzer mutates small inputs faster.
MAX_SEED = 256 * 1024


def put(out, target, data):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    name = "seed-" + hashlib.sha1(data).hexdigest()[:16]
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        with open(path, "wb") as f:
            f.write(data)


def files(root, pattern):
    return sorted(glob.glob(os.path.join(root, pattern), recursive=True))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def font_files(assets):
    # The game's fonts name system files ({"system": "DejaVuSans.ttf"}).
    out = []
    for f in files(assets, "fonts/*.font"):
        try:
            name = json.loads(read(f)).get("system", "")
        except ValueError:
            continue
        for folder in ("/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF"):
            p = os.path.join(folder, name)
            if os.path.isfile(p):
                out.append(p)
                break
    out += files(assets, "fonts/*.ttf")
    return out


def console_chunks(scenarios):
    """Each script's commands without the expected answers, eight lines a seed."""
    for script in files(scenarios, "*.kcs"):
        lines = []
        for line in read(script).decode("utf-8", "replace").splitlines():
            line = line.split("=>")[0].strip()
            if line and not line.startswith("#") and not line.startswith("quit"):
                lines.append(line)
        for i in range(0, len(lines), 8):
            yield "\n".join(lines[i:i + 8]).encode()


def save_records():
    """Records as fuzz_save reads them: a key byte (type in the top two bits), a value."""
    f = lambda key, v: bytes([key & 0x3F]) + struct.pack("<f", v)
    i = lambda key, v: bytes([0x40 | (key & 0x3F)]) + struct.pack("<i", v)
    s = lambda key, t: bytes([0xC0 | (key & 0x3F), len(t)]) + t
    yield f(0, 0.5) + f(3, 0.95) + f(13, 1.0)
    yield f(0, float("nan")) + f(1, float("inf")) + f(2, -1e38) + f(13, 1e38)
    yield i(5, 2) + i(18, 7) + s(19, b"KRVT") + i(20, 1)
    yield s(19, b"\xc5\xbdILINA-\xc3\xa4\xc3\xb4\xc3\xba") + i(62, -5) + i(63, 1)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--scenarios", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    for p in files(a.assets, "scenes/*.json"):
        if os.path.getsize(p) <= MAX_SEED:
            put(a.out, "fuzz_scene", read(p))
    put(a.out, "fuzz_scene", b'{"entities": [{"name": "A", "children": [{"prefab": "@prefabs/cars/Piccolo.json"}]}]}')
    for p in files(a.assets, "prefabs/**/*.json"):
        if os.path.getsize(p) <= MAX_SEED:
            put(a.out, "fuzz_prefab", read(p))
    for p in files(a.assets, "**/*.png"):
        put(a.out, "fuzz_png", read(p)[:MAX_SEED])
    for p in font_files(a.assets):
        put(a.out, "fuzz_ttf", read(p))
    for p in files(a.assets, "sounds/**/*.wav"):
        put(a.out, "fuzz_wav", read(p)[:16384])  # the header and the start of the samples
    for p in files(a.assets, "meshes/**/*"):
        if os.path.isfile(p) and os.path.getsize(p) <= 64 * 1024:
            put(a.out, "fuzz_mesh", read(p))
    put(a.out, "fuzz_mesh", b"v 0 0 0\nv 1 0 0\nv 0 0 1\nvt 0 0\nvn 0 1 0\nf 1/1/1 2/1/1 3/1/1\n")
    for chunk in console_chunks(a.scenarios):
        put(a.out, "fuzz_console", chunk)
    for record in save_records():
        put(a.out, "fuzz_save", record)


if __name__ == "__main__":
    main()
