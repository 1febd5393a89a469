#!/usr/bin/env bash
# Times a batch over the whole UIUC database (../shared/airfoils/uiuc) beside its floor, in one
# run: cp of the same files into a new folder followed by sync -f, the least any program that
# writes those files safely to the disk can take. Then tavelo-respace -o DIR with the default
# choices and with --method contour -f dat, on the machine's cores and on one.
#
#   bench/time_batch.sh [--tool PATH] [--runs N] [--airfoils DIR]
#
# Goals: the default at most 1.5 times the floor, --method contour -f dat at most 2 times.
# Needs hyperfine. Works in a temporary folder on the file system of /tmp (TMPDIR moves it);
# every run starts with that file system flushed, so no run pays for the one before.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
tool="$root/build/cli/tavelo-respace"
runs=20
airfoils="$root/../shared/airfoils/uiuc"
while [ $# -gt 0 ]; do
    case "$1" in
    --tool) tool="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --airfoils) airfoils="$2"; shift 2 ;;
    -h | --help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "time_batch: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ -x "$tool" ] || { echo "time_batch: $tool is missing; build it first or give --tool PATH" >&2; exit 2; }
[ -d "$airfoils" ] || { echo "time_batch: no folder $airfoils" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "time_batch: hyperfine is not installed" >&2; exit 2; }
tool="$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")"
airfoils="$(cd "$airfoils" && pwd)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
files=$(ls "$airfoils" | wc -l)
echo "$files files in $airfoils ($(du -sh "$airfoils" | cut -f1)); output on" \
    "$(df --output=fstype . | tail -1), $(nproc) cores"
"$tool" -o check "$airfoils"/* 2>check.err || true
echo "default: $(tail -n 1 check.err)"
"$tool" --method contour -f dat -o check-contour "$airfoils"/* 2>check.err || true
echo "--method contour -f dat: $(tail -n 1 check.err)"
rm -rf check check-contour check.err

# The tool's exit status is 1: the database holds files it refuses.
hyperfine -i --warmup 3 --runs "$runs" --export-json batch.json \
    --prepare "rm -rf $work/out; sync -f $work" \
    -n "floor: cp and sync -f" "mkdir $work/out && cp $airfoils/* $work/out/ && sync -f $work/out" \
    -n "tavelo-respace -o DIR" "$tool -o $work/out $airfoils/* 2>/dev/null" \
    -n "tavelo-respace --method contour -f dat -o DIR" \
    "$tool --method contour -f dat -o $work/out $airfoils/* 2>/dev/null" \
    -n "tavelo-respace -j 1 -o DIR" "$tool -j 1 -o $work/out $airfoils/* 2>/dev/null" \
    -n "tavelo-respace -j 1 --method contour -f dat -o DIR" \
    "$tool -j 1 --method contour -f dat -o $work/out $airfoils/* 2>/dev/null" 2>&1 |
    grep -v -E 'Ignoring non-zero exit|^ *$'

means=($(sed -n 's/.*"mean": \([0-9.e+-]*\).*/\1/p' batch.json))
medians=($(sed -n 's/.*"median": \([0-9.e+-]*\).*/\1/p' batch.json))
awk -v f="${means[0]}" -v d="${means[1]}" -v c="${means[2]}" -v d1="${means[3]}" \
    -v c1="${means[4]}" -v fm="${medians[0]}" -v dm="${medians[1]}" -v cm="${medians[2]}" 'BEGIN {
    printf "\nmeans: floor %.0f ms; default %.0f ms (one core %.0f ms);" \
        " --method contour -f dat %.0f ms (one core %.0f ms)\n", f*1000, d*1000, d1*1000, c*1000, c1*1000
    printf "default / floor = %.2f (medians %.2f), at most 1.5 wanted\n", d / f, dm / fm
    printf "--method contour -f dat / floor = %.2f (medians %.2f), at most 2 wanted\n", c / f, cm / fm
}'
