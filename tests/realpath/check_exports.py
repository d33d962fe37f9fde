#!/usr/bin/env python3
"""Reads the drawings the program exports with real readers.

The plane solve test DrawingExchange imports a CAD drawing, solves it and exports the model and the
mechanism; run with VIREO_EXPORT_DIR it keeps the files. Here ezdxf reads the drawing exchange
files and Ghostscript the PostScript: the model's entities, layers and coordinates, the plot's
layers, the PostScript drawn inside its declared box and rendered to a picture that is not blank.

    check_exports.py <in2d_solve_tests executable>
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

import ezdxf

failures = []


def check(condition, text):
    print(("ok    " if condition else "FAIL  ") + text)
    if not condition:
        failures.append(text)


def close(a, b, tolerance=1e-9):
    return abs(a - b) <= tolerance


def check_model(name):
    doc = ezdxf.readfile(name)
    check(doc.dxfversion == "AC1015", "the model drawing is R2000 (AC1015): %s" % doc.dxfversion)
    auditor = doc.audit()
    check(not auditor.has_errors, "ezdxf's audit finds no error in the model drawing: %s"
          % [str(e.message) for e in auditor.errors])
    msp = doc.modelspace()
    entities = list(msp)
    check(all(e.dxf.layer == "Model" for e in entities), "every entity is on the layer Model")
    declared = {layer.dxf.name for layer in doc.layers}
    check({"0", "Model"} <= declared, "the model's layer is declared: %s" % sorted(declared))
    # The two soil blocks, in metres.
    expected = sorted([sorted([(0, -2), (1, -2), (1, 0), (0, 0)]), sorted([(1, -2), (4, -2), (4, 0), (1, 0)])])
    outlines = []
    for polyline in msp.query("LWPOLYLINE"):
        outlines.append(sorted((round(x, 9) + 0.0, round(y, 9) + 0.0) for x, y in polyline.get_points("xy")))
        check(polyline.closed, "a solid is a closed polyline")
    check(sorted(outlines) == expected, "the solids' outlines: %s" % sorted(outlines))
    lines = msp.query("LINE")
    check(len(lines) == 7, "seven boundaries as LINE entities: %d" % len(lines))
    for line in lines:
        ends = sorted([(round(line.dxf.start.x, 9), round(line.dxf.start.y, 9)),
                       (round(line.dxf.end.x, 9), round(line.dxf.end.y, 9))])
        on_outline = any(all(p in outline for p in ends) for outline in expected)
        check(on_outline, "boundary %s runs between corners of a solid" % ends)
    points = msp.query("POINT")
    check(len(points) == 6, "six corners as POINT entities: %d" % len(points))
    xlines = msp.query("XLINE")
    check(len(xlines) == 1, "one construction line (XLINE)")
    if xlines:
        x = xlines[0]
        check(close(x.dxf.start.y, 1.0) and close(abs(x.dxf.unit_vector.x), 1.0) and close(x.dxf.unit_vector.y, 0.0),
              "the construction line passes through y = 1 along x: %s %s" % (x.dxf.start, x.dxf.unit_vector))


def check_plot(name):
    doc = ezdxf.readfile(name)
    auditor = doc.audit()
    check(not auditor.has_errors, "ezdxf's audit finds no error in the mechanism drawing: %s"
          % [str(e.message) for e in auditor.errors])
    layers = {e.dxf.layer for e in doc.modelspace()}
    check({"Model", "Slip-lines", "Nodes"} <= layers <= {"Model", "Slip-lines", "Nodes", "Moving blocks",
                                                       "Engineered elements"},
          "the mechanism's layers: %s" % sorted(layers))
    # The ground surface beside the footing (y = 0, x 1 to 4, a free boundary without load) moves
    # with the block beneath it against nothing: it is drawn with the model, never as a slip-line.
    surface = [e for e in doc.modelspace().query("LINE[layer=='Slip-lines']")
               if close(e.dxf.start.y, 0.0) and close(e.dxf.end.y, 0.0)
               and min(e.dxf.start.x, e.dxf.end.x) >= 1.0 - 1e-9]
    check(not surface, "no slip-line along the free surface: %d" % len(surface))
    declared = {layer.dxf.name for layer in doc.layers}
    check(layers <= declared, "every layer in use is declared: %s" % sorted(declared))
    check(doc.layers.get("Nodes").is_off(), "the nodes' layer opens switched off")
    arcs = doc.modelspace().query("ARC")
    check(len(arcs) > 0 and all(a.dxf.radius > 0 for a in arcs), "curved slip-lines as arcs: %d" % len(arcs))


def png_pixels(name):
    """The rows of an 8-bit RGB PNG, unfiltered."""
    with open(name, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 2:
                raise ValueError("not 8-bit RGB")
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride, rows, previous = 3 * width, [], bytearray(3 * width)
    for r in range(height):
        kind, line = raw[r * (stride + 1)], bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = previous[i]
            c = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def check_postscript(name, folder):
    declared = None
    with open(name, encoding="latin-1") as f:
        for line in f:
            m = re.match(r"%%HiResBoundingBox: (\S+) (\S+) (\S+) (\S+)", line)
            if m:
                declared = [float(v) for v in m.groups()]
    check(declared is not None, "the PostScript declares its box")
    # The drawing is moved well into a page larger than the declared box, so that nothing drawn
    # outside the box is cut off at the page's edge before the bbox device measures it.
    if declared is None:
        return
    offset = (100 - int(declared[0]), 100 - int(declared[1]))
    page = (int(declared[2] - declared[0]) + 200, int(declared[3] - declared[1]) + 200)
    run = subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox",
                          "-dDEVICEWIDTHPOINTS=%d" % page[0], "-dDEVICEHEIGHTPOINTS=%d" % page[1], "-dFIXEDMEDIA",
                          "-c", "<< /PageOffset [%d %d] >> setpagedevice" % offset, "-f", name],
                         capture_output=True, text=True)
    check(run.returncode == 0, "Ghostscript reads the PostScript: %s" % run.stderr.strip()[-300:])
    m = re.search(r"%%HiResBoundingBox: (\S+) (\S+) (\S+) (\S+)", run.stderr)
    check(m is not None, "Ghostscript finds what is drawn")
    if m:
        v = [float(x) for x in m.groups()]
        drawn = [v[0] - offset[0], v[1] - offset[1], v[2] - offset[0], v[3] - offset[1]]
        inside = (drawn[0] >= declared[0] - 0.1 and drawn[1] >= declared[1] - 0.1 and
                  drawn[2] <= declared[2] + 0.1 and drawn[3] <= declared[3] + 0.1)
        check(inside and drawn[2] - drawn[0] > 100 and drawn[3] - drawn[1] > 100,
              "the drawing %s lies inside the declared box %s" % (["%.2f" % x for x in drawn], declared))
    picture = os.path.join(folder, "mechanism.png")
    run = subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dEPSCrop", "-r72", "-sDEVICE=png16m",
                          "-sOutputFile=" + picture, name], capture_output=True, text=True)
    check(run.returncode == 0 and os.path.exists(picture), "Ghostscript renders a picture")
    if os.path.exists(picture):
        width, height, rows = png_pixels(picture)
        dark = sum(1 for row in rows for i in range(0, len(row), 3) if max(row[i:i + 3]) < 128)
        check(width > 100 and height > 50 and dark > 100,
              "the picture (%d x %d) is not blank: %d dark pixels" % (width, height, dark))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, VIREO_EXPORT_DIR=folder)
        run = subprocess.run([sys.argv[1], "--gtest_filter=DrawingExchange.*"], env=env)
        check(run.returncode == 0, "the solve test imports, solves and exports")
        for name in ("model.dxf", "mechanism.dxf", "mechanism.eps", "mechanism.asy"):
            check(os.path.exists(os.path.join(folder, name)), "%s was exported" % name)
        if not failures:
            check_model(os.path.join(folder, "model.dxf"))
            check_plot(os.path.join(folder, "mechanism.dxf"))
            check_postscript(os.path.join(folder, "mechanism.eps"), folder)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
