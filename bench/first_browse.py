#!/usr/bin/env python3
"""The first `browse_mods` of a process and the catalogue download, whole processes side by side.

Starts `tovrin-devtool fake-moddb --generate 20000` and, in a fresh home whose Mod DB points at it,
runs `tovrin-devtool call browse_mods` so that the catalogue is downloaded and cached. Then, in
turn for a few rounds: a devtool call doing nothing (`app_info`), the first browse of a new process
over that cache file (read, converted, lower-cased, one page), Python's `json.load` of the same
file, and a browse with `refresh` true (the download again, the cache file replaced). Each figure
is the wall time and the peak resident memory (ru_maxrss of that process), with the load average
beside it. A measurement, not a test: nothing here fails.

Usage: first_browse.py [DEVTOOL] [--rounds N] [--mods N]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def load():
    with open("/proc/loadavg") as average:
        return " ".join(average.read().split()[:3])


def measured(command, env):
    """Wall seconds and peak resident MiB of one process."""
    started = time.monotonic()
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.monotonic() - started
    if status != 0:
        raise SystemExit("%s failed (%d)" % (command[0], status))
    return seconds, usage.ru_maxrss / 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("devtool", nargs="?", default=os.path.join(HERE, "..", "build", "tovrin-devtool"))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--mods", type=int, default=20000)
    args = parser.parse_args()

    root = tempfile.mkdtemp(prefix="tovrin-bench-first-browse-")
    fake = subprocess.Popen([args.devtool, "fake-moddb", "--root", os.path.join(root, "moddb"),
                             "--port", "0", "--generate", str(args.mods)],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        base = fake.stdout.readline().split()[-1]
        home = os.path.join(root, "home")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"), TOVRIN_MODDB_BASE=base)
        browse = [args.devtool, "call", "browse_mods",
                  '{"query":{"text":"better storage"},"refresh":false}']
        refresh = browse[:3] + ['{"query":{"text":"better storage"},"refresh":true}']
        nothing = [args.devtool, "call", "app_info", "{}"]
        cache = os.path.join(home, ".local", "share", "tovrin", "Temp Cache",
                             "tovrin3 Mod Database", "catalogue.json")
        python = [sys.executable, "-c", "import json,sys; json.load(open(sys.argv[1]))", cache]

        seconds, peak = measured(browse, env)
        print("download into a fresh home: %.3f s, peak %.1f MiB (load %s); cache file %.1f MB"
              % (seconds, peak, load(), os.path.getsize(cache) / 1e6))
        rows = {"nothing": [], "first browse": [], "json.load": [], "refresh": []}
        for _ in range(args.rounds):
            for name, command in (("nothing", nothing), ("first browse", browse),
                                  ("json.load", python), ("refresh", refresh)):
                rows[name].append(measured(command, env) + (load(),))
        for name, figures in rows.items():
            times = sorted(seconds for seconds, _, _ in figures)
            peaks = sorted(peak for _, peak, _ in figures)
            print("%-13s median %.3f s (%.3f-%.3f), peak %.1f MiB (%.1f-%.1f), loads %s" % (
                name, times[len(times) // 2], times[0], times[-1], peaks[len(peaks) // 2],
                peaks[0], peaks[-1], " / ".join(figure[2].split()[0] for figure in figures)))
        first = sorted(seconds for seconds, _, _ in rows["first browse"])[args.rounds // 2]
        python_time = sorted(seconds for seconds, _, _ in rows["json.load"])[args.rounds // 2]
        print("first browse against json.load: %.1fx faster" % (python_time / first))
    finally:
        fake.terminate()
        fake.wait()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
