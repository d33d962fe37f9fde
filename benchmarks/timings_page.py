#!/usr/bin/env python3
"""Writes docs/timings.md: what the program takes in time and memory, and how its answers move with
the layout, from measurements this script runs (Release build with benchmarks). Each section says
what was measured, when, on which commit and machine, the command that measures it again, and the
figures.

    taskset -c 0-3 benchmarks/timings_page.py [--build build/release] [--out docs/timings.md]
        [--results docs/timings.json] [--sections small,friction,...] [--long] [--rewrite]
        [--reference-source ../shared/reference/dlo-clp] [--densities 0,1,2] [--repeat 2]
        [--threads 8] [--note TEXT]

Run it pinned (taskset): the cores it may use are the machine's figure, and every program it starts
keeps them. The sections (all but "large" run unless --sections names some):

  large     the anchor example and the weightless footing at 10,000 nodes, the heavy footing at
            4,000 (most of an hour on 4 cores); run only with --long
  slow      the constructed slope and the anchor at 2,000 nodes on the first two cores, and the
            factor-on-strength search at Very Fine (a few minutes)
  small     the footing paired with a plain layout-optimization program (prandtl_paired.py; needs
            --reference-source or --reference)
  friction  the frictional footings under a surcharge at 1,000 nodes, each pass's time, beside the
            clay footing of the same size; friction angles close to 90 degrees
  rotation  rotation mode "True" beside rotations along edges on a frictional footing at 60 and 250
            nodes (a few minutes)
  layout    the trenched pipe's factor at two refinements
  opening   the memory of opening large files (large_project.py --measure, about 3 minutes)

Each section's figures are kept in the results file with their date, commit and machine; a section
not measured in this run is written from that file as it was measured. --rewrite measures nothing
and writes the page from the results file alone. Numbers are written in the C locale. A section whose
run failed is written as such and the script exits with 1.
"""

import argparse
import csv
import datetime
import json
import math
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import prandtl_paired  # noqa: E402  (the paired runs and the reference's grid)

DENSITIES = ["Coarse", "Medium", "Fine", "Very Fine"]
SECTIONS = ["large", "slow", "small", "friction", "rotation", "layout", "opening"]
ENV = dict(os.environ, LC_ALL="C", QT_QPA_PLATFORM="offscreen")


# ---------------------------------------------------------------------------------------------
# Running and reading one process


def run_timed(command, cwd=None):
    """Runs a process under /usr/bin/time -v; answers its exit code, its standard output and error,
    and its wall, processor (user + system) seconds and peak resident MB (None where not known)."""
    result, wall, cpu, peak = prandtl_paired.run_timed(command, cwd=cwd, env=ENV)
    known = lambda x: None if math.isnan(x) else x
    return result.returncode, result.stdout, result.stderr, {"wall_s": wall, "cpu_s": known(cpu),
                                                             "peak_MB": known(peak)}


PASS_LINE = re.compile(r"pass (\d+): adequacy on [^0-9-]*([-0-9.eE+]+); (\d+) members; ([0-9.]+) s")


def parse_passes(text):
    """Each pass line the solve prints (command line or benchmark): pass, factor, members, seconds."""
    return [{"pass": int(m.group(1)), "factor": float(m.group(2)), "members": int(m.group(3)),
             "seconds": float(m.group(4))} for m in PASS_LINE.finditer(text)]


def parse_command_line_solve(stdout):
    """The nodes, passes and factor that `vireo -x` prints for a one-scenario solve."""
    nodes = re.search(r"Solving problem containing (\d+) nodes", stdout)
    passes = parse_passes(stdout)
    return {"nodes": int(nodes.group(1)) if nodes else None, "passes": len(passes),
            "factor": passes[-1]["factor"] if passes else None,
            "pass_seconds": [p["seconds"] for p in passes]}


def solution_factor(path):
    """The factor of the last row of a solution file (-sl), None without one."""
    try:
        with open(path) as f:
            rows = [l for l in f.read().splitlines() if l.strip()]
        return float(rows[-1].split(",")[1])
    except (OSError, IndexError, ValueError):
        return None


