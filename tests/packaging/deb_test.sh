#!/usr/bin/env bash
# cpack -G DEB builds a .deb of the build; unpacked into a scratch folder with dpkg-deb, its
# tool and its Python package run from there and give what the build gives.
#
#   deb_test.sh BUILD_DIR AIRFOILS_DIR GUI(ON|OFF)
set -euo pipefail
build=$1
airfoils=$2
gui=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log" >&2
    echo "deb_test: cpack failed" >&2
    exit 1
}
deb=$(ls "$scratch"/package/tavelo_*.deb)
info=$(dpkg-deb --info "$deb")
for field in "Package: tavelo" "Architecture: amd64\|Architecture: arm64" "Depends: .*libc6" \
    "Maintainer: " "Description: "; do
    grep -q "^ $field" <<<"$info" || {
        echo "deb_test: the control file has no '$field':" >&2
        echo "$info" >&2
        exit 1
    }
done

# Debian's own check finds nothing to say (the overrides the package holds give their reasons).
lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$scratch/lintian.log" 2>&1 || {
    cat "$scratch/lintian.log" >&2
    echo "deb_test: lintian finds errors or warnings in $(basename "$deb")" >&2
    exit 1
}

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
expected=(usr/bin/tavelo-respace usr/share/man/man1/tavelo-respace.1.gz
    usr/share/bash-completion/completions/tavelo-respace)
[ "$gui" = ON ] && expected+=(usr/bin/tavelo usr/share/man/man1/tavelo.1.gz)
python_dir=$(ls -d "$root"/usr/lib/python3/dist-packages/tavelo 2>/dev/null || true)
for file in "${expected[@]}"; do
    [ -e "$root/$file" ] || { echo "deb_test: the package holds no /$file" >&2; exit 1; }
done

# The licence, as LICENSE gives it, in Debian's machine-readable copyright format.
copyright="$root/usr/share/doc/tavelo/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
grep -qx 'Copyright: 2026 The Tavelo developers' "$copyright"
[ "$(grep -c '^License: Expat$' "$copyright")" = 2 ]
# The text is the last paragraph, after its License line, each line indented, "." for a blank.
awk 'text { print } /^License: Expat$/ { text = ++seen == 2 }' "$copyright" |
    sed 's/^ //; s/^\.$//' >"$scratch/license"
tail -n +5 "$(dirname "$0")/../../LICENSE" | cmp - "$scratch/license" || {
    echo "deb_test: the copyright file does not hold the text of LICENSE" >&2
    exit 1
}
zcat "$root/usr/share/doc/tavelo/changelog.gz" | head -n 1 | grep -q '^tavelo (1\.0\.0) '

# The unpacked tool writes the bytes the build's tool writes, by both methods.
input="$airfoils/dat/e387.dat"
for method in x contour; do
    "$root/usr/bin/tavelo-respace" --method "$method" -n 81 "$input" "$scratch/deb-$method.dat"
    "$build/cli/tavelo-respace" --method "$method" -n 81 "$input" "$scratch/build-$method.dat"
    cmp "$scratch/deb-$method.dat" "$scratch/build-$method.dat"
done
"$root/usr/bin/tavelo-respace" --help | grep -q "^Usage: tavelo-respace"
# The tool's --version names the package's version.
version=$(dpkg-deb --field "$deb" Version)
[ "$("$root/usr/bin/tavelo-respace" --version)" = "tavelo-respace (Tavelo) $version" ] || {
    echo "deb_test: tavelo-respace --version says '$("$root/usr/bin/tavelo-respace" --version)'," \
        "the package is $version" >&2
    exit 1
}
zcat "$root/usr/share/man/man1/tavelo-respace.1.gz" | grep -q '^\.TH TAVELO-RESPACE 1'

# Debian's python3 imports the unpacked package and gets the tool's points.
# (A module of a sanitizer build needs its AddressSanitizer runtime loaded first, with the C++
# runtime.)
if [ -n "$python_dir" ]; then
    asan=$(ldd "$python_dir"/_tavelo*.so | awk '/libasan|libstdc/ { print $3 }' | paste -sd:)
    [[ $asan == *libasan* ]] || asan=""
    PYTHONPATH="$root/usr/lib/python3/dist-packages" PYTHONDONTWRITEBYTECODE=1 \
        LD_PRELOAD="$asan" ASAN_OPTIONS=detect_leaks=0 /usr/bin/python3 - \
        "$input" "$scratch/build-contour.dat" "$scratch/python.dat" <<'PYTHON'
import sys, tavelo
assert "/root/usr/lib/python3/dist-packages/tavelo/" in tavelo.__file__, tavelo.__file__
title, points = tavelo.read(sys.argv[1])
tavelo.write_dat(sys.argv[3], tavelo.respace(points, 81, "contour"), title + tavelo.TITLE_MARK)
assert open(sys.argv[2], "rb").read() == open(sys.argv[3], "rb").read(), "other bytes"
PYTHON
fi
echo "deb_test: $(basename "$deb") unpacks, and its tool${python_dir:+ and its Python package} give the build's bytes"
