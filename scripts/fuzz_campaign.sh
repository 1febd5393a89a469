#!/usr/bin/env bash
# A long fuzz campaign, outside CI: each target of fuzz/ runs for a number of executions (10
# million by default) with AddressSanitizer and UndefinedBehaviorSanitizer, in libFuzzer's
# fork mode over parallel workers, going on past the faults it finds. At the end it prints,
# per target, the executions, the time, the coverage and the faults found, grouped by kind
# (replaying each saved input once), for bench/README.md.
#
#   scripts/fuzz_campaign.sh [--runs N] [--workers W] [--out DIR] [--build DIR] [--summary]
#                            [TARGET...]
#
# --summary runs nothing: it sums up again what an earlier campaign left in DIR.
# TARGET is a fuzz target's name (fuzz_read_airfoil, ...); all of them by default. The build is
# optimized (-O2) with the sanitizers and with the assertions kept: the speed of a release
# build, the checks of a debug one.
# Each target's corpus grows in DIR/TARGET/corpus, seeded by fuzz/seed_corpus.sh, so that a
# second campaign starts where the first stopped; the inputs of faults go to
# DIR/TARGET/faults, a summary of each kind to DIR/TARGET/faults.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=10000000
workers=8
out=build-fuzz-campaign/work
build=build-fuzz-campaign
targets=()
fuzz=yes
while [ $# -gt 0 ]; do
    case $1 in
    --runs) runs=$2; shift 2 ;;
    --workers) workers=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --summary) fuzz=no; shift ;;
    -h | --help) sed -n '2,18p' "$0"; exit 0 ;;
    -*) echo "fuzz_campaign.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
    esac
done

# A report of UndefinedBehaviorSanitizer ends the run like one of AddressSanitizer, so that it
# counts as a fault and its input is kept (the fuzz build lets UBSan go on by default).
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DTAVELO_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" >/dev/null
cmake --build "$build" -j "$workers" >/dev/null
if [ ${#targets[@]} -eq 0 ]; then
    for binary in "$build"/fuzz/fuzz_*; do
        targets+=("$(basename "$binary")")
    done
fi

# The kind of fault an input shows, in one line: the target's own message of a written file
# that does not read back, or the sanitizer's report, with its numbers as N so that inputs of
# one kind group together.
kind_of() {
    local binary=$1 input=$2 line
    line=$("$binary" -runs=1 "$input" 2>&1 |
        grep -a -m1 -E 'written file broken:|ERROR: AddressSanitizer|runtime error:|ERROR: libFuzzer|Assertion' |
        sed -E 's/^.*(written file broken: .*)$/\1/; s/^.*(ERROR: [A-Za-z]+: [a-z-]+).*$/\1/;
                s/^[^ ]*: (runtime error: .*)$/\1/; s/[0-9]+(\.[0-9]+)?/N/g' | cut -c1-160 || true)
    echo "${line:-no fault when replayed}"
}

summary=()
for target in "${targets[@]}"; do
    binary=$build/fuzz/$target
    [ -x "$binary" ] || { echo "fuzz_campaign.sh: no target $target in $build/fuzz" >&2; exit 2; }
    work=$out/$target
    mkdir -p "$work/corpus" "$work/faults"
    if [ -z "$(ls -A "$work/corpus")" ]; then
        fuzz/seed_corpus.sh "$work/corpus" >/dev/null
    fi
    if [ $fuzz = yes ]; then
        echo "== $target: $runs executions on $workers workers"
        start=$(date +%s)
        "$binary" -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
            -runs="$runs" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$work/faults/" "$work/corpus" >"$work/log" 2>&1 || true
        echo $(($(date +%s) - start)) >"$work/seconds"
    else
        echo "== $target"
    fi
    seconds=$(cat "$work/seconds" 2>/dev/null || echo "?")
    # The last line of the fork mode's figures: "#EXECS: cov: C ft: F corp: N ... crash: c".
    last=$(grep -a -E '^#[0-9]+: cov:' "$work/log" | tail -n 1)
    executions=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
    coverage=$(sed -E 's/.* cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/\1 edges, \2 features, \3 inputs in the corpus/' <<<"$last")
    : >"$work/faults.txt"
    faults=$(find "$work/faults" -type f | wc -l)
    if [ "$faults" -gt 0 ]; then
        find "$work/faults" -type f | while read -r input; do
            echo "$(kind_of "$binary" "$input")	$input"
        done | sort | awk -F'\t' '{ n[$1]++; if (!($1 in first)) first[$1] = $2 }
            END { for (k in n) printf "%6d  %s  (e.g. %s)\n", n[k], k, first[k] }' >"$work/faults.txt"
    fi
    echo "   ${executions:-?} executions in ${seconds} s; ${coverage:-no figures}; $faults inputs with faults"
    sed 's/^/   /' "$work/faults.txt"
    summary+=("$target | ${executions:-?} | $seconds s | ${coverage:-?} | $faults")
done

echo
echo "| Target | Executions | Time | Coverage | Inputs with faults |"
echo "|---|---|---|---|---|"
for line in "${summary[@]}"; do
    echo "| $line |"
done
