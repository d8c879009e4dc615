#!/usr/bin/env python3
"""Whole processes side by side: `tovrin-devtool call list_mods '{}'` against the zipfile loop
(zipfile_loop.py) over the same mods folder, alternating, RUNS times each; prints both medians and
how many times faster list_mods is. With --cpus both run under `taskset -c CPUS`.
Usage: side_by_side.py DEVTOOL HOME [--runs N] [--cpus LIST]"""
import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(command, env):
    start = time.perf_counter()
    subprocess.run(command, env=env, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("devtool")
    parser.add_argument("home")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--cpus")
    args = parser.parse_args()

    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env["HOME"] = args.home
    prefix = ["taskset", "-c", args.cpus] if args.cpus else []
    mods = os.path.join(args.home, ".config", "VintagestoryData", "Mods")
    manager = prefix + [args.devtool, "call", "list_mods", "{}"]
    loop = prefix + [sys.executable, os.path.join(HERE, "zipfile_loop.py"), mods]

    timed(manager, env), timed(loop, env)  # a warm page cache for both
    manager_times, loop_times = [], []
    for _ in range(args.runs):
        manager_times.append(timed(manager, env))
        loop_times.append(timed(loop, env))
    manager_median = statistics.median(manager_times)
    loop_median = statistics.median(loop_times)
    print(f"call list_mods     median {manager_median * 1000:7.1f} ms  "
          f"(min {min(manager_times) * 1000:.1f}, max {max(manager_times) * 1000:.1f})")
    print(f"python zipfile     median {loop_median * 1000:7.1f} ms  "
          f"(min {min(loop_times) * 1000:.1f}, max {max(loop_times) * 1000:.1f})")
    print(f"ratio              list_mods is {loop_median / manager_median:.1f}x faster")


if __name__ == "__main__":
    main()
