"""Bad arrays and bad arguments raise clear errors and never crash; arrays of other layouts,
floating-point and integer types give the same new points as a C-ordered float64 array."""

import errno
import os
import pickle

import numpy as np
import pytest

import tavelo
from conftest import airfoil

E387 = tavelo.read(airfoil("dat/e387.dat")).points


def with_nan(points):
    bad = points.copy()
    bad[7, 1] = np.nan
    return bad


def with_inf(points):
    bad = points.copy()
    bad[3, 0] = -np.inf
    return bad


BAD_POINTS = [
    # (points, exception, words the message holds)
    pytest.param(E387[:, 0], ValueError, "got shape (61,)", id="one-column"),
    pytest.param(E387.T, ValueError, "got shape (2, 61)", id="transposed"),
    pytest.param(np.zeros((5, 3)), ValueError, "got shape (5, 3)", id="three-columns"),
    pytest.param(E387[None], ValueError, "got shape (1, 61, 2)", id="three-dimensional"),
    pytest.param(np.float64(1.0), ValueError, "got shape ()", id="scalar"),
    pytest.param(E387[:2], ValueError, "at least 3 points", id="two-points"),
    pytest.param(np.empty((0, 2)), ValueError, "at least 3 points", id="no-points"),
    pytest.param(np.zeros((100001, 2)), ValueError, "at most 100000 points", id="100001-points"),
    pytest.param(np.zeros((10**6, 2)), ValueError, "at most 100000 points", id="million-points"),
    pytest.param(with_nan(E387), ValueError, "finite numbers; row 7 is", id="nan"),
    pytest.param(with_inf(E387), ValueError, "row 3 is (-inf,", id="infinity"),
    pytest.param(np.array([[2**53 + 1, 0], [0, 0], [1, 1]]), ValueError,
                 "must be numbers that float64 holds exactly; row 0 holds 9007199254740993",
                 id="int64-beyond-2**53"),
    pytest.param(np.array([[1, 0], [0, 0], [2**64 - 1, 1]], dtype=np.uint64), ValueError,
                 "row 2 holds 18446744073709551615", id="uint64-beyond-2**53"),
    pytest.param(np.ones((5, 2), dtype=bool), TypeError, "not bool", id="bool"),
    pytest.param(E387.astype(np.complex128), TypeError, "not complex128", id="complex"),
    pytest.param(E387.astype(np.longdouble), TypeError, "not float128", id="longdouble"),
    pytest.param(E387.astype(object), TypeError, "not object", id="object"),
    pytest.param(np.array([["1", "0"]] * 4), TypeError, "not <U1", id="strings"),
    pytest.param([[1.0, 0.0], [0.0]], TypeError, "numpy cannot make an array", id="ragged"),
    pytest.param(None, TypeError, "not object", id="none"),
    pytest.param("e387.dat", TypeError, "not <U8", id="file-name"),
]


@pytest.mark.parametrize("points, exception, words", BAD_POINTS)
def test_bad_points_raise_clear_errors(points, exception, words):
    calls = [
        lambda: tavelo.respace(points),
        lambda: tavelo.report(points, method="contour"),
        lambda: tavelo.write_arf(os.devnull, points),
    ]
    for call in calls:
        with pytest.raises(exception) as error:
            call()
        assert words in str(error.value)
        assert str(error.value).startswith("points must")
    with pytest.raises(exception) as error:
        tavelo.respace_many([E387, points], method="contour")
    assert str(error.value).startswith("sections[1] must") and words in str(error.value)


