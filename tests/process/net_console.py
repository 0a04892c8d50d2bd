#!/usr/bin/env python3
"""Two game processes in one room of a kitcar-rooms process, driven through the console.

Each game connects with --rooms, joins the room "Console", sees the other player; one
spawns a car as a networked object, the other sees it, cannot destroy it (the server
refuses, and the car stays on both), and a remote call by name reaches the owner's copy.
"""
import argparse
import json
import os
import select
import subprocess
import sys
import tempfile
import time


class Game:
    def __init__(self, exe, assets, data, rooms):
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        self.p = subprocess.Popen([exe, "--headless", "--console", "--assets", assets, "--data-dir", data,
                                   "--rooms", rooms, "--scene", "DriveTest"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  text=True, bufsize=1, env=env)

    def ask(self, line, ok=True, pump=()):
        """Sends one console line and returns its answer. While it is waited for, the games
        in pump keep running frames: a game only runs frames when told to, and one left
        silent for seconds (while another starts or loads a map, which takes long in the
        sanitizer build) is dropped by the room server as a peer that stopped answering."""
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()
        others = [g for g in pump if g is not self]
        while others and not select.select([self.p.stdout], [], [], 0.05)[0]:
            for g in others:
                g.ask("frames 1")
        answer = self.p.stdout.readline()
        if not answer:
            raise RuntimeError("the game stopped answering at: " + line)
        got = json.loads(answer)
        if got.get("ok") != ok:
            raise RuntimeError(f"{line} -> {answer.strip()}")
        return got

    def log_until(self, games, text):
        """The log lines this game has said (the log command hands out each line once)
        until one holds text, running frames on every game meanwhile."""
        seen = []
        settle(games, lambda: (seen.extend(self.ask("log")["value"]), text in " ".join(seen))[1])
        return " ".join(seen)

    def close(self):
        try:
            self.ask("quit")
        except Exception:
            pass
        self.p.wait(timeout=30)


def settle(games, done, rounds=200, seconds=120):
    """Runs frames on every game until done() holds: packets cross a real socket, so a
    fixed number of frames is no promise on a busy machine. Gives up after at least
    `rounds` rounds and `seconds` of waiting (the sanitizer build's frames are slow)."""
    deadline = time.monotonic() + seconds
    k = 0
    while k < rounds or time.monotonic() < deadline:
        for g in games:
            g.ask("frames 2")
        if done():
            return True
        time.sleep(0.01)
        k += 1
    return done()


def check(cond, what):
    if not cond:
        raise AssertionError(what)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--rooms", required=True)
    ap.add_argument("--assets", required=True)
    args = ap.parse_args()
    server = subprocess.Popen([args.rooms, "--port", "0", "--quiet"], stdout=subprocess.PIPE, text=True)
    games = []
    try:
        line = server.stdout.readline()
        address = line.strip().split("listening on ")[1]
        with tempfile.TemporaryDirectory() as tmp:
            a = Game(args.game, args.assets, os.path.join(tmp, "a"), address)
            b = Game(args.game, args.assets, os.path.join(tmp, "b"), address)
            games = [a, b]
            for g in games:
                st = g.ask("net connect")["value"]
                check(st["state"] == "ConnectedToMaster", st)
            check(a.ask("net join Console")["value"]["isMaster"], "the first in is the master")
            st = b.ask("net join Console")["value"]
            check(len(st["players"]) == 2 and not st["isMaster"], st)
            rooms = b.ask("net rooms")["value"]
            check(rooms == [{"name": "Console", "players": 2, "maxPlayers": 4, "open": True, "visible": True}], rooms)

            car = a.ask("net spawn prefabs/cars/Bison.json 0 1 0")["value"]
            check(settle([b, a], lambda: b.ask("find name " + car.strip("/"))["paths"]),
                  "the car is on the other peer")
            b.ask("net destroy " + car)
            log = b.log_until([b, a], "the room server refused Destroy")
            check("the room server refused Destroy" in log, log)
            check(a.ask("find name " + car.strip("/"))["paths"], "the owner still has its car")
            check(b.ask("find name " + car.strip("/"))["paths"], "and so does the other peer")
            # A call of an operation nobody has: the owner's copy drops it, by name.
            b.ask("net call " + car + " NoSuchCall 1 2.5")
            log = a.log_until([b, a], "unknown operation")
            check("NoSuchCall" in log and "unknown operation" in log, log)
            a.ask("net leave")
            settle([b], lambda: len(b.ask("net status")["value"]["players"]) == 1)
            st = b.ask("net status")["value"]
            check(st["isMaster"] and len(st["players"]) == 1, st)
            check(not b.ask("find name " + car.strip("/"))["paths"], "the leaver's car went with it")
            print("net_console: 1 passed, 0 failed")
    finally:
        for g in games:
            g.close()
        server.terminate()
        server.wait(timeout=10)


if __name__ == "__main__":
    try:
        main()
    except Exception as e:  # noqa: BLE001
        print("net_console: FAILED:", repr(e))
        sys.exit(1)
