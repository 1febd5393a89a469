#!/usr/bin/env bash
# XFOIL panel quality of respaced sections: the share of (file, count) cases that are good.
#
#   scripts/xfoil_quality.sh [--tool PATH] [--counts "81 160"] [--jobs J] [--cases FILE]
#                            [--reference NODES] [--reference-te RATIO]
#                            [--tolerance "RELATIVE ABSOLUTE"]
#                            [--options "TOOL OPTIONS"]... [--xfoil-pane] [FILE.dat...]
#
# FILE.dat   Selig or Lednicer coordinate files (default: every file of uiuc/ in
#            $TAVELO_AIRFOILS_DIR or ../shared/airfoils, 1580 files, .dat and .DAT)
# --tool     the respacing tool (default build/cli/tavelo-respace), called as
#                TOOL OPTIONS -n COUNT INPUT OUTPUT.dat
# --counts   the numbers of new points (default "81 160")
# --options  the tool's options for one configuration, e.g. "--method contour --normalize";
#            give it several times to measure several configurations in one run (default: "",
#            unless --xfoil-pane is the only configuration)
# --xfoil-pane  measure XFOIL's own repaneling of the original to each count as a configuration
#            too (LOAD, PPAR N COUNT, OPER), named "xfoil-pane" in the output
# --reference   the nodes of XFOIL's repaneling that gives the reference lift (default 200)
# --reference-te  XFOIL's ratio of trailing-edge to leading-edge panel density for that
#            repaneling (PPAR T; default XFOIL's own, 0.15)
# --tolerance   the relative and absolute parts of the tolerance (default "0.01 0.002"; the
#            tight judgement is --reference 360 --tolerance "0.002 0.0005")
# --jobs     files run in parallel (default: the number of processors)
# --cases    also write one line per case to FILE: options, file, count, CL_ref, CL, good and
#            warned (1 when the tool warned of poor panels, "refused" when it wrote nothing, "-"
#            for xfoil-pane)
#
# A case is good when the tool writes the file and XFOIL's inviscid CL at 4 degrees, with the
# written points taken as its panel nodes as they are (LOAD, then OPER without PANE, ALFA 4),
# meets |CL - CL_ref| <= RELATIVE |CL_ref| + ABSOLUTE, where CL_ref is XFOIL's CL after it
# repanels the original file to NODES nodes (LOAD, PPAR N NODES, OPER, ALFA 4). Files for which
# XFOIL gives no CL_ref are left out and counted separately. XFOIL runs with graphics off (PLOP, G F) and a
# preloaded no-op for _gfortran_set_fpe, which Debian's build would otherwise use to trap the
# floating-point exceptions of a plotting step (scripts/xfoil.sh).
#
# Prints, for each configuration, the good cases, all cases and the share, and how many of the
# poor and of the good cases the tool warned of poor panels (its ": warning: " line).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
tool="$root/build/cli/tavelo-respace"
counts="81 160"
jobs=$(nproc)
cases=""
reference=200
reference_te=""
tolerance="0.01 0.002"
pane=0
configs=()
files=()

usage() {
    sed -n '4,27p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
    --tool) tool="$2"; shift 2 ;;
    --counts) counts="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --cases) cases="$2"; shift 2 ;;
    --options) configs+=("$2"); shift 2 ;;
    --xfoil-pane) pane=1; shift ;;
    --reference) reference="$2"; shift 2 ;;
    --reference-te) reference_te="$2"; shift 2 ;;
    --tolerance) tolerance="$2"; shift 2 ;;
    -h | --help) usage ;;
    -*) echo "xfoil_quality: unknown option $1" >&2; usage ;;
    *) files+=("$1"); shift ;;
    esac
