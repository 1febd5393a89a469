"""Speed of the Python package over the whole UIUC database from memory, beside the scipy script
of bench/scipy_respace.py, on the same machine.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py [--airfoils DIR] [--runs 5]

Every file of DIR/uiuc is read into an array first; then each run respaces all of them to 160
new points: tavelo by each method on one core (respace in a loop, and respace_many with one
thread), on 4 threads and on all cores (respace_many, for all sections in one call and in calls of
15 sections each), and the scipy script on one core. A refused section
counts like any other (its refusal is the work done for it). Every call passes check=False: the
figures are of the respacing, not of the check for poor panels that respace runs by default on
method 'x' (the scipy script has none). The figure is the best run's time
divided by the number of sections; the median of the runs is printed beside it.
"""

import argparse
import contextlib
import os
import pathlib
import statistics
import sys
import time

import numpy as np

import tavelo

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scipy_respace  # noqa: E402
from airfoils import airfoils_dir  # noqa: E402


def timed(work, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return min(times), statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--airfoils", help="the folder of airfoils (found as the tests find it)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--count", type=int, default=160)
    args = parser.parse_args()

    sections = []
    for path in sorted((airfoils_dir(args.airfoils, program="python_bench") / "uiuc").iterdir()):
        with contextlib.suppress(ValueError):
            sections.append(tavelo.read(path).points)
    n = args.count
    groups = [sections[i:i + 15] for i in range(0, len(sections), 15)]
    cores = len(os.sched_getaffinity(0))
    print(f"{len(sections)} sections read into memory, {n} new points, {cores} cores, "
          f"numpy {np.__version__}, {args.runs} runs")

    def tavelo_loop(method):
        def work():
            for points in sections:
                with contextlib.suppress(tavelo.RefusedError):
                    tavelo.respace(points, n, method, check=False)
        return work

    def scipy_loop():
        for points in sections:
            with contextlib.suppress(ValueError):
                scipy_respace.respace(points, n)

    refused = {m: sum(a is None for a in tavelo.respace_many(sections, n, m, refused="none",
                                                               check=False))
               for m in ("x", "contour")}
    rows = []
    for method in ("x", "contour"):
        rows.append((f"tavelo.respace, method={method!r}, loop on one core",
                     timed(tavelo_loop(method), args.runs)))
        rows.append((f"tavelo.respace_many, method={method!r}, threads=1",
                     timed(lambda: tavelo.respace_many(sections, n, method, threads=1,
                                                       refused="none", check=False), args.runs)))
        if cores > 4:
            rows.append((f"tavelo.respace_many, method={method!r}, threads=4",
                         timed(lambda: tavelo.respace_many(sections, n, method, threads=4,
                                                           refused="none", check=False),
                         args.runs)))
        rows.append((f"tavelo.respace_many, method={method!r}, {cores} threads",
                     timed(lambda: tavelo.respace_many(sections, n, method, refused="none",
                                                       check=False), args.runs)))
        rows.append(("  the same in calls of 15 sections",
                     timed(lambda: [tavelo.respace_many(group, n, method, refused="none",
                                                        check=False)
                                    for group in groups], args.runs)))
    rows.append(("scipy script (bench/scipy_respace.py), loop on one core",
                 timed(scipy_loop, max(1, args.runs // 2))))

    scipy_best = rows[-1][1][0]
    print(f"refused: method='x' {refused['x']}, method='contour' {refused['contour']}")
    print(f"{'':60} {'per airfoil':>12} {'median':>9} {'scipy/this':>10}")
    for name, (best, median) in rows:
        per = best / len(sections) * 1e6
        print(f"{name:60} {per:9.1f} µs {median / len(sections) * 1e6:6.1f} µs "
              f"{scipy_best / best:9.1f}x")


if __name__ == "__main__":
    main()
