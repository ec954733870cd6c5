#!/usr/bin/env bash
# Compiler and linker launcher: runs the command once it holds one of the job
# tokens in the named pipe ZRX_JOB_SLOTS, and puts the token back when it ends, so
# that builds running side by side share the machine's cores and memory instead of
# each starting a job per core. A waiting launcher sleeps in its read. Without
# ZRX_JOB_SLOTS it runs the command at once.
#   Usage: tools/job-slot.sh COMMAND [ARGUMENT...]
#   The pipe holds one byte per slot and stays open in the process that made it.

[ -n "${ZRX_JOB_SLOTS:-}" ] || exec "$@"

exec 9<>"$ZRX_JOB_SLOTS"
IFS= read -r -n 1 -u 9 token
"$@"
status=$?
printf '%s' "$token" >&9
exit "$status"
