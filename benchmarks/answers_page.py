#!/usr/bin/env python3
"""Writes docs/checked-answers.md: the models whose answer is known by hand or in closed form, the
program's answer at each density, and the time it took, from the benchmarks and the program that
measure them (Release build with benchmarks).

    benchmarks/answers_page.py [--build build/release] [--out docs/checked-answers.md]
                               [--densities 0,1,2] [--threads 8]

Densities: 0 Coarse, 1 Medium, 2 Fine, 3 Very Fine (Very Fine takes minutes). The examples are
solved by the program from the command line at the node counts given below. Numbers are written in
the C locale. A model without an answer is written as such; the script then exits with 1.
"""

import argparse
import datetime
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

DENSITIES = ["Coarse", "Medium", "Fine", "Very Fine"]
HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)

# Benchmark families with a known answer: (executable, family, what the model is, what it is
# checked against, the densities' argument form).
MODELS = [
    ("PrandtlBenchmark", "PrandtlSolve",
     "Weightless undrained strip footing, half model (bearing capacity / c_u)",
     "exact 2 + pi", "%d/{threads}"),
    ("SlopeBenchmark", "VerticalCut",
     "Vertical cut in Tresca soil, 10 m high (gamma H / c_u)",
     "exact 3.772 to 3.777", None),
    ("SlopeBenchmark", "HeavyFooting",
     "Smooth rigid footing on heavy sand, c = 0, phi = 30 deg (N_gamma)",
     "exact 7.653", "%d"),
    ("SlopeBenchmark", "TwoToOneSlope",
     "2:1 slope 10 m high, c' = 3 kPa, phi' = 19.6 deg (factor on strength)",
     "published 1.00", "%d"),
]

# Shipped examples whose factor is bounded by hand (see the program's tests): the factor of an
# upper-bound method lies at or above the lower bound and at or below any mechanism the layout holds.
EXAMPLES = [
    ("simpleGravityWall", 8, "Simple gravity wall, its six vertices alone",
     "wedge through the vertices: 3 (lower bound 2)", 2.0, 3.0),
    ("simpleGravityWall", 250, "Simple gravity wall", "between 2 and 2.828", 2.0, 2.0 * 2 ** 0.5),
    ("anchor", 250, "Anchor plate under 5.9 m of clay", "between 6 and 17.8", 6.0, 17.8),
]


def run_benchmarks(binary, pattern, threads):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([binary, "--benchmark_filter=" + pattern, "--benchmark_out=" + out.name,
                        "--benchmark_out_format=json"],
                       check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=dict(os.environ, LC_ALL="C"))
        with open(out.name) as f:
            return json.load(f).get("benchmarks", [])


def fmt(value, digits=4):
    return "%.*g" % (digits, value)


def benchmark_rows(build, densities, threads):
    rows = []
    failed = False
    for exe, family, what, against, form in MODELS:
        binary = os.path.join(build, "benchmarks", exe)
        if form is None:
            pattern = "^%s/" % family
        else:
            args = "|".join(form.replace("{threads}", str(threads)) % d for d in densities)
            pattern = "^%s/(%s)/" % (family, args)
        results = run_benchmarks(binary, pattern, threads)
        for b in results:
            name = b["name"].split("/")
            label = DENSITIES[int(name[1])] if form is not None else "target %s" % name[1]
            if b.get("error_occurred"):
                rows.append((what, against, label, "-", "-", "no answer: " + b.get("error_message", ""), "-"))
                failed = True
                continue
            error = (b["factor"] / b["exact"] - 1.0) * 100.0
            seconds = b.get("real_time", 0.0)
            rows.append((what, against, label, "%d" % b["nodes"], fmt(b["factor"], 5),
                         "%+.2f %%" % error, "%.1f s" % seconds))
        if not results:
            rows.append((what, against, "-", "-", "-", "not run", "-"))
            failed = True
    return rows, failed


def example_rows(build):
    rows = []
    failed = False
    program = os.path.join(build, "app", "vireo", "vireo")
    for example, nodes, what, against, low, high in EXAMPLES:
        with tempfile.TemporaryDirectory() as folder:
            shutil.copy(os.path.join(TOP, "examples", example + ".vireo"), folder)
            start = time.monotonic()
            subprocess.run([program, "-x", "-p:refinement=%d" % nodes, "-ns", "-nr", "-nl", "-sl:factor.csv",
                            example + ".vireo"], cwd=folder, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, env=dict(os.environ, LC_ALL="C", QT_QPA_PLATFORM="offscreen"))
            seconds = time.monotonic() - start
            factor = None
            path = os.path.join(folder, "factor.csv")
            if os.path.exists(path):
                with open(path) as f:
                    lines = [l for l in f.read().splitlines() if l.strip()]
                if lines:
                    try:
                        factor = float(lines[-1].split(",")[1])
                    except (IndexError, ValueError):
                        factor = None
        if factor is None:
            rows.append((what, against, "%d nodes" % nodes, "-", "-", "no answer", "-"))
            failed = True
            continue
        within = "within" if low - 1e-9 <= factor <= high + 1e-6 else "OUTSIDE the bounds"
        failed = failed or within != "within"
        rows.append((what, against, "%d nodes" % nodes, "-", fmt(factor, 5), within, "%.1f s" % seconds))
    return rows, failed


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(TOP, "build", "release"))
    parser.add_argument("--out", default=os.path.join(TOP, "docs", "checked-answers.md"))
    parser.add_argument("--densities", default="0,1,2")
    parser.add_argument("--threads", type=int, default=8)
    args = parser.parse_args()
    # The examples are solved in a folder of their own: the build is named from where we stand.
    args.build = os.path.abspath(args.build)
    densities = [int(d) for d in args.densities.split(",")]

    rows, failed = benchmark_rows(args.build, densities, args.threads)
    more, failed_examples = example_rows(args.build)
    rows += more

    head = ("Model", "Exact or bounding value", "Density", "Nodes", "Our answer", "Error or check", "Time")
    lines = [
        "# Checked answers",
        "",
        "Models whose answer is known in closed form, published, or bounded by hand, and the answer the",
        "program gives at each nodal density. Layout optimization gives an upper bound on the collapse",
        "load, so an answer lies at or above the exact value and comes down towards it as the layout is",
        "refined. Written by `benchmarks/answers_page.py` from the solve benchmarks and the command",
        "line (Release build, %s, %d processors; times are wall times of one run on that machine)."
        % (datetime.date.today().isoformat(), os.cpu_count() or 1),
        "",
        "| " + " | ".join(head) + " |",
        "|" + "---|" * len(head),
    ]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out + ".tmp", "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(args.out + ".tmp", args.out)
    print("\n".join(lines))
    return 1 if failed or failed_examples else 0


if __name__ == "__main__":
    sys.exit(main())
