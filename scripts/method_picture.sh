#!/usr/bin/env bash
# Makes docs/methods-e387.svg: the nose of E387 respaced to 81 points by method 1 (cosine
# spacing along x) and by method 2 (cosine spacing along the contour), side by side and to
# scale, input points in red and new points in blue, as the README shows them.
#
#   scripts/method_picture.sh [AIRFOIL.dat] [POINTS]
#
# BUILD names the build folder (default: build). Needs only the built tavelo-respace and awk.
set -euo pipefail

cd "$(dirname "$0")/.."
tool="${BUILD:-build}/cli/tavelo-respace"
airfoil="${1:-../shared/airfoils/dat/e387.dat}"
points="${2:-81}"
out=docs/methods-e387.svg

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" -n "$points" "$airfoil" "$work/x.dat"
"$tool" --method contour -n "$points" "$airfoil" "$work/contour.dat"

# One panel per method: x from -0.006 to 0.044 and y from -0.025 to 0.025 of the chord, drawn
# at 8 px per thousandth of the chord.
INPUT="$airfoil" X="$work/x.dat" CONTOUR="$work/contour.dat" awk -v points="$points" -v name="$(head -n 1 "$airfoil" | tr -d '\r')" '
    function px(x) { return left + (x - x0) * scale }
    function py(y) { return top + (y1 - y) * scale }
    function panel(file, title, n, i) {
        printf "<text x=\"%.1f\" y=\"%.1f\" font-size=\"15\">%s</text>\n", left, top - 12, title
        printf "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#ffffc0\" stroke=\"#808080\"/>\n", left, top, (xe - x0) * scale, (y1 - ye) * scale
        printf "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#c8c8c8\"/>\n", px(0), top, px(0), py(ye)
        printf "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#969696\"/>\n", left, py(0), px(xe), py(0)
        line(file, "#0000ff", 3)
        line(FILENAME_INPUT, "#ff0000", 5)
    }
    function line(file, colour, r,   n, i, xs, ys, path) {
        n = 0
        while ((getline row < file) > 0) {
            sub(/\r$/, "", row)
            if (split(row, f, " ") == 2 && f[1] ~ /^[-+.0-9]/) { n++; xs[n] = f[1] + 0; ys[n] = f[2] + 0 }
        }
        close(file)
        # Only what lies in the panel: each run of points inside it is one polyline.
        path = ""
        for (i = 1; i <= n + 1; i++) {
            if (i <= n && inside(xs[i], ys[i])) {
                path = path sprintf("%.2f,%.2f ", px(xs[i]), py(ys[i]))
                printf "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%d\" fill=\"none\" stroke=\"%s\"/>\n", px(xs[i]), py(ys[i]), r, colour
            } else if (path != "") {
                printf "<polyline points=\"%s\" fill=\"none\" stroke=\"%s\"/>\n", path, colour
                path = ""
            }
        }
    }
    function inside(x, y) { return x >= x0 && x <= xe && y >= ye && y <= y1 }
    BEGIN {
        x0 = -0.006; xe = 0.044; y1 = 0.025; ye = -0.025; scale = 8000
        w = (xe - x0) * scale; h = (y1 - ye) * scale
        printf "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" font-family=\"sans-serif\">\n", 2 * w + 60, h + 80
        printf "<rect width=\"100%%\" height=\"100%%\" fill=\"#ffffff\"/>\n"
        printf "<text x=\"20\" y=\"22\" font-size=\"16\">%s, %d new points: the nose, x from %.3f to %.3f of the chord</text>\n", name, points, x0, xe
        top = 60; left = 20
        FILENAME_INPUT = ENVIRON["INPUT"]
        panel(ENVIRON["X"], "Method 1: cosine spacing along x (the default)")
        left = 40 + w
        panel(ENVIRON["CONTOUR"], "Method 2: --method contour")
        printf "</svg>\n"
    }' </dev/null >"$out"
echo "wrote $out ($airfoil, $points new points)"
