# The type stub of the tavelo package, made by python/make_stub.py from tavelo/__init__.py and
# tavelo/_errors.py: edit those and run the script again.
"""Respacing of airfoil coordinates by the full-cosine law, from Python.

The same C++ engine as the command-line tool ``tavelo-respace`` and the desktop program,
with numpy arrays in and out:

- `respace` replaces the points of one airfoil contour by new points, `respace_many` does
  it for many contours on all cores;
- `report` measures a respacing (the tool's ``--report``);
- `respace_like` places the points of one section as those of a reference lie on its
  surfaces (matched sections, the tool's ``--like``);
- `read` reads a coordinate file in any layout the tool reads; `write` writes one in any of
  the `FORMATS` the tool writes (``.arf``, Selig ``.dat``, CSV, DXF, SVG) through the tool's
  safe save, `write_arf` and `write_dat` the two coordinate files, and `file_bytes` gives the
  bytes of such a file.

`respace`, `respace_many` and `respace_like` take the tool's ``--te-gap``, ``--te-blend``
and ``--chord`` as ``te_gap``, ``te_blend`` and ``chord``.

An airfoil is an (N, 2) array of x and y in contour order: from one trailing edge over one
surface to the leading edge and back over the other surface to the other trailing edge, in
units of the chord. The engine's work runs without the GIL, so threads respace at the same
time.

Examples
--------
>>> import numpy as np
>>> import tavelo
>>> theta = np.linspace(0.0, 2.0 * np.pi, 61)
>>> x = (1.0 + np.cos(theta)) / 2.0
>>> thickness = 0.6 * (0.2969 * np.sqrt(x) - 0.126 * x - 0.3516 * x**2
...                    + 0.2843 * x**3 - 0.1015 * x**4)
>>> naca0012 = np.column_stack([x, np.sign(np.pi - theta) * thickness])
>>> tavelo.respace(naca0012, n=81).shape
(81, 2)
"""

import os
from typing import Any, Dict, Iterable, List, Literal, NamedTuple, Optional, Tuple, Union

import numpy as np
import numpy.typing as npt

__all__: List[str]
__version__: str

DEFAULT_POINTS: int
MAX_POINTS: int
MAX_FIT_POINTS: int
TITLE_MARK: str
DEFAULT_TE_BLEND: float
FORMATS: Tuple[FileFormat, ...]
PathLike = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]
Method = Literal["x", "contour"]


class RefusedError(ValueError):
    """The respacing refused the points.

    Raised by `respace`, `respace_many` and `report` when the method cannot respace the
    section as given: for instance a trailing edge beyond x = 1 or a blunt nose for the
    cosine spacing along x, or a contour that does not close round a leading edge.

    Attributes
    ----------
    message : str
        The reason in the words the command-line tool prints after the file's name.
    remedy : {None, 'contour', 'x', 'normalize', 'normalize or contour', 'normalize or x', 'normalize and contour', 'normalize and x'}
        What else respaces the section, found by trying it: ``'contour'`` or ``'x'`` when
        the other method (``method='contour'`` or ``method='x'``) takes it, ``'normalize'``
        when ``normalize=True`` does, ``'normalize or contour'`` and ``'normalize or x'``
        when either does, ``'normalize and contour'`` and ``'normalize and x'`` when only the
        other method with ``normalize=True`` does; None when no other method, normalized or
        not, takes it.
    index : int or None
        In `respace_many`, the position of the refused section in the list; None otherwise.
    """
    message: str
    remedy: Optional[str]
    index: Optional[int]
    def __init__(self, message: str, remedy: Optional[str] = None, index: Optional[int] = None) -> None: ...
    def __str__(self) -> str: ...

class PoorPanelsWarning(UserWarning):
    """The new points of the spacing along x make poor panels.

    Warned by `respace` and `respace_many` (``method='x'``, unless ``check=False``) when the
    check the command-line tool runs finds the new points poor for a panel code: the lift of
    the new points differs from the curve's, or the equations on them have no sound solution.
    The message says what is poor, in the tool's words, and that ``method='contour'`` follows
    the curve. ``warnings.simplefilter("error", tavelo.PoorPanelsWarning)`` makes it an error.
    """