done
[ ${#configs[@]} -gt 0 ] || [ "$pane" = 1 ] || configs=("")
[ "$pane" = 0 ] || configs+=("xfoil-pane")
read -r tol_rel tol_abs <<<"$tolerance"
case "$reference" in '' | *[!0-9]*) echo "xfoil_quality: --reference takes a number of nodes" >&2; exit 2 ;; esac
if [ ${#files[@]} -eq 0 ]; then
    files=("${TAVELO_AIRFOILS_DIR:-$root/../shared/airfoils}"/uiuc/*)
fi
for i in "${!files[@]}"; do
    files[i]=$(realpath "${files[i]}")
done
if ! "$root/scripts/xfoil.sh" --found; then
    echo "xfoil_quality: skipped: xfoil is not installed (Debian package xfoil)"
    exit 0
fi
if [ ! -x "$tool" ]; then
    echo "xfoil_quality: the respacing tool $tool is missing; build it or give --tool PATH" >&2
    exit 2
fi
tool=$(realpath "$tool")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\n' "${configs[@]}" >"$work/configs"

# One file: its CL_ref, then every configuration and count. Prints one tab-separated line per
# case, or one "noref" line.
measure() {
    local input=$1 dir
    dir=$(mktemp -d "$WORK/f.XXXXXX")
    cd "$dir"
    # The original in Selig order (a Lednicer file: upper surface reversed, the shared
    # leading-edge point once), as scripts/xfoil_check.sh makes it.
    awk -f "$SELIG_ORDER" "$input" >orig.dat
    # CL at 4 degrees of $1; $2 holds the XFOIL commands between LOAD and OPER.
    lift() {
        rm -f polar.txt
        printf 'LOAD %s\n%sOPER\nPACC\npolar.txt\n\nALFA 4\nPACC\n\nQUIT\n' "$1" "$2" |
            HOME="$PWD" XFOIL_PRELOAD_DIR="$WORK" timeout 30 "$XFOIL_SH" >/dev/null 2>&1 || true
        [ ! -f polar.txt ] || awk 'substr($0, 1, 8) ~ /4\.000/ {
            cl = substr($0, 9, 9); gsub(/ /, "", cl) } END { if (cl != "") print cl }' polar.txt
    }
    local ref name
    name=$(basename "$input")
    ref=$(lift orig.dat "PPAR
N $REFERENCE
${REFERENCE_TE:+T $REFERENCE_TE
}

")
    case "$ref" in
    "" | *[Nn][Aa][Nn]* | *'*'*) echo "noref	$name"; cd "$WORK"; rm -rf "$dir"; return ;;
    esac
    local options count cl good warned
    while IFS= read -r options; do
        for count in $COUNTS; do
            rm -f resp.dat
            cl=""
            warned=-
            # shellcheck disable=SC2086 # the options split into words
            if [ "$options" = xfoil-pane ]; then
                cl=$(lift orig.dat "PPAR
N $count


")
            elif "$TOOL" $options -n "$count" "$input" resp.dat 2>messages.txt && [ -s resp.dat ]; then
                cl=$(lift resp.dat "")
            fi
            if [ "$options" != xfoil-pane ]; then
                warned=0
                ! grep -q ': warning: ' messages.txt || warned=1
                [ -s resp.dat ] || warned=refused
            fi
            good=$(awk -v a="$ref" -v b="$cl" -v rel="$TOL_REL" -v abs="$TOL_ABS" 'BEGIN {
                if (b == "" || b ~ /[Nn][Aa][Nn]|\*/) { print 0; exit }
                d = a - b; if (d < 0) d = -d; r = a < 0 ? -a : a
                print (d <= rel * r + abs) ? 1 : 0 }')
            printf 'case\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$options" "$name" "$count" "$ref" "${cl:-none}" \
                "$good" "$warned"
        done
    done <"$WORK/configs"
    cd "$WORK"
    rm -rf "$dir"
}
export -f measure
XFOIL_PRELOAD_DIR="$work" "$root/scripts/xfoil.sh" --preload >/dev/null || true
export WORK="$work" XFOIL_SH="$root/scripts/xfoil.sh" TOOL="$tool" COUNTS="$counts" REFERENCE="$reference" REFERENCE_TE="$reference_te" \
    TOL_REL="$tol_rel" TOL_ABS="$tol_abs" SELIG_ORDER="$root/scripts/selig_order.awk"

printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$jobs" bash -c 'measure "$1"' _ >"$work/all.txt"

[ -z "$cases" ] || grep '^case' "$work/all.txt" | cut -f 2- >"$cases"
noref=$(grep -c '^noref' "$work/all.txt" || true)
echo "files: ${#files[@]}; without an XFOIL reference (left out): $noref; counts: $counts;" \
    "reference: XFOIL's repaneling to $reference nodes${reference_te:+ with T $reference_te}; good: |CL - CL_ref| <= $tol_rel |CL_ref| + $tol_abs"
while IFS= read -r options; do
    awk -F '\t' -v o="$options" '$1 == "case" && $2 == o {
            n++; g += $7
            if ($8 == "refused") r++
            else if ($8 != "-") { w = 1; if ($7) gw += $8; else pw += $8 } }
        END { printf "options \"%s\": %d of %d cases good, %.1f %%\n", o, g, n, n ? 100 * g / n : 0
            if (w) printf "  warned: %d of the %d poor results (%d more cases refused), %d of the" \
                " %d good (%.1f %%)\n", pw, n - g - r, r, gw, g, g ? 100 * gw / g : 0 }' \
        "$work/all.txt"
done <"$work/configs"
