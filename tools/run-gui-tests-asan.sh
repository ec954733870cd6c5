#!/usr/bin/env bash
# Builds the window-based widget tests with AddressSanitizer in their own build
# folder and runs them on a virtual X server.
#   Usage: tools/run-gui-tests-asan.sh [extra gtest arguments]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir="${ZRX_ASAN_BUILD_DIR:-$root/build-asan}"
juce_dir="${ZRX_JUCE_DIR:-$("$root/tools/fetch-juce.sh" "$root/.deps")}"
jobs="${ZRX_BUILD_JOBS:-3}"  # the sanitised framework sources need much memory to compile

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

cmake -S "$root" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="-g1" \
    -DZRX_SANITIZE=address \
    -DZRX_JUCE_DIR="$juce_dir" "${launcher[@]}"
cmake --build "$build_dir" --target zrx_editor_tests -j "$jobs"

# Leaks are left to the default build's checks: the framework's X11 and font
# libraries keep process-lifetime allocations that are not faults.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export HOME="$build_dir/home"
mkdir -p "$HOME"

xvfb-run -a "$build_dir/tests/zrx_editor_tests" "$@"
