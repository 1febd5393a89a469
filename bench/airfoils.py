"""The folder of real airfoils for the Python benchmarks, found where the tests find it, as
bench/airfoils.sh finds it for the shell scripts: the folder given, else $TAVELO_AIRFOILS_DIR,
else the one the build's tests read (TAVELO_AIRFOILS_DIR in BUILD/CMakeCache.txt), else
../shared/airfoils beside the project or beside the repository this clone was made from. A
folder given is taken as it is. Exits, saying where it looked, when the folder holds no uiuc/
files to time."""

import os
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def _from_cache(build):
    cache = pathlib.Path(build) / "CMakeCache.txt"
    if not cache.is_file():
        return None
    match = re.search(r"^TAVELO_AIRFOILS_DIR:[A-Z]*=(.*)$", cache.read_text(errors="replace"),
                      re.MULTILINE)
    return match.group(1) if match and pathlib.Path(match.group(1)).is_dir() else None


def _beside_origin():
    try:
        origin = subprocess.run(["git", "-C", str(ROOT), "remote", "get-url", "origin"],
                                capture_output=True, text=True, check=False).stdout.strip()
    except OSError:
        return None
    origin = origin.removeprefix("file://")
    candidate = pathlib.Path(origin).parent / "shared" / "airfoils"
    return str(candidate) if origin.startswith("/") and (candidate / "uiuc").is_dir() else None


def airfoils_dir(given=None, build=ROOT / "build", program="bench"):
    folder = (given or os.environ.get("TAVELO_AIRFOILS_DIR") or _from_cache(build)
              or (str(ROOT.parent / "shared" / "airfoils")
                  if (ROOT.parent / "shared" / "airfoils" / "uiuc").is_dir() else None)
              or _beside_origin())
    uiuc = pathlib.Path(folder) / "uiuc" if folder else None
    if uiuc is None or not uiuc.is_dir() or not any(uiuc.iterdir()):
        sys.exit(f"{program}: no airfoil files in '{uiuc or '(no folder found)/uiuc'}': nothing "
                 "to time; give the folder with --airfoils DIR or TAVELO_AIRFOILS_DIR")
    return pathlib.Path(folder).resolve()
