#!/usr/bin/env python3
"""Checks that every include of a library target runs downward.

A library may include its own headers and the headers of the libraries it links, directly or
through them; an include of a header that belongs to a library it does not link (one above it, or
one beside it) is an error. Every target publishes the whole src/ folder as its include path, so
the compiler would not stop such an include: this check does.

The targets, their links and their files come from CMake: each configure writes
<build>/vireo-layers.txt (cmake/Vireo.cmake, vireo_write_layers).

    scripts/check-includes.py <build folder or layers file> [--root <folder>]

--root is the folder quoted includes are resolved against besides the including file's own
folder (the src/ folder beside this script by default). Exits 0 when every include runs downward,
1 with one line per offending include otherwise, 2 when the layers file cannot be read.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_layers(path):
    """Library -> (set of direct links, list of files); raises OSError or ValueError."""
    libraries = {}
    current = None
    with open(path, encoding="utf-8") as stream:
        for number, line in enumerate(stream, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            word, _, value = line.partition(" ")
            if word == "library":
                current = libraries.setdefault(value, (set(), []))
            elif current is None or word not in ("link", "file"):
                raise ValueError(f"{path}:{number}: unexpected line {line!r}")
            elif word == "link":
                current[0].add(value)
            else:
                # A relative path is relative to the layers file's folder (the test fixtures').
                current[1].append(os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(path)), value)))
    return libraries


def closure(libraries, name):
    """The libraries name may include from: itself and everything it links, transitively."""
    seen = {name}
    todo = [name]
    while todo:
        for link in libraries.get(todo.pop(), (set(), []))[0]:
            if link not in seen:
                seen.add(link)
                todo.append(link)
    return seen


def shown(path):
    """The path as printed: relative to the current folder when it lies under it."""
    relative = os.path.relpath(path)
    return path if relative.startswith("..") else relative


def check(libraries, root):
    """The offending includes, one message each."""
    owner = {}
    faults = []
    for name, (_, files) in libraries.items():
        for path in files:
            if path in owner and owner[path] != name:
                faults.append(f"{shown(path)}: belongs to both {owner[path]} and {name}")
            owner[path] = name
    for name in sorted(libraries):
        allowed = closure(libraries, name)
        for path in sorted(libraries[name][1]):
            try:
                with open(path, encoding="utf-8", errors="replace") as stream:
                    lines = stream.readlines()
            except OSError as error:
                faults.append(f"{shown(path)}: cannot be read ({error.strerror})")
                continue
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = match.group(1)
                # Quoted includes: the including file's folder first, then the include root.
                header = None
                for base in (os.path.dirname(path), root):
                    candidate = os.path.normpath(os.path.join(base, included))
                    if os.path.isfile(candidate):
                        header = candidate
                        break
                if header is None:
                    continue  # generated (moc, ui, qrc) or outside the tree
                target = owner.get(header)
                if target is None:
                    if os.path.commonpath([header, root]) == root:
                        faults.append(f"{shown(path)}:{number}: includes {included}, which belongs to no library target")
                    continue
                if target not in allowed:
                    faults.append(f"{shown(path)}:{number}: {name} includes {included} of {target}, "
                                  f"which {name} does not link")
    return faults


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("layers", help="the build folder, or its vireo-layers.txt")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(here), "src"))
    args = parser.parse_args()
    path = args.layers
    if os.path.isdir(path):
        path = os.path.join(path, "vireo-layers.txt")
    try:
        libraries = read_layers(path)
    except (OSError, ValueError) as error:
        print(f"check-includes: cannot read the layers file: {error}", file=sys.stderr)
        return 2
    if not libraries:
        print(f"check-includes: {path} lists no library", file=sys.stderr)
        return 2
    faults = check(libraries, os.path.normpath(os.path.abspath(args.root)))
    for fault in faults:
        print(fault)
    files = sum(len(files) for _, files in libraries.values())
    if faults:
        print(f"check-includes: {len(faults)} include(s) against the layers of {len(libraries)} libraries")
        return 1
    print(f"check-includes: the includes of {files} files in {len(libraries)} libraries run downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
