#!/usr/bin/env bash
# Runs XFOIL headless: the commands come on standard input, graphics off, and the results go to
# the files the commands name (PACC, SAVE, CPWR). Every script that runs XFOIL runs it through
# this one.
#
#   scripts/xfoil.sh <COMMANDS      run XFOIL on the commands
#   scripts/xfoil.sh --found        exit 0 when XFOIL is installed, else 1 (nothing printed)
#   scripts/xfoil.sh --preload      print the library to preload, for a caller that starts XFOIL
#                                   itself (to time it without this script around it)
#
# Debian's xfoil is built to trap floating-point exceptions, and with graphics off it divides by
# zero in a plotting step and dies with SIGFPE before any result. A preloaded stand-in for the
# Fortran runtime call that arms the traps (_gfortran_set_fpe) leaves the default IEEE
# arithmetic; the lift is the same as with graphics on under a virtual X server. The commands
# are given after "PLOP, G F" (graphics off). Without a C compiler XFOIL runs under xvfb-run with
# graphics on instead.
#
# XFOIL              the program (default: xfoil on the PATH)
# XFOIL_PRELOAD_DIR  a folder that keeps the compiled stand-in for the calls of one script
#                    (default: a temporary folder, removed when XFOIL ends)
set -euo pipefail

xfoil="${XFOIL:-$(command -v xfoil || true)}"
if [ "${1:-}" = --found ]; then
    [ -n "$xfoil" ] && [ -x "$xfoil" ]
    exit
fi
if [ -z "$xfoil" ] || [ ! -x "$xfoil" ]; then
    echo "xfoil.sh: xfoil is not installed (Debian package xfoil)" >&2
    exit 127
fi

own=""
dir="${XFOIL_PRELOAD_DIR:-}"
if [ -z "$dir" ]; then
    own=$(mktemp -d)
    dir="$own"
    trap 'rm -rf "$own"' EXIT
fi
library="$dir/tavelo-nofpe.so"
if [ ! -f "$library" ] && command -v cc >/dev/null 2>&1; then
    # Built under a name of its own and renamed into place, so that calls running side by side
    # never preload a half-written library.
    source=$(mktemp "$dir/nofpe.XXXXXX.c")
    printf 'void _gfortran_set_fpe(int flags) { (void)flags; }\n' >"$source"
    cc -shared -fPIC -o "$source.so" "$source" && mv -f "$source.so" "$library"
    rm -f "$source"
fi

if [ "${1:-}" = --preload ]; then
    [ -f "$library" ] || { echo "xfoil.sh: no C compiler to build the stand-in" >&2; exit 1; }
    [ -n "$own" ] && { echo "xfoil.sh: --preload needs XFOIL_PRELOAD_DIR" >&2; exit 2; }
    echo "$library"
    exit 0
fi
[ $# -eq 0 ] || { echo "xfoil.sh: the commands come on standard input" >&2; exit 2; }

if [ -f "$library" ]; then
    { printf 'PLOP\nG F\n\n'; cat; } | LD_PRELOAD="$library" "$xfoil"
elif command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a "$xfoil"
else
    echo "xfoil.sh: neither cc nor xvfb-run found; xfoil may stop on SIGFPE" >&2
    { printf 'PLOP\nG F\n\n'; cat; } | "$xfoil"
fi
