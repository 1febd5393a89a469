#!/usr/bin/env bash
# The program's command line where no display can be reached (no DISPLAY, no WAYLAND_DISPLAY,
# Qt's default platform): the help and the version are printed on standard output, with nothing
# on standard error, and the program ends with status 0 without opening a window.
#
#   tests/app/command_line_test.sh TAVELO VERSION
set -uo pipefail

tavelo=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Runs the program without a display; its status is in $status, its output in the work folder.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" \
        "$tavelo" "$@" >"$work/out" 2>"$work/err" </dev/null
    status=$?
}

for option in --help -h --help-all; do
    run "$option"
    [[ $status -eq 0 ]] || fail "tavelo $option: exit status $status: $(head -c 300 "$work/err")"
    grep -q "^Usage: .*tavelo \[options\] \[FILE\]" "$work/out" ||
        fail "tavelo $option: no usage line on standard output"
    grep -q -- "--version" "$work/out" || fail "tavelo $option: the help names no --version"
    [[ ! -s "$work/err" ]] || fail "tavelo $option: wrote to standard error: $(head -c 300 "$work/err")"
done

for option in --version -v; do
    run "$option"
    [[ $status -eq 0 ]] || fail "tavelo $option: exit status $status: $(head -c 300 "$work/err")"
    [[ "$(cat "$work/out")" == "Tavelo $version" ]] ||
        fail "tavelo $option printed '$(head -c 300 "$work/out")', not 'Tavelo $version'"
    [[ ! -s "$work/err" ]] || fail "tavelo $option: wrote to standard error: $(head -c 300 "$work/err")"
done

# The help wins wherever it stands among the arguments, a file name too.
run wing.arf --help
[[ $status -eq 0 ]] && grep -q "^Usage:" "$work/out" || fail "tavelo wing.arf --help: status $status"

if [[ $failures -gt 0 ]]; then
    exit 1
fi
echo "tavelo --help and --version answer without a display"
