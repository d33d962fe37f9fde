#!/usr/bin/env python3
"""Whole solves of the Prandtl footing, paired with a reference DLO program at matched nodes.

For each density the project's PrandtlBenchmark runs first (its node count sets the reference's
grid), then the reference program, and again for each repetition, so that both see the same load
on a shared machine. Each run is its own process; the wall time is the process's whole run, and
its processor time (user + system, all threads) and peak resident memory come from
/usr/bin/time -v. On a loaded machine the processor time is the figure to compare: the wall time
then mostly measures the other processes, and a program using several threads gains nothing from
them.

    benchmarks/prandtl_paired.py --benchmark build/release/benchmarks/PrandtlBenchmark \
        --reference-source ../shared/reference/dlo-clp [--before other/PrandtlBenchmark] \
        [--densities 0,1,2,3] [--repeat 2] [--threads 8]

--reference-source builds the reference (dlo_clp.cpp, a single file on CLP) into a temporary
folder; --reference takes a built one instead. --before adds a second build of the benchmark
(for example main's) to the alternation, so that before and after are timed side by side.
Prints one line per run and a table per density (medians) in the C locale.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DENSITIES = ["Coarse", "Medium", "Fine", "Very Fine"]
# The reference's grid keeps the proportions 13 : 7 : 9 (cells across, cells deep, footing width).
GRID_RATIO = (13.0, 7.0, 9.0)


def build_reference(source_dir, folder):
    source = os.path.join(source_dir, "dlo_clp.cpp")
    binary = os.path.join(folder, "dlo_clp")
    command = ["g++", "-O2", "-std=c++20", "-fopenmp", source, "-I/usr/include/coin", "-lClp", "-lCoinUtils",
               "-o", binary]
    subprocess.run(command, check=True)
    return binary


def matched_grid(nodes):
    """The grid of the reference's proportions whose node count (X + 1)(Y + 1) is nearest nodes."""
    best = None
    k = 0.5
    while k < 40.0:
        x, y, w = (max(2, round(r * k)) for r in GRID_RATIO)
        n = (x + 1) * (y + 1)
        if best is None or abs(n - nodes) < abs(best[3] - nodes):
            best = (x, y, w, n)
        k += 0.01
    return best


TIME = "/usr/bin/time"


def run_timed(command, cwd=None, env=None):
    """Runs a process; answers its result, its wall time, and its processor time (user + system)
    and peak resident MB as /usr/bin/time -v gives them (NaN without that program)."""
    with tempfile.NamedTemporaryFile(suffix=".time", mode="r") as report:
        timed = os.access(TIME, os.X_OK)
        prefix = [TIME, "-v", "-o", report.name] if timed else []
        start = time.monotonic()
        result = subprocess.run(prefix + command, cwd=cwd, capture_output=True, text=True,
                                env=env if env is not None else dict(os.environ, LC_ALL="C"))
        wall = time.monotonic() - start
        text = report.read() if timed else ""
    figure = lambda name: re.search(r"%s: ([0-9.]+)" % re.escape(name), text)
    user, system, peak = (figure(n) for n in ("User time (seconds)", "System time (seconds)",
                                               "Maximum resident set size (kbytes)"))
    cpu = float(user.group(1)) + float(system.group(1)) if user and system else float("nan")
    peak_mb = float(peak.group(1)) / 1024.0 if peak else float("nan")
    return result, wall, cpu, peak_mb


def run_benchmark(binary, density, threads):
    # The solve writes its log to the standard output: the figures go to a file of their own.
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        result, wall, cpu, peak = run_timed([binary, "--benchmark_filter=^PrandtlSolve/%d/%d/" % (density, threads),
                                             "--benchmark_out=" + out.name, "--benchmark_out_format=json"])
        if result.returncode != 0:
            raise RuntimeError("%s failed:\n%s" % (binary, result.stderr))
        data = json.load(open(out.name))
    run = data["benchmarks"][0]
    if run.get("error_occurred"):
        raise RuntimeError("%s: %s" % (binary, run.get("error_message")))
    return {"nodes": int(run["nodes"]), "passes": int(run["passes"]), "factor": run["factor"],
            "error_pct": run["error_pct"], "solve_s": run["real_time"], "lp_s": run["lp_s"],
            "peak_MB": peak, "process_s": wall, "cpu_s": cpu}


