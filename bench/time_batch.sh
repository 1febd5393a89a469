#!/usr/bin/env bash
# Times a batch over the whole UIUC database (the uiuc/ folder of the airfoils, found where the
# tests find them: bench/airfoils.sh) beside its floor, in one run: cp of the same files into a
# new folder followed by sync -f, the least any program that writes those files safely to the
# disk can take. Then tavelo-respace -o DIR with the default choices and with --method contour
# -f dat, on the machine's cores and on one (-j 1), and the default once more into the folder
# that holds its outputs already (a run again, as make would start it).
#
#   bench/time_batch.sh [--tool PATH] [--rounds N] [--airfoils DIR]
#
# --airfoils gives another folder of inputs. Goals: the default at most 1.5 times the floor, --method
# contour -f dat at most 2 times, the run again at most 1.5 times the run into an empty folder.
# The commands take turns, one round after another, so that a change in the machine's load
# falls on all of them alike; every command starts with the file system flushed, so that no
# command pays for the one before. The figures are medians over the rounds, and the ratios
# the medians of each round's ratios. Works in a temporary folder on the file system of /tmp
# (TMPDIR moves it).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
tool="$root/build/cli/tavelo-respace"
rounds=15
airfoils=""
while [ $# -gt 0 ]; do
    case "$1" in
    --tool) tool="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --airfoils) airfoils="$2"; shift 2 ;;
    -h | --help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "time_batch: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ -x "$tool" ] || { echo "time_batch: $tool is missing; build it first or give --tool PATH" >&2; exit 2; }
tool="$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")"
. "$here/airfoils.sh"
airfoils=$(tavelo_inputs "$(dirname "$(dirname "$tool")")" "$airfoils") || {
    echo "time_batch: nothing to time" >&2
    exit 2
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
inputs=("$airfoils"/*)
echo "${#inputs[@]} files in $airfoils ($(du -sh "$airfoils" | cut -f1)); output on" \
    "$(df --output=fstype . | tail -1) ($(df --output=source . | tail -1)), $(nproc) cores," \
    "load average $(cut -d' ' -f1-3 /proc/loadavg)"

names=("floor: cp and sync -f" "tavelo-respace -o DIR" "tavelo-respace --method contour -f dat -o DIR"
    "tavelo-respace -j 1 -o DIR" "tavelo-respace -j 1 --method contour -f dat -o DIR"
    "tavelo-respace -o DIR, DIR holding its outputs")
run() { # $1 the command's number; the output goes to $work/out
    case "$1" in
    0) mkdir out && cp "${inputs[@]}" out/ && sync -f out ;;
    1) "$tool" -o out "${inputs[@]}" 2>err || true ;;
    2) "$tool" --method contour -f dat -o out "${inputs[@]}" 2>err || true ;;
    3) "$tool" -j 1 -o out "${inputs[@]}" 2>err || true ;;
    4) "$tool" -j 1 --method contour -f dat -o out "${inputs[@]}" 2>err || true ;;
    5) "$tool" -o out "${inputs[@]}" 2>err || true ;; # out holds the outputs of command 1
    esac
}
for c in 1 2; do
    rm -rf out
    run "$c"
    echo "${names[c]}: $(tail -n 1 err)"
    [ -n "$(ls out 2>/dev/null)" ] || { echo "time_batch: the batch wrote nothing: nothing to time" >&2; exit 1; }
done

: >times
for ((r = 0; r <= rounds; r++)); do
    line=""
    for c in 0 1 2 3 4 5; do
        rm -rf out
        [ "$c" -ne 5 ] || run 1
        sync -f .
        start=$(date +%s%N)
        run "$c"
        line+=" $((($(date +%s%N) - start) / 1000))"
    done
    # The first round warms the caches and is left out.
    [ "$r" -eq 0 ] || echo "$line" >>times
done

awk -v rounds="$rounds" -v n0="${names[0]}" -v n1="${names[1]}" -v n2="${names[2]}" \
    -v n3="${names[3]}" -v n4="${names[4]}" -v n5="${names[5]}" '
function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{ for (c = 1; c <= 6; c++) { t[c, NR] = $c / 1000 }; d[NR] = $2 / $1; k[NR] = $3 / $1; g[NR] = $6 / $2 }
END {
    name[1] = n0; name[2] = n1; name[3] = n2; name[4] = n3; name[5] = n4; name[6] = n5
    printf "\nmedians of %d rounds (least, most):\n", NR
    for (c = 1; c <= 6; c++) {
        lo = 1e18; hi = 0
        for (i = 1; i <= NR; i++) { a[i] = t[c, i]; if (a[i] < lo) lo = a[i]; if (a[i] > hi) hi = a[i] }
        printf "  %-50s %6.0f ms  (%.0f, %.0f)\n", name[c], median(a, NR), lo, hi
    }
    printf "default / floor = %.2f, at most 1.5 wanted\n", median(d, NR)
    printf "--method contour -f dat / floor = %.2f, at most 2 wanted\n", median(k, NR)
    printf "run again into its outputs / into an empty folder = %.2f, at most 1.5 wanted\n", median(g, NR)
}' times
