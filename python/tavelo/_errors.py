"""The errors and the values of the tavelo package: an airfoil read, a kind of file written."""

from typing import NamedTuple, Optional

import numpy as np

__all__ = ["Airfoil", "FileFormat", "PoorPanelsWarning", "RefusedError"]


class RefusedError(ValueError):
    """The respacing refused the points.

    Raised by `respace`, `respace_many` and `report` when the method cannot respace the
    section as given: for instance a trailing edge beyond x = 1 or a blunt nose for the
    cosine spacing along x, or a contour that does not close round a leading edge.

    Attributes
    ----------
    message : str
        The reason in the words the command-line tool prints after the file's name.
    remedy : {None, 'contour', 'x', 'normalize', 'normalize or contour', 'normalize or x', \
'normalize and contour', 'normalize and x'}
        What else respaces the section, found by trying it: ``'contour'`` or ``'x'`` when
        the other method (``method='contour'`` or ``method='x'``) takes it, ``'normalize'``
        when ``normalize=True`` does, ``'normalize or contour'`` and ``'normalize or x'``
        when either does, ``'normalize and contour'`` and ``'normalize and x'`` when only the
        other method with ``normalize=True`` does; None when no other method, normalized or
        not, takes it.
    index : int or None
        In `respace_many`, the position of the refused section in the list; None otherwise.
    """

    _REMEDIES = {
        None: "",
        "contour": ". Spaced along the contour (method='contour'), it can be respaced",
        "x": ". Spaced along x (method='x'), it can be respaced",
        "normalize": ". Normalized (normalize=True), it can be respaced",
        "normalize or contour": ". Normalized (normalize=True) or spaced along the contour "
        "(method='contour'), it can be respaced",
        "normalize or x": ". Normalized (normalize=True) or spaced along x (method='x'), it "
        "can be respaced",
        "normalize and contour": ". Normalized and spaced along the contour (normalize=True, "
        "method='contour'), it can be respaced",
        "normalize and x": ". Normalized and spaced along x (normalize=True, method='x'), it "
        "can be respaced",
    }

    def __init__(self, message: str, remedy: Optional[str] = None, index: Optional[int] = None) -> None:
        if remedy not in self._REMEDIES:
            raise ValueError(f"unknown remedy {remedy!r}")
        super().__init__(message, remedy, index)
        self.message = message
        self.remedy = remedy
        self.index = index

    def __str__(self) -> str:
        where = "" if self.index is None else f"sections[{self.index}]: "
        return where + self.message + self._REMEDIES[self.remedy]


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