class Airfoil(NamedTuple):
    """An airfoil read from a coordinate file: its title and its points in contour order.

    Attributes
    ----------
    title : str
        The file's title line (bytes that are not UTF-8 kept as surrogate escapes, so that
        writing it back gives the same bytes).
    points : numpy.ndarray, shape (N, 2)
        x and y of the points as the file holds them, float64.
    """
    title: str
    points: np.ndarray

class FileFormat(NamedTuple):
    """A kind of file that `write` writes, as the tool's ``-f`` and its help name it.

    Attributes
    ----------
    name : str
        The name `write` and `file_bytes` take as ``format``: ``'dat'``.
    extension : str
        The extension of such files, by which `write` tells the kind of a path: ``'.dat'``.
    description : str
        What the files hold, in the words of the tool's help and the window's dialogs.
    """
    name: str
    extension: str
    description: str


def respace(
    points: npt.ArrayLike,
    n: int = 51,
    method: Method = 'x',
    normalize: bool = False,
    te_gap: Optional[float] = None,
    te_blend: float = 0.8,
    chord: Optional[float] = None,
    check: bool = True,
) -> np.ndarray:
    """Replace the points of an airfoil contour by `n` new points.

    The new points are the very doubles that ``tavelo-respace`` writes (rounded to five
    decimals in an ``.arf`` file, eight in a ``.dat`` file) for the same points, count,
    method, normalization, trailing-edge gap and chord.

    Parameters
    ----------
    points : array_like, shape (N, 2)
        x and y of 3 to 100000 points in contour order, in units of the chord. Any array of
        floating-point numbers or integers (float64, float32, int64, ...) in any memory
        layout, widened to float64 exactly; a list of pairs. Points whose first x is exactly
        100 are in percent of the chord and are divided by 100 first, as the tool does with
        such a file.
    n : int, optional
        The number of new points, 2 to 1000 (``'x'``) or 10000 (``'contour'``). Default 51.
    method : {'x', 'contour'}, optional
        ``'x'`` (the default): the full-cosine law along x, y from a piecewise cubic over the
        cosine angle; it takes up to 250 points, in chord units with the leading edge at the
        smallest x. ``'contour'``: cosine spacing along each surface of a smooth curve
        through the points, in its length weighted by its curvature, the leading edge found on
        the curve.
    normalize : bool, optional
        First move, turn and scale the points so that the leading edge found on the curve lies
        at (0, 0) and the middle of the trailing edge at (1, 0). Default False.
    te_gap : float, optional
        Set the trailing-edge gap of the new points, the distance between the first and the
        last, to this many chords (0 closes it to a sharp edge) by XFOIL's ``GDES TGAP`` law,
        as the tool's ``--te-gap`` does. Default None: the gap is left as it is.
    te_blend : float, optional
        XFOIL's blending distance over the chord for `te_gap`, 0 to 1: 0 moves the two
        trailing-edge points only, 1 adds or takes away a plain wedge. Default 0.8.
    chord : float, optional
        Scale the new points (after the gap) by this about the origin, as ``--chord`` does:
        150 for a section of 150 mm. Default None: chord units.
    check : bool, optional
        With ``method='x'``, check the new points (before the gap and the chord) for poor
        panels, as the tool does, and warn `PoorPanelsWarning` when they are poor. Default
        True; False skips the check, for loops that judge their results themselves. The
        spacing along the contour is never checked.

    Returns
    -------
    numpy.ndarray, shape (n, 2)
        The new points in contour order, float64, a new array.

    Warns
    -----
    PoorPanelsWarning
        When ``check`` is true and the new points of ``method='x'`` make poor panels.

    Raises
    ------
    RefusedError
        When the method refuses the section (a trailing edge beyond x = 1, a blunt nose,
        more than 250 points for ``method='x'``, a contour that does not close round a
        leading edge, ...), or `te_gap` would make the surfaces cross; its ``message`` is the
        tool's reason and its ``remedy`` says what else respaces it.
    ValueError
        When `points` is not an (N, 2) array of 3 to 100000 finite points (or holds integers
        beyond 2**53 that float64 cannot hold exactly), or `n` is not from 2 to 1000, or
        `method` is neither ``'x'`` nor ``'contour'``, or `te_gap` is below 0, `te_blend`
        outside 0 to 1 or `chord` not above 0 (or one of them not finite).
    TypeError
        When `points` holds anything but real numbers (booleans, complex numbers, strings,
        objects), `n` is not an integer, or `te_gap`, `te_blend` or `chord` is not a number.

    See Also
    --------
    respace_many : Respace many contours on all cores.
    report : How far the new points lie from the curve through the points.

    Notes
    -----
    The GIL is released while the engine works, so several threads may respace at once.

    Examples
    --------
    A NACA 0012 section of 61 points, respaced to 81 by each method:

    >>> import numpy as np
    >>> import tavelo
    >>> theta = np.linspace(0.0, 2.0 * np.pi, 61)
    >>> x = (1.0 + np.cos(theta)) / 2.0
    >>> thickness = 0.6 * (0.2969 * np.sqrt(x) - 0.126 * x - 0.3516 * x**2
    ...                    + 0.2843 * x**3 - 0.1015 * x**4)
    >>> naca0012 = np.column_stack([x, np.sign(np.pi - theta) * thickness])
    >>> new = tavelo.respace(naca0012, n=81)
    >>> new.shape
    (81, 2)
    >>> print(new[[0, 40, 80]].round(5))
    [[ 1.       0.00126]
     [ 0.       0.     ]
     [ 1.      -0.00126]]
    >>> along = tavelo.respace(naca0012, n=81, method="contour")
    >>> bool((along[0] == naca0012[0]).all() and (along[-1] == naca0012[-1]).all())
    True

    Its trailing edge closed, for a section of 150 mm:

    >>> sharp = tavelo.respace(naca0012, n=81, method="contour", te_gap=0, chord=150)
    >>> bool((sharp[0] == sharp[-1]).all()), float(sharp[:, 0].max().round(3))
    (True, 150.0)

    A trailing edge beyond x = 1 is refused by the spacing along x:

    >>> tavelo.respace(naca0012 * [1.2, 1.0])
    Traceback (most recent call last):
    ...
    tavelo._errors.RefusedError: Point 1 lies at x = 1.2 ... it can be respaced
    """
    ...

