#!/usr/bin/env bash
# Builds the library and the tests with one sanitizer in a build folder of its
# own and runs the tests that the flavour is for.
#   Usage: tools/run-sanitized-tests.sh realtime|address|thread|undefined|fuzzer TEST_TARGET [GTEST_FILTER]
#   The fuzzer flavour runs AddressSanitizer and UndefinedBehaviorSanitizer at once.
set -euo pipefail

# shellcheck source=tools/flavours.sh
source "$(dirname "$0")/flavours.sh"

flavour=${1:?sanitizer: realtime, address, thread, undefined or fuzzer}
target=${2:?the test executable to build and run}
filter=${3:-*}

configure_sanitized "$flavour"
cmake --build "$(flavour_dir "$flavour")" --target "$target"
run_test_program "$flavour" "$target" "$filter"
