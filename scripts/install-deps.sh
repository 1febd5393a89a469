#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tavelo need.
# Idempotent: does nothing when every package is present; uses sudo only when not root.
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    qt6-base-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format clang-tidy
    xvfb xauth fonts-dejavu-core x11-utils imagemagick
    xfoil
    desktop-file-utils libxml2-utils shared-mime-info
    locales
    pybind11-dev python3-dev python3-numpy python3-pytest python3-matplotlib
    python3-venv python3-pip python3-skbuild
    dpkg-dev groff-base lintian
    python3-ezdxf
)
# The test of the program started with a file looks at its window on Xvfb with xwininfo and
# ImageMagick, which scripts/screenshot.sh uses too. The Python package builds with pybind11 and
# installs with pip through scikit-build (python3-skbuild); its tests run with Debian's pytest,
# and the README's Python example draws with matplotlib. cpack builds the .deb with dpkg-dev's
# tools, and lintian checks it; groff checks the man pages; ezdxf reads the DXF files back. Tools
# for the benchmarks are installed with TAVELO_EXTRAS=1 (scipy for the Python comparison), and
# LibreCAD, which draws the README's picture of a DXF file (scripts/dxf_picture.sh, with
# xdotool), with TAVELO_EXTRAS=1 too.
if [[ "${TAVELO_EXTRAS:-0}" == 1 ]]; then
    packages+=(hyperfine python3-scipy librecad xdotool)
fi
# The page in WebAssembly (make web, web-test) with TAVELO_WEB=1: Debian's emscripten, and
# headless Chromium driven by Selenium for the browser test. Debian's python3 runs the test,
# whatever python3 comes first on the PATH. The same page runs in Firefox (firefox-esr), driven
# by puppeteer-core from tests/web/package-lock.json, which needs node and npm.
if [[ "${TAVELO_WEB:-0}" == 1 ]]; then
    packages+=(emscripten chromium chromium-driver python3-selenium python3 firefox-esr)
    command -v npm >/dev/null || packages+=(npm)
fi

# The tests save files under comma-decimal locales, the window's own Turkish among them.
locales=(de_DE.UTF-8 tr_TR.UTF-8)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

sudo=()
[[ "$(id -u)" -ne 0 ]] && sudo=(sudo)
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

# locale -a lists de_DE.UTF-8 as de_DE.utf8.
generate=0
for l in "${locales[@]}"; do
    listed="${l%.UTF-8}.utf8"
    if ! locale -a 2>/dev/null | grep -qx "$listed"; then
        # Uncomment the locale's line in /etc/locale.gen, or add it when it is missing.
        if grep -q "^# *$l UTF-8" /etc/locale.gen 2>/dev/null; then
            "${sudo[@]}" sed -i "s/^# *$l UTF-8/$l UTF-8/" /etc/locale.gen
        elif ! grep -q "^$l UTF-8" /etc/locale.gen 2>/dev/null; then
            echo "$l UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
        fi
        generate=1
    fi
done
if [[ $generate -eq 1 ]]; then
    "${sudo[@]}" locale-gen
fi

# The Firefox test's packages, exactly as locked, once: installed again only when the lock
# changes (the copy in node_modules says which lock they came from), from npm's cache when it
# has them.
if [[ "${TAVELO_WEB:-0}" == 1 ]]; then
    web_tests="$(cd "$(dirname "$0")/../tests/web" && pwd)"
    if ! cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.tavelo-lock.json"; then
        echo "Installing the Firefox test's packages (tests/web/package-lock.json)"
        (cd "$web_tests" && npm ci --no-audit --no-fund --prefer-offline --loglevel=error)
        cp "$web_tests/package-lock.json" "$web_tests/node_modules/.tavelo-lock.json"
    fi
fi
