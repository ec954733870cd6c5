#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the sanitizer flavours and the
# fuzz targets, then the in-process tests and the host-level tests against the
# built ZRX.vst3.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir="${ZRX_BUILD_DIR:-$root/build}"

# Checkouts side by side (a clean clone beside the working one) share ccache hits:
# paths are hashed relative to the folder that holds them.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

ZRX_BUILD_DIR="$build_dir" "$root/tools/setup.sh" --no-install

# The audio path may neither allocate nor block.
"$root/tools/run-sanitized-tests.sh" realtime zrx_realtime_tests

# Typed knob entry and in-editor dialogs closed by keys and clicks, editors opened
# and closed under host automation, open dialogs and fades at teardown, in a real
# window: no use after free, no leak.
"$root/tools/run-sanitized-tests.sh" address zrx_editor_tests

# Host automation against slot switches and state saves: no data race.
"$root/tools/run-sanitized-tests.sh" thread zrx_tests 'SlotConcurrency.*'

# Host automation on another thread refreshing the editor: no data race.
"$root/tools/run-sanitized-tests.sh" thread zrx_editor_tests 'EditorRefreshFromAnotherThread.*'

# The loaders' hostile inputs under AddressSanitizer.
"$root/tools/run-sanitized-tests.sh" address zrx_tests 'HostileState.*:Base64Blocks.*:PresetLoading.*:StrictUtf8.*:SafeXml.*:NumberText.*:ParameterLayout.*'

# The in-process and preset tests under UndefinedBehaviorSanitizer.
"$root/tools/run-sanitized-tests.sh" undefined zrx_tests

# The loaders under libFuzzer, a minute each: any crash, leak, undefined
# behaviour or timeout fails the run.
"$root/tools/run-fuzzers.sh" 60

cmake --build "$build_dir"
(cd "$build_dir" && ctest --output-on-failure -j "$(nproc)")
