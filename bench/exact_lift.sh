#!/usr/bin/env bash
# Exact-lift measure of a respacing: Kármán–Trefftz sections, whose potential-flow lift is known
# exactly, written as real files list their points, respaced, and the new points given to XFOIL
# as its panel nodes; the error is XFOIL's inviscid CL at 4 degrees against the exact CL.
#
#   bench/exact_lift.sh [--tool PATH] [--sections PATH] [--counts "81 101 121 141 160"]
#                       [--decimals D] [--jobs J] [--cases FILE] [CONFIG...]
#
# CONFIG     what makes the panel nodes (default: contour pane x):
#              contour   tavelo-respace --method contour -n COUNT
#              x         tavelo-respace -n COUNT (method 1)
#              pane      XFOIL's own repaneling of the file to COUNT nodes (PPAR N COUNT, PANE)
#              exact     COUNT points on the exact section, cosine spaced in arc length on each
#                        surface (the limit; no file is read)
#              "tool:OPTIONS"  tavelo-respace OPTIONS -n COUNT
# --tool     the respacing tool (default build/cli/tavelo-respace)
# --sections the program that writes the sections (default build/bench/exact_sections)
# --counts   the numbers of new points (default "81 101 121 141 160")
# --decimals the sections' files rounded to D decimals, as real files are (default 10)
# --jobs     XFOIL runs in parallel (default 8)
# --cases    also write one line per case: config, file, count, CL_exact, CL, relative error
#
# The sections (tests/geometry/karman_trefftz.h): ten shapes, cusped and with trailing-edge angles
# of 5 to 20 degrees, each as 61 points uniform in the circle's angle (u61), 35 a surface cosine in
# x (c35) and 200 uniform (u200). Prints, for each configuration and count, the median and the
# largest relative error over the 30 files, then the largest over all counts. A case the tool
# refuses, or whose pressures XFOIL cannot write as numbers (a system near singular), counts as an
# error of 100 %; the cases file tells them by a CL of "none".
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
tool="$root/build/cli/tavelo-respace"
sections="$root/build/bench/exact_sections"
counts="81 101 121 141 160"
decimals=10
jobs=8
cases=""
configs=()

usage() {
    sed -n '6,21p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
    --tool) tool="$2"; shift 2 ;;
    --sections) sections="$2"; shift 2 ;;
    --counts) counts="$2"; shift 2 ;;
    --decimals) decimals="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --cases) cases="$2"; shift 2 ;;
    -h | --help) usage ;;
    -*) echo "exact_lift: unknown option $1" >&2; usage ;;
    *) configs+=("$1"); shift ;;
    esac
