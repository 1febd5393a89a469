#!/usr/bin/env bash
# Times tavelo-respace as a whole process: one 200-point section respaced to 160 points beside
# XFOIL doing LOAD, PANE with 160 nodes and SAVE on the same section, then batches over the
# real airfoils of ../shared/airfoils (the 44 .arf files, and the Selig-layout files of the
# whole UIUC database converted to .arf).
#
#   bench/time_cli.sh [--tool PATH] [--runs N]
#
# Needs hyperfine; XFOIL (Debian package xfoil) is optional: without it that comparison is
# skipped with a message. Run from anywhere; works in a temporary folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
tool="$root/build/cli/tavelo-respace"
runs=300
while [ $# -gt 0 ]; do
    case "$1" in
    --tool) tool="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    -h | --help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "time_cli: unknown argument $1" >&2; exit 2 ;;
    esac
done
airfoils="$root/../shared/airfoils"
if [ ! -x "$tool" ]; then
    echo "time_cli: $tool is missing; build it first or give --tool PATH" >&2
    exit 2
fi
command -v hyperfine >/dev/null || { echo "time_cli: hyperfine is not installed" >&2; exit 2; }
tool="$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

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

echo "== one section, 200 points to 160, as a whole process =="
"$tool" -n 160 section.arf out.arf
cmds=(-N "$tool -n 160 section.arf out.arf")
cmds+=(-N "$tool --help")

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
    # The output once on the disk of the work folder and once in memory (/dev/shm): the
    # writer flushes the file to the disk before it renames it into place.
    shm="$work"
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then
        shm="$(mktemp -d /dev/shm/tavelo-bench.XXXXXX)"
    fi
    hyperfine --warmup 20 --runs "$runs" --export-json single.json --prepare "true" \
        -n "tavelo-respace -n 160, output on $(df --output=fstype . | tail -1)" \
        "$tool -n 160 section.arf out.arf" \
        -n "tavelo-respace -n 160, output on $(df --output=fstype "$shm" | tail -1)" \
        --prepare "true" "$tool -n 160 section.arf $shm/out.arf" \
        -n "xfoil LOAD, PPAR N 160, PANE, SAVE" --prepare "rm -f xfoil.dat" \
        "LD_PRELOAD=$nofpe $xfoil <xfoil.in >/dev/null 2>&1" \
        -n "tavelo-respace --help (start-up only)" --prepare "true" "$tool --help >/dev/null"
    [ "$shm" = "$work" ] || rm -rf "$shm"
    means=($(sed -n 's/.*"mean": \([0-9.e+-]*\).*/\1/p' single.json))
    awk -v d="${means[0]}" -v m="${means[1]}" -v x="${means[2]}" -v s="${means[3]}" 'BEGIN {
        printf "\nmeans: tavelo-respace %.2f ms (disk), %.2f ms (memory); xfoil %.2f ms;" \
            " start-up %.2f ms\n", d * 1000, m * 1000, x * 1000, s * 1000
        printf "tavelo-respace / xfoil = %.2f (disk), %.2f (memory); at most 0.20 is wanted\n",
            d / x, m / x
    }'
else
    echo "time_cli: xfoil is not installed (Debian package xfoil): the comparison is skipped"
    hyperfine -N --warmup 20 --runs "$runs" "$tool -n 160 section.arf out.arf" "$tool --help"
fi

# A batch into a folder on the disk of the work folder and, where /dev/shm is there, into
# memory: the outputs are flushed to the disk before they are renamed into place (128 files to
# one flush in a batch), and on a disk the flushes and renames take most of a batch's time.
batch() { # $1 label, $2... inputs
    local label=$1
    shift
    local targets=("$work/out-$label")
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then
        targets+=("$(mktemp -d /dev/shm/tavelo-bench.XXXXXX)")
    fi
    for target in "${targets[@]}"; do
        mkdir -p "$target"
        "$tool" -o "$target" "$@" 2>"$work/batch-$label.err" || true
        echo "$# files: $(ls "$target" | wc -l) respaced, $(wc -l <"$work/batch-$label.err")" \
            "refused with a reason"
        hyperfine -N -i --warmup 2 --runs 10 \
            -n "tavelo-respace -o DIR, $# files, DIR on $(df --output=fstype "$target" | tail -1)" \
            "$tool -o $target $*" 2>&1 | grep -v -E 'Ignoring non-zero exit|^ *$'
        case "$target" in /dev/shm/*) rm -rf "$target" ;; esac
    done
}

echo
echo "== batch: the .arf files of ../shared/airfoils/arf =="
batch arf "$airfoils"/arf/*.arf

echo
echo "== batch: the whole UIUC database, .dat files in Selig and Lednicer layout =="
batch uiuc "$airfoils"/uiuc/*
