#!/usr/bin/env bash
# Start-up of the TV program with the virtual card: time from starting the process to
# the first picture the preview shows (median of several runs), and its resident
# memory once running. Private settings, runtime folder and bus for every run.
# Usage: bench/tvapp_startup.sh <build dir> [runs]
set -euo pipefail
build=$(cd "${1:?build dir}" && pwd)
runs=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export ZEMTUVO_CONFIG_DIR=$work/config ZEMTUVO_RUNTIME_DIR=$work/runtime ZEMTUVO_DATA_DIR=$work/data
mkdir -p "$ZEMTUVO_CONFIG_DIR" "$ZEMTUVO_RUNTIME_DIR"
"$build/bin/zemtuvo-setup" --country 'West Europe(PALBG)' >/dev/null
sed -i 's/^\[TVInfo\]$/[TVInfo]\nIsAutoScan=0\nChAir=4\nTVSystem=PALBG/' "$ZEMTUVO_CONFIG_DIR/Zemtuvo.ini"

one_run() {
    local grab=$work/grab.ppm
    rm -f "$grab"
    local start=$(date +%s%N)
    ZEMTUVO_TEST_GRAB=$grab "$build/bin/Zemtuvo" &
    local pid=$!
    while [ ! -f "$grab" ]; do
        kill -0 "$pid" 2>/dev/null || { echo "Zemtuvo ended early" >&2; return 1; }
        sleep 0.005
    done
    local end=$(date +%s%N)
    sleep 1
    local rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(( (end - start) / 1000000 )) $rss"
}

export -f one_run
times=()
rss=()
for _ in $(seq "$runs"); do
    read -r ms kb < <(dbus-run-session -- bash -c "work=$work build=$build one_run")
    times+=("$ms")
    rss+=("$kb")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "first picture shown: median $(median "${times[@]}") ms over $runs runs (${times[*]})"
echo "resident memory after start: median $(( $(median "${rss[@]}") / 1024 )) MB"