def respace_like(
    points: npt.ArrayLike,
    reference: npt.ArrayLike,
    normalize: bool = False,
    te_gap: Optional[float] = None,
    te_blend: float = 0.8,
    chord: Optional[float] = None,
) -> np.ndarray:
    """Place the points of an airfoil contour as the points of a reference lie on its own.

    Matched sections, the tool's ``--like REF``: the new points are as many on each surface
    as the reference has, at the same shares of each surface's arc length along the smooth
    curve through the points (the curve of ``method='contour'``), so that a root and a tip
    section loft and cut point for point. Both trailing-edge points and the leading edge
    found on the curve are points of the result. The reference's leading edge is its point
    nearest to the leading edge on its own curve.

    Parameters
    ----------
    points : array_like, shape (N, 2)
        The contour, as `respace` takes it.
    reference : array_like, shape (M, 2)
        The reference section's points, in contour order; the result has M points.
    normalize : bool, optional
        Normalize `points` first, as in `respace`. Default False.
    te_gap : float, optional
        The trailing-edge gap set afterwards, as in `respace`. Default None.
    te_blend : float, optional
        The blending distance of `te_gap`, as in `respace`. Default 0.8.
    chord : float, optional
        The scale applied last, as in `respace`. Default None.

    Returns
    -------
    numpy.ndarray, shape (M, 2)
        The new points in contour order, float64, a new array.

    Raises
    ------
    RefusedError
        When no smooth contour round a leading edge goes through `points` or `reference`,
        or `te_gap` would make the surfaces cross.
    ValueError, TypeError
        For invalid arguments, as in `respace` (`reference` is checked as `points` is).

    See Also
    --------
    respace : Respace one contour by a count and a method.

    Examples
    --------
    A thin section placed like a thick one of another count:

    >>> import numpy as np
    >>> import tavelo
    >>> theta = np.linspace(0.0, 2.0 * np.pi, 61)
    >>> x = (1.0 + np.cos(theta)) / 2.0
    >>> half = 0.2969 * np.sqrt(x) - 0.126 * x - 0.3516 * x**2 + 0.2843 * x**3 - 0.1015 * x**4
    >>> thin = np.column_stack([x, 0.6 * np.sign(np.pi - theta) * half])
    >>> thick = tavelo.respace(thin * [1.0, 1.5], n=75, method="contour")
    >>> tavelo.respace_like(thin, thick).shape
    (75, 2)
    """
    ...

