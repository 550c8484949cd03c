#!/bin/sh
# `make fuzz` fails when a target crashes or a sanitizer reports, keeps the reproducer,
# and passes when every target runs clean. Runs the runner over stand-in targets.
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in first_fuzz second_fuzz; do
    cp "$here/fake_fuzz_target.sh" "$work/$name"
    chmod +x "$work/$name"
done
run() { "$here/../run-targets.sh" 1 "$work/run" "$work/first_fuzz" "$work/second_fuzz" >"$work/out" 2>&1; }
fail() {
    echo "FAIL: $1"
    cat "$work/out"
    exit 1
}

run || fail "clean targets must pass"
grep -q "Done 2 runs" "$work/out" || fail "figures of each target are printed"

# A crashing input planted in the first target's corpus.
echo crash >"$work/run/corpus/first_fuzz/planted"
run && fail "a crash must fail the run"
[ -f "$work/run/artifacts/first_fuzz/crash-planted" ] || fail "the reproducer is kept"
grep -q "== second_fuzz" "$work/out" && fail "the run stops at the failing target"
rm "$work/run/corpus/first_fuzz/planted"

# A sanitizer report of a run that went on (no -fno-sanitize-recover) fails as well.
echo ub >"$work/run/corpus/second_fuzz/planted"
run && fail "a sanitizer report must fail the run"
echo "ok"
