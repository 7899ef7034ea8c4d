#!/usr/bin/env bash
# Closes the real program many times over: each run starts it on a private
# virtual X display, waits until the figure is complete and the picture has
# settled, optionally resizes the window first, then sends one WM_DELETE_WINDOW
# and waits for the exit. A run whose close is ignored gets a second close, so
# the log shows whether the program was alive but deaf or stuck. Not part of
# the test suite: it takes minutes.
#
#   scripts/stress-close.sh [RUNS_PER_CASE] [PARALLEL]
#
# Cases: the Release and the Debug (sanitized) build, each plain and resized.
# Uses build/release and build/debug, building them when needed. Logs and a
# summary go to build/stress/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_DISPLAY_PACKAGES[@]}" "${CURVANEL_STRESS_PACKAGES[@]}"

runs=${1:-100}
parallel=${2:-8}
out=build/stress
rm -rf "$out"
mkdir -p "$out"

for type in Release Debug; do
    build="build/${type,,}"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="$type" >/dev/null
    cmake --build "$build" --parallel "$(nproc)" --target curvanel curvanel-xwin curvanel-flood >/dev/null
done

# One run: prints "<case> <n> <result> <seconds from close to exit>".
one_run() {
    local type=$1 mode=$2 n=$3
    local build="build/${type,,}" log="$out/$type-$mode-$n"
    mkdir -p "$log"
    local dpy xvfb program result="ok" status="" begin end
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$log/display" 2>"$log/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$log/display" ] && break
        sleep 0.1
    done
    dpy=":$(cat "$log/display")"
    DISPLAY=$dpy ASAN_OPTIONS=detect_leaks=0 "$build/curvanel" >"$log/stdout" 2>"$log/stderr" &
    program=$!
    # Returns once the picture has not changed for a second, after the figure.
    DISPLAY=$dpy "$build/tests/curvanel-xwin" --title Curvanel --after 7500 >"$log/xwin.log" 2>&1 || result="nowindow"
    if [ "$result" = ok ] && [ "$mode" = resized ]; then
        DISPLAY=$dpy "$build/tests/curvanel-flood" --title Curvanel resize 720 540 >>"$log/xwin.log" 2>&1 || result="noresize"
        DISPLAY=$dpy "$build/tests/curvanel-xwin" --title Curvanel >>"$log/xwin.log" 2>&1 || result="nowindow"
    fi
    begin=$(date +%s.%N)
    if [ "$result" = ok ]; then
        DISPLAY=$dpy "$build/tests/curvanel-flood" --title Curvanel close >>"$log/xwin.log" 2>&1 || result="noclose"
        for _ in $(seq 500); do
            kill -0 "$program" 2>/dev/null || break
            sleep 0.02
        done
        if kill -0 "$program" 2>/dev/null; then
            result="ignored"
            DISPLAY=$dpy "$build/tests/curvanel-flood" --title Curvanel close >>"$log/xwin.log" 2>&1 || true
            for _ in $(seq 250); do
                kill -0 "$program" 2>/dev/null || break
                sleep 0.02
            done
            kill -0 "$program" 2>/dev/null && result="ignored-twice"
        fi
    fi
    end=$(date +%s.%N)
    kill -KILL "$program" 2>/dev/null || true
    wait "$program" && status=0 || status=$?
    kill -TERM "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    if [ "$result" = ok ] && { [ "$status" != 0 ] || [ -s "$log/stdout" ]; }; then
        result="exit$status"
    fi
    printf '%s-%s %d %s %.3f\n' "$type" "$mode" "$n" "$result" "$(echo "$end - $begin" | bc)"
    # Keep the logs of the runs that went wrong only.
    [ "$result" = ok ] && rm -rf "$log"
    return 0
}
export -f one_run
export out

start=$SECONDS
for type in Release Debug; do
    for mode in plain resized; do
        for n in $(seq "$runs"); do
            echo "$type $mode $n"
        done
    done
done | xargs -P "$parallel" -L 1 bash -c 'one_run "$@"' _ | tee "$out/results.txt"

echo "== $(wc -l <"$out/results.txt") runs in $((SECONDS - start)) s"
for case in Release-plain Release-resized Debug-plain Debug-resized; do
    total=$(grep -c "^$case " "$out/results.txt" || true)
    bad=$(grep "^$case " "$out/results.txt" | grep -vc " ok " || true)
    slowest=$(grep "^$case .* ok " "$out/results.txt" | sort -k4 -n | tail -n 1 | cut -d' ' -f4)
    echo "$case: $total runs, $bad not closed by the first close; slowest close to exit ${slowest:-n/a} s"
done | tee "$out/summary.txt"
! grep -vq " ok " "$out/results.txt"
