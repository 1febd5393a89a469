#!/usr/bin/env bash
# The program started with a file argument, as a file manager or the desktop entry starts it,
# on a virtual X display (Xvfb):
#   tavelo FILE.arf      shows the file's points at once: red pixels in the plot, the file's
#                        name in the caption, no message;
#   tavelo MISSING.arf   shows the Open road's message box ("Tavelo") and draws nothing.
#
#   tests/app/start_with_file_test.sh TAVELO AIRFOILS_DIR
#
# Needs xvfb-run (xvfb), xwininfo (x11-utils) and ImageMagick's import and convert.
set -euo pipefail

tavelo=$1
airfoils=$2
for tool in xvfb-run xwininfo import convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is missing"
        exit 0
    fi
done

if [[ "${INSIDE_XVFB:-}" != 1 ]]; then
    exec env INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 1024x600x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
pid=""

# Whether a window of the program named exactly $1 is on the screen (Qt's own 1 x 1 leader
# window, named "Tavelo" too, has no class and does not count).
window_up() {
    xwininfo -root -tree 2>/dev/null | grep -q "\"$1\": (\"tavelo\""
}

# Waits up to 20 s for a window of the program named exactly $1.
window_shown() {
    for _ in $(seq 200); do
        if window_up "$1"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# The number of pure red pixels (the input points' colour) on the screen.
red_pixels() {
    import -window root "$work/screen.png"
    convert "$work/screen.png" -fill black +opaque "rgb(255,0,0)" -fill white \
        -opaque "rgb(255,0,0)" -colorspace gray -format "%[fx:round(mean*w*h)]" info:
}

start() {
    XDG_RUNTIME_DIR="$work" "$tavelo" "$@" >"$work/out.txt" 2>&1 &
    pid=$!
}

stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

failures=0
fail() {
    echo "FAIL: $*"
    # What the program printed, to tell a fault of its own from a display that went away.
    sed 's/^/  tavelo: /' "$work/out.txt" 2>/dev/null | head -n 40
    failures=$((failures + 1))
}

# A good file: the window comes up with its points drawn and no message box.
start "$airfoils/arf/naca4412.arf"
window_shown "Tavelo - Respacing airfoil coordinates - naca4412.arf" ||
    fail "the window did not come up with the file's name in its caption"
red=0
for _ in $(seq 50); do
    red=$(red_pixels)
    [[ "$red" -gt 500 ]] && break
    sleep 0.2
done
[[ "$red" -gt 500 ]] || fail "naca4412.arf given at start: no input points drawn ($red red pixels)"
if window_up "Tavelo"; then
    fail "naca4412.arf given at start: a message box came up"
fi
stop

# A missing file: the Open road's one message, nothing drawn behind it.
start "$work/missing.arf"
window_shown "Tavelo" || fail "a missing file given at start: no message box"
red=$(red_pixels)
[[ "$red" -eq 0 ]] || fail "a missing file given at start: $red red pixels drawn"
stop

if [[ "$failures" -gt 0 ]]; then
    exit 1
fi
echo "tavelo FILE: the file opens at start; a missing one gives the Open message"
