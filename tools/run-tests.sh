#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the plug-in's own tests and the
# host-level tests against the built ZRX.vst3, the sanitizer flavours and the fuzz
# targets.
#
# The flavours build side by side, sharing the machine's cores through one pool of
# job slots (tools/job-slot.sh), and each runs its tests as soon as it is built.
# Each writes to its own log in build/test-logs; a line reports each one's end,
# the log of any that fails follows, and the run fails when any of them does.
# ZRX_JOBS sets the number of job slots (the number of cores when unset).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/flavours.sh
source "$root/tools/flavours.sh"

"$root/tools/setup.sh" --no-install

# One token per job slot, in a pipe that keeps them while this script holds it open.
jobs=${ZRX_JOBS:-$(nproc)}
slots_dir=$(mktemp -d)
trap 'rm -rf "$slots_dir"' EXIT
export ZRX_JOB_SLOTS="$slots_dir/slots"
mkfifo "$ZRX_JOB_SLOTS"
exec 8<>"$ZRX_JOB_SLOTS"
printf '+%.0s' $(seq "$jobs") >&8

logs="$(flavour_dir normal)/test-logs"
rm -rf "$logs"
mkdir -p "$logs"

# The audio path may neither allocate nor block: processBlock and the host
# automation delivered before it on the audio thread, with the editor open.
realtime() {
    configure_sanitized realtime
    cmake --build "$(flavour_dir realtime)" --target zrx_realtime_tests
    run_test_program realtime zrx_realtime_tests
}

# Host automation against slot switches, state saves and the editor's refresh:
# no data race.
thread() {
    configure_sanitized thread
    cmake --build "$(flavour_dir thread)" --target zrx_thread_tests
    run_test_program thread zrx_thread_tests 'SlotConcurrency.*:EditorRefreshFromAnotherThread.*'
}

# Under AddressSanitizer and UndefinedBehaviorSanitizer at once: the window tests
# (typed knob entry, in-editor dialogs closed by keys and clicks, editors opened
# and closed under host automation, open dialogs and fades at teardown), the
# in-process and preset tests with the loaders' hostile inputs, and through the
# bundle built the same way the host's state loads (crafted private data at the
# end of a state, counts of INT_MIN in it, states handed over in pieces), blocks
# longer than prepared, set-ups without room for a sample or at sample rates that
# are not finite or out of range, the lowest and highest rates taken, the rates
# validators try, and starts under the host's bypass: no access outside the data,
# no use after free, no leak, no undefined behaviour. Meanwhile the loaders run
# under libFuzzer for a minute each: any crash, leak, undefined behaviour or
# timeout fails the run.
fuzzer() {
    configure_sanitized fuzzer
    cmake --build "$(flavour_dir fuzzer)" --target zrx_editor_tests zrx_tests zrx_host_tests \
        zrx_state_fuzzer zrx_preset_file_fuzzer zrx_slot_text_fuzzer zrx_parameter_text_fuzzer zrx_file_name_fuzzer
    "$root/tools/run-fuzzers.sh" 60 &
    local fuzzing=$! failed=0
    run_test_program fuzzer zrx_editor_tests || failed=1
    run_test_program fuzzer zrx_tests || failed=1
    run_test_program fuzzer zrx_host_tests 'HostState.*:HostPresetFolders.*:HostedZRXAudio.*Long*:HostedZRXAudio.ImpossibleSetUps*:HostedZRXAudio.TheLowestAndHighest*:HostedZRXAudio.TheValidatorsRates*:HostedZRXAudio.AStart*' || failed=1
    wait "$fuzzing" || failed=1
    return "$failed"
}

# The plug-in's own build: the in-process, preset and window tests, the host-level
# tests against ZRX.vst3 and the benchmarks' build.
normal() {
    cmake --build "$(flavour_dir normal)"
    cd "$(flavour_dir normal)" && ctest --output-on-failure -j "$jobs"
}

declare -A flavour_of started
for flavour in fuzzer normal thread realtime; do
    "$flavour" > "$logs/$flavour.log" 2>&1 &
    flavour_of[$!]=$flavour
    started[$flavour]=$SECONDS
    echo "== $flavour: building and testing, log in $logs/$flavour.log"
done

failed=()
while [ ${#flavour_of[@]} -gt 0 ]; do
    status=0
    wait -n -p finished "${!flavour_of[@]}" || status=$?
    flavour=${flavour_of[$finished]}
    unset "flavour_of[$finished]"
    took=$((SECONDS - started[$flavour]))
    if [ "$status" -eq 0 ]; then
        echo "ok   $flavour ($((took / 60))m $((took % 60))s)"
    else
        failed+=("$flavour")
        echo "FAIL $flavour ($((took / 60))m $((took % 60))s): its log follows"
        cat "$logs/$flavour.log"
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "failed: ${failed[*]}"
    exit 1
fi
echo "all passed"
