#!/usr/bin/env bash
# Times tavelo-respace as a whole process. One 200-point section respaced to 160 points, with
# the output in memory beside /bin/true and on the disk beside cp of the same section, in one
# hyperfine run (the load falls on all of them alike), then beside XFOIL doing LOAD, PANE with
# 160 nodes and SAVE on the same section; then batches over the real airfoils (the .arf files,
# and the whole UIUC database), into an empty folder and again into the folder holding their
# outputs.
#
#   bench/time_cli.sh [--tool PATH] [--runs N] [--airfoils DIR]
#
# The airfoils are found where the tests find them (bench/airfoils.sh); the script fails when
# it has nothing to time. Needs hyperfine and python3; XFOIL (Debian package xfoil) is
# optional: without it that comparison is skipped with a message. Works in a temporary folder;
# figures are the least and the median time of each command.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
tool="$root/build/cli/tavelo-respace"
runs=300
airfoils=""
while [ $# -gt 0 ]; do
    case "$1" in
    --tool) tool="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --airfoils) airfoils="$2"; shift 2 ;;
    -h | --help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "time_cli: unknown argument $1" >&2; exit 2 ;;
    esac
done
if [ ! -x "$tool" ]; then
    echo "time_cli: $tool is missing; build it first or give --tool PATH" >&2
    exit 2
fi
command -v hyperfine >/dev/null || { echo "time_cli: hyperfine is not installed" >&2; exit 2; }
command -v python3 >/dev/null || { echo "time_cli: python3 is not installed" >&2; exit 2; }
tool="$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")"
. "$here/airfoils.sh"
airfoils=$(tavelo_airfoils "$(dirname "$(dirname "$tool")")" "$airfoils") || {
    echo "time_cli: nothing to time" >&2
    exit 2
}

work="$(mktemp -d)"
shm="$work"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    shm="$(mktemp -d /dev/shm/tavelo-bench.XXXXXX)"
fi
trap 'rm -rf "$work"; [ "$shm" = "$work" ] || rm -rf "$shm"' EXIT
cd "$work"
fstype() { df --output=fstype "$1" | tail -1; }
echo "tool: $tool; airfoils: $airfoils; $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"

# Least, median and mean of each command of a hyperfine JSON file, in milliseconds, and the
# ratios asked for: "A/B" pairs of command numbers (from 0).
summarize() { # $1 json, $2... pairs
    python3 - "$@" <<'PYTHON'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
for r in results:
    print(f"  {r['command']:<58} least {r['min'] * 1e3:6.2f} ms  median {r['median'] * 1e3:6.2f} ms"
          f"  mean {r['mean'] * 1e3:6.2f} ms")
for pair in sys.argv[2:]:
    a, b = (results[int(i)] for i in pair.split("/"))
    print(f"  {a['command']} / {b['command']}: {a['min'] / b['min']:.2f} (least),"
          f" {a['median'] / b['median']:.2f} (median)")
PYTHON
}

# The 200-point section, NACA 4412 cosine spaced, in both layouts with the same five decimals:
# 100 points from the upper trailing edge to the leading edge, 100 along the lower surface.
awk -v dat=section.dat -v arf=section.arf '
function pt(x, s,   yt, yc) {
    yt = 5*t*(0.2969*sqrt(x) - 0.126*x - 0.3516*x*x + 0.2843*x*x*x - 0.1036*x*x*x*x)
    if (x < p) yc = m/(p*p)*(2*p*x - x*x); else yc = m/((1-p)*(1-p))*(1 - 2*p + 2*p*x - x*x)
    X[++n] = x; Y[n] = yc + s*yt
}
BEGIN {
    pi = atan2(0, -1); m = 0.04; p = 0.4; t = 0.12
    for (k = 0; k <= 99; k++) pt(0.5*(1 + cos(pi*k/99)), 1)
    for (k = 1; k <= 100; k++) pt(0.5*(1 - cos(pi*k/100)), -1)
    print "NACA 4412 200 points" > dat
    printf "NACA 4412 200 points\r\n %d \r\n", n > arf
    for (i = 1; i <= n; i++) {
        printf " %.5f %.5f\n", X[i], Y[i] + 0 > dat
        printf "  %d  %.5f  %.5f\r\n", i, X[i], Y[i] + 0 > arf
    }
}'

