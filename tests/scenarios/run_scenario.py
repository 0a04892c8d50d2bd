#!/usr/bin/env python3
"""Runs a console script (.kcs) against the real game and checks every answer.

A line is one console command, optionally followed by what its answer must be:

    load Demo
    get /Timer DemoDelayedCall.Fired      => {"value": false}
    log                                   => ~ "demo: delayed call fired"
    get /Nowhere active                   => error
    get /Nowhere active                   => error ~ "no object"

  => JSON          the answer holds these keys with these values (objects compared
                   key by key, recursively; anything else must be equal; numbers to 1e-4)
  => ~ "TEXT"      the answer's text contains TEXT
  => near TOL JSON  as => JSON, with every number within TOL (a car that settled
                   on its wheels, a camera that eased into place)
  => error [~ "TEXT"]   the command fails (and its error contains TEXT)
  (nothing)        the command must answer {"ok": true, ...}

A line "restart" ends the game there (as quitting it would) and starts it again on the
same data folder, so a script can check what a new run finds; it has no answer.

Lines starting with # are comments. The game runs headless with a fresh data folder.
"""
import argparse, json, os, shutil, subprocess, sys


def matches(want, got, tol=None):
    if isinstance(want, dict):
        return isinstance(got, dict) and all(k in got and matches(v, got[k], tol) for k, v in want.items())
    if isinstance(want, list):
        return isinstance(got, list) and len(want) == len(got) and all(matches(a, b, tol) for a, b in zip(want, got))
    if isinstance(want, (int, float)) and not isinstance(want, bool) and isinstance(got, (int, float)) \
            and not isinstance(got, bool):
        return abs(want - got) <= (1e-4 * max(1.0, abs(want)) if tol is None else tol)
    return want == got


def parse(path):
    steps = []
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            cmd, sep, expect = line.partition("=>")
            steps.append((n, cmd.strip(), expect.strip() if sep else None))
    return steps


def check(expect, answer):
    """Returns None when the answer is as expected, else why not."""
    try:
        got = json.loads(answer)
    except ValueError:
        return "the answer is not JSON"
    if expect is None:
        return None if got.get("ok") is True else "expected ok, got " + answer
    if expect.startswith("error"):
        if got.get("ok") is not False:
            return "expected an error, got " + answer
        rest = expect[len("error"):].strip()
        if rest.startswith("~"):
            text = json.loads(rest[1:].strip())
            if text not in got.get("error", ""):
                return "expected the error to contain %r, got %s" % (text, answer)
        return None
    if expect.startswith("~"):
        text = json.loads(expect[1:].strip())
        return None if text in answer else "expected the answer to contain %r, got %s" % (text, answer)
    tol = None
    if expect.startswith("near "):
        tol_text, _, expect = expect[len("near "):].strip().partition(" ")
        tol = float(tol_text)
    want = json.loads(expect)
    if isinstance(want, dict) and "ok" not in want and got.get("ok") is not True:
        return "expected ok, got " + answer
    return None if matches(want, got, tol) else "expected %s, got %s" % (expect, answer)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--script", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--timeout", type=float, default=240)
    ap.add_argument("--assets", help="the assets folder (default: the one the game was built with)")
    args = ap.parse_args()

    steps = parse(args.script)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"),
               SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    extra = ["--assets", args.assets] if args.assets else []
    runs, current = [], []
    for step in steps:
        if step[1] == "restart":
            runs.append(current)
            current = []
        else:
            current.append(step)
    runs.append(current)
    failures = []
    stderr = ""
    for k, run in enumerate(runs):
        commands = os.path.join(args.work, "commands%d.kcs" % k)
        with open(commands, "w", encoding="utf-8") as f:
            for _, cmd, _ in run:
                f.write(cmd + "\n")
        proc = subprocess.run([args.game, "--headless", "--script", commands, "--seed", "1",
                               "--data-dir", os.path.join(args.work, "data")] + extra,
                              capture_output=True, text=True, timeout=args.timeout, env=env)
        stderr = proc.stderr
        answers = [l for l in proc.stdout.splitlines() if l.strip()]
        for i, (n, cmd, expect) in enumerate(run):
            if i >= len(answers):
                failures.append("line %d: %s: no answer (the game stopped, exit code %d)" % (n, cmd, proc.returncode))
                break
            why = check(expect, answers[i])
            if why:
                failures.append("line %d: %s: %s" % (n, cmd, why))
        if proc.returncode != 0:
            failures.append("the game exited with code %d" % proc.returncode)
        if failures:
            break
    if failures:
        print("\n".join(failures))
        print("--- game log (last 40 lines) ---")
        print("\n".join(stderr.splitlines()[-40:]))
        return 1
    print("%s: %d commands, all as expected" % (os.path.basename(args.script), len(steps)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