def test_respace_many_names_the_first_bad_section():
    # A point that is not finite is found where the sections are read, after the checks of
    # the arrays' types and shapes, yet it is named first when it comes first.
    cases = [
        ([E387, with_nan(E387), np.zeros((4, 3))], "sections[1] must be finite numbers; row 7"),
        ([E387, np.zeros((4, 3)), with_nan(E387)], "sections[1] must be an (N, 2) array"),
        ([E387, E387 * [1.2, 1.0], with_inf(E387)], "sections[2] must be finite numbers; row 3"),
        # Found while the threads already respace the sections before it.
        ([E387] * 300 + [np.zeros((4, 3))], "sections[300] must be an (N, 2) array"),
        ([E387] * 150 + [with_nan(E387)] + [E387] * 150 + [np.zeros((4, 3))],
         "sections[150] must be finite numbers; row 7"),
    ]
    for sections, words in cases:
        for threads in (1, 4):
            with pytest.raises(ValueError) as error:
                tavelo.respace_many(sections, refused="none", threads=threads)
            assert str(error.value).startswith(words)
            assert not isinstance(error.value, tavelo.RefusedError)
    # The threads stopped by the error take the next call's work.
    assert [a.tobytes() for a in tavelo.respace_many([E387] * 9, threads=4)] == \
        [tavelo.respace(E387).tobytes()] * 9


def test_bad_points_leave_the_engine_as_it_was():
    # A refused call in between changes nothing for the next one.
    before = tavelo.respace(E387, 81)
    for points in (with_nan(E387), np.zeros((1001, 2)), E387[:2]):
        with pytest.raises(ValueError):
            tavelo.respace(points, 81)
    assert tavelo.respace(E387, 81).tobytes() == before.tobytes()


@pytest.mark.parametrize("method", ["x", "contour"])
def test_any_layout_and_float_type_gives_the_same_doubles(method):
    expected = tavelo.respace(E387, 101, method)
    wide = np.zeros((61, 5))
    wide[:, 1:5:3] = E387  # every third column: strided rows and columns
    variants = {
        "reversed twice": E387[::-1][::-1],
        "every other row of a doubled array": np.repeat(E387, 2, axis=0)[::2],
        "strided columns": wide[:, 1:5:3],
        "Fortran order": np.asfortranarray(E387),
        "big-endian": E387.astype(">f8"),
        "read-only": np.lib.stride_tricks.as_strided(E387, writeable=False),
        "list of pairs": E387.tolist(),
        "tuple of tuples": tuple(map(tuple, E387.tolist())),
    }
    for name, points in variants.items():
        assert tavelo.respace(points, 101, method).tobytes() == expected.tobytes(), name
    # float32 widens exactly: the same doubles as the float32 values given as float64.
    single = E387.astype(np.float32)
    assert tavelo.respace(single, 101, method).tobytes() == \
        tavelo.respace(single.astype(np.float64), 101, method).tobytes()
    # The input is never changed, and the result is a new array of its own.
    copy = E387.copy()
    new = tavelo.respace(copy, 101, method)
    assert copy.tobytes() == E387.tobytes() and new.flags.owndata and new.flags.writeable


def outcome(points, *arguments):
    """The new points as bytes, or the refusal's words."""
    try:
        return tavelo.respace(points, *arguments).tobytes()
    except tavelo.RefusedError as refusal:
        return str(refusal)


@pytest.mark.parametrize("dtype", [np.int16, np.int32, np.int64, np.uint16, np.uint64, np.intc,
                                   np.longlong])
@pytest.mark.parametrize("method", ["x", "contour"])
def test_integers_widen_exactly(dtype, method):
    # E387 in thousandths of the chord, rounded to whole numbers (the unsigned types take
    # y + 100), normalized to a chord of 1; as a list of Python ints too.
    permille = np.round(E387 * 1000)
    if np.issubdtype(dtype, np.unsignedinteger):
        permille[:, 1] += 100
    integers = permille.astype(dtype)
    assert (integers.astype(np.float64) == permille).all()
    expected = outcome(permille, 81, method, True)
    assert isinstance(expected, bytes)
    assert outcome(integers, 81, method, True) == expected
    assert outcome(integers.tolist(), 81, method, True) == expected
    assert outcome(np.asfortranarray(integers), 81, method, True) == expected
    assert tavelo.respace_many([integers], 81, method, True)[0].tobytes() == expected
    # The extremes that float64 holds exactly are taken: 2**53, and -2**63 and 2**64 - 2**11.
    for exact in (np.array([[2**53, 1], [0, 0], [2**53, -1]]),
                  np.array([[-2**63, 1], [0, 0], [1, -1]]),
                  np.array([[2**64 - 2**11, 1], [0, 0], [1, 0]], dtype=np.uint64)):
        try:
            tavelo.respace(exact, 51, method)
        except tavelo.RefusedError:
            pass  # refused by the method, not for its numbers


