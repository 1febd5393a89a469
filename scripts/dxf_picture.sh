#!/usr/bin/env bash
# Makes docs/dxf-librecad.png: a section written by tavelo-respace as a DXF file, opened in
# LibreCAD on a virtual X display (Xvfb) and zoomed to the drawing.
#
#   scripts/dxf_picture.sh [AIRFOIL] [OPTIONS...]
#
# AIRFOIL is respaced with OPTIONS (default: E387 along the contour, normalized, to 101 points,
# its trailing edge opened to 0.4 % and its chord 150 mm) into a .dxf file. BUILD names the
# build folder (default: build). Needs librecad, xvfb-run, xdotool (which types LibreCAD's
# zoom command) and ImageMagick; installs them with TAVELO_EXTRAS=1 scripts/install-deps.sh
# when one is missing.
set -euo pipefail

cd "$(dirname "$0")/.."
build="${BUILD:-build}"
airfoil="${1:-../shared/airfoils/dat/e387.dat}"
shift $(($# > 0 ? 1 : 0))
options=("$@")
if [[ ${#options[@]} -eq 0 ]]; then
    options=(--method contour --normalize -n 101 --te-gap 0.004 --chord 150)
fi

for tool in librecad xvfb-run xdotool import identify; do
    if ! command -v "$tool" >/dev/null; then
        TAVELO_EXTRAS=1 scripts/install-deps.sh
        break
    fi
done
if [[ ! -x "$build/cli/tavelo-respace" ]]; then
    cmake -S . -B "$build"
    cmake --build "$build" --target tavelo-respace -j "${JOBS:-4}"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=$(basename "${airfoil%.*}")
"$build/cli/tavelo-respace" "${options[@]}" "$airfoil" "$work/$name.dxf"

# A home of its own, where LibreCAD finds its first start done (no welcome dialog) and keeps
# nothing of the user's.
mkdir -p "$work/home/.config/LibreCAD"
printf '[Startup]\nFirstLoad=0\nShowSplash=0\n' >"$work/home/.config/LibreCAD/LibreCAD.conf"

# LibreCAD opens the file; its main window is sized, given the command "za" (zoom to the whole
# drawing) and then photographed.
cat >"$work/shoot.sh" <<'SHOOT'
set -euo pipefail
librecad "$1" >"$2/librecad.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window=$(xdotool search --sync --onlyvisible --name "$(basename "$1")" | head -n 1)
xdotool windowsize --sync "$window" 1000 560 windowmove --sync "$window" 0 0
sleep 3
xdotool windowfocus --sync "$window" type --delay 60 "za"
xdotool key Return
sleep 2
import -window "$window" "$3"
SHOOT
HOME="$work/home" xvfb-run -a -s "-screen 0 1100x700x24" \
    bash "$work/shoot.sh" "$work/$name.dxf" "$work" "$work/picture.png"

# The picture must be the window with the drawing: its size, and more than a few colours.
read -r width height colours < <(identify -format '%w %h %k\n' "$work/picture.png")
if ((width < 900 || height < 500 || colours < 8)); then
    echo "dxf_picture.sh: unexpected picture: ${width}x${height}, $colours colours" >&2
    exit 1
fi
mkdir -p docs
cp "$work/picture.png" docs/dxf-librecad.png
echo "wrote docs/dxf-librecad.png ($airfoil, ${options[*]}; ${width}x${height})"