def solve_example(program, example, refinement, pinned=()):
    """Solves a copy of the shipped example from the command line at a refinement (pinned: a
    taskset prefix); answers what it printed and what it took, the factor in full from its solution
    file."""
    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(os.path.join(TOP, "examples", example + ".vireo"), folder)
        code, out, err, usage = run_timed(list(pinned) + [program, "-x", "-p:refinement=%d" % refinement, "-ns",
                                                          "-nr", "-nl", "-sl:solution.csv", example + ".vireo"],
                                          cwd=folder)
        factor = solution_factor(os.path.join(folder, "solution.csv"))
    run = parse_command_line_solve(out)
    if factor is not None:
        run["factor"] = factor
    run.update(usage)
    run.update({"example": example, "refinement": refinement, "exit": code})
    if code != 0 or run["factor"] is None:
        run["failed"] = "exit %d, no factor printed: %s" % (code, (out + err)[-400:].strip())
    return run


def run_benchmark(binary, pattern):
    """Runs a benchmark executable on one filter in a process of its own; answers each benchmark's
    JSON entry with the process's wall, processor seconds and peak MB, and the pass lines printed."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        code, stdout, stderr, usage = run_timed([binary, "--benchmark_filter=" + pattern,
                                                 "--benchmark_out=" + out.name, "--benchmark_out_format=json"])
        try:
            with open(out.name) as f:
                entries = json.load(f).get("benchmarks", [])
        except (OSError, ValueError):
            entries = []
    if code != 0 or not entries:
        return [{"name": pattern, "failed": "exit %d: %s" % (code, (stdout + stderr)[-400:].strip())}]
    passes = parse_passes(stderr + stdout)
    runs = []
    for e in entries:
        run = {k: v for k, v in e.items() if isinstance(v, (int, float)) and not isinstance(v, bool)}
        run["name"] = e["name"]
        if e.get("error_occurred"):
            run["failed"] = e.get("error_message", "error")
        run["process"] = usage
        if len(entries) == 1:
            run["pass_seconds"] = [p["seconds"] for p in passes]
        runs.append(run)
    return runs


# ---------------------------------------------------------------------------------------------
# The machine and the build


def machine(note):
    cores = sorted(os.sched_getaffinity(0))
    return {"cores": format_cores(cores), "core_count": len(cores), "processors": os.cpu_count() or 1,
            "load_start": round(os.getloadavg()[0], 1), "note": note}


def format_cores(cores):
    spans = []
    for c in cores:
        if spans and c == spans[-1][1] + 1:
            spans[-1][1] = c
        else:
            spans.append([c, c])
    return ",".join("%d" % a if a == b else "%d-%d" % (a, b) for a, b in spans)


def build_commit(build):
    """The commit the build was configured from (the source folder in its CMake cache)."""
    source = TOP
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            for line in f:
                if line.startswith("CMAKE_HOME_DIRECTORY:"):
                    source = line.split("=", 1)[1].strip()
    except OSError:
        pass
    result = subprocess.run(["git", "-C", source, "rev-parse", "--short", "HEAD"], capture_output=True, text=True)
    return result.stdout.strip() or "unknown"


def stamp(args, data, command):
    return {"date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
            "commit": args.commit, "machine": dict(args.machine, load_end=round(os.getloadavg()[0], 1)),
            "command": command, "data": data}


def failed_runs(data):
    found = []
    for value in (data.values() if isinstance(data, dict) else data):
        if isinstance(value, dict):
            if value.get("failed"):
                found.append(value)
            else:
                found += failed_runs(value)
        elif isinstance(value, list):
            found += failed_runs(value)
    return found


# ---------------------------------------------------------------------------------------------
# The sections: each measures and answers its figures, and writes them as markdown


def measure_large(args):
    program = os.path.join(args.build, "app", "vireo", "vireo")
    bench = os.path.join(args.build, "benchmarks")
    return {"anchor": solve_example(program, "anchor", 10000),
            "footing": run_benchmark(os.path.join(bench, "PrandtlBenchmark"), "PrandtlAtNodes/10000")[0],
            "heavy": run_benchmark(os.path.join(bench, "SlopeBenchmark"), "HeavyFootingAtNodes")[0]}


def gigabytes(mb):
    return "%.2f GB" % (mb / 1024.0) if mb is not None else "-"


def minutes(seconds):
    if seconds is None:
        return "-"
    return "%d min %02d s" % divmod(round(seconds), 60) if seconds >= 60 else "%.1f s" % seconds


def render_large(entry):
    d = entry["data"]
    rows = []
    within = {"anchor": (300, "5 min"), "footing": (600, "10 min"), "heavy": (600, "10 min")}
    for key, what, nodes_asked in (("anchor", "anchor example (`vireo -x`)", "10,000"),
                                   ("footing", "weightless strip footing (`PrandtlAtNodes/10000`)", "10,000"),
                                   ("heavy", "heavy smooth footing, N_gamma (`HeavyFootingAtNodes/4000`)", "4,000")):
        r = d[key]
        usage = r.get("process", r)
        limit, said = within[key]
        if r.get("failed"):
            rows.append("| %s | %s | no answer: %s | | | %s | %s | %s | over %s |" % (
                what, nodes_asked, r["failed"].replace("\n", " "), minutes(usage.get("wall_s")),
                minutes(usage.get("cpu_s")), gigabytes(usage.get("peak_MB")), said))
            continue
        wall = usage["wall_s"]
        verdict = ("within %s" if wall <= limit else "over %s") % said
        if key != "heavy":
            verdict += ", under 2 GB" if (usage["peak_MB"] or 0) < 2048 else ", over 2 GB"
        rows.append("| %s | %s | %d | %d | %.5g | %s | %s | %s | %s |" % (
            what, nodes_asked, r["nodes"], r["passes"], r["factor"], minutes(wall), minutes(usage["cpu_s"]),
            gigabytes(usage["peak_MB"]), verdict))
    lines = ["| model | nodes asked | nodes | passes | factor | wall | CPU (user + system) | peak memory | "
             "against its mark |", "|---|---|---|---|---|---|---|---|---|"] + rows
    lines += ["", "The marks: the anchor within 5 minutes and the footing within 10, both under 2 GB, on 4 "
              "cores; the heavy footing within 10 minutes. Each pass's seconds, in order:", ""]
    for key, what in (("anchor", "anchor"), ("footing", "footing"), ("heavy", "heavy footing")):
        seconds = d[key].get("pass_seconds") or []
        if seconds:
            lines.append("- %s: %s" % (what, ", ".join("%.0f" % s for s in seconds)))
    again = d.get("anchor_again")
    if again:
        lines.append("- the anchor once more, alone on the same cores later the same day: %d passes, factor %.6g, %s "
                     "wall, %s CPU, %s" % (again["passes"], again["factor"], minutes(again["wall_s"]),
                                          minutes(again["cpu_s"]), gigabytes(again["peak_MB"])))
    if not any(d[k].get("pass_seconds") for k in ("footing", "heavy")):
        lines.append("- the benchmarks print no pass lines: their passes are only counted")
    return lines


def measure_slow(args):
    program = os.path.join(args.build, "app", "vireo", "vireo")
    two = format_cores(sorted(os.sched_getaffinity(0))[:2])
    runs = {}
    for example in ("constructedSlope", "anchor"):
        runs[example] = solve_example(program, example, 2000, ["taskset", "-c", two])
        runs[example]["cores"] = two
    runs["fos"] = run_benchmark(os.path.join(args.build, "benchmarks", "SlopeBenchmark"), "^TwoToOneSlope/3/")[0]
    return runs


def render_slow(entry):
    d = entry["data"]
    lines = ["| model | cores | nodes | passes | factor | wall | CPU | peak memory |", "|---|---|---|---|---|---|---|---|"]
    for key, what in (("constructedSlope", "constructed slope example"), ("anchor", "anchor example")):
        r = d[key]
        if r.get("failed"):
            lines.append("| %s | %s | no answer: %s | | | | | |" % (what, r.get("cores"), r["failed"]))
            continue
        lines.append("| %s | %s | %d | %d | %.5g | %s | %s | %.0f MB |" % (
            what, r["cores"], r["nodes"], r["passes"], r["factor"], minutes(r["wall_s"]), minutes(r["cpu_s"]),
            r["peak_MB"]))
    r = d["fos"]
    if r.get("failed"):
        lines.append("| 2:1 slope, factor on strength, Very Fine | %s | no answer: %s | | | | | |" % (entry["machine"]["cores"], r["failed"]))
    else:
        lines.append("| 2:1 slope, factor on strength, Very Fine (%d steps) | %s | %d | %d | %.5g | %s | %s | %.0f MB |"
                     % (r["search_steps"], entry["machine"]["cores"], r["nodes"], r["passes"], r["factor"], minutes(r["process"]["wall_s"]),
                        minutes(r["process"]["cpu_s"]), r["process"]["peak_MB"]))
    return lines


def measure_small(args):
    if not (args.reference or args.reference_source):
        raise SystemExit("the small section needs --reference or --reference-source")
    binary = os.path.join(args.build, "benchmarks", "PrandtlBenchmark")
    folder = tempfile.mkdtemp(prefix="timings-reference-")
    try:
        reference = args.reference or prandtl_paired.build_reference(args.reference_source, folder)
        tables = []
        for density in args.densities:
            runs = {"vireo": [], "reference": []}
            grid = None
            for _ in range(args.repeat):
                try:
                    r = prandtl_paired.run_benchmark(binary, density, args.threads)
                except (RuntimeError, IndexError, KeyError, ValueError) as e:
                    runs["vireo"].append({"failed": str(e)[-400:]})
                    break
                runs["vireo"].append(r)
                print("%-9s vireo     %s" % (DENSITIES[density], prandtl_paired.format_run(r)), flush=True)
                grid = grid or prandtl_paired.matched_grid(r["nodes"])
                r = prandtl_paired.run_reference(reference, grid)
                runs["reference"].append(r)
                print("%-9s reference %s" % (DENSITIES[density], prandtl_paired.format_run(r)), flush=True)
            tables.append({"density": density, "grid": list(grid[:3]) if grid else None, "runs": runs})
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return {"threads": args.threads, "repeat": args.repeat, "densities": tables}


def render_small(entry):
    d = entry["data"]
    lines = ["| density | program | nodes | passes | factor | error | wall (median) | CPU (median) | "
             "peak memory | wall ratio | CPU ratio |", "|---|---|---|---|---|---|---|---|---|---|---|"]
    for t in d["densities"]:
        name = DENSITIES[t["density"]]
        ours, ref = t["runs"]["vireo"], t["runs"]["reference"]
        if not ours or ours[0].get("failed") or not ref:
            lines.append("| %s | vireo | no answer: %s | | | | | | | | |"
                         % (name, ours[0].get("failed") if ours else "not run"))
            continue
        med = lambda rs, k: statistics.median(r[k] for r in rs)
        for label, rs in (("vireo", ours), ("reference", ref)):
            ratio = ("%.2f" % (med(ours, "process_s") / med(ref, "process_s")),
                     "%.2f" % (med(ours, "cpu_s") / med(ref, "cpu_s"))) if label == "vireo" else ("", "")
            lines.append("| %s | %s | %d | %d | %.6g | %+.2f %% | %.2f s | %.2f s | %.0f MB | %s | %s |" % (
                name, label, rs[0]["nodes"], rs[0]["passes"], rs[0]["factor"], rs[0]["error_pct"],
                med(rs, "process_s"), med(rs, "cpu_s"), med(rs, "peak_MB"), ratio[0], ratio[1]))
    lines += ["", "The footing with %d search threads (the benchmark is built for 1 or 8). " % d["threads"] +
              "Medians of %d runs of each, alternated; the reference on the grid of its proportions "
              "nearest the footing's nodes (%s). The ratios are the footing's whole process over the "
              "reference's (below 1: the footing is faster)." % (
                  d["repeat"], ", ".join("%s %s" % (DENSITIES[t["density"]], "%dx%d, footing %d" % tuple(t["grid"])
                                                    if t["grid"] else "-") for t in d["densities"]))]
    return lines


def measure_friction(args):
    bench = os.path.join(args.build, "benchmarks")
    runs = {"surcharge": [run_benchmark(os.path.join(bench, "PrandtlBenchmark"), "^SurchargeFooting/%d/1000/" % phi)[0]
                          for phi in (0, 20, 30, 40)],
            "steep": [run_benchmark(os.path.join(bench, "SlopeBenchmark"), "^SteepFriction/%d/" % phi)[0]
                      for phi in (80000, 89000, 89999)]}
    return runs


def render_friction(entry):
    d = entry["data"]
    lines = ["| friction angle | nodes | passes | factor | exact | error | wall | CPU | peak memory | "
             "wall against the clay footing | each pass (s) |", "|---|---|---|---|---|---|---|---|---|---|---|"]
    clay = next((r for r in d["surcharge"] if r["name"].startswith("SurchargeFooting/0/") and not r.get("failed")), None)
    for r in d["surcharge"]:
        phi = r["name"].split("/")[1]
        label = "0 (clay, c_u = 1, no surcharge)" if phi == "0" else "%s degrees, c = 0, surcharge 1" % phi
        if r.get("failed"):
            lines.append("| %s | no answer: %s | | | | | | | | | |" % (label, r["failed"]))
            continue
        p = r["process"]
        ratio = "%.2f" % (p["wall_s"] / clay["process"]["wall_s"]) if clay and phi != "0" else ""
        lines.append("| %s | %d | %d | %.5g | %.5g | %+.2f %% | %s | %s | %.0f MB | %s | %s |" % (
            label, r["nodes"], r["passes"], r["factor"], r["exact"], r["error_pct"], minutes(p["wall_s"]),
            minutes(p["cpu_s"]), p["peak_MB"], ratio, ", ".join("%.1f" % s for s in r.get("pass_seconds", []))))
    lines += ["", "Friction angles close to 90 degrees (`SteepFriction`, the footing of the plane model's tests, "
              "c = 1, weightless, at Coarse: no mechanism is left and the solve ends locked):", "",
              "| friction angle | nodes (none counted when locked) | passes | ends | wall | CPU |", "|---|---|---|---|---|---|"]
    for r in d["steep"]:
        phi = "%g degrees" % (int(r["name"].split("/")[1]) / 1000.0)
        if r.get("failed"):
            lines.append("| %s | no answer: %s | | | | |" % (phi, r["failed"]))
            continue
        lines.append("| %s | %s | %d | %s | %s | %s |" % (
            phi, "%d" % r["nodes"] if r["nodes"] else "-", r["passes"], "locked" if r.get("locked") else "factor %.5g" % r["factor"],
            minutes(r["process"]["wall_s"]), minutes(r["process"]["cpu_s"])))
    return lines


def measure_rotation(args):
    bench = os.path.join(args.build, "benchmarks", "PrandtlBenchmark")
    return {"runs": [run_benchmark(bench, "^FrictionalArcsAgainstAlongEdges/%d/" % n)[0] for n in (60, 250)]}


def render_rotation(entry):
    lines = ["| nodes asked | nodes | factor along edges | passes | factor with full rotations | passes | "
             "full over along edges | wall, both solves | CPU |", "|---|---|---|---|---|---|---|---|---|"]
    for r in entry["data"]["runs"]:
        asked = r["name"].split("/")[1]
        if r.get("failed"):
            lines.append("| %s | no answer: %s | | | | | | | |" % (asked, r["failed"]))
            continue
        lines.append("| %s | %d | %.5g | %d | %.5g | %d | %.4f | %s | %s |" % (
            asked, r["nodes"], r["along_edges"], r["along_edges_passes"], r["full"], r["full_passes"],
            r["full_over_along_edges"], minutes(r["process"]["wall_s"]), minutes(r["process"]["cpu_s"])))
    return lines


def measure_layout(args):
    program = os.path.join(args.build, "app", "vireo", "vireo")
    return {"pipe": [solve_example(program, "trenchedPipe", n) for n in (250, 2000)]}


def render_layout(entry):
    lines = ["| refinement | nodes | factor | wall | CPU |", "|---|---|---|---|---|"]
    for r in entry["data"]["pipe"]:
        if r.get("failed"):
            lines.append("| %d | no answer: %s | | | |" % (r["refinement"], r["failed"]))
            continue
        lines.append("| %d | %d | %.4f | %s | %s |" % (r["refinement"], r["nodes"], r["factor"], minutes(r["wall_s"]),
                                                   minutes(r["cpu_s"])))
    return lines


OPENING_KINDS = [
    ("loads", "loads (real objects: four elements and 13 attributes each)"),
    ("elements", "empty elements"),
    ("attributes", "elements with 20 attributes"),
    ("names", "elements with 4 attributes, each with a name of its own"),
    ("text", "elements with a character of text"),
    ("mixed", "text between comments"),
    ("comments", "comments"),
    ("instructions", "processing instructions"),
    ("cdata", "CDATA sections"),
]


def measure_opening(args):
    program = os.path.join(args.build, "app", "vireo", "vireo")
    folder = tempfile.mkdtemp(prefix="timings-opening-")
    try:
        result = subprocess.run([sys.executable, os.path.join(HERE, "large_project.py"), "--measure", program,
                                 os.path.join(TOP, "examples", "anchor.vireo"), folder],
                                capture_output=True, text=True, env=ENV)
        base = re.search(r"peak ([0-9.]+) MB", result.stdout)
        try:
            with open(os.path.join(folder, "memory.csv")) as f:
                rows = list(csv.DictReader(f))
        except OSError:
            rows = []
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    data = {"base_peak_MB": float(base.group(1)) if base else None, "rows": rows}
    if result.returncode != 0 or not rows:
        data["failed"] = "exit %d: %s" % (result.returncode, (result.stdout + result.stderr)[-400:].strip())
    return data


def render_opening(entry):
    d = entry["data"]
    if d.get("failed"):
        return ["No figures: %s" % d["failed"]]
    sizes = []
    for r in d["rows"]:
        if r["MiB"] not in sizes:
            sizes.append(r["MiB"])
    lines = ["The anchor example itself peaks at %.0f MB. The memory that opening takes beyond that, in MB "
             "per MB that the file adds (the peak in brackets where it passes 200 MB; a failed open shows its "
             "exit code):" % d["base_peak_MB"], "",
             "| the file adds | " + " | ".join("%s MiB" % s for s in sizes) + " |", "|---|" + "---|" * len(sizes)]
    for kind, what in OPENING_KINDS:
        cells = []
        for s in sizes:
            r = next((r for r in d["rows"] if r["kind"] == kind and r["MiB"] == s), None)
            if r is None:
                cells.append("-")
                continue
            cell = "0.0" if r["MB per MB"] == "-0.0" else r["MB per MB"]
            if float(r["peak MB"]) > 200:
                cell += " (%s MB)" % r["peak MB"]
            if r["exit"] != "0":
                cell += " exit %s" % r["exit"]
            cells.append(cell)
        lines.append("| %s | %s |" % (what, " | ".join(cells)))
    longest = max(float(r["seconds"]) for r in d["rows"])
    lines += ["", "The longest open took %.1f s." % longest]
    return lines


MEASURES = {"large": measure_large, "slow": measure_slow, "small": measure_small, "friction": measure_friction,
            "rotation": measure_rotation, "layout": measure_layout, "opening": measure_opening}


# ---------------------------------------------------------------------------------------------
# The page


def command_of(name, args=None):
    small = "--sections small --reference-source ../shared/reference/dlo-clp"
    if args is not None:
        small += " --densities %s --repeat %d --threads %d" % (",".join(str(d) for d in args.densities),
                                                                args.repeat, args.threads)
    options = {"large": "--long --sections large", "small": small}
    return "taskset -c 0-3 benchmarks/timings_page.py --build build/release %s" % options.get(
        name, "--sections " + name)


def provenance(entry):
    m = entry["machine"]
    text = ("Measured %s, Release build of commit %s, on %d cores (%s) of a %d-processor machine; load average "
            "%.1f at the start, %.1f at the end." % (entry["date"], entry["commit"], m["core_count"], m["cores"],
                                                     m["processors"], m["load_start"], m["load_end"]))
    if m.get("note"):
        text += " " + m["note"]
    return wrap(text) + ["", "To measure again:", "", "    " + entry["command"], ""]


def wrap(text, width=100):
    lines, line = [], ""
    for word in text.split():
        if line and len(line) + 1 + len(word) > width:
            lines.append(line)
            line = word
        else:
            line = line + " " + word if line else word
    return lines + ([line] if line else [])


INTRO = """\
What the program takes in time and memory, and how its answers move with the layout. Each section
gives the date, the commit, the machine (the cores the measure ran on and the load beside it), the
command that measures it again, and its figures. Wall times on a shared machine vary by tens of per
cent from run to run: compare the processor times (user + system, all threads) and the ratios of
runs alternated in one measure rather than the seconds of different days. The answers of the models
whose exact value is known, with their times at each density, are on
[checked-answers.md](checked-answers.md), which `benchmarks/answers_page.py` writes."""

# What each section measures, before its figures.
ABOUT = {
    "large": ("Large layouts", """\
