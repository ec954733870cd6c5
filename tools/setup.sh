#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, builds ZRX.vst3 and installs it
# into ~/.vst3.   Usage: tools/setup.sh [--no-install]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir="${ZRX_BUILD_DIR:-$root/build}"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

packages=(
    build-essential cmake ninja-build pkg-config ccache dpkg-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth util-linux locales clang-22 libclang-rt-22-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libgl-dev
    libpng-dev libjpeg-dev zlib1g-dev libflac-dev libvorbis-dev libogg-dev
    # A system font with Japanese and Chinese glyphs, for the render tests of
    # preset names in scripts that the embedded fonts lack.
    fonts-wqy-microhei
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The knob tests type decimals under a decimal-comma locale as well.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

# shellcheck source=tools/flavours.sh
source "$root/tools/flavours.sh"
# ZRX_CMAKE_ARGS may hold several options.
# shellcheck disable=SC2086
configure_flavour normal -DCMAKE_BUILD_TYPE="${ZRX_BUILD_TYPE:-Release}" ${ZRX_CMAKE_ARGS:-}
cmake --build "$build_dir" --target ZRX_VST3

if [ "${1:-}" != "--no-install" ]; then
    bundle="$build_dir/ZRX_artefacts/${ZRX_BUILD_TYPE:-Release}/VST3/ZRX.vst3"
    mkdir -p "$HOME/.vst3"
    rm -rf "$HOME/.vst3/ZRX.vst3"
    cp -R "$bundle" "$HOME/.vst3/"
    echo "Installed $HOME/.vst3/ZRX.vst3"
fi
