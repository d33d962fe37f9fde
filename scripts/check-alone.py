#!/usr/bin/env python3
"""Checks that every source and test file compiles on its own.

A batch (unity build) compiles several files as one: a file that uses a name it does not include
still compiles there when an earlier file of its batch includes it, and then fails in the build a
contributor edits in, where each file compiles alone. This check compiles each file of a build
folder's compile database alone with -fsyntax-only (no code is generated), with the flags the
build gives it, in parallel.

    scripts/check-alone.py <build folder or compile_commands.json> [-j N] [--root <folder>]
                           [--under <folder>...]

The database may be a batched build's, once built: each batch is checked file by file, with the
batch's flags, but for its first file, which compiled alone in the batch. A library's precompiled
header is left out, so that a file includes the headers it uses itself. Only files under --root
(the checkout above this script by default) count, and with --under only those under one of the
given folders of it; files the build generates are left out.
Exits 0 when every file compiles alone, 1 naming each one that does not with the compiler's first
messages, 2 when the database cannot be read.
"""

import argparse
import json
import os
import re
import shlex
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

# CMake's batch sources include their files by absolute path, one per line.
BATCH = re.compile(r"[/\\]Unity[/\\]unity_[0-9]+_(cxx|c)\.(cxx|c)$")
BATCH_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
LAUNCHERS = {"ccache", "sccache", "distcc"}
MESSAGE_LINES = 12


def arguments_of(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def syntax_only(arguments, compiled, directory, source):
    """The compiler's arguments for a syntax check of source, from those that compiled the file
    compiled: no output, no dependency file, no precompiled header, no launcher."""
    while arguments and os.path.basename(arguments[0]) in LAUNCHERS:
        arguments = arguments[1:]
    result = arguments[:1]
    skip = False
    for i, word in enumerate(arguments[1:], 1):
        if skip:
            skip = False
            continue
        if word in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif word == "-include" and i + 1 < len(arguments) and "cmake_pch" in os.path.basename(arguments[i + 1]):
            skip = True
        elif word in ("-c", "-MD", "-MMD", "-Winvalid-pch") or word.startswith(("-o", "-MF")):
            continue
        elif word.startswith("-include") and "cmake_pch" in word:
            continue
        elif not word.startswith("-") and os.path.normpath(os.path.join(directory, word)) == compiled:
            continue  # the file the database compiled; replaced below
        else:
            result.append(word)
    return result + ["-fsyntax-only", source]


def source_of(entry):
    path = entry["file"]
    if not os.path.isabs(path):
        path = os.path.join(entry["directory"], path)
    return os.path.normpath(path)


def files_to_check(database, root, build, under):
    """(source, directory, arguments) for each file under root, each file once, in the database's
    order. The first file of a batch compiled alone when the build compiled its batch: it is left
    out."""
    seen = set()
    checks = []
    for entry in database:
        path = source_of(entry)
        arguments = arguments_of(entry)
        sources = [path]
        if BATCH.search(path):
            with open(path, encoding="utf-8") as stream:
                sources = [os.path.normpath(p) for p in BATCH_INCLUDE.findall(stream.read())]
            seen.update(sources[:1])
        for source in sources:
            inside = source.startswith(root + os.sep) and not source.startswith(build + os.sep)
            wanted = not under or any(source.startswith(folder + os.sep) for folder in under)
            if inside and wanted and source not in seen:
                seen.add(source)
                checks.append((source, entry["directory"], syntax_only(arguments, path, entry["directory"], source)))
    return checks


def compile_alone(check):
    """(source, exit status, messages, processor-seconds of the compiler)."""
    source, directory, arguments = check
    process = subprocess.Popen(arguments, cwd=directory, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT)
    output = process.stdout.read().decode("utf-8", "replace")
    process.stdout.close()
    _, status, used = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return source, process.returncode, output, used.ru_utime + used.ru_stime


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("database", help="the build folder, or its compile_commands.json")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--under", nargs="*", default=[], help="folders of the root to check (default: all)")
    parser.add_argument("--times", type=int, default=0, metavar="N", help="list the N files that took longest")
    args = parser.parse_args()
    path = args.database
    if os.path.isdir(path):
        path = os.path.join(path, "compile_commands.json")
    build = os.path.normpath(os.path.abspath(os.path.dirname(path)))
    root = os.path.normpath(os.path.abspath(args.root))
    under = [os.path.normpath(os.path.join(root, folder)) for folder in args.under]
    try:
        with open(path, encoding="utf-8") as stream:
            database = json.load(stream)
        checks = files_to_check(database, root, build, under)
    except (OSError, ValueError, KeyError) as error:
        print(f"check-alone: cannot read the compile database: {error}", file=sys.stderr)
        return 2
    if not checks:
        print(f"check-alone: {path} compiles no file of {root}", file=sys.stderr)
        return 2

    start = time.monotonic()
    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(compile_alone, checks))
    seconds = sum(result[3] for result in results)
    if args.times:
        for source, _, _, used in sorted(results, key=lambda result: -result[3])[: args.times]:
            print(f"{used:7.2f} s  {os.path.relpath(source, root)}")

    failed = [(source, output) for source, code, output, _ in results if code != 0]
    for source, output in failed:
        lines = output.splitlines()
        print(f"{os.path.relpath(source, root)}: does not compile on its own")
        for line in lines[:MESSAGE_LINES]:
            print(f"    {line}")
        if len(lines) > MESSAGE_LINES:
            print(f"    ... ({len(lines) - MESSAGE_LINES} more lines)")
    cost = f"{seconds:.0f} processor-seconds, {time.monotonic() - start:.0f} s on {args.jobs} jobs"
    if failed:
        print(f"check-alone: {len(failed)} of {len(checks)} files do not compile on their own ({cost})")
        return 1
    print(f"check-alone: each of {len(checks)} files compiles on its own ({cost})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
