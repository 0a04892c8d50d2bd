#!/usr/bin/env python3
"""Game processes in one room of the online map "FreeRoamOnline", on a kitcar-rooms process,
driven through the console.

Each player chooses a car, paints it and fits a front bumper in its own save data, then
loads the online map: the room manager brings it into a room (join random, else a new
one) and spawns its networked car. Four players fill one room, and every one of them sees
all four cars, each with its owner's paint and bumper. A fifth player's manager finds no
free room and opens one of its own; asked to join the full room by name, the server
refuses it. When one of the four leaves, its car goes on every peer and the fifth joins:
it sees the three cars with their owners' paint (the buffered calls of a room it was not
in), and the room's weather (the master's forecast sent to the newcomer).
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from net_console import Game, check, settle  # noqa: E402

SCENE = "FreeRoamOnline"
# Per player: car index, body colour, front bumper variant.
CHOICES = [(0, (0.9, 0.1, 0.1), 1), (2, (0.1, 0.8, 0.2), 2), (5, (0.1, 0.2, 0.9), 3), (2, (0.9, 0.8, 0.1), 0),
           (1, (0.6, 0.1, 0.7), 2)]


def cars_of(assets):
    with open(os.path.join(assets, "settings/OnlineVehicleList.json"), encoding="utf-8") as f:
        return json.load(f)["vehicles"]


def bumper_names(assets, car):
    """The front bumper variants of a car's networked template, in list order."""
    with open(os.path.join(assets, "prefabs/online/%s.json" % car), encoding="utf-8") as f:
        root = json.load(f)["root"]
    ids = {}

    def walk(e, path):
        if "id" in e:
            ids["#" + e["id"]] = path
        for k in e.get("children", []):
            walk(k, path + "/" + k["name"])

    walk(root, "")
    tuning = next(c for c in root["components"] if c["type"] == "TuningLoaderOnline")
    return [ids[r] for r in tuning["fields"]["FrontBumpers"]]


class Player(Game):
    def __init__(self, exe, assets, data, rooms, choice, cars, games):
        super().__init__(exe, assets, data, rooms)
        self.car, self.colour, self.bumper = choice
        n = self.car
        # The first answer comes once the game has started: the others run meanwhile.
        self.ask("pref set int CarSelected %d" % n, pump=games)
        self.ask("pref set int SpawnSelected 0")
        for key, v in zip(("RedMat", "GreenMat", "BlueMat"), self.colour):
            self.ask("pref set float %d%s %s" % (n, key, v))
        self.ask("pref set int %dFrontBumperSelected %d" % (n, self.bumper))
        self.model = cars[n]
        self.actor = None

    def enter(self, games):
        self.ask("load " + SCENE, pump=games)
        check(settle(games, lambda: self.ask("net status")["value"]["state"] == "InRoom"), "in a room")
        self.actor = self.ask("net status")["value"]["self"]

    def room(self):
        return self.ask("net status")["value"]["room"]

    def cars(self):
        return self.ask("find component VehicleNetworkSync")["paths"]

    def owner(self, path):
        return self.ask("get %s NetworkView.ownerActor" % path)["value"]

    def colour_of(self, path):
        return self.ask("material get %s/Body[0] _Color" % path)["value"]


def sees_everyone(viewer, players, assets):
    """Whether viewer sees exactly the cars of players, each with its owner's paint and
    front bumper."""
    paths = viewer.cars()
    if len(paths) != len(players):
        return False
    by_actor = {p.actor: p for p in players}
    for path in paths:
        p = by_actor.get(viewer.owner(path))
        if p is None:
            return False
        c = viewer.colour_of(path)
        if any(abs(a - b) > 0.01 for a, b in zip(c[:3], p.colour)):
            return False
        for k, part in enumerate(bumper_names(assets, p.model)):
            # A car still being built (or just gone) has no such part yet: not seen yet.
            try:
                if viewer.ask("get %s%s activeSelf" % (path, part))["value"] != (k == p.bumper):
                    return False
            except RuntimeError:
                return False
    return True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--rooms", required=True)
    ap.add_argument("--assets", required=True)
    args = ap.parse_args()
    cars = cars_of(args.assets)
    server = subprocess.Popen([args.rooms, "--port", "0", "--quiet"], stdout=subprocess.PIPE, text=True)
    games = []
    try:
        address = server.stdout.readline().strip().split("listening on ")[1]
        with tempfile.TemporaryDirectory() as tmp:
            four = []
            for k in range(4):
                p = Player(args.game, args.assets, os.path.join(tmp, "p%d" % k), address, CHOICES[k], cars, games)
                games.append(p)
                four.append(p)
                p.enter(games)
            room = four[0].room()
            check(all(p.room() == room for p in four), [p.room() for p in four])
            check(room.startswith("New Room "), room)
            for p in four:
                check(settle(games, lambda p=p: sees_everyone(p, four, args.assets)),
                      "player %d sees the four cars with their paint and parts" % p.actor)

            # The fifth finds the room full: its manager opens a room of its own, and the
            # server refuses it the full room by name.
            fifth = Player(args.game, args.assets, os.path.join(tmp, "p4"), address, CHOICES[4], cars, games)
            games.append(fifth)
            fifth.enter(games)
            check(fifth.room() != room, "the fifth is in a room of its own")
            listed = {r["name"]: r for r in fifth.ask("net rooms")["value"]}
            check(listed[room]["players"] == 4 and listed[room]["maxPlayers"] == 4, listed)
            fifth.ask("net leave")
            fifth.ask('net join "%s"' % room, ok=False)
            log = fifth.log_until(games, "Game full")
            check("Game full" in log, log)

            # One leaves: its car goes everywhere; the fifth takes the place and sees the
            # others' paint and parts, and gets the room's weather.
            gone = four.pop()
            gone.ask("net leave")
            for p in four:
                check(settle(games, lambda p=p: len(p.cars()) == 3), "the leaver's car went")
            fifth.ask('net join "%s"' % room)
            check(settle(games, lambda: sees_everyone(fifth, four, args.assets)),
                  "the newcomer sees the cars of the room with their owners' paint and parts")
            weather = "/WeatherManager RandomWeatherGeneratorOnline.forecastTypes"
            master = four[0]
            check(settle(games, lambda: fifth.ask("get " + weather)["value"] == master.ask("get " + weather)["value"]),
                  "the newcomer has the master's forecast")
            print("online_room: 1 passed, 0 failed")
    finally:
        for g in games:
            g.close()
        server.terminate()
        server.wait(timeout=10)


if __name__ == "__main__":
    try:
        main()
    except Exception as e:  # noqa: BLE001
        print("online_room: FAILED:", repr(e))
        sys.exit(1)
