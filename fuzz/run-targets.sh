#!/bin/sh
# Runs libFuzzer targets one after another and fails on the first that finds a fault.
#   run-targets.sh <seconds> <work folder> <target>...
# Each target starts from its corpus <work>/corpus/<name> (kept between runs) and the
# seeds in fuzz/seeds/<name>, if any. A crash, a time-out, a leak or a sanitizer report
# stops the run with exit 1; the input that caused it stays in <work>/artifacts/<name>/,
# to replay with `<target> <file>`. Each target's last status line (runs, coverage,
# executions per second) is printed, the figures `make fuzz` reports.
set -u
if [ $# -lt 3 ]; then
    echo "usage: run-targets.sh <seconds> <work folder> <target>..." >&2
    exit 2
fi
seconds=$1
work=$2
shift 2
seeds=$(cd "$(dirname "$0")" && pwd)/seeds
for target in "$@"; do
    name=$(basename "$target")
    corpus=$work/corpus/$name
    artifacts=$work/artifacts/$name
    log=$work/logs/$name.log
    mkdir -p "$corpus" "$artifacts" "$work/logs"
    seedDir=$seeds/$name
    [ -d "$seedDir" ] || seedDir=
    echo "== $name"
    "$target" -max_total_time="$seconds" -artifact_prefix="$artifacts/" -print_final_stats=1 \
        "$corpus" ${seedDir:+"$seedDir"} >"$log" 2>&1
    status=$?
    # With -fno-sanitize-recover a sanitizer report ends the run; the scan also catches
    # a report from code built without it.
    if [ $status -ne 0 ] || grep -q -E '^==[0-9]+==ERROR|runtime error:' "$log"; then
        grep -E 'ERROR|runtime error:|Test unit written|SUMMARY' "$log" | head -n 20
        echo "FAILED: $name (exit $status); log $log; reproducer in $artifacts/" >&2
        exit 1
    fi
    grep -E '^#[0-9]+.*(cov|exec/s)' "$log" | tail -n 1
    grep -E '^Done|^stat::(number_of_executed_units|average_exec_per_sec)' "$log"
done
