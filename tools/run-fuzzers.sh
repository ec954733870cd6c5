#!/usr/bin/env bash
# Builds the libFuzzer targets of the loaders (clang-22, with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-fuzz) and runs each for a bounded time from
# the seeds in tests/fuzz/corpus. Any crash, leak, undefined behaviour or timeout
# fails the run; the input that caused it is left in build-fuzz/findings, to be
# added to the target's corpus folder as a regression input once mended.
#   Usage: tools/run-fuzzers.sh [SECONDS_PER_TARGET] [TARGET...]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(state preset_file slot_text parameter_text)
build_dir="$root/build-fuzz"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

cmake -S "$root" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 \
    -DZRX_SANITIZER=fuzzer -DZRX_BUILD_BENCHMARKS=OFF \
    -DZRX_JUCE_DIR="$("$root/tools/fetch-juce.sh" "$root/.deps")" "${launcher[@]}"

executables=()
for target in "${targets[@]}"; do executables+=("zrx_${target}_fuzzer"); done
cmake --build "$build_dir" --target "${executables[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$root/tools/lsan-suppressions.txt"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

findings="$build_dir/findings"
mkdir -p "$findings"

for target in "${targets[@]}"; do
    # New inputs go to a scratch folder, so the committed seeds stay as they are.
    scratch="$build_dir/corpus/$target"
    mkdir -p "$scratch"
    echo "== fuzzing $target for ${seconds}s"
    # Inputs may grow to the saved-state limit (256 KiB) from the start, where a
    # cost that grows faster than the input shows as a timeout.
    "$build_dir/tests/fuzz/zrx_${target}_fuzzer" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=262144 -len_control=0 \
        -dict="$root/tests/fuzz/xml.dict" -artifact_prefix="$findings/$target-" \
        -print_final_stats=1 "$scratch" "$root/tests/fuzz/corpus/$target"
done
