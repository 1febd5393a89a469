#!/usr/bin/env bash
# Stops a batch over the whole database (tavelo-respace -o DIR; the database found where the
# tests find it, bench/airfoils.sh, or --airfoils DIR) with kill -9 at random moments
# and checks what each kill leaves in DIR: every output the old file or the new one, never a
# mix or a torn file, and how many temporary files (.tavelo-*) remain. With --signal TERM the
# batch is asked to stop instead: it must end with its summary line and exit status 143, and
# leave no temporary file at all.
#
#   bench/kill_batch.sh [--tool PATH] [--kills N] [--airfoils DIR] [--signal KILL|TERM]
#
# DIR starts each time with the outputs of a run at 81 points (the old files); the batch
# writes the outputs at 51 points (the new files, compared with a clean run's bytes). Works in
# a temporary folder on the file system of /tmp (TMPDIR moves it).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
tool="$root/build/cli/tavelo-respace"
kills=20
signal=KILL
airfoils=""
while [ $# -gt 0 ]; do
    case "$1" in
    --tool) tool="$2"; shift 2 ;;
    --kills) kills="$2"; shift 2 ;;
    --airfoils) airfoils="$2"; shift 2 ;;
    --signal) signal="$2"; shift 2 ;;
    -h | --help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "kill_batch: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ -x "$tool" ] || { echo "kill_batch: $tool is missing; build it first" >&2; exit 2; }
tool="$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")"
. "$here/airfoils.sh"
airfoils=$(tavelo_inputs "$(dirname "$(dirname "$tool")")" "$airfoils") || {
    echo "kill_batch: nothing to time" >&2
    exit 2
}
case "$signal" in
KILL | TERM) ;;
*) echo "kill_batch: --signal takes KILL or TERM (a background job ignores INT)" >&2; exit 2 ;;
esac

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/new" "$work/old"
"$tool" -o "$work/new" "$airfoils"/* 2>/dev/null || true
"$tool" -n 81 -o "$work/old" "$airfoils"/* 2>/dev/null || true
[ -n "$(ls "$work/new")" ] || { echo "kill_batch: the batch wrote nothing: nothing to stop" >&2; exit 1; }

# The length of a whole batch, in milliseconds: the kills fall anywhere within it.
start=$(date +%s%N)
cp -a "$work/old" "$work/out"
"$tool" -o "$work/out" "$airfoils"/* 2>/dev/null || true
length=$((($(date +%s%N) - start) / 1000000))
echo "batch of $(ls "$airfoils" | wc -l) files: ${length} ms; outputs: $(ls "$work/new" | wc -l)"

clean_end() { # $1 exit status, $2 the last line on standard error
    case "$1:$2" in
    "143:tavelo-respace: "*" not done: stopped by SIGTERM") return 0 ;;
    "1:tavelo-respace: "*" refused") return 0 ;;
    esac
    return 1
}

total_left=0
total_torn=0
total_unclean=0
for k in $(seq 1 "$kills"); do
    rm -rf "$work/out"
    cp -a "$work/old" "$work/out"
    delay=$((RANDOM % (length + 1)))
    "$tool" -o "$work/out" "$airfoils"/* 2>"$work/err" &
    pid=$!
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -s "$signal" "$pid" 2>/dev/null || true
    status=0
    wait "$pid" 2>/dev/null || status=$?
    # Asked to stop, the batch ends with its summary line and 143, or with its usual end when
    # it had no file left to begin.
    summary=$(tail -n 1 "$work/err")
    if [ "$signal" = TERM ] && ! clean_end "$status" "$summary"; then
        echo "  kill $k: exit status $status, last line: $summary" >&2
        total_unclean=$((total_unclean + 1))
    fi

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
    printf 'kill %2d at %4d ms: %4d new, %4d old, %d torn, %d temporaries left, exit status %d\n' \
        "$k" "$delay" "$new" "$old" "$torn" "$left" "$status"
done
echo "$kills kills by SIG$signal: $total_torn outputs torn, $total_left temporaries left$(
    [ "$signal" = TERM ] && echo ", $total_unclean ends without the summary line")"
[ "$total_torn" -eq 0 ] && { [ "$signal" = KILL ] || [ $((total_left + total_unclean)) -eq 0 ]; }
