#!/usr/bin/env python3
"""Checks that every source and test file compiles on its own.

A batch (unity build) compiles several files as one: a file that uses a name it does not include
still compiles there when an earlier file of its batch includes it, and then fails in the build a
contributor edits in, where each file compiles alone. This check compiles each file of a build
folder's compile database alone with -fsyntax-only (no code is generated), with the flags the
build gives it, in parallel.

    scripts/check-alone.py <build folder or compile_commands.json> [-j N] [--root <folder>]
                           [--under <folder>...] [--times N]

The database may be a batched build's, once built: each batch is checked file by file, with the
batch's flags, but for its first file, which compiled alone in the batch. A library's precompiled
header is left out, so that a file includes the headers it uses itself. Only files under --root
(the checkout above this script by default) count, and with --under only those under one of the
given folders of it; files the build generates are left out.

Most of a file's time goes to the headers it includes, and the files of one batch share most of
theirs. The files of one set of flags share a precompiled header of the includes that each of them
reaches on its own (directly or through the project's headers), so that no file sees a name
through it that it would not see alone. A file that defines or undefines a macro before its
includes compiles without it. Debug information is not asked for: it changes nothing of what
compiles.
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
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

# CMake's batch sources include their files by absolute path, one per line.
BATCH = re.compile(r"[/\\]Unity[/\\]unity_[0-9]+_(cxx|c)\.(cxx|c)$")
BATCH_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
LAUNCHERS = {"ccache", "sccache", "distcc"}
MESSAGE_LINES = 12
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CONDITION = re.compile(r"^\s*#\s*(if|ifdef|ifndef|endif)\b")
MACRO = re.compile(r"^\s*#\s*(define|undef)\b")
# A precompiled header costs about three times the files it holds: it is built for a set of flags
# only when that many files or more share it.
SHARING_FILES = 4


def arguments_of(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def syntax_only(arguments, compiled, directory, source):
    """The compiler's arguments for a syntax check of source, from those that compiled the file
    compiled: no output, no dependency file, no precompiled header, no launcher, no debug
    information."""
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
        elif word in ("-c", "-MD", "-MMD", "-Winvalid-pch") or word.startswith(("-o", "-MF", "-g")):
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
    """(source, directory, arguments, compiled) for each file under root, each file once, in the
    database's order; compiled is the batch that holds it, or the file itself. The first file of a batch compiled alone when the build compiled its batch: it is left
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
                checks.append((source, entry["directory"], syntax_only(arguments, path, entry["directory"], source), path))
    return checks


def search_paths(arguments, directory):
    """The folders the compiler searches for "..." includes after the includer's own folder, and
    for <...> includes, in order (the compiler's own folders, which hold no file of the project,
    left out)."""
    quoted, angled = [], []
    i = 1
    while i < len(arguments):
        word = arguments[i]
        for option, lists in (("-iquote", (quoted,)), ("-isystem", (quoted, angled)), ("-I", (quoted, angled))):
            if word.startswith(option):
                folder = word[len(option):]
                if not folder and i + 1 < len(arguments):
                    i += 1
                    folder = arguments[i]
                for found in lists:
                    found.append(os.path.normpath(os.path.join(directory, folder)))
                break
        i += 1
    return quoted, angled


class Reach:
    """The includes a file reaches on its own: those it writes and, through the project's headers
    it includes, those they write, in the order the compiler meets them. Includes inside a
    condition (#if) are not counted, as they may not be reached. Each is given as written
    ('<QString>', '"eng/Project.h"'), and only when it names the same file from any includer, that
    is found through the search folders and not the includer's own folder."""

    def __init__(self, arguments, directory, root, build):
        self.quoted, self.angled = search_paths(arguments, directory)
        self.root, self.build = root, build
        self.headers = {}

    def project(self, path):
        return path.startswith(self.root + os.sep) and not path.startswith(self.build + os.sep)

    def written(self, path):
        """(kind, name) of each include of path outside a condition (an include guard aside)."""
        try:
            with open(path, encoding="utf-8", errors="replace") as stream:
                lines = stream.read().splitlines()
        except OSError:
            return []
        depth, found, guard = 0, [], None
        for line in lines:
            condition = CONDITION.match(line)
            if condition:
                if condition.group(1) == "ifndef" and guard is None and not found and depth == 0:
                    guard = True  # the include guard: what it holds is reached
                    continue
                depth += -1 if condition.group(1) == "endif" else 1
                continue
            include = INCLUDE.match(line)
            if include and depth == 0:
                found.append((include.group(1), include.group(2)))
        return found

    def resolve(self, kind, name, includer):
        """(path, found only through the includer's folder) of an include, or (None, False) for one
        the compiler finds in its own folders."""
        if kind == '"':
            beside = os.path.normpath(os.path.join(os.path.dirname(includer), name))
            if os.path.isfile(beside):
                return beside, True
        for folder in self.quoted if kind == '"' else self.angled:
            path = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(path):
                return path, False
        return None, False

    def of(self, path, seen=None):
        """The includes path reaches, in order, each once."""
        seen = set() if seen is None else seen
        reached = []
        for kind, name in self.written(path):
            target, beside = self.resolve(kind, name, path)
            spelled = f"<{name}>" if kind == "<" else f'"{name}"'
            if not beside:
                if spelled in seen:
                    continue
                seen.add(spelled)
                reached.append(spelled)
            if target and self.project(target) and target not in seen:
                seen.add(target)
                reached.extend(self.of(target, seen))
        return reached


