"""The spacing along x warns of poor panels as the tool does, and big contours go through:
arrays and files of more points than the window shows."""

import subprocess
import warnings

import numpy as np
import pytest

import tavelo
from conftest import airfoil

E379 = tavelo.read(airfoil("uiuc/e379.dat")).points
N64012 = tavelo.read(airfoil("uiuc/n64012.dat")).points


def poor_panel_warnings(call):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        call()
    return [w for w in caught if issubclass(w.category, tavelo.PoorPanelsWarning)]


@pytest.mark.parametrize("call, warned", [
    (lambda: tavelo.respace(E379, 160), True),
    (lambda: tavelo.respace(N64012, 51), False),
    (lambda: tavelo.respace(E379, 160, check=False), False),
    (lambda: tavelo.respace(E379, 160, method="contour"), False),
    (lambda: tavelo.respace(E379, 160, te_gap=0, chord=150), True),
], ids=["e379-160", "n64012-51", "check-false", "contour", "before-gap-and-chord"])
def test_respace_warns_of_poor_panels_along_x_only(call, warned):
    caught = poor_panel_warnings(call)
    assert len(caught) == int(warned)
    if warned:
        message = str(caught[0].message)
        assert "poor panels" in message
        assert message.endswith("method='contour') follows the curve")
        # The warning points at the caller's line, not the package's.
        assert caught[0].filename == __file__


def test_the_warning_is_the_tools(tool, tmp_path):
    out = subprocess.run([tool, "-n", "160", str(airfoil("uiuc/e379.dat")),
                          str(tmp_path / "e379.arf")], capture_output=True, text=True)
    reason = out.stderr.split(": warning: ", 1)[1].split("; the spacing along")[0]
    (caught,) = poor_panel_warnings(lambda: tavelo.respace(E379, 160))
    assert str(caught.message).startswith(reason + "; ")


def test_respace_many_warns_once_for_each_poor_section():
    sections = [N64012, E379, N64012, E379]
    caught = poor_panel_warnings(lambda: tavelo.respace_many(sections, 160, threads=2))
    assert sorted(str(w.message).split(":")[0] for w in caught) == ["sections[1]", "sections[3]"]
    assert poor_panel_warnings(lambda: tavelo.respace_many(sections, 160, check=False)) == []
    new = tavelo.respace_many(sections, 160, check=False)
    assert all((a == tavelo.respace(s, 160, check=False)).all() for a, s in zip(new, sections))


def test_a_contour_of_many_points_is_respaced_written_and_read_back(tmp_path):
    # 20000 input points, 5000 new ones: more than the window's tables, within the readers'.
    t = np.linspace(0.0, 2.0 * np.pi, 20000)
    x = (1.0 + np.cos(t)) / 2.0
    half = 0.6 * (0.2969 * np.sqrt(x) - 0.126 * x - 0.3516 * x**2 + 0.2843 * x**3 - 0.1015 * x**4)
    dense = np.column_stack([x, np.sign(np.pi - t) * half])
    new = tavelo.respace(dense, 5000, method="contour")
    assert new.shape == (5000, 2)
    for name, decimals in (("big.dat", 8), ("big.arf", 5)):
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")  # XFOIL's limit of panel nodes for .dat files
            tavelo.write(tmp_path / name, new)
        back = tavelo.read(tmp_path / name).points
        assert back.shape == (5000, 2)
        assert np.abs(back - new).max() <= 0.5 * 10.0**-decimals * (1 + 1e-9)