def respace_many(
    sections: Iterable[npt.ArrayLike],
    n: int = 51,
    method: Method = 'x',
    normalize: bool = False,
    threads: Optional[int] = None,
    refused: Literal["raise", "none"] = 'raise',
    te_gap: Optional[float] = None,
    te_blend: float = 0.8,
    chord: Optional[float] = None,
    check: bool = True,
) -> List[Optional[np.ndarray]]:
    """Respace many airfoil contours on all cores.

    Each section is respaced as `respace` does it, with the same `n`, `method`, `normalize`,
    `te_gap`, `te_blend` and `chord`; the sections are shared out among `threads` C++ threads, which run without
    the GIL.

    Parameters
    ----------
    sections : iterable of array_like, each of shape (N, 2)
        The contours, each as `respace` takes it (N may differ from one to the next).
    n : int, optional
        The number of new points of every section, 2 to 1000 (``'x'``) or 10000
        (``'contour'``). Default 51.
    method : {'x', 'contour'}, optional
        The respacing method, as in `respace`. Default ``'x'``.
    normalize : bool, optional
        Normalize every section first, as in `respace`. Default False.
    threads : int, optional
        The number of threads; by default one per core this process may run on, and never
        more than one per core of the machine nor one per four sections. With 1 the calling
        thread does all the work (still without the GIL). The calling thread is one of them;
        the others stay a few seconds after a call, waiting for the next one.
    refused : {'raise', 'none'}, optional
        ``'raise'`` (the default): a refused section raises `RefusedError` (the first refused
        in the list, its ``index`` set) once all are done. ``'none'``: a refused section gives
        None in its place.
    te_gap : float, optional
        The trailing-edge gap set on every section, as in `respace`. Default None.
    te_blend : float, optional
        The blending distance of `te_gap`, as in `respace`. Default 0.8.
    chord : float, optional
        The scale of every section, as in `respace`. Default None.
    check : bool, optional
        Check each section as `respace` does (on the engine's threads): one
        `PoorPanelsWarning` for each section whose new points are poor, naming it as
        ``sections[i]``. Default True.

    Returns
    -------
    list of numpy.ndarray
        One (n, 2) float64 array per section, in the order of `sections` (None for a refused
        one with ``refused='none'``).

    Raises
    ------
    RefusedError
        With ``refused='raise'``, when the method refuses a section.
    ValueError, TypeError
        When a section is not a valid array of points (the message names it as
        ``sections[i]``), or an argument is out of its range, as in `respace`.

    See Also
    --------
    respace : Respace one contour.

    Examples
    --------
    >>> import numpy as np
    >>> import tavelo
    >>> theta = np.linspace(0.0, 2.0 * np.pi, 61)
    >>> x = (1.0 + np.cos(theta)) / 2.0
    >>> half = 0.2969 * np.sqrt(x) - 0.126 * x - 0.3516 * x**2 + 0.2843 * x**3 - 0.1015 * x**4
    >>> family = [np.column_stack([x, 5 * t * np.sign(np.pi - theta) * half])
    ...           for t in (0.06, 0.09, 0.12, 0.15)]
    >>> new = tavelo.respace_many(family, n=101, method="contour")
    >>> [a.shape for a in new]
    [(101, 2), (101, 2), (101, 2), (101, 2)]
    >>> tavelo.respace_many([family[0], family[1] * [1.2, 1.0]], refused="none")[1] is None
    True
    """
    ...

