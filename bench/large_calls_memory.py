#!/usr/bin/env python3
"""Memory kept after large calls, measured from outside.

Starts `tovrin-devtool serve` in a fresh home with a data folder, makes 100 calls whose text
arguments are 10 MB each (saving a mod config, logging from the page, restoring a data backup by
id, switching to a profile: four commands in turn, each parsed, checked and answered), waits
until the server is idle again, and prints the server's resident memory (VmRSS) after the calls
and its peak (VmHWM), with the load average before and after. The goal: under 100 MB after the
calls. A measurement, not a test: nothing here fails.

Usage: large_calls_memory.py [DEVTOOL] [--calls N] [--megabytes N]
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))


def status_kb(pid, key):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def load():
    with open("/proc/loadavg") as average:
        return " ".join(average.read().split()[:3])


def calls(size):
    text = "x" * size
    return [
        ("save_mod_config", {"relativePath": "big.json", "text": text}),
        ("log_from_ui", {"level": "info", "message": text}),
        ("restore_data_backup", {"id": text, "safety": False}),
        ("change_profile", {"change": {"action": "switch", "name": text}}),
    ]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("devtool", nargs="?", default=os.path.join(HERE, "..", "build", "tovrin-devtool"))
    parser.add_argument("--calls", type=int, default=100)
    parser.add_argument("--megabytes", type=int, default=10)
    args = parser.parse_args()

    home = tempfile.mkdtemp(prefix="tovrin-bench-memory-")
    try:
        data = os.path.join(home, "data")
        os.makedirs(os.path.join(data, "Mods"))
        os.makedirs(os.path.join(data, "ModConfig"))
        with open(os.path.join(data, "clientsettings.json"), "w") as settings:
            settings.write("{}")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"))
        server = subprocess.Popen([args.devtool, "serve"], env=env, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)
        try:
            address = server.stdout.readline().split()[-1]
            base, token = address.split("/?token=")

            def call(name, arguments):
                request = urllib.request.Request(
                    "%s/ipc/%s" % (base, name), data=json.dumps(arguments).encode(),
                    headers={"Content-Type": "application/json", "X-Tovrin-Token": token})
                with urllib.request.urlopen(request, timeout=600) as reply:
                    return json.loads(reply.read())

            call("set_data_directory", {"path": data})
            before = status_kb(server.pid, "VmRSS")
            load_before = load()
            kinds = calls(args.megabytes * 1000 * 1000)
            started = time.monotonic()
            for i in range(args.calls):
                name, arguments = kinds[i % len(kinds)]
                call(name, arguments)
            seconds = time.monotonic() - started
            call("app_info", {})  # the server has finished every call before this one
            after = status_kb(server.pid, "VmRSS")
            peak = status_kb(server.pid, "VmHWM")
        finally:
            server.terminate()
            server.wait()
        print("%d calls with %d MB text arguments in %.1f s (%s)" % (
            args.calls, args.megabytes, seconds, ", ".join(name for name, _ in kinds)))
        print("resident memory: %.1f MB before the calls, %.1f MB after them (goal: under 100 MB), "
              "peak %.1f MB" % (before / 1024, after / 1024, peak / 1024))
        print("load average: %s before, %s after" % (load_before, load()))
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