echo "== one section, 200 points to 160, as a whole process, without a shell =="
"$tool" -n 160 section.arf out.arf || { echo "time_cli: the section was refused: nothing to time" >&2; exit 1; }
# Each output is removed before each run: an output that holds its bytes already is left as it
# is, which would time no write at all.
hyperfine -N --warmup 20 --runs "$runs" --export-json single.json \
    --prepare "rm -f $shm/out.arf" -n "tavelo-respace -n 160, output on $(fstype "$shm")" \
    "$tool -n 160 $work/section.arf $shm/out.arf" \
    --prepare "rm -f $work/out.arf" -n "tavelo-respace -n 160, output on $(fstype "$work")" \
    "$tool -n 160 $work/section.arf $work/out.arf" \
    --prepare "rm -f $work/copy.arf" -n "cp of the section, on $(fstype "$work")" \
    "cp $work/section.arf $work/copy.arf" \
    --prepare "true" -n "/bin/true" "/bin/true" \
    --prepare "true" -n "tavelo-respace --version (start-up only)" "$tool --version" \
    >/dev/null
summarize single.json 0/3 1/2 4/3

xfoil="${XFOIL:-$(command -v xfoil || true)}"
if [ -n "$xfoil" ] && [ -x "$xfoil" ]; then
    # XFOIL started as scripts/xfoil.sh starts it (graphics off, the stand-in that keeps IEEE
    # arithmetic preloaded), but directly, so that the times hold no shell around it. PPAR sets
    # 160 nodes (leaving it repanels), PANE repanels.
    nofpe=$(XFOIL_PRELOAD_DIR="$work" "$root/scripts/xfoil.sh" --preload)
    printf 'PLOP\nG F\n\nLOAD section.dat\nPPAR\nN\n160\n\n\nPANE\nSAVE xfoil.dat\n\nQUIT\n' \
        >xfoil.in
    LD_PRELOAD="$nofpe" "$xfoil" <xfoil.in >xfoil.log 2>&1
    [ "$(wc -l <xfoil.dat)" -eq 161 ] || { echo "time_cli: XFOIL saved no 160 points" >&2; exit 1; }
    echo
    echo "== the same beside XFOIL, through the shell (XFOIL reads its commands from standard input) =="
    hyperfine --warmup 20 --runs "$runs" --export-json xfoil.json \
        --prepare "rm -f $work/out.arf" -n "tavelo-respace -n 160, output on $(fstype "$work")" \
        "$tool -n 160 section.arf out.arf" \
        --prepare "rm -f $shm/out.arf" -n "tavelo-respace -n 160, output on $(fstype "$shm")" \
        "$tool -n 160 section.arf $shm/out.arf" \
        --prepare "rm -f xfoil.dat" -n "xfoil LOAD, PPAR N 160, PANE, SAVE" \
        "LD_PRELOAD=$nofpe $xfoil <xfoil.in >/dev/null 2>&1" >/dev/null 2>hyperfine.err ||
        { cat hyperfine.err >&2; exit 1; }
    summarize xfoil.json 0/2 1/2
else
    echo "time_cli: xfoil is not installed (Debian package xfoil): the comparison is skipped"
fi

# A batch into an empty folder on the disk of the work folder and, where /dev/shm is there, in
# memory, then again into the folder holding its outputs. The outputs are flushed to the disk
# before they are named (128 files to one flush); on a disk the flushes and renames take most of
# a batch's time, and a run again renames nothing.
batch() { # $1 label, $2... inputs
    local label=$1
    shift
    local targets=("$work/out-$label")
    [ "$shm" = "$work" ] || targets+=("$shm/out-$label")
    for target in "${targets[@]}"; do
        rm -rf "$target"
        "$tool" -o "$target" "$@" 2>"$work/batch-$label.err" || true
        local written
        written=$(ls "$target" 2>/dev/null | wc -l)
        echo "$# files on $(fstype "$(dirname "$target")"): $(tail -n 1 "$work/batch-$label.err")"
        [ "$written" -gt 0 ] || { echo "time_cli: the batch wrote nothing: nothing to time" >&2; exit 1; }
        hyperfine -N -i --warmup 2 --runs 10 --export-json "$work/batch.json" \
            --prepare "rm -rf $target" -n "tavelo-respace -o DIR, $# files, DIR empty" \
            "$tool -o $target $*" \
            --prepare "true" -n "tavelo-respace -o DIR, $# files, DIR holding the outputs" \
            "$tool -o $target $*" >/dev/null 2>"$work/hyperfine.err" ||
            { cat "$work/hyperfine.err" >&2; exit 1; }
        summarize "$work/batch.json" 1/0
    done
}

echo
echo "== batch: the .arf files of $airfoils/arf =="
batch arf "$airfoils"/arf/*.arf

echo
echo "== batch: the whole UIUC database, .dat files in Selig and Lednicer layout =="
batch uiuc "$airfoils"/uiuc/*
