#!/usr/bin/env bash
# Builds the library and the tests with one sanitizer in a build folder of its
# own and runs the tests that the flavour is for.
#   Usage: tools/run-sanitized-tests.sh realtime|address|thread|undefined TEST_TARGET [GTEST_FILTER]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:?sanitizer: realtime, address, thread or undefined}
target=${2:?the test executable to build and run}
filter=${3:-*}
build_dir="$root/build-$flavour"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

cmake -S "$root" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 \
    -DZRX_SANITIZER="$flavour" \
    -DZRX_JUCE_DIR="$("$root/tools/fetch-juce.sh" "$root/.deps")" "${launcher[@]}"

cmake --build "$build_dir" --target "$target"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$root/tools/lsan-suppressions.txt"
export TSAN_OPTIONS=halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
binary=$(find "$build_dir/tests" -type f -name "$target" -perm -u+x | head -n 1)
xvfb-run -a "$binary" --gtest_filter="$filter"
