#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The first report export in a fresh process, run after run.

usage: cold.py BUILD_DIR [RUNS]
oblinor_cold_export prints each run's time. The whole `oblinor-cli` runs
are timed beside bare Qt programs by bench/startup.py.
"""
import os
import statistics
import subprocess
import sys


def main(build, runs=40):
    runs = int(runs)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    export = [float(subprocess.run([f"{build}/bench/oblinor_cold_export"], env=env, check=True,
                                   capture_output=True, text=True).stdout) / 1000 for _ in range(runs)]
    print(f"first export in a fresh process: median {statistics.median(export):.2f} ms, "
          f"min {min(export):.2f} ms ({runs} runs)")


if __name__ == "__main__":
    main(*sys.argv[1:])