def defines_before_includes(path):
    """Whether the file defines or undefines a macro before one of its includes: the headers it
    includes after may then read differently than at the top of a precompiled header."""
    try:
        with open(path, encoding="utf-8", errors="replace") as stream:
            lines = stream.read().splitlines()
    except OSError:
        return True
    macro = False
    for line in lines:
        if MACRO.match(line):
            macro = True
        elif INCLUDE.match(line) and macro:
            return True
    return False


def shared_headers(checks, root, build):
    """[(includes, checks)]: the checks grouped by their batch, each group with the includes that
    each of its files reaches on its own (empty when a precompiled header would not pay). The files
    of a batch share their flags and, as neighbours in a folder, most of their includes."""
    groups = {}
    for check in checks:
        groups.setdefault(check[3], []).append(check)
    planned = []
    for members in groups.values():
        sharing = [check for check in members if not defines_before_includes(check[0])]
        alone = [check for check in members if check not in sharing]
        if len(sharing) >= SHARING_FILES:
            reach = Reach(sharing[0][2], sharing[0][1], root, build)
            reached = [reach.of(check[0]) for check in sharing]
            common = set(reached[0]).intersection(*reached[1:])
            planned.append(([spelled for spelled in reached[0] if spelled in common], sharing))
        else:
            alone = members
        if alone:
            planned.append(([], alone))
    return planned


def run(arguments, directory):
    """(exit status, messages, processor-seconds of the compiler)."""
    process = subprocess.Popen(arguments, cwd=directory, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT)
    output = process.stdout.read().decode("utf-8", "replace")
    process.stdout.close()
    _, status, used = os.wait4(process.pid, 0)
    return os.waitstatus_to_exitcode(status), output, used.ru_utime + used.ru_stime


def check_all(checks, jobs, root, build):
    """[(source, exit status, messages, processor-seconds)] of each check, in order, and the
    processor-seconds the precompiled headers took."""
    planned = shared_headers(checks, root, build)
    results = {}
    header_seconds = [0.0]
    lock = threading.Lock()
    with tempfile.TemporaryDirectory(prefix="check-alone-", dir=build) as scratch, \
            ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        futures = []
        for index, (includes, members) in enumerate(planned):
            header = None
            if includes:
                path = os.path.join(scratch, f"shared{index}.h")
                with open(path, "w", encoding="utf-8") as stream:
                    stream.writelines(f"#include {spelled}\n" for spelled in includes)
                first = members[0]
                arguments = [word for word in first[2][:-1] if word != "-fsyntax-only"]

                def build_header(arguments=arguments, directory=first[1], path=path):
                    code, _, seconds = run(arguments + ["-x", "c++-header", path, "-o", path + ".gch"], directory)
                    with lock:
                        header_seconds[0] += seconds
                    return path if code == 0 else None  # without it, its files compile in full

                header = pool.submit(build_header)
            left = [len(members)]

            def check_one(check, header=header, left=left):
                source, directory, arguments, _ = check
                shared = header.result() if header else None
                if shared:
                    arguments = arguments[:-1] + ["-include", shared, arguments[-1]]
                code, output, seconds = run(arguments, directory)
                with lock:
                    results[source] = (source, code, output, seconds)
                    left[0] -= 1
                    if shared and left[0] == 0:
                        os.remove(shared + ".gch")
                return code

            futures.extend(pool.submit(check_one, check) for check in members)
        for future in futures:
            future.result()
    shared = sum(len(members) for includes, members in planned if includes)
    headers = sum(1 for includes, _ in planned if includes)
    return [results[check[0]] for check in checks], header_seconds[0], shared, headers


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
    results, header_seconds, shared, headers = check_all(checks, args.jobs, root, build)
    seconds = header_seconds + sum(result[3] for result in results)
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
    cost = (f"{seconds:.0f} processor-seconds, {time.monotonic() - start:.0f} s on {args.jobs} jobs; "
            f"{shared} through {headers} shared header{'' if headers == 1 else 's'}")
    if failed:
        print(f"check-alone: {len(failed)} of {len(checks)} files do not compile on their own ({cost})")
        return 1
    print(f"check-alone: each of {len(checks)} files compiles on its own ({cost})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
