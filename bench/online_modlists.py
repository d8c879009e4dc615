#!/usr/bin/env python3
"""The community listing at N entries, whole processes side by side.

A generated store of N public modlists (summaries of realistic length: a name, a description of
up to 300 characters, an icon, a version, a player name, a game version and 1 to 60 mods, and a
follower tree) is served by `tovrin-devtool fake-cloud --data`; then, each in a process of its
own, with the machine's load before each run:
  - `tovrin-devtool call online_modlists '{}'` in a fresh home: the sign-in, the listing
    downloaded whole and parsed, its cache written, the reply written ("first");
  - the same call again in that home, with the cache file of the first ("cached"; the listing is
    read again in pages, which carry no ETag);
  - the same call against an empty store: the floor of process start and sign-in ("empty store");
  - a plain Python `json.loads` of the very reply the store sent for the listing ("plain parse",
    the parse alone timed inside the process) and the reply's download with `urllib` ("download").
Wall time, CPU time and peak resident memory (from /usr/bin/time) for every run; medians of
the runs, and the goal's line (under 0.5 s and 100 MB at 10,000 entries). The fake keeps the text
of a read until its tree changes, so the wall time is the manager's, not the fake's writing.

Usage: online_modlists.py [DEVTOOL] [--entries N] [--runs N]
"""
import argparse
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
WORDS = ("lantern tidy crates farming hunter iron bronze steel winter summer harbour pottery "
         "wolf bear sailing forge kiln glass herbal cooking trader caravan roads bridges expanded "
         "survival builder creative lore tweak better more quality life").split()


def text(rng, least, most):
    out = []
    while len(" ".join(out)) < rng.randint(least, most):
        out.append(rng.choice(WORDS))
    return " ".join(out)[:most].strip() or "list"


def stamp(seconds):
    return time.strftime("%Y-%m-%dT%H:%M:%S.000Z", time.gmtime(seconds))


def store_tree(entries):
    rng = random.Random(32)
    summaries, followers = {}, {}
    start = 1_640_000_000
    for i in range(entries):
        registry_id = "%032x" % rng.getrandbits(128)
        created = start + rng.randint(0, 60_000_000)
        mods = [{"modId": "%s%s%d" % (rng.choice(WORDS), rng.choice(WORDS), rng.randint(0, 999)),
                 "version": "%d.%d.%d" % (rng.randint(0, 3), rng.randint(0, 20), rng.randint(0, 9))}
                for _ in range(rng.randint(1, 60))]
        uploader = "player%d" % rng.randint(0, entries // 3)
        game = "1.%d.%d" % (rng.randint(18, 21), rng.randint(0, 9))
        content = {"name": text(rng, 8, 60).title(), "description": text(rng, 0, 300),
                   "icon": "nf-md-%s" % rng.choice(WORDS), "iconColor": "#%06x" % rng.getrandbits(24),
                   "version": "%d.%d" % (rng.randint(1, 9), rng.randint(0, 20)),
                   "uploader": uploader, "uploaderName": uploader,
                   "gameVersion": game, "vsVersion": game, "mods": mods}
        summaries[registry_id] = {"content": content, "dateAdded": stamp(created),
                                  "createdAt": stamp(created),
                                  "updatedAt": stamp(created + rng.randint(0, 5_000_000)),
                                  "revision": rng.randint(1, 12)}
        if rng.random() < 0.3:
            followers[registry_id] = {"%028x" % rng.getrandbits(112): True
                                      for _ in range(rng.randint(1, 20))}
    return {"registrySummaries": summaries, "modlistSubscriptions": followers}


class Store:
    """fake-cloud serving `tree` from a data folder, until closed."""

    def __init__(self, devtool, folder, tree):
        os.makedirs(folder)
        for root, value in (("current", tree), ("previous", None)):
            with open(os.path.join(folder, root + ".json"), "w") as out:
                json.dump(value, out)
        self.process = subprocess.Popen([devtool, "fake-cloud", "--data", folder],
                                        stdout=subprocess.PIPE, text=True)
        self.base = self.process.stdout.readline().split()[-1]
        self.variables = dict(self.process.stdout.readline().strip().split("=", 1) for _ in range(7))
        # The pipe stays open unread: the fake drops its request lines while nobody reads them.

    def close(self):
        self.process.terminate()
        self.process.wait()


def run(command, env, stdout=subprocess.DEVNULL):
    """(wall seconds, peak resident MB, CPU seconds, stdout) of one child process. The peak and
    the CPU time come from /usr/bin/time, a small parent: a child forked from this script would
    count the script's own memory (the generated tree) as its peak."""
    with tempfile.NamedTemporaryFile("r") as usage_file:
        started = time.perf_counter()
        child = subprocess.run(["/usr/bin/time", "-f", "%M %U %S", "-o", usage_file.name] + command,
                               env=env, stdout=stdout)
        wall = time.perf_counter() - started
        if child.returncode != 0:
            sys.exit("failed: %s" % " ".join(command))
        peak_kib, user, system = usage_file.read().split()[-3:]
    return wall, int(peak_kib) / 1024, float(user) + float(system), child.stdout


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def fresh_home(scratch, name, store):
    home = os.path.join(scratch, name)
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "TOVRIN_"))}
    env.update(store.variables, HOME=home)
    return env


