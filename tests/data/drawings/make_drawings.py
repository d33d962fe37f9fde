#!/usr/bin/env python3
"""Writes the test drawings of this folder with ezdxf, as a CAD program would write them.

Run from anywhere with the system Python (Debian: python3-ezdxf); the drawings are committed, so
the import tests need no Python:  /usr/bin/python3 tests/data/drawings/make_drawings.py

solved-with-water.dxf is not made here: it is the program's own drawing of a solved mechanism
with a water table, written by DrawingRoundTrip.ASolvedMechanismWithWaterComesBackAsItsSolidsAnd
WaterTable (in2d_solve_tests) when VIREO_EXPORT_DIR names a folder.
"""
import os

import ezdxf
from ezdxf import const

HERE = os.path.dirname(os.path.abspath(__file__))


def footing():
    """A strip footing in millimetres: two soil blocks that share an edge, the left one a closed
    LWPOLYLINE with the linetype-generation bit (flags 129), the right one an old-style closed
    POLYLINE; a POINT inside the left block, a TEXT and a construction line (XLINE)."""
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4  # millimetres
    msp = doc.modelspace()
    for layer in ("soil", "marks", "notes", "guides"):
        doc.layers.add(layer)
    left = msp.add_lwpolyline([(0, -2000), (1000, -2000), (1000, 0), (0, 0)], close=True,
                              dxfattribs={"layer": "soil"})
    left.dxf.flags = const.LWPOLYLINE_CLOSED | const.LWPOLYLINE_PLINEGEN
    msp.add_polyline2d([(1000, -2000), (4000, -2000), (4000, 0), (1000, 0)], close=True,
                       dxfattribs={"layer": "soil"})
    msp.add_point((500, -1000), dxfattribs={"layer": "marks"})
    msp.add_text("Strip footing", dxfattribs={"layer": "notes", "height": 150}).set_placement((0, 300))
    msp.add_xline((0, 1000), (1, 0), dxfattribs={"layer": "guides"})
    doc.saveas(os.path.join(HERE, "footing-mm.dxf"))


if __name__ == "__main__":
    footing()
