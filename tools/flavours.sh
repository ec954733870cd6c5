# shellcheck shell=bash
# The build flavours, for the scripts beside it to source: where each builds, how
# it is configured and how its test programs run.
#   normal     the plug-in, its tests and the host-level tests (tools/setup.sh)
#   realtime, address, thread, undefined
#              one sanitizer each, from clang-22
#   fuzzer     AddressSanitizer and UndefinedBehaviorSanitizer with libFuzzer's
#              coverage hooks: the fuzz targets, and the tests that run under both
#              sanitizers at once

zrx_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Checkouts side by side (a clean clone beside the working one) share ccache hits:
# paths are hashed relative to the folder that holds them.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$zrx_root")}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

flavour_dir() {
    case $1 in
        normal) echo "${ZRX_BUILD_DIR:-$zrx_root/build}" ;;
        fuzzer) echo "$zrx_root/build-fuzz" ;;
        *) echo "$zrx_root/build-$1" ;;
    esac
}

# Configures a flavour's build folder with the given CMake options. Every compile
# and link goes through tools/job-slot.sh, then through ccache when it is installed.
configure_flavour() {
    local flavour=$1 launchers="$zrx_root/tools/job-slot.sh"
    shift
    command -v ccache >/dev/null && launchers+=";ccache"
    cmake -S "$zrx_root" -B "$(flavour_dir "$flavour")" -G Ninja \
        -DZRX_JUCE_DIR="$("$zrx_root/tools/patch-juce.sh" "$zrx_root/.deps")" \
        -DCMAKE_C_COMPILER_LAUNCHER="$launchers" -DCMAKE_CXX_COMPILER_LAUNCHER="$launchers" \
        -DCMAKE_CXX_LINKER_LAUNCHER="$zrx_root/tools/job-slot.sh" "$@"
}

configure_sanitized() {
    configure_flavour "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 \
        -DZRX_SANITIZER="$1" -DZRX_BUILD_BENCHMARKS=OFF
}

# Each flavour's test programs look for a free virtual X server from a number of
# their own, so that flavours running side by side never race for one.
xvfb_first_server() {
    case $1 in
        realtime) echo 110 ;;
        address) echo 120 ;;
        thread) echo 130 ;;
        undefined) echo 140 ;;
        fuzzer) echo 150 ;;
        *) echo 99 ;;
    esac
}

# Runs one of a sanitizer flavour's test programs; a finding fails it.
#   run_test_program FLAVOUR TARGET [GTEST_FILTER]
run_test_program() {
    local flavour=$1 target=$2 filter=${3:-*} binary
    binary=$(find "$(flavour_dir "$flavour")/tests" -type f -name "$target" -perm -u+x | head -n 1)
    [ -n "$binary" ] || { echo "no test program $target in the $flavour build" >&2; return 1; }
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
        LSAN_OPTIONS="suppressions=$zrx_root/tools/lsan-suppressions.txt" \
        TSAN_OPTIONS=halt_on_error=1 \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        xvfb-run -a -n "$(xvfb_first_server "$flavour")" "$binary" --gtest_filter="$filter"
}
