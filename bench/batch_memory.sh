#!/usr/bin/env bash
# Measures the memory a batch holds as its inputs grow to 100,000: tavelo-respace -o DIR over
# 1,000, 10,000 and 100,000 inputs, links to the files of the UIUC database (found where the
# tests find it: bench/airfoils.sh; --airfoils gives another folder) taken in turn (each under a
# name of its own, so that every output is written), and the largest resident size of each run
# as GNU time reports it, with the run's time.
#
#   bench/batch_memory.sh [--tool PATH] [--airfoils DIR] [--options "OPTIONS"] [COUNT...]
#
# A window of files in flight, not all results held: the size should stay nearly flat, the
# inputs' names and the set of output names being all that grows. Works in a temporary folder
# on the file system of /tmp (TMPDIR moves it); 100,000 inputs write about 130 MB there. The
# command line of 100,000 names is longer than the usual limit of the argument list, so the
# stack limit, which sets it, is raised for the run.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
tool="$root/build/cli/tavelo-respace"
airfoils=""
options=""
counts=()
while [ $# -gt 0 ]; do
    case "$1" in
    --tool) tool="$2"; shift 2 ;;
    --airfoils) airfoils="$2"; shift 2 ;;
    --options) options="$2"; shift 2 ;;
    -h | --help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "batch_memory: unknown argument $1" >&2; exit 2 ;;
    *) counts+=("$1"); shift ;;
    esac
done
[ ${#counts[@]} -gt 0 ] || counts=(1000 10000 100000)
[ -x "$tool" ] || { echo "batch_memory: $tool is missing; build it first" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "batch_memory: GNU time (Debian package time) is missing" >&2; exit 2; }
tool="$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")"
. "$here/airfoils.sh"
airfoils=$(tavelo_inputs "$(dirname "$(dirname "$tool")")" "$airfoils") || {
    echo "batch_memory: nothing to time" >&2
    exit 2
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"
mapfile -t sources < <(ls -d "$airfoils"/*)
largest=0
for count in "${counts[@]}"; do [ "$count" -gt "$largest" ] && largest=$count; done
for ((i = 0; i < largest; i++)); do
    ln -s "${sources[i % ${#sources[@]}]}" "$work/in/f$i.dat"
done
cd "$work/in"
echo "inputs: links to the ${#sources[@]} files of $airfoils; options: ${options:-(none)}"
printf '%8s  %12s  %8s  %s\n' inputs "max resident" time "summary"
for count in "${counts[@]}"; do
    rm -rf "$work/out"
    names=()
    for ((i = 0; i < count; i++)); do names+=("f$i.dat"); done
    # shellcheck disable=SC2086
    (ulimit -s unlimited 2>/dev/null || ulimit -s 1048576; exec /usr/bin/time -f '%M %e' -o "$work/time" \
        "$tool" $options -o "$work/out" "${names[@]}" 2>"$work/err" >/dev/null) || true
    read -r kib seconds < <(tail -n 1 "$work/time") || { echo "batch_memory: the run failed" >&2; tail -n 3 "$work/err"; exit 1; }
    [ -n "$(ls "$work/out" 2>/dev/null)" ] || { echo "batch_memory: the batch wrote nothing" >&2; tail -n 3 "$work/err"; exit 1; }
    printf '%8d  %9d KiB  %6.2f s  %s\n' "$count" "$kib" "$seconds" "$(tail -n 1 "$work/err")"
done