BAD_ARGUMENTS = [
    pytest.param(dict(n=1), ValueError, "n must be from 2 to 1000 new points; got 1", id="n=1"),
    pytest.param(dict(n=1001), ValueError, "got 1001", id="n=1001"),
    pytest.param(dict(n=-5), ValueError, "got -5", id="n=-5"),
    pytest.param(dict(n=2**70), ValueError, f"got {2**70}", id="n-huge"),
    pytest.param(dict(n=40.5), TypeError, "integer number of new points, not float 40.5",
                 id="n-float"),
    pytest.param(dict(n="51"), TypeError, "not str", id="n-text"),
    pytest.param(dict(n=True), TypeError, "not bool", id="n-bool"),
    pytest.param(dict(method="y"), ValueError, "method must be 'x'", id="method-unknown"),
    pytest.param(dict(method="X"), ValueError, "not 'X'", id="method-capital"),
    pytest.param(dict(method=1), TypeError, "method must be the string", id="method-number"),
    pytest.param(dict(normalize="yes"), TypeError, "normalize must be True or False",
                 id="normalize-text"),
    pytest.param(dict(normalize=1), TypeError, "not int", id="normalize-int"),
]


@pytest.mark.parametrize("arguments, exception, words", BAD_ARGUMENTS)
def test_bad_arguments_raise_clear_errors(arguments, exception, words):
    for call in (tavelo.respace, tavelo.report):
        with pytest.raises(exception, match=None) as error:
            call(E387, **arguments)
        assert words in str(error.value)
    with pytest.raises(exception) as error:
        tavelo.respace_many([E387], **arguments)
    assert words in str(error.value)


def test_numpy_scalars_are_taken_as_their_values():
    expected = tavelo.respace(E387, 81, normalize=True).tobytes()
    assert tavelo.respace(E387, np.int64(81), normalize=np.True_).tobytes() == expected
    assert tavelo.respace(E387, n=np.uint16(81), normalize=True).tobytes() == expected


@pytest.mark.parametrize("arguments, words", [
    (dict(threads=0), "threads must be a positive integer or None, not 0"),
    (dict(threads=-1), "not -1"),
    (dict(threads=2.0), "not 2.0"),
    (dict(refused="skip"), "refused must be 'raise' or 'none', not 'skip'"),
])
def test_bad_respace_many_arguments(arguments, words):
    with pytest.raises(ValueError) as error:
        tavelo.respace_many([E387], **arguments)
    assert words in str(error.value)


def test_respace_many_takes_any_iterable_and_any_number_of_threads():
    expected = [tavelo.respace(E387 * [1.0, s], 81).tobytes() for s in (0.5, 1.0, 1.5)]
    for threads in (1, 2, 3, 64, 2**40, np.int64(2)):
        got = tavelo.respace_many((E387 * [1.0, s] for s in (0.5, 1.0, 1.5)), 81,
                                  threads=threads)
        assert [a.tobytes() for a in got] == expected
    assert tavelo.respace_many([]) == []
    with pytest.raises(TypeError, match="sections must be a sequence"):
        tavelo.respace_many(E387)


def test_refused_error_is_a_value_error_that_keeps_its_fields():
    error = tavelo.RefusedError("Points 62 and 63 lie one above the other",
                                "normalize or contour", 4)
    assert isinstance(error, ValueError)
    copy = pickle.loads(pickle.dumps(error))
    assert (copy.message, copy.remedy, copy.index) == (error.message, error.remedy, 4)
    assert str(copy) == str(error) == "sections[4]: Points 62 and 63 lie one above the other. Normalized " \
        "(normalize=True) or spaced along the contour (method='contour'), it can be respaced"
    with pytest.raises(ValueError):
        tavelo.RefusedError("reason", "sideways")


