"""The package gives the tool's new points: the same doubles as the engine called from C++, the
same text in the files the tool writes, the same refusals, for both methods, on real files."""

import os
import pathlib
import re

import numpy as np
import pytest

import tavelo
from conftest import arf_rows, dat_rows, rounded, run, selection, without_lines

# The configurations compared: method, normalization, count, and the tool's output format.
CONFIGURATIONS = [
    pytest.param(("x", False, 81, "arf"), id="x-81-arf"),
    pytest.param(("x", True, 160, "dat"), id="x-normalized-160-dat"),
    pytest.param(("contour", False, 160, "dat"), id="contour-160-dat"),
    pytest.param(("contour", True, 51, "arf"), id="contour-normalized-51-arf"),
]
REMEDIES = {"none": None, "contour": "contour", "normalize-or-contour": "normalize or contour",
            "normalize": "normalize", "x": "x", "normalize-or-x": "normalize or x",
            "normalize-and-contour": "normalize and contour", "normalize-and-x": "normalize and x"}
# What the tool adds to a refusal's reason, by its remedy.
TOOL_REMEDIES = {
    None: "",
    "contour": ". Spaced along the contour (--method contour), it can be respaced",
    "normalize or contour": ". Normalized (--normalize) or spaced along the contour "
    "(--method contour), it can be respaced",
    "normalize": ". Normalized (--normalize), it can be respaced",
    "x": ". Spaced along x (--method x), it can be respaced",
    "normalize or x": ". Normalized (--normalize) or spaced along x (--method x), it can be "
    "respaced",
    "normalize and contour": ". Normalized and spaced along the contour (--normalize "
    "--method contour), it can be respaced",
    "normalize and x": ". Normalized and spaced along x (--normalize --method x), it can be "
    "respaced",
}


def engine_bits(bits, method, normalize, count, files):
    """The engine's outcome for each file, from C++: an array of its exact new points, or the
    (remedy, reason) of its refusal, or None when the file is unreadable."""
    out = run(bits, method, "1" if normalize else "0", str(count), *files)
    assert out.returncode == 0, out.stderr
    lines = out.stdout.split("\n")
    outcomes, i = {}, 0
    while i < len(lines) and lines[i]:
        fields = lines[i].split("\t")
        if fields[1] == "ok":
            rows = [tuple(float.fromhex(v) for v in line.split()) for line in
                    lines[i + 1:i + 1 + int(fields[2])]]
            outcomes[fields[0]] = np.array(rows)
            i += 1 + int(fields[2])
        else:
            outcomes[fields[0]] = (REMEDIES[fields[2]], without_lines(fields[3])) \
                if fields[1] == "refused" else None
            i += 1
    assert set(outcomes) == set(files)
    return outcomes


@pytest.fixture(scope="module", params=CONFIGURATIONS)
def respaced(request, tool, bits, tmp_path_factory):
    """One configuration: the tool's batch over the selection, its refusals, and the engine's
    exact outcome for every file."""
    method, normalize, count, layout = request.param
    files = selection()
    folder = tmp_path_factory.mktemp(f"{method}-{count}-{layout}")
    options = ["--method", method, "-n", str(count), "-f", layout, "-o", str(folder)]
    out = run(tool, *options, *(["--normalize"] if normalize else []), "--", *files)
    assert out.returncode in (0, 1), out.stderr
    refusals = {}
    for line in out.stderr.splitlines()[:-1]:
        name, _, reason = line.removeprefix("tavelo-respace: ").partition(": ")
        refusals[name] = reason
    assert re.fullmatch(r"tavelo-respace: \d+ files? written, \d+ refused",
                        out.stderr.splitlines()[-1])
    return {
        "method": method, "normalize": normalize, "count": count, "layout": layout,
        "files": files, "folder": folder, "refusals": refusals,
        "engine": engine_bits(bits, method, normalize, count, files),
    }


def output(respaced, path):
    return respaced["folder"] / (pathlib.Path(path).stem + "." + respaced["layout"])


