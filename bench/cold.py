#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Cold timings, each in a fresh process, run after run.

usage: cold.py BUILD_DIR [RUNS]
- the first report export in a fresh process (oblinor_cold_export prints it);
- `oblinor-cli --dxf` as a whole process, against a bare QGuiApplication
  that measures one text (oblinor_bare_measure), run alternately.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def wall(command, env):
    start = time.perf_counter()
    subprocess.run(command, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return (time.perf_counter() - start) * 1000


def main(build, runs=40):
    runs = int(runs)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    export = [float(subprocess.run([f"{build}/bench/oblinor_cold_export"], env=env, check=True,
                                   capture_output=True, text=True).stdout) / 1000 for _ in range(runs)]
    print(f"first export in a fresh process: median {statistics.median(export):.2f} ms, "
          f"min {min(export):.2f} ms ({runs} runs)")

    with tempfile.TemporaryDirectory() as folder:
        dxf = os.path.join(folder, "out.dxf")
        cli, bare = [], []
        for _ in range(runs):
            cli.append(wall([f"{build}/cli/oblinor-cli", "--dxf", dxf], env))
            bare.append(wall([f"{build}/bench/oblinor_bare_measure"], env))
    c, b = statistics.median(cli), statistics.median(bare)
    print(f"oblinor-cli --dxf: median {c:.1f} ms; bare QGuiApplication measuring one text: "
          f"median {b:.1f} ms; ratio {c / b:.2f}")


if __name__ == "__main__":
    main(*sys.argv[1:])
