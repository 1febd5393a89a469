#!/usr/bin/env bash
# Compares what two builds of Tavelo make of the same files: the engine's new points as exact
# doubles (respace_bits, C's %a) and the tool's written bytes, messages and report lines, over
# the whole database, the wild files and the curated sets, at many counts, both methods,
# normalized or not. Used before and after a change that must not move a bit.
#
#   scripts/compare_builds.sh [--quick] OLD_BUILD NEW_BUILD [AIRFOILS_DIR]
#
# OLD_BUILD and NEW_BUILD are build folders (each holding cli/tavelo-respace and
# tests/python/respace_bits). Prints one line per set that differs and exits 1 when any does;
# the differing outputs are kept in the folder it names. --quick takes the counts 51 and 160.
set -euo pipefail

quick=0
if [[ "${1:-}" == --quick ]]; then
    quick=1
    shift
fi
if [[ $# -lt 2 ]]; then
    sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
data=${3:-${TAVELO_AIRFOILS_DIR:-$here/../shared/airfoils}}
data=$(cd "$data" && pwd)
for build in "$old" "$new"; do
    for tool in cli/tavelo-respace tests/python/respace_bits; do
        [[ -x "$build/$tool" ]] || { echo "compare_builds: $build/$tool is missing" >&2; exit 2; }
    done
done

counts=(2 3 17 40.5 51 81 160 161 250 1000)
[[ $quick == 1 ]] && counts=(51 160)
sets=(uiuc wild dat arf)
work=$(mktemp -d)
echo "compare_builds: outputs in $work" >&2

files_of() {
    find "$data/$1" -maxdepth 1 -type f ! -name 'MANIFEST.tsv' ! -name 'README*' | LC_ALL=C sort
}

# The engine's doubles, one file per set, count, method and normalization.
jobs=()
for set in "${sets[@]}"; do
    files_of "$set" >"$work/$set.list"
    for count in "${counts[@]}"; do
        for method in x contour; do
            for normalize in 0 1; do
                jobs+=("$set $count $method $normalize")
            done
        done
    done
done
run_bits() {
    local build=$1 side=$2 set=$3 count=$4 method=$5 normalize=$6
    local out="$work/$side/bits-$set-$count-$method-$normalize.txt"
    xargs -d '\n' -a "$work/$set.list" "$build/tests/python/respace_bits" \
        "$method" "$normalize" "$count" >"$out"
}
export -f run_bits
export work
mkdir -p "$work/old" "$work/new"
for side in old new; do
    build=$old
    [[ $side == new ]] && build=$new
    printf '%s\n' "${jobs[@]}" |
        xargs -P "$(nproc)" -L 1 bash -c 'run_bits "$0" "$@"' "$build" "$side"
done

# The tool's bytes, messages and report lines: batches into folders, both formats.
tool_runs=()
for set in "${sets[@]}"; do
    for count in 51 160; do
        for method in x contour; do
            for normalize in "" --normalize; do
                for format in arf dat; do
                    tool_runs+=("$set $count $method ${normalize:-plain} $format")
                done
            done
        done
    done
done
run_tool() {
    local build=$1 side=$2 set=$3 count=$4 method=$5 normalize=$6 format=$7
    local name="tool-$set-$count-$method-$normalize-$format"
    local folder="$work/$side/$name"
    local flags=()
    [[ $normalize == --normalize ]] && flags+=(--normalize)
    mkdir -p "$folder"
    xargs -d '\n' -a "$work/$set.list" "$build/cli/tavelo-respace" -n "$count" --method "$method" \
        "${flags[@]}" -f "$format" --report -o "$folder/out" \
        >"$folder/report.txt" 2>"$folder/messages.txt" || true
}
export -f run_tool
for side in old new; do
    build=$old
    [[ $side == new ]] && build=$new
    printf '%s\n' "${tool_runs[@]}" |
        xargs -P "$(nproc)" -L 1 bash -c 'run_tool "$0" "$@"' "$build" "$side"
done

# Names of folders and files differ only by side; compare with the paths made alike.
status=0
for f in "$work"/old/bits-*.txt; do
    name=$(basename "$f")
    if ! cmp -s "$f" "$work/new/$name"; then
        echo "points differ: $name"
        status=1
    fi
done
for d in "$work"/old/tool-*; do
    name=$(basename "$d")
    for part in report.txt messages.txt; do
        if ! diff -q <(sed "s#$work/old#WORK#g" "$d/$part") \
            <(sed "s#$work/new#WORK#g" "$work/new/$name/$part") >/dev/null; then
            echo "$part differs: $name"
            status=1
        fi
    done
    if ! diff -rq "$d/out" "$work/new/$name/out" >/dev/null 2>&1; then
        echo "written files differ: $name"
        status=1
    fi
done
if [[ $status == 0 ]]; then
    echo "compare_builds: identical (${#jobs[@]} engine runs, ${#tool_runs[@]} batches)"
    rm -rf "$work"
fi
exit $status
