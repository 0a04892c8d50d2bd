#!/usr/bin/env python3
"""Fails when a file under src/platform includes a header of a game subsystem."""
import pathlib, re, sys

GAME = ("garage", "appearance", "driving", "environment", "online", "photo", "props", "shell", "app")
root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
pat = re.compile(r'#\s*include\s*[<"](' + "|".join(GAME) + r')/')
bad = []
for f in sorted((root / "platform").rglob("*")):
    if f.suffix in (".h", ".cpp", ".hpp"):
        for n, line in enumerate(f.read_text(errors="replace").splitlines(), 1):
            if pat.search(line):
                bad.append(f"{f}:{n}: {line.strip()}")
if bad:
    print("platform code includes game headers:\n" + "\n".join(bad))
    sys.exit(1)
print("layering ok")
