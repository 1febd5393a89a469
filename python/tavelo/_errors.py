"""The errors and the airfoil value of the tavelo package."""

from typing import NamedTuple, Optional

import numpy as np

__all__ = ["Airfoil", "RefusedError"]


class RefusedError(ValueError):
    """The respacing refused the points.

    Raised by `respace`, `respace_many` and `report` when the method cannot respace the
    section as given: for instance a trailing edge beyond x = 1 or a blunt nose for the
    cosine spacing along x, or a contour that does not close round a leading edge.

    Attributes
    ----------
    message : str
        The reason in the words the command-line tool prints after the file's name.
    remedy : {None, 'contour', 'normalize or contour'}
        What else respaces the section: ``'contour'`` when ``method='contour'`` takes it,
        ``'normalize or contour'`` when ``normalize=True`` or ``method='contour'`` does,
        None when neither does.
    index : int or None
        In `respace_many`, the position of the refused section in the list; None otherwise.
    """

    _REMEDIES = {
        None: "",
        "contour": ". Spaced along the contour (method='contour'), it can be respaced",
        "normalize or contour": ". Normalized (normalize=True) or spaced along the contour "
        "(method='contour'), it can be respaced",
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
