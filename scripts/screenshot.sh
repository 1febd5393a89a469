#!/usr/bin/env bash
# Makes docs/screenshot.png: the main window with a real airfoil opened and respaced, drawn
# under a virtual X display (Xvfb). Builds the small screenshot program first when needed.
#
#   scripts/screenshot.sh [AIRFOIL.arf] [POINTS]
#
# BUILD names the build folder (default: build, as for make). Needs xvfb-run (package xvfb) and
# ImageMagick's identify (package imagemagick), which checks the picture; the script installs
# them with `scripts/install-deps.sh` when one is missing.
set -euo pipefail

cd "$(dirname "$0")/.."
build="${BUILD:-build}"
airfoil="${1:-../shared/airfoils/arf/naca4412.arf}"
points="${2:-51}"

if ! command -v xvfb-run >/dev/null || ! dpkg-query -W -f='${Status}' imagemagick 2>/dev/null |
    grep -q "install ok installed"; then
    scripts/install-deps.sh
fi

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S . -B "$build"
fi
cmake --build "$build" --target tavelo_screenshot -j "${JOBS:-8}"

mkdir -p docs
out=$(mktemp --suffix=.png)
trap 'rm -f "$out"' EXIT
# The screenshot program opens the file through the window's Open menu and presses Calculate,
# then saves a picture of the window; it fails on any message box.
xvfb-run -a -s "-screen 0 1280x800x24" \
    "$build/app/tavelo_screenshot" "$airfoil" "$out" "$points"

# The picture must be the whole window: the 840 x 324 client area below a menu bar, and more
# than a few colours (a blank or half-drawn window has only the backgrounds).
read -r width height colours < <(identify -format '%w %h %k\n' "$out")
if ((width != 840 || height <= 324 || height > 400 || colours < 8)); then
    echo "screenshot.sh: unexpected picture: ${width}x${height}, $colours colours" >&2
    exit 1
fi
cp "$out" docs/screenshot.png
echo "wrote docs/screenshot.png ($airfoil, $points new points; ${width}x${height})"
