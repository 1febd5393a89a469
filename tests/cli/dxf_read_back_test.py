#!/usr/bin/python3
"""The DXF files of tavelo-respace read back with ezdxf (Debian's python3-ezdxf): an R12
drawing that ezdxf's audit finds nothing wrong with, holding one closed POLYLINE on the layer
named by the title, whose vertices are the points of the CSV file written with the same
choices, to the last bit.

    dxf_read_back_test.py TOOL AIRFOILS_DIR
"""

import csv
import subprocess
import sys
import tempfile
from pathlib import Path

import ezdxf

tool, airfoils = sys.argv[1], Path(sys.argv[2])

# Sharp and blunt trailing edges, both methods, in chords and scaled to millimetres, and a
# section given the points of another.
cases = [
    (airfoils / "dat/e387.dat", ["--method", "contour", "-n", "81"], "E387_tavelo"),
    (airfoils / "arf/naca4412.arf", ["--chord", "150"], "NACA_4412_tavelo"),
    (airfoils / "dat/clarky.dat", ["--normalize", "--te-gap", "0.002", "--chord", "80"], None),
    (airfoils / "dat/naca23012.dat", ["--like", str(airfoils / "dat/e387.dat")], None),
]

failures = 0
with tempfile.TemporaryDirectory() as scratch:
    for index, (source, choices, layer) in enumerate(cases):
        dxf = Path(scratch) / f"section{index}.dxf"
        table = Path(scratch) / f"section{index}.csv"
        for output in (dxf, table):
            subprocess.run([tool, *choices, str(source), str(output)], check=True)
        with open(table, newline="") as rows:
            points = [(float(x), float(y)) for x, y in list(csv.reader(rows))[1:]]
        if points[-1] == points[0]:
            points.pop()  # the closed polyline joins its last vertex to its first

        doc = ezdxf.readfile(dxf)
        audit = doc.audit()
        entities = list(doc.modelspace())
        problems = []
        if doc.dxfversion != "AC1009":
            problems.append(f"version {doc.dxfversion}")
        if audit.has_errors or audit.fixes:
            problems.append(f"audit: {len(audit.errors)} errors, {len(audit.fixes)} fixes")
        if [e.dxftype() for e in entities] != ["POLYLINE"]:
            problems.append(f"entities {[e.dxftype() for e in entities]}")
        else:
            polyline = entities[0]
            if not polyline.is_closed:
                problems.append("the polyline is open")
            if layer is not None and polyline.dxf.layer != layer:
                problems.append(f"layer {polyline.dxf.layer}, not {layer}")
            if polyline.dxf.layer not in doc.layers:
                problems.append(f"layer {polyline.dxf.layer} is not in the layer table")
            vertices = [(v[0], v[1]) for v in polyline.points()]
            if vertices != points:
                problems.append(f"{len(vertices)} vertices differ from the {len(points)} points")
        if problems:
            failures += 1
            print(f"dxf_read_back_test: {source.name} {' '.join(choices)}: {'; '.join(problems)}",
                  file=sys.stderr)
        else:
            print(f"{source.name}: {len(points)} vertices on layer {entities[0].dxf.layer}")

sys.exit(1 if failures else 0)
