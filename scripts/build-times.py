#!/usr/bin/env python3
"""Where a build's time went: the CPU-seconds of its steps, from a build folder's .ninja_log, by kind of step.

Usage: scripts/build-times.py build/<preset> [--top N]
Each output counts once (its latest build). The kinds: compiling the libraries, the test programs, the fuzz targets,
the benchmarks and the rest; precompiling headers; archiving; linking (with the slowest links listed). The times are the steps'
wall times, which on a build with no more jobs than free cores are their CPU times. Measure a cold build (ccache off:
CCACHE_DISABLE=1) for figures that say what a fresh CI machine pays.
"""
import os
import sys


def read_log(folder):
    """The latest run of each step, as {output: seconds}; a step with several outputs (a link that also writes the
    test list, a generator writing many files) counts once, under its most telling output."""
    latest = {}
    with open(os.path.join(folder, ".ninja_log")) as log:
        for line in log:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 5:
                continue
            start, end, output, command = int(fields[0]), int(fields[1]), fields[3], fields[4]
            latest[output] = (start, end, command)
    edges = {}
    for output, (start, end, command) in latest.items():
        edges.setdefault((start, end, command), []).append(output)
    rank = ["link", "compile", "precompiled headers", "archive libraries", "other"]
    steps = {}
    for (start, end, _), outputs in edges.items():
        best = min(outputs, key=lambda o: next(i for i, r in enumerate(rank) if kind(o).startswith(r)))
        steps[best] = (end - start) / 1000.0
    return steps


def kind(output):
    if output.endswith((".gch", ".pch")):
        return "precompiled headers"
    if output.endswith(".a"):
        return "archive libraries"
    if not output.endswith(".o"):
        return "link" if "/CMakeFiles/" not in output and "." not in os.path.basename(output) else "other"
    if "/fuzz/" in output or output.startswith("fuzz/"):
        return "compile: fuzz targets"
    if output.startswith("bench/") or "/bench/" in output:
        return "compile: benchmarks"
    if "/tests/" in output or output.startswith("tests/") or "_test" in output or "test_" in output:
        return "compile: tests"
    return "compile: libraries and programs"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    top = int(sys.argv[sys.argv.index("--top") + 1]) if "--top" in sys.argv else 10
    steps = read_log(folder)
    totals, counts = {}, {}
    for output, seconds in steps.items():
        k = kind(output)
        totals[k] = totals.get(k, 0.0) + seconds
        counts[k] = counts.get(k, 0) + 1
    for k in sorted(totals, key=totals.get, reverse=True):
        print(f"{k:34} {totals[k]:9.1f} s  {counts[k]:5} steps")
    print(f"{'all':34} {sum(totals.values()):9.1f} s  {len(steps):5} steps")
    links = sorted(((s, o) for o, s in steps.items() if kind(o) == "link"), reverse=True)[:top]
    if links:
        print(f"slowest {len(links)} links:")
        for seconds, output in links:
            print(f"  {seconds:7.1f} s  {output}")


if __name__ == "__main__":
    main()
