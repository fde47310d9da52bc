#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up, side by side: each of the program's starts against a bare Qt
program, in fresh processes, in turn, many times; prints the medians, the
ratio and the goal.

    bench/startup.py [BUILD_DIR] [--runs N] [--check] [--wine WINDOWS_BUILD_DIR]

- the splash's first paint against a bare Qt window of its size; reported
  beside it, that window in the splash's four bold sizes against itself plain,
  and the splash against it;
- the main window's first paint (the splash's 25 steps back to back, without
  their waits) against a bare Qt main window with a menu bar and the table's
  texts in sixteen rows of labels; peak memory beside it;
- `oblinor-cli --format csv` against a bare QCoreApplication;
- `oblinor-cli --dxf` against a bare QGuiApplication that measures one text.

With --wine, the two window comparisons again with the Windows build's
programs, each started by the same wine64 (through windows/wine-run.sh, in
that build's Wine prefix); where that build or its programs are missing it
says so and skips them.

The platform is the caller's QT_QPA_PLATFORM (offscreen when unset); run it
under a desktop or Xvfb with QT_QPA_PLATFORM=xcb to include the X server.
The goals are printed, never asserted, unless --check asks for the status."""

import argparse
import os
import shlex
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)


def run_once(command, environment):
    """Wall-clock seconds and peak memory (KiB) of one run."""
    start = time.perf_counter()
    child = subprocess.Popen(command, env=environment, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{shlex.join(command)} failed with status {code}")
    return wall, usage.ru_maxrss


class Comparison:
    def __init__(self, what, program, bare, goal, memory_goal=None):
        self.what, self.program, self.bare = what, program, bare
        self.goal, self.memory_goal = goal, memory_goal

    def run(self, runs, environment):
        for _ in range(3):  # warm the caches of both alike
            run_once(self.program, environment)
            run_once(self.bare, environment)
        walls, bare_walls, peaks, bare_peaks, ratios = [], [], [], [], []
        for turn in range(runs):
            # In turn, so that drifts hit both, and each first every other
            # time: run always first, a program measured 0.95-1.08x itself.
            if turn % 2 == 0:
                wall, peak = run_once(self.program, environment)
                bare_wall, bare_peak = run_once(self.bare, environment)
            else:
                bare_wall, bare_peak = run_once(self.bare, environment)
                wall, peak = run_once(self.program, environment)
            walls.append(wall)
            bare_walls.append(bare_wall)
            peaks.append(peak)
            bare_peaks.append(bare_peak)
            ratios.append(wall / bare_wall)
        ratio = statistics.median(ratios)  # pair by pair: steady when the machine drifts
        if self.goal is None:  # reported only, to tell a figure apart
            met = True
            verdict = "reported"
        else:
            met = ratio <= self.goal
            verdict = f"goal at most {self.goal:.2f}x: {'met' if met else 'missed'}"
        line = (f"  {self.what}: {statistics.median(walls) * 1000:.1f} ms vs "
                f"{statistics.median(bare_walls) * 1000:.1f} ms, {ratio:.2f}x ({verdict})")
        if self.memory_goal is not None:
            memory = statistics.median(peaks) / statistics.median(bare_peaks)
            memory_met = memory <= self.memory_goal
            met = met and memory_met
            line += (f"; peak memory {statistics.median(peaks) / 1024:.1f} MiB vs "
                     f"{statistics.median(bare_peaks) / 1024:.1f} MiB, {memory:.2f}x "
                     f"(goal at most {self.memory_goal:.2f}x: {'met' if memory_met else 'missed'})")
        print(line, flush=True)
        return met


def cache_entry(build, name):
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
            for line in cache:
                if line.startswith(name + ":"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return None


def wine_comparisons(build):
    """The window comparisons under Wine, or the reason there are none."""
    if not build or not os.path.isdir(build):
        return None, f"no Windows build in {build or '(none given)'}"
    prefix = cache_entry(build, "OBLINOR_WINE_PREFIX")
    qt = cache_entry(build, "OBLINOR_QT_WINDOWS")
    if not (prefix and qt):
        return None, f"{build} is not a Windows build (no Wine prefix or Qt for Windows in its cache)"
    programs = {name: os.path.join(build, "bench", name + ".exe")
                for name in ("oblinor_splash_bench", "bare_window_bench",
                             "oblinor_startup_bench", "bare_startup_bench")}
    missing = [path for path in programs.values() if not os.path.isfile(path)]
    if missing:
        return None, f"{', '.join(missing)} not built"
    # The MinGW runtime DLLs, where the toolchain file's compiler has them.
    dll_dirs = [os.path.join(qt, "bin")]
    for dll in ("libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"):
        found = subprocess.run(["x86_64-w64-mingw32-g++-posix", f"-print-file-name={dll}"],
                               capture_output=True, text=True, check=False).stdout.strip()
        if not os.path.isabs(found):
            found = next((os.path.join("/usr/x86_64-w64-mingw32", sub, dll) for sub in ("lib", "bin")
                          if os.path.isfile(os.path.join("/usr/x86_64-w64-mingw32", sub, dll))), "")
        if not found:
            return None, f"the MinGW runtime {dll} is missing"
        if os.path.dirname(found) not in dll_dirs:
            dll_dirs.append(os.path.dirname(found))
    dll_dirs = ":".join(dll_dirs)
    wine = ["sh", os.path.join(SOURCE, "windows", "wine-run.sh"), prefix, dll_dirs]
    return [
        Comparison("start to the splash's first paint, Wine",
                   wine + [programs["oblinor_splash_bench"]], wine + [programs["bare_window_bench"]],
                   1.05),
        Comparison("start to the main window, the fade taken out, Wine",
                   wine + [programs["oblinor_startup_bench"]],
                   wine + [programs["bare_startup_bench"]], 1.25),
    ], None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--check", action="store_true",
                        help="exit with status 1 when a goal is missed")
    parser.add_argument("--wine", metavar="WINDOWS_BUILD_DIR",
                        help="compare the Windows build's start-up under Wine as well")
    options = parser.parse_args()

    bench = os.path.join(options.build, "bench")
    cli = os.path.join(options.build, "cli", "oblinor-cli")
    environment = dict(os.environ)
    environment.setdefault("QT_QPA_PLATFORM", "offscreen")
    with tempfile.TemporaryDirectory() as folder:
        comparisons = [
            Comparison("start to the splash's first paint",
                       [os.path.join(bench, "oblinor_splash_bench")],
                       [os.path.join(bench, "bare_window_bench")], 1.05),
            # Where the splash's figure lies: the splash's four bold sizes in a
            # bare window, and the splash beside that window.
            Comparison("  the bare window in the splash's four bold sizes, beside it plain",
                       [os.path.join(bench, "bare_window_bench"), "--splash-fonts"],
                       [os.path.join(bench, "bare_window_bench")], None),
            Comparison("  the splash beside the bare window in its four bold sizes",
                       [os.path.join(bench, "oblinor_splash_bench")],
                       [os.path.join(bench, "bare_window_bench"), "--splash-fonts"], None),
            Comparison("start to the main window, the fade taken out",
                       [os.path.join(bench, "oblinor_startup_bench")],
                       [os.path.join(bench, "bare_startup_bench")], 1.25, memory_goal=1.10),
            Comparison("oblinor-cli --format csv against a bare QCoreApplication",
                       [cli, "--format", "csv"], [os.path.join(bench, "bare_core_bench")], 1.3),
            Comparison("oblinor-cli --dxf against a bare QGuiApplication measuring one text",
                       [cli, "--dxf", os.path.join(folder, "out.dxf")],
                       [os.path.join(bench, "oblinor_bare_measure")], 1.0),
        ]
        print(f"platform {environment['QT_QPA_PLATFORM']}, {options.runs} runs each, in turn; "
              f"medians, the ratio the median of the pairs' ratios", flush=True)
        met = all([comparison.run(options.runs, environment) for comparison in comparisons])

    if options.wine is not None:
        wine, reason = wine_comparisons(options.wine)
        if wine is None:
            print(f"  Wine: skipped, {reason}")
        else:
            met = all([comparison.run(options.runs, environment) for comparison in wine]) and met
    return 0 if met or not options.check else 1


if __name__ == "__main__":
    sys.exit(main())
