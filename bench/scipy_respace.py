"""The scipy way of respacing an airfoil, the yardstick of bench/python_bench.py: cubic splines
of x and y over the arc length, the leading edge found on the splines, full-cosine spacing in
arc length along each side."""

import numpy as np
from scipy.interpolate import CubicSpline
from scipy.optimize import minimize_scalar


def respace(points, n=160):
    """(N, 2) points in contour order -> (n, 2) new points."""
    steps = np.hypot(*np.diff(points, axis=0).T)
    keep = np.concatenate([[True], steps > 0])  # repeated points have no arc length
    points = points[keep]
    s = np.concatenate([[0.0], np.cumsum(steps[steps > 0])])
    x, y = CubicSpline(s, points[:, 0]), CubicSpline(s, points[:, 1])
    # The leading edge: the point of the curve farthest from the trailing edge's middle.
    te = (points[0] + points[-1]) / 2
    i = int(np.argmax(np.hypot(*(points - te).T)))
    if i == 0 or i == len(s) - 1:
        raise ValueError("no leading edge between the trailing edges")
    le = minimize_scalar(lambda t: -np.hypot(x(t) - te[0], y(t) - te[1]),
                         bounds=(s[i - 1], s[i + 1]), method="bounded",
                         options={"xatol": 1e-10}).x
    # Full cosine along each side; the longer side gets the extra interval of an even count.
    intervals = n - 1
    first = intervals // 2 + (intervals % 2 if le >= s[-1] - le else 0)
    second = intervals - first
    upper = le * (1 - np.cos(np.linspace(0, np.pi, first + 1))) / 2
    lower = le + (s[-1] - le) * (1 - np.cos(np.linspace(0, np.pi, second + 1))) / 2
    t = np.concatenate([upper, lower[1:]])
    return np.column_stack([x(t), y(t)])


if __name__ == "__main__":
    import sys
    import tavelo
    for path in sys.argv[1:]:
        print(path, respace(tavelo.read(path).points)[[0, 80, -1]].round(5).tolist())