The anchor example at a refinement of 10,000 (`vireo -x -p:refinement=10000 -ns -nr -nl` on a copy
of `examples/anchor.vireo`), the weightless strip footing at 10,000 nodes with 8 search threads
(`PrandtlBenchmark --benchmark_filter=PrandtlAtNodes/10000`) and the heavy smooth footing (c = 0, phi =
30 degrees, N_gamma) at 4,000 nodes (`SlopeBenchmark --benchmark_filter=HeavyFootingAtNodes`), each
a process of its own under `/usr/bin/time -v`. Wall and processor time and peak memory are the
whole process's; the benchmarks' factor and passes are their counters."""),
    "slow": ("Layouts that cost more than others of their size", """\
The constructed slope and the anchor example at a refinement of 2,000 from the command line, pinned
to two cores, and the factor-on-strength search of the 2:1 slope at Very Fine
(`SlopeBenchmark --benchmark_filter=TwoToOneSlope/3`). To look at one pass on its own,
`CV_SOLVER_MPS=<prefix>` makes each solve write its program as `<prefix>.<n>.mps`, and
`CheckedSolveOfFile` (`CHECKED_SOLVE_FILE=<file>`, in `benchmarks/mpl/`) replays it step by step."""),
    "small": ("Small layouts beside a plain layout-optimization program", """\
