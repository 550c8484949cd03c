#!/bin/sh
# Stands in for a libFuzzer target in the runner's test: runs every corpus file; a file
# holding "crash" crashes it (the input is written as a reproducer, exit 1), a file
# holding "ub" gets a sanitizer report that does not stop the run (exit 0).
prefix=
ub=
for arg in "$@"; do
    case $arg in
        -artifact_prefix=*) prefix=${arg#-artifact_prefix=} ;;
        -*) ;;
        *)
            for f in "$arg"/*; do
                [ -f "$f" ] || continue
                if grep -q crash "$f"; then
                    echo "==4242==ERROR: AddressSanitizer: heap-buffer-overflow"
                    cp "$f" "${prefix}crash-$(basename "$f")"
                    echo "Test unit written to ${prefix}crash-$(basename "$f")"
                    exit 1
                fi
                grep -q ub "$f" && ub=1
            done
            ;;
    esac
done
[ -n "$ub" ] && echo "x.cpp:1:2: runtime error: signed integer overflow"
echo "#2	DONE   cov: 3 ft: 3 corp: 1/1b exec/s: 2 rss: 30Mb"
echo "Done 2 runs in 1 second(s)"
