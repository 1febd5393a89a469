#!/usr/bin/env bash
# The Python package installs with the README's command, offline, from a fresh copy of the
# project, and the installed package gives the same doubles as the one in the build tree.
#
#   install_test.sh SOURCE_DIR BUILD_PYTHON_DIR AIRFOILS_DIR [PRELOAD]
#
# PRELOAD is the sanitizer runtime that a module of a sanitizer build needs (LD_PRELOAD).
set -euo pipefail
source_dir=$1
build_python=$2
airfoils=$3
preload=${4:-}

# The command as the README gives it: the line of its Python section that makes the venv.
command=$(grep -m 1 -E '^/usr/bin/python3 -m venv .*pip install ' "$source_dir/README.md") || {
    echo "install_test: README.md gives no install command" >&2
    exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A fresh copy: the files under version control, or the whole tree less its builds.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
        (cd "$source_dir" && xargs -0 cp --parents -t "$scratch")
else
    tar -C "$source_dir" --exclude='./build*' --exclude=./.venv --exclude=./_skbuild -cf - . |
        tar -C "$scratch" -xf -
fi

echo "install_test: $command"
(cd "$scratch" && PIP_NO_INDEX=1 CMAKE_BUILD_PARALLEL_LEVEL=4 bash -euo pipefail -c "$command") \
    >"$scratch/install.log" 2>&1 || {
    cat "$scratch/install.log" >&2
    echo "install_test: the install command failed" >&2
    exit 1
}

# The new points of a few files by both methods, written exactly.
check='
import sys, tavelo
print(tavelo.__file__, file=sys.stderr)
for path in sys.argv[1:]:
    points = tavelo.read(path).points
    for method in ("x", "contour"):
        try:
            print(path, method, tavelo.respace(points, 160, method).tobytes().hex())
        except tavelo.RefusedError as refusal:
            print(path, method, refusal.message)
'
files=("$airfoils/dat/e387.dat" "$airfoils/arf/naca4412.arf" "$airfoils/dat/HS1430.DAT")
installed=$(cd "$scratch" && .venv/bin/python -c "$check" "${files[@]}" 2>"$scratch/where")
grep -q "^$scratch/.venv/lib/python3[.0-9]*/site-packages/tavelo/__init__.py$" "$scratch/where" || {
    echo "install_test: tavelo was not imported from the venv but from $(cat "$scratch/where")" >&2
    exit 1
}
built=$(cd "$scratch" && PYTHONPATH="$build_python" LD_PRELOAD="$preload" ASAN_OPTIONS=detect_leaks=0 \
    /usr/bin/python3 -c "$check" "${files[@]}" 2>/dev/null)
if [ "$installed" != "$built" ]; then
    echo "install_test: the installed package gives other points than the built one" >&2
    exit 1
fi
for stub in __init__.pyi py.typed; do
    ls "$scratch"/.venv/lib/python3*/site-packages/tavelo/$stub >/dev/null
done
# The package's metadata names its licence, and its dist-info holds the text of LICENSE.
(cd "$scratch" && .venv/bin/python - "$source_dir/LICENSE" <<'PYTHON'
import sys
from importlib import metadata
meta = metadata.metadata("tavelo")
assert meta["License"] == "MIT", meta["License"]
assert "License :: OSI Approved :: MIT License" in meta.get_all("Classifier"), meta
licence = [f for f in metadata.files("tavelo") if f.name == "LICENSE"]
assert licence and licence[0].read_text() == open(sys.argv[1]).read(), licence
PYTHON
) || {
    echo "install_test: the installed package does not carry the MIT licence" >&2
    exit 1
}
echo "install_test: installed, and the same doubles as the build tree for ${#files[@]} files"