The weightless footing's whole solve (`PrandtlBenchmark`, `PrandtlSolve/<density>/<threads>`)
alternated with a single-file reference program on CLP that solves every pass by the barrier, at
matched node counts, each run a process of its own (`benchmarks/prandtl_paired.py` runs them)."""),
    "friction": ("Frictional soils", """\
A smooth strip footing on weightless cohesionless soil with a surcharge of 1 beside it (the N_q
case, exact N_q = e^(pi tan phi) tan^2(45 + phi/2)) at 1,000 nodes with one search thread, beside
the weightless clay footing of the same size (`PrandtlBenchmark
--benchmark_filter=SurchargeFooting`, each angle a process of its own)."""),
    "rotation": ("Rotation mode \"True\"", """\
A frictional footing solved with rotations along edges and with full rotations (rotation mode
"True"), which adds no filter pass (`PrandtlBenchmark
--benchmark_filter=FrictionalArcsAgainstAlongEdges`; its argument 500 is left out here: it took 29
processor-minutes on 2026-12-16)."""),
    "layout": ("A uniform node layout", """\
The node layout is uniform, so the factor of a narrow contact falls with refinement more than
others': the trenched pipe (a contact 0.1 m wide in a box 2.5 m wide), solved from the command line
(`vireo -x -p:refinement=<n> -ns -nr -nl` on a copy of `examples/trenchedPipe.vireo`). The program
prints the nodes it solves with. The heavy smooth footing converges slowly from above: its figures
at each density are on [checked-answers.md](checked-answers.md)."""),
    "opening": ("Opening a large file", """\
