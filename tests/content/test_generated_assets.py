"""The committed generated assets are exactly what the generators make from today's code.

Each generator runs into a scratch folder and every file it makes is compared byte for byte
with the committed one. A failure names the files that differ, the generated files that are
not committed, and committed files in the generator's own folders that it no longer makes.
The generators ask the built game for its component types: KC_GAME names the program
(CTest sets it), else build/kitcar."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")


def scratch_dir(name):
    base = os.environ.get("KC_TEST_TMP")
    if base:
        os.makedirs(base, exist_ok=True)
    return tempfile.mkdtemp(prefix=name + "-", dir=base)


def compare(generated_root, manifest, committed_root):
    """(differing, not committed, stale): generated files that differ from the committed
    ones, generated files with no committed copy, and committed files in the manifest's
    folders that the generator did not make. Each a sorted list of paths."""
    differ, missing = [], []
    made = set(manifest["files"])
    for rel in sorted(made):
        committed = os.path.join(committed_root, rel)
        if not os.path.isfile(committed):
            missing.append(rel)
            continue
        with open(os.path.join(generated_root, rel), "rb") as a, open(committed, "rb") as b:
            if a.read() != b.read():
                differ.append(rel)
    stale = []
    for folder in manifest["folders"]:
        top = os.path.join(committed_root, folder)
        for dirpath, _, files in os.walk(top):
            for fn in files:
                rel = os.path.relpath(os.path.join(dirpath, fn), committed_root).replace(os.sep, "/")
                if rel not in made:
                    stale.append(rel)
    return differ, missing, sorted(stale)


def report(differ, missing, stale, command):
    lines = []
    for title, paths in (("differ from the generator's output", differ),
                         ("are generated but not committed", missing),
                         ("are committed in the generator's folders but no longer generated", stale)):
        if paths:
            lines.append("%d files %s:" % (len(paths), title))
            lines += ["  " + p for p in paths[:40]]
            if len(paths) > 40:
                lines.append("  ... and %d more" % (len(paths) - 40))
    lines.append("Run %s and commit the result (or fix the generator)." % command)
    return "\n".join(lines)


class CompareTest(unittest.TestCase):
    """The comparison names every kind of mismatch (a small pair of folders)."""

    def test_names_differing_missing_and_stale_files(self):
        gen, com = scratch_dir("gen"), scratch_dir("committed")
        try:
            files = {"own/same.json": (b"1", b"1"), "own/changed.json": (b"2", b"3"),
                     "own/sub/new.png": (b"4", None), "shared/list.json": (b"5", b"5")}
            for rel, (made, committed) in files.items():
                for root, data in ((gen, made), (com, committed)):
                    if data is not None:
                        os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
                        with open(os.path.join(root, rel), "wb") as f:
                            f.write(data)
            for rel in ("own/sub/old.png", "shared/other.json"):  # not made by the generator
                os.makedirs(os.path.dirname(os.path.join(com, rel)), exist_ok=True)
                with open(os.path.join(com, rel), "wb") as f:
                    f.write(b"x")
            manifest = {"files": list(files), "folders": ["own"]}
            differ, missing, stale = compare(gen, manifest, com)
            self.assertEqual(differ, ["own/changed.json"])
            self.assertEqual(missing, ["own/sub/new.png"])
            self.assertEqual(stale, ["own/sub/old.png"])  # shared/ is not the generator's own
        finally:
            shutil.rmtree(gen)
            shutil.rmtree(com)


def run_generator(test, script, expect):
    """Runs a generator into a scratch folder and compares what it made with the committed
    assets; expect is a file it must make."""
    out = scratch_dir(os.path.splitext(script)[0])
    try:
        manifest_path = os.path.join(out, "manifest.json")
        gen_root = os.path.join(out, "assets")
        cmd = [sys.executable, os.path.join(ROOT, "tools", script), "--assets", ASSETS, "--out", gen_root,
               "--manifest", manifest_path]
        if os.environ.get("KC_GAME"):
            cmd += ["--game", os.environ["KC_GAME"]]
        run = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
        test.assertEqual(run.returncode, 0, "the generator failed:\n" + run.stdout + run.stderr)
        with open(manifest_path, encoding="utf-8") as f:
            manifest = json.load(f)
        test.assertIn(expect, manifest["files"])
        # Nothing is written behind the manifest's back.
        on_disk = sorted(os.path.relpath(os.path.join(d, fn), gen_root).replace(os.sep, "/")
                         for d, _, fs in os.walk(gen_root) for fn in fs)
        test.assertEqual(on_disk, sorted(manifest["files"]))
        differ, missing, stale = compare(gen_root, manifest, ASSETS)
        if differ or missing or stale:
            test.fail(report(differ, missing, stale, "tools/" + script))
    finally:
        shutil.rmtree(out)


class GarageContentTest(unittest.TestCase):
    def test_garage_generator_makes_the_committed_assets(self):
        run_generator(self, "gen_tuning_scene.py", "scenes/TuningScene.json")


class FreeRoamContentTest(unittest.TestCase):
    def test_free_roam_generator_makes_the_committed_assets(self):
        run_generator(self, "gen_freeroam.py", "scenes/FreeRoam.json")


if __name__ == "__main__":
    unittest.main()