def report(
    points: npt.ArrayLike,
    n: int = 51,
    method: Method = 'x',
    normalize: bool = False,
    te_gap: Optional[float] = None,
    te_blend: float = 0.8,
    chord: Optional[float] = None,
) -> Dict[str, Any]:
    """Measure a respacing: the quality report of ``tavelo-respace --report``.

    Respaces `points` as `respace` does and measures the new points against the smooth curve
    through the points the method worked on (after the shift of the leading edge to x = 0
    for ``method='x'``, after the normalization).

    Parameters
    ----------
    points : array_like, shape (N, 2)
        The contour, as `respace` takes it.
    n : int, optional
        The number of new points, 2 to 1000 (``'x'``) or 10000 (``'contour'``). Default 51.
    method : {'x', 'contour'}, optional
        The respacing method, as in `respace`. Default ``'x'``.
    normalize : bool, optional
        Normalize first, as in `respace`. Default False.
    te_gap : float, optional
        The trailing-edge gap set afterwards, as in `respace`; ``te_gap`` then reports the gap
        set, as ``--report`` does with ``--te-gap``. Default None.
    te_blend : float, optional
        The blending distance of `te_gap`, as in `respace`. Default 0.8.
    chord : float, optional
        The scale of the points written, as in `respace`; the report is in chords. Default
        None.

    Returns
    -------
    dict
        The fields of the tool's report line, under the same keys and in the same order:

        ``method`` (str), ``normalize`` (bool), ``points``, ``new_points`` (int),
        ``max_distance`` (float): the largest distance of a new point from the curve,
        ``at_index`` (int): that new point's number, from 1 as in the tool (the row
        ``at_index - 1`` of the new points), ``at_x``, ``at_y`` (float): its place,
        ``te_gap`` (float): the distance between the first and last points worked on,
        ``le_before_x``, ``le_before_y`` (float): the leading edge on the curve through the
        points as given, ``le_after_x``, ``le_after_y`` (float): the new point farthest from
        the middle of the new trailing edge, ``poor_fit`` (bool): whether the new points of
        ``method='x'`` make poor panels for a panel code (two of them coincide, the trailing
        edge's condition falls on a panel, a point lies far from the curve, or an inviscid
        panel solution on them is off that of the curve), when the tool warns.
        A value that cannot be measured (no smooth curve goes through the points) is None.

    Raises
    ------
    RefusedError
        When the method refuses the section, as in `respace`.
    ValueError, TypeError
        For invalid arguments, as in `respace`.

    Examples
    --------
    >>> import numpy as np
    >>> import tavelo
    >>> theta = np.linspace(0.0, 2.0 * np.pi, 61)
    >>> x = (1.0 + np.cos(theta)) / 2.0
    >>> thickness = 0.6 * (0.2969 * np.sqrt(x) - 0.126 * x - 0.3516 * x**2
    ...                    + 0.2843 * x**3 - 0.1015 * x**4)
    >>> naca0012 = np.column_stack([x, np.sign(np.pi - theta) * thickness])
    >>> fields = tavelo.report(naca0012, n=81, method="contour")
    >>> fields["method"], fields["new_points"], fields["max_distance"] < 1e-6
    ('contour', 81, True)
    >>> round(fields["te_gap"], 5)
    0.00252
    """
    ...