`benchmarks/large_project.py --measure vireo examples/anchor.vireo FOLDER` writes each kind of
markup at 1, 8 and 31.9 MiB into the anchor example, each as densely as the file limits allow, opens
each with `vireo -x -ns -nr -nl`, and takes its peak resident memory. The file limits (in the
README, under "Values a project file may hold") are set near the largest project the program
writes, with a wide margin."""),
}

# Figures this script does not measure (too slow to run for the page, or printed by no benchmark),
# carried as they were written, each with its own date.
CARRIED = [
    ("Large layouts on 2026-12-17", """\
On 4 cores then, with the commands of "Large layouts" above: the anchor example at 10,000 nodes took
about 8 minutes, 1.1 GB and 18 passes; the weightless strip footing at 10,000 nodes about 20
minutes, 1 GB and 19 passes. From Fine to Very Fine the footing's time grew about as n^2.3 on 4
cores and n^2.4 on one (`PrandtlBenchmark --benchmark_filter=PrandtlSolve`, densities 2 and 3)."""),
    ("Rotation mode \"True\" at 500 nodes", """\
The frictional footing with rotations along edges and with full rotations at 499 nodes took 29
processor-minutes (2026-12-16; `PrandtlBenchmark --benchmark_filter=FrictionalArcsAgainstAlongEdges/500`)."""),
    ("The default artificial cohesion", """\
