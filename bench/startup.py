#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up, side by side: the program (its splash's 25 steps back to back)
and a bare Qt Widgets window, each from the process start to the main
window's first paint. Runs them in turn, many times, and prints the medians
and their ratio.

    bench/startup.py [BUILD_DIR] [--runs N] [--check]

The platform is the caller's QT_QPA_PLATFORM (offscreen when unset); run it
under a desktop or Xvfb with QT_QPA_PLATFORM=xcb to include the X server."""

import argparse
import os
import statistics
import subprocess
import sys
import time


def run_once(program, environment):
    """Wall-clock and processor time (user and system) of one run."""
    start = time.perf_counter()
    child = subprocess.Popen([program], env=environment, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{program} failed with status {child.returncode}")
    return wall, usage.ru_utime + usage.ru_stime


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(here, "..", "build"))
    parser.add_argument("--runs", type=int, default=60)
    parser.add_argument("--limit", type=float, default=1.15,
                        help="the goal for the wall-clock ratio")
    parser.add_argument("--check", action="store_true",
                        help="exit with status 1 when the goal is missed")
    options = parser.parse_args()

    programs = {
        "oblinor": os.path.join(options.build, "bench", "oblinor_startup_bench"),
        "bare Qt": os.path.join(options.build, "bench", "bare_startup_bench"),
    }
    environment = dict(os.environ)
    environment.setdefault("QT_QPA_PLATFORM", "offscreen")

    for program in programs.values():  # warm the caches of both alike
        for _ in range(3):
            run_once(program, environment)
    walls = {name: [] for name in programs}
    cpus = {name: [] for name in programs}
    for _ in range(options.runs):  # in turn, so that drifts hit both
        for name, program in programs.items():
            wall, cpu = run_once(program, environment)
            walls[name].append(wall)
            cpus[name].append(cpu)

    print(f"platform {environment['QT_QPA_PLATFORM']}, {options.runs} runs each, "
          f"medians (quartiles) in ms")
    ratios = {}
    for what, times in (("wall-clock", walls), ("processor", cpus)):
        for name, values in times.items():
            quartiles = statistics.quantiles(values, n=4)
            print(f"  {what:10} {name:8} {statistics.median(values) * 1000:6.1f}"
                  f"  ({quartiles[0] * 1000:.1f} to {quartiles[2] * 1000:.1f})")
        ratios[what] = statistics.median(times["oblinor"]) / statistics.median(times["bare Qt"])
    met = ratios["wall-clock"] <= options.limit
    print(f"ratio oblinor / bare Qt: wall-clock {ratios['wall-clock']:.2f}, "
          f"processor {ratios['processor']:.2f} (goal at most {options.limit:.2f}: "
          f"{'met' if met else 'missed'})")
    return 0 if met or not options.check else 1

if __name__ == "__main__":
    sys.exit(main())
