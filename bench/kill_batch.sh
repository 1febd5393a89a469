#!/usr/bin/env bash
# Stops a batch over the whole database (tavelo-respace -o DIR) with kill -9 at random moments
# and checks what each kill leaves in DIR: every output the old file or the new one, never a
# mix or a torn file, and how many temporary files (.tavelo-*) remain.
#
#   bench/kill_batch.sh [--tool PATH] [--kills N] [--airfoils DIR]
#
# DIR starts each time with the outputs of a run at 81 points (the old files); the batch
# writes the outputs at 51 points (the new files, compared with a clean run's bytes). Works in
# a temporary folder on the file system of /tmp (TMPDIR moves it).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
tool="$root/build/cli/tavelo-respace"
kills=20
airfoils="$root/../shared/airfoils/uiuc"
while [ $# -gt 0 ]; do
    case "$1" in
    --tool) tool="$2"; shift 2 ;;
    --kills) kills="$2"; shift 2 ;;
    --airfoils) airfoils="$2"; shift 2 ;;
    -h | --help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "kill_batch: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ -x "$tool" ] || { echo "kill_batch: $tool is missing; build it first" >&2; exit 2; }
[ -d "$airfoils" ] || { echo "kill_batch: no folder $airfoils" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/new" "$work/old"
"$tool" -o "$work/new" "$airfoils"/* 2>/dev/null || true
"$tool" -n 81 -o "$work/old" "$airfoils"/* 2>/dev/null || true

# The length of a whole batch, in milliseconds: the kills fall anywhere within it.
start=$(date +%s%N)
cp -a "$work/old" "$work/out"
"$tool" -o "$work/out" "$airfoils"/* 2>/dev/null || true
length=$((($(date +%s%N) - start) / 1000000))
echo "batch of $(ls "$airfoils" | wc -l) files: ${length} ms; outputs: $(ls "$work/new" | wc -l)"

total_left=0
total_torn=0
for k in $(seq 1 "$kills"); do
    rm -rf "$work/out"
    cp -a "$work/old" "$work/out"
    delay=$((RANDOM % (length + 1)))
    "$tool" -o "$work/out" "$airfoils"/* 2>/dev/null &
    pid=$!
    sleep "$(printf '0.%03d' "$delay")"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    new=0
    old=0
    torn=0
    for f in "$work/new"/*; do
        name="$(basename "$f")"
        if cmp -s "$f" "$work/out/$name"; then
            new=$((new + 1))
        elif cmp -s "$work/old/$name" "$work/out/$name"; then
            old=$((old + 1))
        else
            torn=$((torn + 1))
            echo "  kill $k: $name is neither the old nor the new file" >&2
        fi
    done
    left=$(find "$work/out" -maxdepth 1 -name '.tavelo-*' | wc -l)
    total_left=$((total_left + left))
    total_torn=$((total_torn + torn))
    printf 'kill %2d at %4d ms: %4d new, %4d old, %d torn, %d temporaries left\n' \
        "$k" "$delay" "$new" "$old" "$torn" "$left"
done
echo "$kills kills: $total_torn outputs torn, $total_left temporaries left"
[ "$total_torn" -eq 0 ]