The default artificial cohesion (0.1 kPa) gives 1.657 for the 20 degree cohesionless slope whose
exact factor is 1.586, against 1.593 without it (2026-12-16). The test
`SlopeSearch.TheSandSlopeFindsTheInfiniteSlopeFactor` (`tests/product/SlopeSearchTest.cpp`) solves
this slope with and without it and holds each answer under a bound (1.62 without, 1.70 with); the
figures themselves are printed by no benchmark."""),
    ("Friction angles close to 90 degrees in the anchor example", """\
The anchor example with its soil's friction angle at 85 to 89.999 degrees (504 nodes) ended
"locked" in 5 to 11 s where it takes 2 s as it stands (2026-12-18, from the command line, the
soil's friction angle given by `-p`): the barrier makes no progress on such a program and is stopped
after 100 iterations, and the simplex finishes it. The same cost on a model of its own is measured
under "Frictional soils" above."""),
    ("Reader memory", """\
Most of the memory of opening a file is the reader's tree, about 180 bytes for each element or text
and 190 for each attribute (2026-12-18). The tree keeps one string for each name and short value
however often it occurs; the part of it that holds an object is let go as soon as the object has
read it; and once the project is open, the heap the tree took goes back to the system before a
solve asks for more. Comments, processing instructions and text beside elements are read past
without a node of the tree."""),
]

RENDER = {"large": render_large, "slow": render_slow, "small": render_small, "friction": render_friction,
          "rotation": render_rotation, "layout": render_layout, "opening": render_opening}


def page(results):
    lines = ["# Timings and measurements", "",
             "Generated: do not edit by hand. Written by `taskset -c 0-3 benchmarks/timings_page.py --build "
             "build/release --long --reference-source ../shared/reference/dlo-clp --densities 0,1,2,3`, which "
             "measures every section (without `--long`, all but the large layouts, 10 to 15 minutes; "
             "`--sections` picks some). Each section's figures are kept in `docs/timings.json` with their date, "
             "commit and machine, so that a section not measured again keeps its last figures, and "
             "`benchmarks/timings_page.py --rewrite` writes the page again from that file without solving.",
             ""] + INTRO.splitlines()
    failed = False
    for name in SECTIONS:
        title, about = ABOUT[name]
        lines += ["", "## " + title, ""] + about.splitlines() + [""]
        entry = results.get(name)
        if entry is None:
            lines += ["Not measured yet: `%s`." % command_of(name)]
            continue
        lines += provenance(entry)
        try:
            lines += RENDER[name](entry)
        except (KeyError, TypeError, ValueError, ZeroDivisionError) as e:
            lines += ["The saved figures could not be read (%s): measure again." % e]
            failed = True
        failed = failed or bool(failed_runs(entry["data"]))
    lines += ["", "## Carried figures", "",
              "Figures this script does not measure, as they were written, each with the date it was measured.", ""]
    for title, text in CARRIED:
        lines += ["### " + title, ""] + text.splitlines() + [""]
    # Prose made of figures comes out as one line a paragraph: wrapped as the rest of the page.
    wrapped = []
    for line in lines:
        if len(line) <= 100 or line.startswith(("|", "    ")):
            wrapped.append(line)
        elif line.startswith("- "):
            wrapped += [("  " if i else "") + part for i, part in enumerate(wrap(line, 98))]
        else:
            wrapped += wrap(line)
    return wrapped, failed


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(TOP, "build", "release"))
    parser.add_argument("--out", default=os.path.join(TOP, "docs", "timings.md"))
    parser.add_argument("--results", default=os.path.join(TOP, "docs", "timings.json"))
    parser.add_argument("--sections", help="comma-separated; default: all but large (large with --long)")
    parser.add_argument("--long", action="store_true", help="also measure the large layouts (most of an hour)")
    parser.add_argument("--rewrite", action="store_true", help="measure nothing: write the page from the results")
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--reference", help="a built reference program")
    group.add_argument("--reference-source", help="the reference's folder, built here")
    parser.add_argument("--densities", default="0,1,2")
    parser.add_argument("--repeat", type=int, default=2)
    parser.add_argument("--threads", type=int, default=8, help="search threads of the footing (1 or 8)")
    parser.add_argument("--commit", help="the build's commit (default: its source folder's HEAD)")
    parser.add_argument("--note", default="", help="what else the machine ran meanwhile, for the page")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    args.densities = [int(d) for d in args.densities.split(",")]
    args.commit = args.commit or build_commit(args.build)
    args.machine = machine(args.note)

    results = {}
    if os.path.exists(args.results):
        with open(args.results) as f:
            results = json.load(f).get("sections", {})
    if not args.rewrite:
        chosen = args.sections.split(",") if args.sections else [s for s in SECTIONS if s != "large"]
        if args.long and "large" not in chosen:
            chosen.insert(0, "large")
        for name in chosen:
            if name not in MEASURES:
                raise SystemExit("no section %s (the sections: %s)" % (name, ", ".join(SECTIONS)))
            if name == "large" and not args.long:
                raise SystemExit("the large layouts take most of an hour: give --long")
            print("measuring %s" % name, flush=True)
            results[name] = stamp(args, MEASURES[name](args), command_of(name, args))
            # Saved after each section, so that a long measure stopped later keeps what it has.
            save(args.results, results)

    lines, failed = page(results)
    with open(args.out + ".tmp", "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(args.out + ".tmp", args.out)
    print("\n".join(lines))
    return 1 if failed else 0


def save(path, results):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path + ".tmp", "w") as f:
        json.dump({"sections": results}, f, indent=1, sort_keys=True)
        f.write("\n")
    os.replace(path + ".tmp", path)


if __name__ == "__main__":
    sys.exit(main())
