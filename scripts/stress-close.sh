#!/usr/bin/env bash
# Closes the real program many times over: runs the end-to-end suite's main
# scenario (the figure drawn, then a close in the idle phase) RUNS times in
# each of the Release and the sanitized Debug build, PARALLEL at a time, each
# on a private Xvfb, and counts the runs that failed, a close that was
# ignored among them. Not part of the test command: it takes minutes.
#
#   scripts/stress-close.sh [RUNS] [PARALLEL]
#
# Logs of the failed runs and a summary go to build/stress/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_DISPLAY_PACKAGES[@]}"

runs=${1:-100}
parallel=${2:-8}
out=build/stress
rm -rf "$out"
mkdir -p "$out"
for type in release debug; do
    [ -f "build/$type/CMakeCache.txt" ] || cmake --preset "$type" >/dev/null
    cmake --build "build/$type" --parallel "$(nproc)" --target curvanel curvanel-e2e >/dev/null
done

# One run of the test, by ctest: prints "<build> <n> ok|failed".
one_run() {
    local type=$1 n=$2 log="$out/$1-$2.log"
    if ctest --test-dir "build/$type" -R '^x11\.EveryRenderer/FigureTest\..*/default' --no-tests=error \
        --output-on-failure >"$log" 2>&1; then
        rm -f "$log"
        echo "$type $n ok"
    else
        echo "$type $n failed"
    fi
}
export -f one_run
export out

start=$SECONDS
for type in release debug; do
    seq "$runs" | sed "s/^/$type /"
done | xargs -P "$parallel" -L 1 bash -c 'one_run "$@"' _ | tee "$out/results.txt"
for type in release debug; do
    echo "$type: $(grep -c "^$type " "$out/results.txt") runs, $(grep -c "^$type .* failed" "$out/results.txt" || true) failed"
done | tee "$out/summary.txt"
echo "== $((SECONDS - start)) s"
! grep -q " failed$" "$out/results.txt"