def run_reference(binary, grid):
    x, y, w, _ = grid
    result, wall, cpu, peak = run_timed([binary, str(x), str(y), str(w), "adapt", "cold=barrier", "warm=barrier"])
    line = next((l for l in result.stdout.splitlines() if l.startswith("RESULT")), None)
    if result.returncode != 0 or line is None:
        raise RuntimeError("reference failed:\n%s%s" % (result.stdout[-2000:], result.stderr[-2000:]))
    fields = dict(re.findall(r"(\w+)=([^\s]+)", line))
    return {"nodes": int(fields["nodes"]), "passes": int(fields["passes"]), "factor": float(fields["obj"]),
            "error_pct": float(fields["err"].rstrip("%")), "solve_s": float(fields["total"].rstrip("s")),
            "lp_s": float(fields["solve"].rstrip("s")), "peak_MB": peak, "process_s": wall, "cpu_s": cpu}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--benchmark", required=True, help="the PrandtlBenchmark executable (after)")
    parser.add_argument("--before", help="a second PrandtlBenchmark executable to alternate with (before)")
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--reference", help="a built reference program")
    group.add_argument("--reference-source", help="the reference's folder, built here")
    parser.add_argument("--densities", default="0,1,2,3")
    parser.add_argument("--repeat", type=int, default=2)
    parser.add_argument("--threads", type=int, default=8, help="search threads of the project's solve")
    parser.add_argument("--skip-before", default="", help="densities at which the before build runs only once")
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="prandtl-paired-")
    try:
        reference = args.reference or build_reference(args.reference_source, folder)
        programs = []
        if args.before:
            programs.append(("before", lambda d: run_benchmark(args.before, d, args.threads)))
        programs.append(("after", lambda d: run_benchmark(args.benchmark, d, args.threads)))
        once = {int(d) for d in args.skip_before.split(",") if d}
        tables = []
        for density in (int(d) for d in args.densities.split(",")):
            runs = {name: [] for name, _ in programs}
            runs["reference"] = []
            grid = None
            for repetition in range(args.repeat):
                for name, run in programs:
                    if name == "before" and density in once and repetition > 0:
                        continue
                    r = run(density)
                    runs[name].append(r)
                    print("%-9s %-9s %s" % (DENSITIES[density], name, format_run(r)), flush=True)
                    if grid is None:
                        grid = matched_grid(r["nodes"])
                r = run_reference(reference, grid)
                runs["reference"].append(r)
                print("%-9s %-9s %s (grid %dx%d W=%d)" % (DENSITIES[density], "reference", format_run(r), *grid[:3]),
                      flush=True)
            tables.append((density, runs))
        for density, runs in tables:
            print_table(density, runs)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


def format_run(r):
    return ("nodes %d passes %d factor %.9g error %+.3f%% solve %.2f s lp %.2f s process %.2f s cpu %.2f s peak %.0f MB"
            % (r["nodes"], r["passes"], r["factor"], r["error_pct"], r["solve_s"], r["lp_s"], r["process_s"],
               r["cpu_s"], r["peak_MB"]))


def print_table(density, runs):
    print("\n%s (medians of %s)" % (DENSITIES[density], ", ".join("%d %s" % (len(v), k) for k, v in runs.items())))
    print("| run | nodes | passes | factor | error | solve s | LP s | process s | process CPU s | peak MB |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for name, rs in runs.items():
        if not rs:
            continue
        med = lambda key: statistics.median(r[key] for r in rs)
        print("| %s | %d | %d | %.9g | %+.3f %% | %.2f | %.2f | %.2f | %.2f | %.0f |"
              % (name, rs[0]["nodes"], rs[0]["passes"], rs[0]["factor"], rs[0]["error_pct"], med("solve_s"),
                 med("lp_s"), med("process_s"), med("cpu_s"), med("peak_MB")))
    ref = runs["reference"]
    for name in ("before", "after"):
        if runs.get(name) and ref:
            ratio = statistics.median(r["process_s"] for r in runs[name]) / statistics.median(
                r["process_s"] for r in ref)
            cpu = statistics.median(r["cpu_s"] for r in runs[name]) / statistics.median(r["cpu_s"] for r in ref)
            print("%s against the reference: %.2fx (process wall), %.2fx (process CPU)" % (name, ratio, cpu))


if __name__ == "__main__":
    sys.exit(main())
