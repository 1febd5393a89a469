#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tavelo need.
# Idempotent: does nothing when every package is present; uses sudo only when not root.
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    qt6-base-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format clang-tidy
    xvfb xauth fonts-dejavu-core
    xfoil
    desktop-file-utils libxml2-utils shared-mime-info
)
# Tools for the benchmarks, the icon and the screenshot (scripts/screenshot.sh checks the
# picture with ImageMagick); installed with TAVELO_EXTRAS=1.
if [[ "${TAVELO_EXTRAS:-0}" == 1 ]]; then
    packages+=(hyperfine imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ "$(id -u)" -ne 0 ]] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