def read(path: PathLike) -> Airfoil:
    """Read an airfoil coordinate file as ``tavelo-respace`` reads it.

    The layout (``.arf``, Selig or Lednicer ``.dat``, and the others the tool takes) is told by
    the content, never by the name.

    Parameters
    ----------
    path : str, bytes or os.PathLike
        The file; ``'-'`` reads standard input, as the tool does.

    Returns
    -------
    Airfoil
        A named tuple ``(title, points)``: the title line, and an (N, 2) float64 array of the
        points as the file holds them (in contour order; nothing shifted, scaled or dropped).

    Raises
    ------
    OSError
        When the file cannot be opened or read (FileNotFoundError, PermissionError,
        IsADirectoryError, ...).
    ValueError
        When its content is not an airfoil the tool reads; the message is the tool's, naming
        the file and the line.

    Examples
    --------
    >>> import os, tempfile
    >>> import tavelo
    >>> folder = tempfile.mkdtemp()
    >>> path = os.path.join(folder, "wedge.dat")
    >>> with open(path, "w") as f:
    ...     _ = f.write("Wedge\\n1.0 0.01\\n0.0 0.0\\n1.0 -0.01\\n")
    >>> title, points = tavelo.read(path)
    >>> title, points.shape
    ('Wedge', (3, 2))
    >>> tavelo.read(os.path.join(folder, "missing.dat"))
    Traceback (most recent call last):
    ...
    FileNotFoundError: [Errno 2] No such file or directory: '...missing.dat'
    """
    ...

def write(
    path: PathLike,
    points: npt.ArrayLike,
    title: str = '',
    format: Optional[str] = None,
    millimetres: bool = False,
) -> None:
    """Write the points in any of the kinds of file the tool writes, through its safe save.

    The kind is `format`, or the one `path`'s extension names (in any case): ``.arf``,
    Selig ``.dat``, ``.csv`` (a header ``x,y`` and the shortest decimals that read back as
    the same doubles), ``.dxf`` (an AutoCAD R12 drawing of one closed polyline) or ``.svg``
    (the outline at 1:1); `FORMATS` lists them. The bytes are those ``tavelo-respace`` writes
    for the same points, and go to a temporary file first, which replaces `path` in one step.

    Parameters
    ----------
    path : str, bytes or os.PathLike
        The file to write (replaced when it exists).
    points : array_like, shape (N, 2)
        x and y of 3 to 100000 finite points, in contour order from a trailing edge.
    title : str, optional
        The title line (the DXF layer's name, the SVG's title).
    format : str, optional
        The name of a kind in `FORMATS` (``'arf'``, ``'dat'``, ``'csv'``, ``'dxf'``,
        ``'svg'``). Default None: the kind of `path`'s extension.
    millimetres : bool, optional
        The points are in millimetres (a `chord` was given): an SVG then takes its width and
        height in mm, so that it prints at size. Default False.

    Warns
    -----
    UserWarning
        The tool's warning for a file the next tool cannot take as it is: a Selig file of
        more than 365 points, more than XFOIL 6.99 takes as its panel nodes.

    Raises
    ------
    OSError
        When the file cannot be written.
    ValueError, TypeError
        When `points` is not a valid array of points, `title` holds a line break, `format`
        names no kind written (or is None and `path` ends in no such extension), or the
        points cannot be written in that kind (a Selig file that would not read back).

    Examples
    --------
    >>> import os, tempfile
    >>> import numpy as np
    >>> import tavelo
    >>> path = os.path.join(tempfile.mkdtemp(), "wedge.csv")
    >>> tavelo.write(path, np.array([[1.0, 0.01], [0.0, 0.0], [1.0, -0.01]]) * 150, "Wedge")
    >>> print(open(path).read())
    x,y
    150,1.5
    0,0
    150,-1.5
    <BLANKLINE>
    >>> [f.name for f in tavelo.FORMATS]
    ['arf', 'dat', 'csv', 'dxf', 'svg']
    """
    ...

