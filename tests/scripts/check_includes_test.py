#!/usr/bin/env python3
"""The include check fails on an upward include and on one into a library beside, and passes the
downward ones: scripts/check-includes.py run on the three small libraries of include-check/."""

import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
fixture = os.path.join(here, "include-check")
script = os.path.join(os.path.dirname(os.path.dirname(here)), "scripts", "check-includes.py")
run = subprocess.run([sys.executable, script, os.path.join(fixture, "layers.txt"), "--root",
                      os.path.join(fixture, "src")], cwd=fixture, capture_output=True, text=True)
faults = [line for line in run.stdout.splitlines() if not line.startswith("check-includes:")]
expected = [
    "src/beside/Beside.cpp:1: beside includes low/Low.h of low, which beside does not link",
    "src/low/Low.cpp:2: low includes high/High.h of high, which low does not link",
]
if run.returncode != 1 or faults != expected:
    print(f"exit code {run.returncode}, expected 1\n--- output\n{run.stdout}{run.stderr}--- expected\n"
          + "\n".join(expected))
    sys.exit(1)
print("the check reports the upward and the sideways include, and only those")
