"""What the tests of the tavelo package share: the built tool, the airfoil folders, and the
parsing of the files the tool writes."""

import os
import pathlib
import re
import subprocess
from decimal import ROUND_HALF_UP, Decimal

import pytest

AIRFOILS = pathlib.Path(os.environ.get("TAVELO_AIRFOILS_DIR", "../shared/airfoils"))
SOURCE = pathlib.Path(os.environ.get("TAVELO_SOURCE_DIR", pathlib.Path(__file__).parents[2]))


def tool_path(variable):
    path = os.environ.get(variable)
    if not path or not os.access(path, os.X_OK):
        pytest.fail(f"{variable} must name the built program (CTest sets it)")
    return path


@pytest.fixture(scope="session")
def tool():
    """The built tavelo-respace."""
    return tool_path("TAVELO_RESPACE")


@pytest.fixture(scope="session")
def bits():
    """The built respace_bits: the engine's new points from C++, written exactly."""
    return tool_path("TAVELO_RESPACE_BITS")


def airfoil(relative):
    path = AIRFOILS / relative
    if not path.exists():
        pytest.fail(f"no airfoil data at {path}")
    return path


def selection():
    """Real files of every kind: all of arf/ and dat/, every tenth UIUC file, the wild ones."""
    files = sorted((AIRFOILS / "arf").glob("*.arf")) + sorted((AIRFOILS / "dat").iterdir())
    files += sorted((AIRFOILS / "uiuc").iterdir())[::10]
    files += sorted(p for p in (AIRFOILS / "wild").iterdir() if p.name != "MANIFEST.tsv")[::3]
    if len(files) < 100:
        pytest.fail(f"too few airfoil files under {AIRFOILS}")
    # A batch names each output after its input's base name: one file of each name.
    stems = set()
    unique = [f for f in files if not (f.stem in stems or stems.add(f.stem))]
    return [str(f) for f in unique]


def rounded(value, decimals):
    """A double as the writers write it: rounded from its exact binary value, halfway away
    from zero, with exactly that many decimals."""
    text = format(Decimal(value).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP),
                  "f")
    return "0." + "0" * decimals if text == "-0." + "0" * decimals else text


def arf_rows(path):
    """The coordinate fields (x and y as written) of an .arf file the tool wrote."""
    lines = pathlib.Path(path).read_bytes().decode("latin-1").split("\r\n")
    count = int(lines[1])
    return [tuple(line.split()[1:3]) for line in lines[2:2 + count]]


def dat_rows(path):
    """The coordinate fields of a Selig .dat file the tool wrote."""
    lines = pathlib.Path(path).read_bytes().decode("latin-1").splitlines()
    return [tuple(line.split()) for line in lines[1:] if line.strip()]


def without_lines(reason):
    """A reason without the line numbers that a message about points read from a file adds;
    points given as an array have none."""
    return re.sub(r" \(lines? \d+(?: and \d+)?\)", "", reason)


def run(*args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, errors="replace", **kwargs)
