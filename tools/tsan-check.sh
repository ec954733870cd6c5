#!/usr/bin/env bash
# Builds the in-process tests with ThreadSanitizer in a build folder of their own
# and runs the tests that drive one processor from several threads (host
# automation against slot switches and state saves). Fails on any report.
# Usage: tools/tsan-check.sh [GTEST_FILTER]   (default: SlotConcurrency.*)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir="${ZRX_TSAN_BUILD_DIR:-$root/build-tsan}"
juce_dir="${ZRX_JUCE_DIR:-$("$root/tools/fetch-juce.sh" "$root/.deps")}"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

cmake -S "$root" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS=-fsanitize=thread \
    -DCMAKE_CXX_FLAGS=-fsanitize=thread \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
    -DZRX_JUCE_DIR="$juce_dir" "${launcher[@]}"
cmake --build "$build_dir" --target zrx_tests -j "${ZRX_JOBS:-6}"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

HOME="$home" TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}" \
    "$build_dir/tests/zrx_tests" --gtest_filter="${1:-SlotConcurrency.*}"