def file_bytes(
    points: npt.ArrayLike,
    format: str,
    title: str = '',
    millimetres: bool = False,
) -> bytes:
    """The bytes of a file of the points in one of the `FORMATS`, as `write` would write it.

    Parameters
    ----------
    points : array_like, shape (N, 2)
        x and y of 3 to 100000 finite points, in contour order from a trailing edge.
    format : str
        The name of a kind in `FORMATS`: ``'arf'``, ``'dat'``, ``'csv'``, ``'dxf'``, ``'svg'``.
    title : str, optional
        The title line.
    millimetres : bool, optional
        The points are in millimetres, as in `write`. Default False.

    Returns
    -------
    bytes
        The file's bytes.

    Warns
    -----
    UserWarning
        As `write` does.

    Raises
    ------
    ValueError, TypeError
        As `write` raises them.

    Examples
    --------
    >>> import numpy as np
    >>> import tavelo
    >>> wedge = np.array([[1.0, 0.01], [0.0, 0.0], [1.0, -0.01]])
    >>> tavelo.file_bytes(wedge, "dat", "Wedge").decode().splitlines()
    ['Wedge', ' 1.00000000  0.01000000', ' 0.00000000  0.00000000', ' 1.00000000 -0.01000000']
    """
    ...

def write_arf(path: PathLike, points: npt.ArrayLike, title: str = '') -> None:
    """Write an ``.arf`` coordinate file as the tool and the window save one.

    The title line, the count, then one numbered line per point with five decimals (rounded
    from the exact binary value, halfway away from zero) and CR LF line ends. The bytes go to
    a temporary file first, which replaces `path` in one step: a failed write never damages
    an existing file.

    Parameters
    ----------
    path : str, bytes or os.PathLike
        The file to write (replaced when it exists).
    points : array_like, shape (N, 2)
        x and y of 3 to 100000 finite points.
    title : str, optional
        The title line; the tool writes the input's title followed by `TITLE_MARK`.

    Raises
    ------
    OSError
        When the file cannot be written.
    ValueError, TypeError
        When `points` is not a valid array of points, or `title` holds a line break.

    Examples
    --------
    >>> import os, tempfile
    >>> import numpy as np
    >>> import tavelo
    >>> path = os.path.join(tempfile.mkdtemp(), "wedge.arf")
    >>> tavelo.write_arf(path, np.array([[1.0, 0.01], [0.0, 0.0], [1.0, -0.01]]), "Wedge")
    >>> print(open(path, newline="").read().replace("\\r\\n", "|"))
    Wedge| 3 |  1  1.00000  0.01000|  2  0.00000  0.00000|  3  1.00000  -0.01000|
    """
    ...

def write_dat(path: PathLike, points: npt.ArrayLike, title: str = '') -> None:
    """Write a Selig ``.dat`` coordinate file as the tool and the window's Export do.

    The title line, then one line of x and y per point with eight decimals, through the same
    safe save as `write_arf`. The file must read back as the same points in Selig order.

    Parameters
    ----------
    path : str, bytes or os.PathLike
        The file to write (replaced when it exists).
    points : array_like, shape (N, 2)
        x and y of 3 to 100000 finite points, in contour order from a trailing edge.
    title : str, optional
        The title line.

    Raises
    ------
    OSError
        When the file cannot be written.
    ValueError, TypeError
        When `points` is not a valid array of points, `title` holds a line break, or the
        points would not read back from a Selig file (one starting at its smallest x).

    Examples
    --------
    >>> import os, tempfile
    >>> import numpy as np
    >>> import tavelo
    >>> path = os.path.join(tempfile.mkdtemp(), "wedge.dat")
    >>> tavelo.write_dat(path, np.array([[1.0, 0.01], [0.0, 0.0], [1.0, -0.01]]), "Wedge")
    >>> tavelo.read(path).points.tolist()
    [[1.0, 0.01], [0.0, 0.0], [1.0, -0.01]]
    """
    ...
