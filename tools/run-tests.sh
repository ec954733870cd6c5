#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the in-process tests, the
# host-level tests against the built ZRX.vst3, and the sanitizer flavours.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir="${ZRX_BUILD_DIR:-$root/build}"
jobs=$(nproc)

ZRX_BUILD_DIR="$build_dir" "$root/tools/setup.sh" --no-install
cmake --build "$build_dir" -j "$jobs"
(cd "$build_dir" && ctest --output-on-failure -j "$jobs")