def test_a_refusal_names_the_method_that_takes_the_section():
    # 399 points: more than the fit of the spacing along x takes, and the contour's spacing
    # takes them.
    points = tavelo.read(airfoil("arf/mi-strut1.arf")).points
    assert len(points) > tavelo.MAX_FIT_POINTS
    with pytest.raises(tavelo.RefusedError) as refusal:
        tavelo.respace(points, 51, "x")
    assert refusal.value.remedy == "contour"
    assert str(refusal.value).endswith(". Spaced along the contour (method='contour'), it can be "
                                       "respaced")
    assert len(tavelo.respace(points, 51, "contour")) == 51


def naca4412(per_surface):
    """A NACA 4412 section of 2 * per_surface + 1 points, cosine spaced along x."""
    u = np.cos(np.linspace(0.0, np.pi, per_surface + 1))
    x = np.concatenate([(1.0 + u), (1.0 - u[1:])]) / 2.0
    upper = np.arange(len(x)) < per_surface
    t = 0.6 * (0.2969 * np.sqrt(x) - 0.126 * x - 0.3516 * x**2 + 0.2843 * x**3 - 0.1036 * x**4)
    camber = np.where(x < 0.4, 0.04 / 0.16 * (0.8 * x - x**2), 0.04 / 0.36 * (0.2 + 0.8 * x - x**2))
    return np.column_stack([x, camber + np.where(upper, t, -t)])


BLUNT = [[1, 0], [0.5, 0.05], [0, 0.01], [0, -0.01], [0.5, -0.05], [1, 0]]
# What each remedy names, as changes of the call that was refused.
NAMED = {
    None: [],
    "contour": [{"method": "contour"}],
    "x": [{"method": "x"}],
    "normalize": [{"normalize": True}],
    "normalize or contour": [{"normalize": True}, {"method": "contour"}],
    "normalize or x": [{"normalize": True}, {"method": "x"}],
    "normalize and contour": [{"normalize": True, "method": "contour"}],
    "normalize and x": [{"normalize": True, "method": "x"}],
}
REMEDY_CASES = [
    # (points, method, normalize, remedy)
    pytest.param(naca4412(150), "x", False, "contour", id="more-points-than-the-fit-takes"),
    pytest.param(naca4412(150), "x", True, "contour", id="more-points-normalized"),
    pytest.param(naca4412(40) * [1.1, 1.0], "x", False, "normalize or contour",
                 id="chord-longer-than-1"),
    pytest.param([[1, 0], [0.5, 0.05], [0, 0], [0.5, -0.05], [0.9, -0.01]], "x", False,
                 "contour", id="trailing-edge-cut-short"),
    pytest.param(BLUNT, "x", False, "normalize", id="blunt-nose"),
    pytest.param(BLUNT, "contour", False, "normalize and x", id="blunt-nose-along-the-contour"),
    pytest.param(BLUNT, "contour", True, "x", id="blunt-nose-along-the-contour-normalized"),
    pytest.param([[1, 0], [0.5, 0.05], [0.01, 0.02], [0, 0], [1e-5, -0.02], [0.5, -0.05],
                  [1, 0]], "contour", False, "x", id="sharp-nose-the-curve-swings-round"),
    pytest.param([[1, 0.02], [0.5, 0.06], [0, 0], [0.5, -0.04], [0.95, -0.02]], "x", True, None,
                 id="slanted-trailing-edge-normalized"),
    pytest.param([[1, 0], [0.5, 0.05], [0.5, 0.04], [0, 0], [0.5, -0.05], [1, 0]], "x", False,
                 None, id="points-one-above-the-other"),
]


