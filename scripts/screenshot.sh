#!/usr/bin/env bash
# Makes docs/screenshot.png: the main window with a real airfoil opened and respaced, drawn
# under a virtual X display (Xvfb). Builds the small screenshot program first when needed.
#
#   scripts/screenshot.sh [AIRFOIL.arf] [POINTS]
#
# BUILD names the build folder (default: build, as for make). Needs xvfb-run (package xvfb).
set -euo pipefail

cd "$(dirname "$0")/.."
build="${BUILD:-build}"
airfoil="${1:-../shared/airfoils/arf/naca4412.arf}"
points="${2:-51}"

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S . -B "$build"
fi
cmake --build "$build" --target tavelo_screenshot -j "${JOBS:-8}"

mkdir -p docs
# The screenshot program opens the file through the window's Open menu and presses Calculate,
# then saves a picture of the window; it fails on any message box.
xvfb-run -a -s "-screen 0 1280x800x24" \
    "$build/app/tavelo_screenshot" "$airfoil" docs/screenshot.png "$points"
echo "wrote docs/screenshot.png ($airfoil, $points new points)"