done
[ ${#configs[@]} -gt 0 ] || configs=(contour pane x)
if ! "$root/scripts/xfoil.sh" --found; then
    echo "exact_lift: skipped: xfoil is not installed (Debian package xfoil)"
    exit 0
fi
for program in "$tool" "$sections"; do
    if [ ! -x "$program" ]; then
        echo "exact_lift: $program is missing; build it or name it with --tool or --sections" >&2
        exit 2
    fi
done
tool=$(realpath "$tool")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files" "$work/exact"
"$sections" --decimals "$decimals" "$work/files" >"$work/files.txt"
# shellcheck disable=SC2086
"$sections" --exact $counts "$work/exact" >"$work/exact.txt"

# One case: config, file, count. Prints config, file, count, CL_exact, CL, relative error.
measure() {
    local config=$1 file=$2 count=$3 dir cl exact base
    dir=$(mktemp -d "$WORK/c.XXXXXX")
    cd "$dir"
    exact=$(awk -v f="$file" '$1 == f { print $2 }' "$WORK/files.txt")
    base=${file%.dat}
    # CL at 4 degrees of $1; $2 holds the XFOIL commands between LOAD and OPER. The polar file
    # gives CL to four decimals, 0.01 % of these lifts; the CL here is summed from XFOIL's
    # pressure coefficients (CPWR, five decimals) over its panel nodes (SAVE, seven digits)
    # exactly as XFOIL sums its own, trapezoidal Cp times the panel's length across the stream,
    # which gives the polar's CL to its last digit and three more.
    lift() {
        rm -f nodes.dat cp.txt
        printf 'LOAD %s\n%sSAVE nodes.dat\nOPER\nALFA 4\nCPWR\ncp.txt\n\nQUIT\n' "$1" "$2" |
            HOME="$PWD" XFOIL_PRELOAD_DIR="$WORK" timeout 30 "$XFOIL_SH" >xfoil.log 2>&1 || true
        [ -f nodes.dat ] && [ -f cp.txt ] || return 0
        awk 'FNR == NR { if (FNR > 1 && NF >= 2) { n++; x[n] = $1; y[n] = $2 }; next }
            /^#/ { next }
            NF >= 2 { m++; cp[m] = $NF; if ($NF !~ /^-?[0-9]*\.?[0-9]+$/) bad = 1 }
            END {
                if (n < 3 || m != n || bad) exit
                a = 4 * atan2(1, 1) / 45; ca = cos(a); sa = sin(a); cl = 0
                for (i = 1; i <= n; i++) { j = i == n ? 1 : i + 1
                    cl += ((x[j] - x[i]) * ca + (y[j] - y[i]) * sa) * 0.5 * (cp[i] + cp[j]) }
                printf "%.7f\n", cl
            }' nodes.dat cp.txt
    }
    cp "$WORK/files/$file" in.dat
    cl=""
    case "$config" in
    pane) cl=$(lift in.dat "PPAR
N $count


") ;;
    exact) cp "$WORK/exact/${base%-*}-e$count.dat" out.dat && cl=$(lift out.dat "") ;;
    contour | x | tool:*)
        local options=""
        case "$config" in
        contour) options="--method contour" ;;
        tool:*) options=${config#tool:} ;;
        esac
        # shellcheck disable=SC2086
        if "$TOOL" $options -n "$count" in.dat out.dat 2>/dev/null && [ -s out.dat ]; then
            cl=$(lift out.dat "")
        fi
        ;;
    esac
    awk -v c="$config" -v f="$file" -v n="$count" -v e="$exact" -v cl="$cl" 'BEGIN {
        if (cl == "" || cl ~ /[Nn][Aa][Nn]|\*/) { r = 1; cl = "none" } else { r = (cl - e) / e }
        if (r < 0) r = -r
        printf "%s\t%s\t%s\t%s\t%s\t%.6g\n", c, f, n, e, cl, r }'
    cd "$WORK"
    rm -rf "$dir"
}
export -f measure
export WORK="$work" XFOIL_SH="$root/scripts/xfoil.sh" TOOL="$tool"

# The exact points do not depend on the input file: one file per shape.
for config in "${configs[@]}"; do
    for file in $(awk '{ print $1 }' "$work/files.txt"); do
        [ "$config" != exact ] || [ "${file##*-}" = u61.dat ] || continue
        for count in $counts; do
            printf '%s\0%s\0%s\0' "$config" "$file" "$count"
        done
    done
done | xargs -0 -n 3 -P "$jobs" bash -c 'measure "$1" "$2" "$3"' _ >"$work/all.txt"

[ -z "$cases" ] || sort "$work/all.txt" >"$cases"
for config in "${configs[@]}"; do
    awk -F '\t' -v c="$config" -v counts="$counts" '
        function median(list, n,   i, j, t) {
            for (i = 2; i <= n; i++) for (j = i; j > 1 && list[j - 1] > list[j]; j--) {
                t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
            return n % 2 ? list[(n + 1) / 2] : 0.5 * (list[n / 2] + list[n / 2 + 1])
        }
        $1 == c { k = $3; n[k]++; e[k, n[k]] = $6; if ($6 > w[k]) { w[k] = $6; wf[k] = $2 }
                  if ($6 > all) { all = $6; allf = $2 " at " $3 } }
        END {
            split(counts, list, " ")
            for (i = 1; i in list; i++) {
                k = list[i]; m = 0
                for (j = 1; j <= n[k]; j++) v[j] = e[k, j]
                printf "%-24s %4s points: median %.3f %%, worst %.3f %% (%s), %d files\n",
                    c, k, 100 * median(v, n[k]), 100 * w[k], wf[k], n[k]
            }
            printf "%-24s worst over all counts: %.3f %% (%s)\n", c, 100 * all, allf
        }' "$work/all.txt"
done