@pytest.mark.parametrize("points, method, normalize, remedy", REMEDY_CASES)
def test_every_refusal_names_what_respaces_the_section(points, method, normalize, remedy):
    asked = {"method": method, "normalize": normalize}
    calls = [lambda: tavelo.respace(points, 51, **asked),
             lambda: tavelo.report(points, 51, **asked),
             lambda: tavelo.respace_many([E387, points], 51, **asked)]
    for call in calls:
        with pytest.raises(tavelo.RefusedError) as refusal:
            call()
        assert refusal.value.remedy == remedy
    # What the remedy names respaces the section, and the message says how; the single changes
    # of the call that it does not name refuse it, and with no remedy both together do too.
    def takes(change):
        try:
            tavelo.respace(points, 51, **{**asked, **change})
        except tavelo.RefusedError:
            return False
        return True

    other = "contour" if method == "x" else "x"
    singles = [{"method": other}] + ([] if normalize else [{"normalize": True}])
    for change in NAMED[remedy]:
        assert takes(change), change
        assert all(f"{key}={value!r}" in str(refusal.value) for key, value in change.items())
    for change in singles + ([{"method": other, "normalize": True}] if remedy is None else []):
        if change not in NAMED[remedy]:
            assert not takes(change), change


def test_read_raises_the_os_error_of_its_cause(tmp_path):
    with pytest.raises(FileNotFoundError) as missing:
        tavelo.read(tmp_path / "missing.dat")
    assert missing.value.errno == errno.ENOENT
    with pytest.raises(IsADirectoryError):
        tavelo.read(tmp_path)
    locked = tmp_path / "locked.dat"
    locked.write_bytes((airfoil("dat/e387.dat")).read_bytes())
    locked.chmod(0)
    if os.access(locked, os.R_OK):
        return  # root reads any file
    with pytest.raises(PermissionError):
        tavelo.read(locked)


@pytest.mark.parametrize("content, words", [
    (b"", "e.dat: "),
    (b"Title\n1.0 0.0\n0.5 abc\n", "e.dat: "),
    (b"Title\n 3 \n 1 1.0 0.0\n", "e.arf: "),
])
def test_read_refuses_what_the_tool_refuses(tmp_path, tool, content, words):
    name = "e.arf" if b" 3 \n" in content else "e.dat"
    path = tmp_path / name
    path.write_bytes(content)
    with pytest.raises(ValueError) as error:
        tavelo.read(path)
    assert not isinstance(error.value, OSError)
    assert str(error.value).startswith(str(path) + ": ") and words in str(error.value)
    from conftest import run
    assert run(tool, str(path), str(tmp_path / "out.arf")).stderr.strip() == \
        f"tavelo-respace: {error.value}"


def test_read_keeps_titles_that_are_not_utf8(tmp_path):
    path = tmp_path / "latin.dat"
    path.write_bytes(b"G\xf6ttingen 765\n1.0 0.01\n0.0 0.0\n1.0 -0.01\n")
    title, points = tavelo.read(path)
    assert title == "G\udcf6ttingen 765" and points.shape == (3, 2)
    out = tmp_path / "out.dat"
    tavelo.write_dat(out, points, title)
    assert out.read_bytes().split(b"\n")[0] == b"G\xf6ttingen 765"


def test_failed_writes_leave_the_file_as_it_was(tmp_path):
    target = tmp_path / "kept.arf"
    target.write_bytes(b"old bytes")
    with pytest.raises(ValueError, match="title must be one line"):
        tavelo.write_arf(target, E387, "two\nlines")
    with pytest.raises(ValueError, match="row 7"):
        tavelo.write_dat(target, with_nan(E387))
    # A Selig file that would start at its smallest x does not read back as the same points.
    with pytest.raises(ValueError):
        tavelo.write_dat(target, np.roll(E387, 30, axis=0))
    with pytest.raises(OSError):
        tavelo.write_arf(tmp_path / "no such folder" / "new.arf", E387)
    with pytest.raises(TypeError, match="title must be a string"):
        tavelo.write_arf(target, E387, b"bytes")
    assert target.read_bytes() == b"old bytes"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["kept.arf"]
