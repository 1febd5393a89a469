#!/usr/bin/env bash
# Runs the example commands of the README as a newcomer would, and fails on the first that
# fails.
#
#   scripts/readme_examples.sh [--build DIR] [--shared DIR] [--python PYTHON] [README.md]
#
# --build   the build folder the examples call build/ (default: build)
# --shared  the folder the examples call ../shared (default: ../shared beside the project)
# --python  the interpreter of the ```python examples (default: /usr/bin/python3, Debian's)
#
# The examples are the ```sh and ```python blocks that follow a line "<!-- example -->" at
# once; a Python block runs with the package built in the build folder (its python/ folder on
# PYTHONPATH), as after the README's install command. A marker
# "<!-- example needs: CMD... -->" skips its block, with a message, where a command is missing
# (xfoil). The other blocks (make run starts the window, make test is what CI runs itself) are
# not run. Each block runs on its own in a fresh bash with -e -u -o pipefail, from a scratch copy
# of the project: its entries are links to the project's, build/ is a link to the build folder
# and ../shared a link to the shared folder, so the commands run exactly as written. HOME and
# TMPDIR point into the scratch folder, so an install to ~/.local or a mktemp -d stays there.
# A block that leaves a file of its own in the project folder fails: results belong in a
# scratch folder, not beside the sources.
#
# Exit status: 0 when every block ran (or was skipped), 1 when one failed, 2 on a usage error.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
shared="$root/../shared"
readme="$root/README.md"
python=/usr/bin/python3

while [ $# -gt 0 ]; do
    case "$1" in
    --build) build="$2"; shift 2 ;;
    --shared) shared="$2"; shift 2 ;;
    --python) python="$2"; shift 2 ;;
    -h | --help) sed -n '2,23p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "readme_examples: unknown option $1" >&2; exit 2 ;;
    *) readme="$1"; shift ;;
    esac
done
for folder in "$build" "$shared"; do
    if [ ! -d "$folder" ]; then
        echo "readme_examples: no such folder: $folder" >&2
        exit 2
    fi
done
build=$(cd "$build" && pwd)
shared=$(cd "$shared" && pwd)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/blocks" "$scratch/home" "$scratch/tmp"

# The blocks, one file each, named after the README line of their opening fence; the first
# line of each file holds what the block needs.
awk -v out="$scratch/blocks" '
    function fail(message) { print "readme_examples: README line " NR ": " message > "/dev/stderr"; bad = 1; exit 1 }
    inblock && /^```[ \t]*$/ { inblock = 0; close(file); next }
    inblock { print > file; next }
    marked {
        if ($0 !~ /^```(sh|python)[ \t]*$/)
            fail("an example marker must stand right above a ```sh or ```python block")
        language = $0; sub(/^```/, "", language); sub(/[ \t]*$/, "", language)
        marked = 0; inblock = 1; file = sprintf("%s/%05d.%s", out, NR, language == "sh" ? "sh" : "py")
        print needs > file
        next
    }
    /^<!-- example( needs:[^>]*)? -->[ \t]*$/ {
        needs = $0
        sub(/^<!-- example( needs:)?[ \t]*/, "", needs); sub(/[ \t]*-->[ \t]*$/, "", needs)
        marked = 1
        next
    }
    END {
        if (bad) exit 1
        if (marked || inblock) { NR = NR + 1; fail("the file ends inside an example") }
    }' "$readme"

blocks=("$scratch"/blocks/*)
if [ ! -e "${blocks[0]}" ]; then
    echo "readme_examples: $readme marks no example" >&2
    exit 1
fi

project="$scratch/work/project"
mkdir -p "$project"
ln -s "$shared" "$scratch/work/shared"
for entry in "$root"/* "$root"/.[!.]*; do
    name=$(basename "$entry")
    case "$name" in
    build | build-* | .git) ;;
    *) [ -e "$entry" ] && ln -s "$entry" "$project/$name" ;;
    esac
done
ln -s "$build" "$project/build"

ran=0
skipped=0
for block in "${blocks[@]}"; do
    name=$(basename "$block")
    line=$((10#${name%.*}))
    read -r -a needs <"$block" || true
    missing=""
    for command in "${needs[@]}"; do
        command -v "$command" >/dev/null 2>&1 || missing="$missing $command"
    done
    if [ -n "$missing" ]; then
        echo "readme_examples: skipped: the example at line $line needs$missing"
        skipped=$((skipped + 1))
        continue
    fi
    echo "readme_examples: the example at line $line"
    run="$scratch/run.${name##*.}"
    tail -n +2 "$block" >"$run"
    if [ "${name##*.}" = py ]; then
        # A module of a sanitizer build needs its AddressSanitizer runtime loaded first, and the C++
        # runtime with it.
        asan=$(ldd "$build"/python/tavelo/_tavelo*.so 2>/dev/null | awk '/libasan|libstdc/ { print $3 }' | paste -sd:)
        interpreter=(env PYTHONPATH="$build/python" PYTHONDONTWRITEBYTECODE=1)
        [[ $asan == *libasan* ]] && interpreter+=(LD_PRELOAD="$asan" ASAN_OPTIONS=detect_leaks=0)
        interpreter+=("$python")
    else
        interpreter=(bash -eu -o pipefail)
    fi
    if ! (cd "$project" && HOME="$scratch/home" TMPDIR="$scratch/tmp" \
        timeout 300 "${interpreter[@]}" "$run"); then
        echo "readme_examples: the example at line $line of $readme failed:" >&2
        sed 's/^/    /' "$run" >&2
        exit 1
    fi
    # Anything in the project folder that is not one of its links was written by the block.
    left=$(find "$project" -mindepth 1 -maxdepth 1 ! -type l -printf '%f ')
    if [ -n "$left" ]; then
        echo "readme_examples: the example at line $line wrote into the project folder: $left" >&2
        exit 1
    fi
    ran=$((ran + 1))
done
echo "readme_examples: $ran examples ran, $skipped skipped"
