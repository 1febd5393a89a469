#!/usr/bin/env bash
# Checks a respaced section in XFOIL: the inviscid lift coefficient at 4 degrees of the section
# written by tavelo-respace must match that of the original within 2e-3.
#
#   scripts/xfoil_check.sh [--tool PATH] [--points N] [--tolerance T] [FILE.dat]
#
# FILE.dat   a Selig or Lednicer coordinate file (default: ../shared/airfoils/dat/n0012.dat)
# --tool     the respacing tool, default build/cli/tavelo-respace. It is called as
#                TOOL [-n N] INPUT.dat OUTPUT.dat
#            and must read INPUT by its content (Selig or Lednicer) and write OUTPUT as a Selig
#            file (title line, then one "x y" line per new point).
# --points   the number of new points, passed on as -n (default: the tool's own, 51)
#
# Both sections go through XFOIL (headless, by scripts/xfoil.sh) the same way: LOAD, PANE
# (XFOIL's own 160 panels from a spline through the points, so the lift measures the shape, not
# how the points are spaced), OPER, ALFA 4, and CL taken from the polar file. The lift without
# PANE, on the points as given, is printed too ("none" where XFOIL cannot take the points as
# panels, above its panel limit).
# XFOIL reads only Selig files, so a Lednicer original is first put into Selig order here
# (upper surface reversed, shared leading-edge point once), independently of Tavelo.
#
# Exit status: 0 when the lifts agree, or when xfoil is not installed (skipped with a message);
# 1 when they differ; 2 on a usage error or a failed run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
tool="$root/build/cli/tavelo-respace"
points=""
tolerance="2e-3"
input="$root/../shared/airfoils/dat/n0012.dat"

usage() {
    sed -n '4,11p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
    --tool) tool="$2"; shift 2 ;;
    --points) points="$2"; shift 2 ;;
    --tolerance) tolerance="$2"; shift 2 ;;
    -h | --help) usage ;;
    -*) echo "xfoil_check: unknown option $1" >&2; usage ;;
    *) input="$1"; shift ;;
    esac
done

if ! "$root/scripts/xfoil.sh" --found; then
    echo "xfoil_check: skipped: xfoil is not installed (Debian package xfoil)"
    exit 0
fi
if [ ! -f "$input" ]; then
    echo "xfoil_check: no such file: $input" >&2
    exit 2
fi
if [ ! -x "$tool" ]; then
    echo "xfoil_check: the respacing tool $tool is missing; build it or give --tool PATH" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=$(cd "$(dirname "$input")" && pwd)/$(basename "$input")

# The original in Selig order for XFOIL. A Lednicer file is told by its counts line: two whole
# numbers, the first at least 2, followed by a point starting below half the first count.
awk -f "$root/scripts/selig_order.awk" "$input" >"$work/orig.dat"

if [ -n "$points" ]; then
    "$tool" -n "$points" "$input" "$work/resp.dat"
else
    "$tool" "$input" "$work/resp.dat"
fi
if [ ! -s "$work/resp.dat" ]; then
    echo "xfoil_check: $tool wrote no output" >&2
    exit 2
fi

# CL at 4 degrees of one section: $1 the file in the work folder, $2 "PANE" or "".
lift() {
    local file=$1 pane=$2 polar="polar-$1-${2:-raw}.txt"
    (
        cd "$work"
        printf 'LOAD %s\n%s\nOPER\nPACC\n%s\n\nALFA 4\nPACC\n\nQUIT\n' "$file" "$pane" "$polar" |
            HOME="$work" TMPDIR="$work" XFOIL_PRELOAD_DIR="$work" timeout 60 \
                "$root/scripts/xfoil.sh" >"$work/log-$file-${pane:-raw}.txt" 2>&1 || true
        # The polar lines are fixed columns (alpha in 8, CL in 9), which a huge CL runs together.
        [ ! -f "$polar" ] || awk 'substr($0, 1, 8) + 0 == 4 && substr($0, 1, 8) ~ /4\.000/ {
            cl = substr($0, 9, 9); gsub(/ /, "", cl) } END { if (cl != "") print cl }' "$polar"
    )
}

cl_orig=$(lift orig.dat PANE)
cl_resp=$(lift resp.dat PANE)
raw_orig=$(lift orig.dat "")
raw_resp=$(lift resp.dat "")
for value in "$cl_orig" "$cl_resp"; do
    case "$value" in
    "" | *[Nn][Aa][Nn]*)
        echo "xfoil_check: xfoil gave no lift; its output is kept in $work.kept" >&2
        cp -r "$work" "$work.kept"
        exit 2
        ;;
    esac
done

echo "file:      $(basename "$input") ($(($(wc -l <"$work/orig.dat") - 1)) points -> $(($(wc -l <"$work/resp.dat") - 1)))"
echo "CL(4 deg), XFOIL inviscid after PANE: original $cl_orig, respaced $cl_resp"
echo "CL(4 deg), on the points as given:    original ${raw_orig:-none}, respaced ${raw_resp:-none}"
if awk -v a="$cl_orig" -v b="$cl_resp" -v t="$tolerance" \
    'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= t) }'; then
    echo "same lift within $tolerance"
else
    echo "lift differs by more than $tolerance" >&2
    exit 1
fi
