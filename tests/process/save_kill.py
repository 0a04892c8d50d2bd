#!/usr/bin/env python3
"""Save data survives the game being killed.

A purchase in the garage, one frame, kill -9, a restart: the car is still bought and the
money still spent. With --rounds N (the soak run uses 100), each round also kills the game
while it is saving a stream of changes, at a random moment, and checks that the database
passes `PRAGMA integrity_check` and that no change the game had acknowledged (a frame that
ended after it) is lost.
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile


class Game:
    def __init__(self, exe, assets, data):
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        self.p = subprocess.Popen([exe, "--headless", "--console", "--assets", assets, "--data-dir", data],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  text=True, bufsize=1, env=env)

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def ask(self, line):
        self.send(line)
        answer = self.p.stdout.readline()
        if not answer:
            raise RuntimeError("the game stopped answering at: " + line)
        got = json.loads(answer)
        if not got.get("ok"):
            raise RuntimeError(f"{line} -> {answer.strip()}")
        return got

    def kill(self):
        self.p.send_signal(signal.SIGKILL)
        self.p.wait()

    def quit(self):
        try:
            self.send("quit")
            self.p.wait(timeout=30)
        except Exception:
            self.kill()


def integrity(data):
    db = sqlite3.connect(os.path.join(data, "prefs.db"))
    try:
        return db.execute("PRAGMA integrity_check").fetchone()[0]
    finally:
        db.close()


def purchase_round(exe, assets, data):
    g = Game(exe, assets, data)
    money = g.ask("pref get int Money 50000")["value"]
    g.ask("call /GarageManager CarSelector.BuyFunc")
    g.ask("frames 1")  # the purchase's frame has ended: acknowledged
    g.kill()
    check = integrity(data)
    assert check == "ok", check
    g = Game(exe, assets, data)
    try:
        bought = g.ask("pref get int 0CarUnlocked 0")["value"]
        left = g.ask("pref get int Money 50000")["value"]
    finally:
        g.quit()
    assert bought == 1, "the car bought one frame before the kill was lost"
    assert left < money, f"the money spent one frame before the kill came back ({left} >= {money})"


def stream_round(exe, assets, data, rng):
    g = Game(exe, assets, data)
    acked = g.ask("pref get int Counter 0")["value"]
    stop_after = rng.randint(1, 40)
    for k in range(acked + 1, acked + 1 + stop_after):
        # Many keys per frame, so that the kill often lands inside a transaction.
        for n in range(20):
            g.send(f"pref set int Odo{n} {k}")
        g.send(f"pref set int Counter {k}")
        for _ in range(21):
            g.p.stdout.readline()
        g.ask("frames 1")
        acked = k
    # One more frame's changes, killed while they are being handed over or written.
    g.send(f"pref set int Counter {acked + 1}")
    g.send("frames 1")
    if rng.random() < 0.5:
        g.p.stdout.readline()
    g.kill()
    check = integrity(data)
    assert check == "ok", check
    g = Game(exe, assets, data)
    try:
        got = g.ask("pref get int Counter 0")["value"]
        odo = g.ask("pref get int Odo7 0")["value"]
    finally:
        g.quit()
    assert got >= acked, f"an acknowledged change was lost: Counter {got} < {acked}"
    assert odo >= acked, f"an acknowledged change was lost: Odo7 {odo} < {acked}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--rounds", type=int, default=1)
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    rng = random.Random(a.seed)
    for r in range(a.rounds):
        data = tempfile.mkdtemp(prefix="save-kill-", dir=a.work)
        try:
            purchase_round(a.game, a.assets, data)
            stream_round(a.game, a.assets, data, rng)
        except AssertionError as e:
            print(f"round {r + 1}: {e}")
            sys.exit(1)
        finally:
            shutil.rmtree(data, ignore_errors=True)
    print(f"{a.rounds} round(s): nothing acknowledged was lost, every database intact")


if __name__ == "__main__":
    main()
