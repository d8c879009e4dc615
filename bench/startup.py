#!/usr/bin/python3
"""Start-up of the real window, measured from outside: run it under a virtual X server,

    xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session /usr/bin/python3 bench/startup.py [EXE]

For each of five runs it starts the manager (build/tovrin by default) in a fresh home whose data
folder holds a few mods, grabs the screen every few milliseconds, and reports, from the moment the
process was started:
  - mapped:        the first grab in which the window shows at all;
  - first command: the time of the first "Command" line in the manager's log;
  - first content: the first grab in which the window shows drawn content (text), not one colour;
and the colours the window showed, one after another, before its content. A flash is a colour
before the content other than the content's own background. Prints min/median/max of the three.
A measurement, not a test: nothing here fails.
"""
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from datetime import datetime

import gi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402

RUNS = 5
STEP = 6  # sample every STEP-th pixel in both directions
CONTENT_COLOURS = 6  # this many distinct colours in the window means something is drawn
TIMEOUT_S = 15


def grab():
    root = Gdk.get_default_root_window()
    width, height = root.get_width(), root.get_height()
    pixbuf = Gdk.pixbuf_get_from_window(root, 0, 0, width, height)
    data, stride, channels = pixbuf.get_pixels(), pixbuf.get_rowstride(), pixbuf.get_n_channels()
    samples = {}
    for y in range(0, height, STEP):
        row = y * stride
        for x in range(0, width, STEP):
            i = row + x * channels
            samples[(x, y)] = data[i : i + 3]
    return samples


def window_colours(frame, empty):
    """The colours where the frame differs from the empty screen, most frequent first."""
    counts = {}
    for point, colour in frame.items():
        if colour != empty[point]:
            counts[colour] = counts.get(colour, 0) + 1
    return sorted(counts, key=lambda c: -counts[c]), counts


def fixture_home():
    home = tempfile.mkdtemp(prefix="tovrin-startup-")
    data = os.path.join(home, ".config", "VintagestoryData")
    mods = os.path.join(data, "Mods")
    os.makedirs(mods)
    with open(os.path.join(data, "clientsettings.json"), "w") as f:
        json.dump({"stringListSettings": {"disabledMods": [], "modPaths": []}}, f)
    for i in range(5):
        folder = os.path.join(mods, f"mod{i}")
        os.makedirs(folder)
        with open(os.path.join(folder, "modinfo.json"), "w") as f:
            json.dump({"modid": f"mod{i}", "name": f"Mod {i}", "version": "1.0.0"}, f)
    return home


def first_command_ms(home, started_epoch):
    logs = os.path.join(home, ".local", "share", "tovrin", "Logs")
    for name in sorted(os.listdir(logs)) if os.path.isdir(logs) else []:
        with open(os.path.join(logs, name), encoding="utf-8", errors="replace") as f:
            for line in f:
                if " Command " in line:
                    stamp = datetime.strptime(line[:23], "%Y-%m-%d %H:%M:%S.%f")
                    return (stamp.timestamp() - started_epoch) * 1000
    return None


def one_run(exe):
    home = fixture_home()
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), NO_COLOR="1", NO_AT_BRIDGE="1",
               GTK_A11Y="none", TZ="UTC", TOVRIN_LOG="info,tovrin_app::logging=debug")
    if os.geteuid() == 0:
        env["WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS"] = "1"
    empty = grab()
    started_epoch = time.time()
    started = time.monotonic()
    process = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mapped = content = None
    shown = []  # the window's main colour, each time it changed, before the content
    try:
        while time.monotonic() - started < TIMEOUT_S:
            frame = grab()
            at = (time.monotonic() - started) * 1000
            colours, counts = window_colours(frame, empty)
            if not colours:
                continue
            if mapped is None:
                mapped = at
            if len(colours) >= CONTENT_COLOURS and counts[colours[CONTENT_COLOURS - 1]] > 1:
                content = at
                background = colours[0]
                break
            if not shown or shown[-1] != colours[0]:
                shown.append(colours[0])
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
    command = first_command_ms(home, started_epoch)
    shutil.rmtree(home, ignore_errors=True)
    flashes = [c for c in shown if content is not None and c != background]
    return mapped, command, content, ["#%02x%02x%02x" % tuple(c) for c in shown], flashes


def summary(name, values):
    values = [v for v in values if v is not None]
    if not values:
        return f"{name:>14}: no value"
    return (f"{name:>14}: min {min(values):6.0f} ms   median {statistics.median(values):6.0f} ms"
            f"   max {max(values):6.0f} ms")


def main():
    exe = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "build", "tovrin")
    results = []
    for i in range(RUNS):
        mapped, command, content, shown, flashes = one_run(exe)
        results.append((mapped, command, content))
        print(f"run {i + 1}: mapped {mapped and round(mapped)} ms, first command "
              f"{command and round(command)} ms, first content {content and round(content)} ms; "
              f"before the content: {', '.join(shown) or 'nothing'}"
              f"{'  FLASH' if flashes else ''}")
        time.sleep(0.5)
    print(summary("mapped", [r[0] for r in results]))
    print(summary("first command", [r[1] for r in results]))
    print(summary("first content", [r[2] for r in results]))


if __name__ == "__main__":
    main()