def listing(devtool, env):
    """(wall, peak MB, CPU seconds, number of entries answered) of one `call online_modlists`."""
    wall, peak, cpu, out = run([devtool, "call", "online_modlists", "{}"], env, subprocess.PIPE)
    rows = json.loads(out.splitlines()[-1]).get("entries")
    return wall, peak, cpu, len(rows) if rows is not None else -1


PLAIN_PARSE = """
import json, sys, time
data = open(sys.argv[1], 'rb').read()
started = time.perf_counter()
value = json.loads(data)
print(time.perf_counter() - started, len(value))
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("devtool", nargs="?", default=os.path.join(HERE, "..", "build", "tovrin-devtool"))
    parser.add_argument("--entries", type=int, default=10_000)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    devtool = os.path.abspath(args.devtool)
    if not os.access(devtool, os.X_OK):
        sys.exit("build it first: make build (missing %s)" % devtool)

    scratch = tempfile.mkdtemp()
    stores = []
    try:
        full = Store(devtool, os.path.join(scratch, "store"), store_tree(args.entries))
        empty = Store(devtool, os.path.join(scratch, "empty"), None)
        stores = [full, empty]
        reply_file = os.path.join(scratch, "reply.json")
        download_started = time.perf_counter()
        with urllib.request.urlopen(full.variables["TOVRIN_CLOUD_DATABASE"] +
                                    "/registrySummaries.json") as reply:
            body = reply.read()
        download = time.perf_counter() - download_started
        with open(reply_file, "wb") as out:
            out.write(body)
        print("%d entries, reply %.1f MB (download %.0f ms), load %s" %
              (args.entries, len(body) / 1e6, download * 1000, load()))

        figures = {name: [] for name in ("first", "cached", "empty store", "plain parse")}
        row = "   %-12s %7.0f ms wall %7.0f ms CPU %7.1f MB  (%s)"
        for i in range(args.runs):
            print("-- run %d, load %s" % (i + 1, load()))
            env = fresh_home(scratch, "home", full)
            for name in ("first", "cached"):
                wall, peak, cpu, rows = listing(devtool, env)
                figures[name].append((wall, cpu, peak))
                print(row % (name, wall * 1000, cpu * 1000, peak, "%d entries" % rows))
            wall, peak, cpu, rows = listing(devtool, fresh_home(scratch, "bare", empty))
            figures["empty store"].append((wall, cpu, peak))
            print(row % ("empty store", wall * 1000, cpu * 1000, peak, "%d entries" % rows))
            wall, peak, cpu, out = run([sys.executable, "-c", PLAIN_PARSE, reply_file], None,
                                       subprocess.PIPE)
            parse, count = out.split()
            figures["plain parse"].append((float(parse), float(parse), peak))
            print(row % ("plain parse", float(parse) * 1000, float(parse) * 1000, peak,
                         "the parse alone; the process %.0f ms, %s entries" % (wall * 1000, count.decode())))

        print("== medians of %d runs (load %s)" % (args.runs, load()))
        for name, rows in figures.items():
            print("   %-12s %7.0f ms wall %7.0f ms CPU %7.1f MB" %
                  (name, statistics.median(r[0] for r in rows) * 1000,
                   statistics.median(r[1] for r in rows) * 1000, statistics.median(r[2] for r in rows)))
        first = figures["first"]
        met = statistics.median(r[0] for r in first) < 0.5 and max(r[2] for r in first) < 100
        print("   goal (first listing under 500 ms and 100 MB at 10,000 entries): %s" %
              ("met" if met else "missed"))
    finally:
        for store in stores:
            store.close()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
