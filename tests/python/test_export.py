"""What the package hands to the next tool: the trailing-edge gap, the chord and matched sections
give the tool's very doubles, and the files written are the tool's bytes in every format."""

import warnings

import numpy as np
import pytest

import tavelo
from conftest import airfoil, run


def tool_points(tool, tmp_path, *options):
    """The points the tool writes with these options, read back from its CSV exactly (the CSV
    holds the shortest decimal of each double, which reads back as the same double)."""
    out_path = tmp_path / "out.csv"
    out = run(tool, *options, str(out_path))
    assert out.returncode == 0, out.stderr
    lines = out_path.read_text().splitlines()
    assert lines[0] == "x,y"
    return np.array([[float(v) for v in line.split(",")] for line in lines[1:]])


# The tool's options beside the package's arguments for the same road.
ROADS = [
    pytest.param("dat/n0012.dat", ["--method", "contour", "-n", "81", "--te-gap", "0"],
                 dict(n=81, method="contour", te_gap=0), id="n0012-closed"),
    pytest.param("dat/e387.dat", ["--method", "contour", "--normalize", "-n", "101",
                                  "--te-gap", "0.004", "--te-blend", "0.5", "--chord", "150"],
                 dict(n=101, method="contour", normalize=True, te_gap=0.004, te_blend=0.5,
                      chord=150), id="e387-opened-150mm"),
    pytest.param("arf/naca4412.arf", ["-n", "81", "--chord", "0.3"], dict(n=81, chord=0.3),
                 id="naca4412-x-chord"),
]


@pytest.mark.parametrize("name, options, arguments", ROADS)
def test_respace_with_gap_and_chord_gives_the_tools_doubles(name, options, arguments, tool,
                                                             tmp_path):
    path = airfoil(name)
    expected = tool_points(tool, tmp_path, *options, str(path))
    got = tavelo.respace(tavelo.read(path).points, **arguments)
    assert got.tobytes() == expected.tobytes()
    # respace_many takes the same road for every section.
    many = tavelo.respace_many([tavelo.read(path).points] * 2, **arguments)
    assert all(m.tobytes() == expected.tobytes() for m in many)


def test_a_gap_changes_nothing_unless_asked_for():
    points = tavelo.read(airfoil("arf/naca4412.arf")).points
    plain = tavelo.respace(points, n=81)
    assert tavelo.respace(points, n=81, te_gap=None, te_blend=0.3, chord=None).tobytes() == \
        plain.tobytes()
    gapped = tavelo.respace(points, n=81, te_gap=0.01)
    assert np.hypot(*(gapped[0] - gapped[-1])) == pytest.approx(0.01, rel=1e-3)


def test_respace_like_gives_the_tools_doubles_and_the_references_count(tool, tmp_path):
    reference, section = airfoil("dat/e387.dat"), airfoil("dat/n0012.dat")
    expected = tool_points(tool, tmp_path, "--like", str(reference), "--normalize", str(section))
    got = tavelo.respace_like(tavelo.read(section).points, tavelo.read(reference).points,
                              normalize=True)
    assert len(got) == len(tavelo.read(reference).points)
    assert got.tobytes() == expected.tobytes()


@pytest.mark.parametrize("extension, options", [
    (".arf", []), (".dat", []), (".csv", []), (".dxf", []), (".svg", []),
    (".svg", ["--chord", "150"]),  # the outline's size in mm
])
def test_write_and_file_bytes_give_the_tools_bytes(extension, options, tool, tmp_path):
    path = airfoil("dat/e387.dat")
    out_path = tmp_path / ("tool" + extension)
    out = run(tool, "--method", "contour", "-n", "81", *options, str(path), str(out_path))
    assert out.returncode == 0, out.stderr
    title = tavelo.read(path).title + tavelo.TITLE_MARK
    chord = float(options[1]) if options else None
    points = tavelo.respace(tavelo.read(path).points, n=81, method="contour", chord=chord)
    millimetres = chord is not None
    written = tmp_path / ("package" + extension.upper())  # the kind told in any case
    tavelo.write(written, points, title, millimetres=millimetres)
    assert written.read_bytes() == out_path.read_bytes()
    name = extension[1:]
    assert tavelo.file_bytes(points, name, title, millimetres) == out_path.read_bytes()
    other = tmp_path / "named.txt"
    tavelo.write(other, points, title, format=name, millimetres=millimetres)
    assert other.read_bytes() == out_path.read_bytes()


