#!/usr/bin/env python3
"""Long runs of the game as a process, with its memory watched from outside.

  loads  N   loads the garage and the drive test in turn N times; after the first loads
             have warmed the caches, the resident memory stays flat (a leak of what one
             load builds would add megabytes a load).
  flood  N   sends N console lines as fast as the game takes them: good commands, bad
             ones, unknown words, megabyte lines, values nested past any stack; every line
             gets one JSON answer, the game stays alive and its memory bounded.
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    raise RuntimeError("no VmRSS")


class Game:
    def __init__(self, exe, assets, data):
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        self.p = subprocess.Popen([exe, "--headless", "--console", "--assets", assets, "--data-dir", data],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  text=True, bufsize=1 << 16, env=env)

    def ask(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()
        answer = self.p.stdout.readline()
        if not answer:
            raise AssertionError(f"the game stopped answering at: {line[:80]}")
        return json.loads(answer)

    def quit(self):
        try:
            self.p.stdin.write("quit\n")
            self.p.stdin.flush()
            self.p.wait(timeout=60)
        except Exception:
            self.p.kill()
            self.p.wait()


def loads(game, rounds, slack):
    samples = []
    for i in range(rounds):
        for scene in ("TuningScene", "DriveTest"):
            got = game.ask(f"load {scene}")
            assert got.get("ok"), f"load {scene}: {got}"
        game.ask("frames 2")
        samples.append(resident_mb(game.p.pid))
    warm = max(5, rounds // 10)
    base = max(samples[warm:warm * 2]) if rounds >= warm * 2 else samples[-1]
    peak = max(samples[warm:]) if rounds > warm else samples[-1]
    print(f"{rounds} loads of the garage and the drive test: {samples[0]:.0f} MB after the first, "
          f"{base:.0f} MB once warm, at most {peak:.0f} MB, {samples[-1]:.0f} MB after the last")
    # Flat: what one garage load builds is several megabytes, so a leak of it would show
    # as hundreds over these loads.
    assert peak <= base * 1.10 + slack / 2, f"memory grows with loads: {base:.0f} MB once warm, {peak:.0f} MB at most"


def flood_lines(n, rng):
    deep = "[" * 100000 + "]" * 100000
    mega = "x" * (1 << 20)
    good = ["get /Car position", "get /Car VehicleController.speed", "pref get int Money 5", "frames 1",
            "find tag Player", "log", "help", "tree /Car"]
    bad = ["fly away", "get /Nowhere active", "set /Car Rigidbody.mass 0", "set /Car scale [1e30, 1, 1]",
           "call /Car VehicleController.KillEngine 1e39", "frames -1", "wait 1e30", "\"unclosed",
           "set /Car Rigidbody.mass " + deep, mega, "get /Car " + mega[:100000], "pref set float X nan",
           "material get @materials/none.mat _Color", "drive /Car 9 9 9"]
    for i in range(n):
        r = rng.random()
        yield rng.choice(good) if r < 0.4 else rng.choice(bad)


def flood(game, n, seed, slack):
    rng = random.Random(seed)
    game.ask("load DriveTest")
    game.ask("framelen 0.02")
    before = resident_mb(game.p.pid)
    lines = list(flood_lines(n, rng))
    answers = []
    error = []

    def read():
        try:
            for _ in range(len(lines)):
                a = game.p.stdout.readline()
                if not a:
                    error.append("the game stopped answering")
                    return
                answers.append(len(a))
                json.loads(a)
        except Exception as e:  # a line that is not one JSON object
            error.append(repr(e))

    reader = threading.Thread(target=read)
    reader.start()
    peak = before
    for k, line in enumerate(lines):
        game.p.stdin.write(line + "\n")
        if k % 500 == 0:
            game.p.stdin.flush()
            peak = max(peak, resident_mb(game.p.pid))
    game.p.stdin.flush()
    reader.join()
    assert not error, error[0]
    assert len(answers) == len(lines), f"{len(answers)} answers to {len(lines)} lines"
    after = resident_mb(game.p.pid)
    assert game.ask("get /Car name")["value"] == "Car", "the game went on"
    longest = max(answers)
    print(f"{n} console lines: every one answered (the longest answer {longest} bytes); "
          f"{before:.0f} MB before, at most {peak:.0f} MB, {after:.0f} MB after")
    assert longest < 64 * 1024, f"an answer of {longest} bytes echoes a line whole"
    assert after <= before + slack, f"memory grows with console lines: {before:.0f} MB -> {after:.0f} MB"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("what", choices=["loads", "flood"])
    ap.add_argument("count", type=int)
    ap.add_argument("--game", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--seed", type=int, default=1)
    # The sanitizer build keeps freed memory in quarantine (256 MB): more room there.
    ap.add_argument("--slack-mb", type=float, default=64)
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    data = tempfile.mkdtemp(prefix=a.what + "-", dir=a.work)
    game = Game(a.game, a.assets, data)
    try:
        if a.what == "loads":
            loads(game, a.count, a.slack_mb)
        else:
            flood(game, a.count, a.seed, a.slack_mb)
    except AssertionError as e:
        print(e)
        sys.exit(1)
    finally:
        game.quit()
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
