#!/usr/bin/env bash
# Builds the libFuzzer targets of the loaders (clang-22, with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-fuzz) and runs them side by side, each for a
# bounded time from the seeds in tests/fuzz/corpus. Any crash, leak, undefined
# behaviour or timeout fails the run; the input that caused it is left in
# build-fuzz/findings, to be added to the target's corpus folder as a regression
# input once mended. Each target's output goes to build-fuzz/fuzz-TARGET.log.
#   Usage: tools/run-fuzzers.sh [SECONDS_PER_TARGET] [TARGET...]
set -euo pipefail

# shellcheck source=tools/flavours.sh
source "$(dirname "$0")/flavours.sh"

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(state preset_file slot_text parameter_text file_name)
build_dir=$(flavour_dir fuzzer)

executables=()
for target in "${targets[@]}"; do executables+=("zrx_${target}_fuzzer"); done
configure_sanitized fuzzer
cmake --build "$build_dir" --target "${executables[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$zrx_root/tools/lsan-suppressions.txt"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

findings="$build_dir/findings"
mkdir -p "$findings"

echo "== fuzzing ${targets[*]} for ${seconds}s each, side by side"
pids=()
for target in "${targets[@]}"; do
    # New inputs go to a scratch folder, so the committed seeds stay as they are.
    scratch="$build_dir/corpus/$target"
    mkdir -p "$scratch"
    # Inputs may grow to the saved-state limit (256 KiB) from the start, where a
    # cost that grows faster than the input shows as a timeout.
    "$build_dir/tests/fuzz/zrx_${target}_fuzzer" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=262144 -len_control=0 \
        -dict="$zrx_root/tests/fuzz/xml.dict" -artifact_prefix="$findings/$target-" \
        -print_final_stats=1 "$scratch" "$zrx_root/tests/fuzz/corpus/$target" \
        > "$build_dir/fuzz-$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    log="$build_dir/fuzz-${targets[$i]}.log"
    if wait "${pids[$i]}"; then
        echo "ok   ${targets[$i]}: $(grep -m1 '^Done' "$log")"
    else
        failed=1
        echo "FAIL ${targets[$i]}: its log follows"
        cat "$log"
    fi
done
exit "$failed"