def test_the_formats_are_those_of_the_tools_help(tool):
    help_text = run(tool, "--help").stdout
    listed = help_text.split("\nFormats written", 1)[1].split("\n\n", 1)[0].splitlines()[1:]
    assert [f.name for f in tavelo.FORMATS] == [line.split()[0] for line in listed]
    assert [f.extension for f in tavelo.FORMATS] == [".arf", ".dat", ".csv", ".dxf", ".svg"]


def test_a_selig_file_of_more_points_than_xfoil_takes_warns_as_the_tool_does(tool, tmp_path):
    path = airfoil("dat/e387.dat")
    out = run(tool, "--method", "contour", "-n", "366", str(path), str(tmp_path / "tool.dat"))
    assert out.returncode == 0
    points = tavelo.respace(tavelo.read(path).points, n=366, method="contour")
    with pytest.warns(UserWarning) as caught:
        tavelo.write(tmp_path / "package.dat", points)
    assert str(caught[0].message) in out.stderr
    assert caught[0].filename == __file__  # the warning points at the caller's line
    with warnings.catch_warnings():
        warnings.simplefilter("error")  # 365 points in a Selig file, or 366 in a CSV: no warning
        tavelo.write(tmp_path / "package.dat", tavelo.respace(points, n=365, method="contour"))
        tavelo.write(tmp_path / "package.csv", points)


@pytest.mark.parametrize("call, error, words", [
    (lambda p: tavelo.respace(p, te_gap=-0.01), ValueError, "gap"),
    (lambda p: tavelo.respace(p, te_gap=0.01, te_blend=1.5), ValueError, "blend"),
    (lambda p: tavelo.respace(p, te_blend=-1), ValueError, "blend"),
    (lambda p: tavelo.respace(p, chord=0), ValueError, "chord"),
    (lambda p: tavelo.respace(p, chord=float("nan")), ValueError, "chord"),
    (lambda p: tavelo.respace(p, te_gap="0.01"), TypeError, "te_gap must be a number"),
    (lambda p: tavelo.respace(p, chord=True), TypeError, "chord must be a number"),
    (lambda p: tavelo.respace_like(p, p[:2]), ValueError, "reference must hold at least 3"),
    (lambda p: tavelo.file_bytes(p, "txt"), ValueError, "format must be one of arf, dat"),
    (lambda p: tavelo.write("out.txt", p), ValueError, "give format="),
])
def test_bad_arguments_are_refused_before_any_work(call, error, words):
    points = tavelo.read(airfoil("arf/naca4412.arf")).points
    with pytest.raises(error, match=words):
        call(points)


def test_a_gap_that_makes_the_surfaces_cross_is_refused():
    # A trailing edge 0.04 thick, flared from a section 0.01 thick ahead of it: closing it
    # takes each surface across the other.
    flared = np.array([[1.0, 0.02], [0.9, 0.01], [0.8, 0.005], [0.5, 0.005], [0.2, 0.004],
                       [0.0, 0.0], [0.2, -0.004], [0.5, -0.005], [0.8, -0.005], [0.9, -0.01],
                       [1.0, -0.02]])
    with pytest.raises(tavelo.RefusedError, match="would make the surfaces cross"):
        tavelo.respace(flared, n=11, method="contour", te_gap=0, te_blend=1)
    assert len(tavelo.respace(flared, n=11, method="contour", te_gap=0.1, te_blend=1)) == 11
