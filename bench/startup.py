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
before the content other than the content's own background. Three seconds after the first content
it reads the idle memory: the proportional set size (PSS) of the process and all its descendants
(the web view's processes). Prints min/median/max of the four.

Each run of the manager is followed by a run of the bare page (bench/bare_page.c, compiled here
against the same WebKitGTK): a window with the manager's view settings whose page asks one
command and then draws a few lines, measured the same way. Then both medians side by side, with
the difference of the manager's first content from the bare page's first command, and the load
average before and after. A measurement, not a test: nothing here fails.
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
IDLE_S = 3  # how long after its first content the window idles before its memory is read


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


def descendants(pid):
    """`pid` and every process below it (the web view's processes among them)."""
    found, pending = [], [pid]
    while pending:
        current = pending.pop()
        found.append(current)
        try:
            for task in os.listdir(f"/proc/{current}/task"):
                with open(f"/proc/{current}/task/{task}/children") as f:
                    pending.extend(int(child) for child in f.read().split())
        except OSError:
            pass
    return found


def tree_pss_mib(pid):
    """The proportional set size of `pid` and its descendants, in MiB."""
    total_kib = 0
    for process in descendants(pid):
        try:
            with open(f"/proc/{process}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total_kib += int(line.split()[1])
        except OSError:
            pass
    return total_kib / 1024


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


def compile_bare_page(folder):
    """The bare page's executable, compiled into `folder` (pkg-config and a C compiler needed)."""
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bare_page.c")
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "webkit2gtk-4.1", "gtk+-3.0"],
                           check=True, capture_output=True, text=True).stdout.split()
    exe = os.path.join(folder, "bare_page")
    subprocess.run(["cc", "-O2", "-o", exe, source, *flags], check=True)
    return exe


def bare_first_command_ms(output, started_epoch):
    for line in output.splitlines():
        if line.startswith("command "):
            return (float(line.split()[1]) - started_epoch) * 1000
    return None


def one_run(exe, bare=False):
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
    arguments = [exe, os.path.join(home, "bare")] if bare else [exe]
    process = subprocess.Popen(arguments, env=env, stdout=subprocess.PIPE if bare else subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, text=True)
    mapped = content = memory = None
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
                time.sleep(IDLE_S)
                memory = tree_pss_mib(process.pid)
                break
            if not shown or shown[-1] != colours[0]:
                shown.append(colours[0])
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            output = process.communicate(timeout=5)[0] or ""
        except subprocess.TimeoutExpired:
            process.kill()
            output = process.communicate()[0] or ""
    command = bare_first_command_ms(output, started_epoch) if bare else first_command_ms(home, started_epoch)
    shutil.rmtree(home, ignore_errors=True)
    flashes = [c for c in shown if content is not None and c != background]
    return mapped, command, content, memory, ["#%02x%02x%02x" % tuple(c) for c in shown], flashes


def summary(name, values, unit="ms"):
    values = [v for v in values if v is not None]
    if not values:
        return f"{name:>14}: no value"
    return (f"{name:>14}: min {min(values):6.0f} {unit}   median "
            f"{statistics.median(values):6.0f} {unit}   max {max(values):6.0f} {unit}")


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def load_average():
    return "%.1f %.1f %.1f" % os.getloadavg()


def main():
    exe = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "build", "tovrin")
    with tempfile.TemporaryDirectory(prefix="tovrin-bare-") as folder:
        bare_exe = compile_bare_page(folder)
        load_before = load_average()
        results = {"manager": [], "bare page": []}
        for i in range(RUNS):
            for name, bare in (("manager", False), ("bare page", True)):
                mapped, command, content, memory, shown, flashes = one_run(
                    bare_exe if bare else exe, bare)
                results[name].append((mapped, command, content, memory))
                print(f"run {i + 1}, {name}: mapped {mapped and round(mapped)} ms, first command "
                      f"{command and round(command)} ms, first content "
                      f"{content and round(content)} ms, idle memory "
                      f"{memory and round(memory)} MiB; before the content: "
                      f"{', '.join(shown) or 'nothing'}{'  FLASH' if flashes else ''}")
                time.sleep(0.5)
    for name, rows in results.items():
        print(f"{name}:")
        print(summary("mapped", [r[0] for r in rows]))
        print(summary("first command", [r[1] for r in rows]))
        print(summary("first content", [r[2] for r in rows]))
        print(summary("idle memory", [r[3] for r in rows], "MiB"))
    manager_content = median([r[2] for r in results["manager"]])
    bare_command = median([r[1] for r in results["bare page"]])
    bare_content = median([r[2] for r in results["bare page"]])
    if manager_content is not None and bare_command is not None:
        print(f"manager's first content - bare page's first command: "
              f"{manager_content - bare_command:+.0f} ms (median {manager_content:.0f} against "
              f"{bare_command:.0f} ms)")
    if manager_content is not None and bare_content is not None:
        print(f"manager's first content - bare page's first content: "
              f"{manager_content - bare_content:+.0f} ms")
    print(f"load average (1, 5, 15 min): {load_before} before, {load_average()} after")


if __name__ == "__main__":
    main()
