#!/usr/bin/env python3
"""The simulation's cost per match in wasm against native: the same seeded headless autoplay match
played by the native runner (build/pawparade) and by the wasm build in node (build-web/pawparade_node.js),
each several times, interleaved. Prints the CPU time (user + system) and wall time of each, their medians
and the ratios (of the medians, and of the least times). "match only" takes a one-frame run's start-up
(the wasm compile, the fonts) away from both; "second minute" takes away a run of the match's first
minute, which leaves the simulation once node's JIT has warmed up (node's CPU time counts its compiler
threads too).

Usage: python3 bench/wasm-ratio.py [--seed N] [--runs N]
Builds: cmake --build --preset default --target pawparade
        cmake --build --preset web --target pawparade_node
"""
import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def timed(cmd, cwd):
    """(cpu seconds, wall seconds, output lines) of one run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    done = subprocess.run(cmd, cwd=cwd, capture_output=True, text=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0:
        sys.exit(f"{' '.join(cmd)} failed ({done.returncode}):\n{done.stderr[-2000:]}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return cpu, wall, done.stdout.splitlines()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--wasm", action="append", metavar="JS",
                    help="another wasm build's pawparade_node.js to time beside it (repeatable)")
    args = ap.parse_args()
    native = os.path.join(ROOT, "build", "pawparade")
    wasms = [os.path.join(ROOT, "build-web", "pawparade_node.js")] + (args.wasm or [])
    for f in [native] + wasms:
        if not os.path.exists(f):
            sys.exit(f"missing {f}: build it first (see --help)")
    figures = {}
    builds = [("native", [native])] + [("wasm" if i == 0 else f"wasm{i + 1}", ["node", "--no-experimental-fetch", w])
                                       for i, w in enumerate(wasms)]
    kinds = (("match", ["--autoplay"]), ("start", ["--frames", "1"]), ("minute", ["--autoplay", "--seconds", "60"]))
    runs = {(name, what): [] for name, _ in builds for what, _ in kinds}
    with tempfile.TemporaryDirectory() as tmp:
        # interleaved, so a change in the machine's load falls on both builds alike
        for i in range(args.runs):
            for name, exe in builds:
                for what, extra in kinds:
                    data = os.path.join(tmp, f"{name}-{what}-{i}")
                    cmd = exe + ["--headless", "--scene", "game", "--seed", str(args.seed), "--data-dir", data,
                                 "--probe-address", "http://127.0.0.1:9/"] + extra
                    cpu, wall, out = timed(cmd, os.path.dirname(exe[-1]))
                    runs[(name, what)].append((cpu, wall))
                    if what == "match":
                        figures.setdefault(f"{name}-result", [l for l in out if l.startswith(("result ", "match "))])
    for key, rs in runs.items():
        figures[key] = (statistics.median(r[0] for r in rs), statistics.median(r[1] for r in rs))
        figures[("least",) + key] = (min(r[0] for r in rs), min(r[1] for r in rs))
    for name, exe in builds[1:]:
        if figures["native-result"] != figures[f"{name}-result"]:
            sys.exit(f"{exe[-1]} played a different match:\n native " + "\n ".join(figures["native-result"]) +
                     "\n wasm   " + "\n ".join(figures[f"{name}-result"]))
    print(f"seed {args.seed}, {args.runs} runs each, medians; " + " / ".join(figures["native-result"]))
    for i, (name, exe) in enumerate(builds[1:]):
        print(f"{name}: {os.path.relpath(exe[-1], ROOT)}")
    print(f"{'':22}{'cpu s':>8}{'wall s':>8}")
    for name, _ in builds:
        for what, _ in kinds:
            cpu, wall = figures[(name, what)]
            print(f"{name + ' ' + what:22}{cpu:8.3f}{wall:8.3f}")

    def ratio(name, i, sub, least=()):
        f = lambda b, what: figures[least + (b, what)][i]
        n = f("native", "match") - (f("native", sub) if sub else 0)
        w = f(name, "match") - (f(name, sub) if sub else 0)
        return w / n

    # the least of the runs too: a loaded machine only ever adds time
    for name, _ in builds[1:]:
        for label, sub in (("whole run:    ", None), ("match only:   ", "start"), ("second minute:", "minute")):
            print(f"{name}/native, {label} cpu {ratio(name, 0, sub):.2f}x  wall {ratio(name, 1, sub):.2f}x"
                  f"   (least of the runs: cpu {ratio(name, 0, sub, ('least',)):.2f}x"
                  f"  wall {ratio(name, 1, sub, ('least',)):.2f}x)")


if __name__ == "__main__":
    main()