def test_new_points_are_the_engines_doubles(respaced):
    compared = refused = 0
    for path in respaced["files"]:
        engine = respaced["engine"][path]
        if engine is None:
            continue
        points = tavelo.read(path).points
        args = (respaced["count"], respaced["method"], respaced["normalize"])
        if isinstance(engine, tuple):
            with pytest.raises(tavelo.RefusedError) as refusal:
                tavelo.respace(points, *args)
            assert (refusal.value.remedy, refusal.value.message) == engine, path
            refused += 1
            continue
        new = tavelo.respace(points, *args)
        assert new.dtype == np.float64 and new.shape == (respaced["count"], 2)
        # Bit for bit, signed zeros included.
        assert new.tobytes() == engine.tobytes(), path
        compared += 1
    assert compared > 100
    if respaced["method"] == "x" and not respaced["normalize"]:
        assert refused > 0


def test_new_points_are_what_the_tool_writes(respaced):
    decimals = 5 if respaced["layout"] == "arf" else 8
    rows_of = arf_rows if respaced["layout"] == "arf" else dat_rows
    written = 0
    for path in respaced["files"]:
        if not isinstance(respaced["engine"][path], np.ndarray):
            assert not output(respaced, path).exists(), path
            continue
        title, points = tavelo.read(path)
        new = tavelo.respace(points, respaced["count"], respaced["method"],
                             respaced["normalize"])
        expected = [(rounded(x, decimals), rounded(y, decimals)) for x, y in new]
        assert rows_of(output(respaced, path)) == expected, path
        written += 1
    assert written > 100


def test_files_written_from_python_are_the_tools_bytes(respaced, tmp_path):
    writer = tavelo.write_arf if respaced["layout"] == "arf" else tavelo.write_dat
    for path in respaced["files"][::7]:
        if not isinstance(respaced["engine"][path], np.ndarray):
            continue
        title, points = tavelo.read(path)
        new = tavelo.respace(points, respaced["count"], respaced["method"],
                             respaced["normalize"])
        mine = tmp_path / output(respaced, path).name
        writer(mine, new, title + tavelo.TITLE_MARK)
        assert mine.read_bytes() == output(respaced, path).read_bytes(), path


def test_refusals_are_the_tools(respaced):
    refused = {p: e for p, e in respaced["engine"].items() if isinstance(e, tuple)}
    assert set(refused) <= set(respaced["refusals"])
    for path, (remedy, reason) in refused.items():
        with pytest.raises(tavelo.RefusedError) as refusal:
            tavelo.respace(tavelo.read(path).points, respaced["count"], respaced["method"],
                           respaced["normalize"])
        error = refusal.value
        assert isinstance(error, ValueError)
        tool_reason = without_lines(respaced["refusals"][path])
        assert tool_reason == error.message + TOOL_REMEDIES[error.remedy], path
        assert str(error).startswith(error.message)


def test_unreadable_files_are_refused_by_read_as_by_the_tool(respaced):
    for path, engine in respaced["engine"].items():
        if engine is None:
            with pytest.raises(ValueError) as failure:
                tavelo.read(path)
            assert f"tavelo-respace: {failure.value}" in run(
                os.environ["TAVELO_RESPACE"], path, os.devnull).stderr


def test_respace_many_gives_what_respace_gives(respaced):
    readable = [p for p in respaced["files"] if respaced["engine"][p] is not None]
    sections = [tavelo.read(p).points for p in readable]
    args = dict(n=respaced["count"], method=respaced["method"],
                normalize=respaced["normalize"])
    many = tavelo.respace_many(sections, refused="none", **args)
    assert len(many) == len(readable)
    for path, new in zip(readable, many):
        engine = respaced["engine"][path]
        if isinstance(engine, tuple):
            assert new is None, path
        else:
            assert new.tobytes() == engine.tobytes(), path
    if any(new is None for new in many):
        first = next(i for i, new in enumerate(many) if new is None)
        with pytest.raises(tavelo.RefusedError) as refusal:
            tavelo.respace_many(sections, threads=3, **args)
        assert refusal.value.index == first
        assert refusal.value.message == respaced["engine"][readable[first]][1]
        assert str(refusal.value).startswith(f"sections[{first}]: ")
