#!/usr/bin/env bash
# Sets the trailing-edge gap of a section in XFOIL, with its GDES command TGAP, and writes the
# points XFOIL makes: the reference for Tavelo's --te-gap.
#
#   scripts/xfoil_tgap.sh INPUT.dat GAP BLEND OUTPUT.dat
#
# INPUT.dat   a Selig or Lednicer coordinate file; a Lednicer file is first put into Selig
#             order (scripts/selig_order.awk), since XFOIL reads Selig files only
# GAP         the new gap (XFOIL's "new gap", in the units of the points)
# BLEND       XFOIL's "blending distance/c", 0 to 1
# OUTPUT.dat  XFOIL's SAVE of the buffer airfoil after TGAP: the title, then "x y" per point
#
# XFOIL runs as LOAD, GDES, TGAP, EXEC (the current airfoil set from the buffer, as it stands),
# then SAVE. Debian's xfoil traps floating-point exceptions and, with graphics off, dies with
# SIGFPE in a plotting step; a preloaded no-op stand-in for the Fortran runtime call that arms
# the traps (built with cc) leaves the default IEEE arithmetic.
#
# Exit status: 0 when OUTPUT was written; 0 with "skipped: ..." on standard output when xfoil or
# cc is missing; 1 when XFOIL wrote nothing; 2 on a usage error.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
xfoil="${XFOIL:-$(command -v xfoil || true)}"

if [ $# -ne 4 ]; then
    sed -n '5,12p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
fi
input=$1 gap=$2 blend=$3 output=$4
if [ -z "$xfoil" ] || [ ! -x "$xfoil" ]; then
    echo "xfoil_tgap: skipped: xfoil is not installed (Debian package xfoil)"
    exit 0
fi
if ! command -v cc >/dev/null 2>&1; then
    echo "xfoil_tgap: skipped: cc is missing, which builds the stand-in that lets xfoil run"
    exit 0
fi
if [ ! -f "$input" ]; then
    echo "xfoil_tgap: no such file: $input" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -f "$root/scripts/selig_order.awk" "$input" >"$work/in.dat"
printf 'void _gfortran_set_fpe(int flags) { (void)flags; }\n' >"$work/nofpe.c"
cc -shared -fPIC -o "$work/nofpe.so" "$work/nofpe.c"

# XFOIL cuts long file names short: it works on short names in the work folder.
(
    cd "$work"
    printf 'PLOP\nG F\n\nLOAD in.dat\nGDES\nTGAP\n%s\n%s\nEXEC\n\nSAVE out.dat\n\nQUIT\n' \
        "$gap" "$blend" |
        HOME="$work" LD_PRELOAD="$work/nofpe.so" timeout 60 "$xfoil" >"$work/log.txt" 2>&1 || true
)
if [ ! -s "$work/out.dat" ]; then
    echo "xfoil_tgap: xfoil wrote nothing; its output:" >&2
    tail -n 20 "$work/log.txt" >&2
    exit 1
fi
cp "$work/out.dat" "$output"
