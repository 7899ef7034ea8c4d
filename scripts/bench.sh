#!/usr/bin/env bash
# Builds the benchmarks and runs them all, each comparison side by side in one
# process, then writes build/bench/report.md: line and clear timings as ratios
# to the project's own code, the present path under every video driver these
# machines offer, the drawing phase under Xvfb, and instruction counts from
# callgrind. CURVANEL_BENCH_REPETITIONS (default 5) sets the repetitions, each
# of at least 0.2 s,
# CURVANEL_BENCH_RUNS (default 3) how many times the lines, fills and
# triangles run, for the ranges of the headline ratios and their plots, and
# CURVANEL_BENCH_CPU a core to pin those runs to (taskset).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_DISPLAY_PACKAGES[@]}" \
    "${CURVANEL_BENCH_PACKAGES[@]}" valgrind jq bc

# The release tree: the benchmarks, and the tool that gives them a display.
build=build/release
out=build/bench
[ -f "$build/CMakeCache.txt" ] || cmake --preset release >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target curvanel_bench curvanel_linecount curvanel_frames curvanel-xvfb \
    curvanel_depthbench curvanel_shadingbench
xvfb="$build/tests/e2e/curvanel-xvfb"
mkdir -p "$out"
report="$out/report.md"
repetitions=${CURVANEL_BENCH_REPETITIONS:-5}

runs=${CURVANEL_BENCH_RUNS:-3}
pin=()
[ -z "${CURVANEL_BENCH_CPU:-}" ] || pin=(taskset -c "$CURVANEL_BENCH_CPU")

rm -f "$out"/bench-*.json
for run in $(seq 1 "$runs"); do
    echo "== lines, fills and triangles, run $run of $runs, $repetitions repetitions each"
    "${pin[@]}" "$build/bench/curvanel_bench" --benchmark_repetitions="$repetitions" --benchmark_min_time=0.2 \
        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
        --benchmark_out="$out/bench-$run.json" --benchmark_out_format=json >/dev/null
done
# The shaded and depth fills beside FillTriangle and a float z-buffer of
# one's own, and the colour and texture fills beside SDL_RenderGeometry: the
# latter print their best times, one ratio a run for the range.
rm -f "$out"/depth-*.json "$out"/shading-*.txt
for run in $(seq 1 "$runs"); do
    echo "== shaded, depth, colour and texture fills, run $run of $runs"
    "${pin[@]}" "$build/bench/curvanel_depthbench" --benchmark_repetitions="$repetitions" --benchmark_min_time=0.2 \
        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
        --benchmark_out="$out/depth-$run.json" --benchmark_out_format=json >/dev/null
    "${pin[@]}" "$build/bench/curvanel_shadingbench" >"$out/shading-$run.txt"
done
# "WORKLOAD, N triangles: FillTriangleGouraud A ms, ... colours B ms; FillTriangleTextured C ms, ... texture D ms; ..."
shading_headline() {
    awk -F'[:;,] *' '/ triangles: / {
            split($3, gouraud, " "); c = split($4, colours, " "); split($5, textured, " "); t = split($6, texture, " ")
            print $1 " colours vs SDL geometry\t" colours[c - 1] / gouraud[2]
            print $1 " texture vs SDL geometry\t" texture[t - 1] / textured[2]
        }' "$out"/shading-*.txt |
        awk -F'\t' '!($1 in at) { at[$1] = ++n; label[n] = $1 } { print at[$1] "\t" $0 }' |
        sort -t $'\t' -k1,1n -k3,3g |
        awk -F'\t' '$1 != last { if (last != "") put(); last = $1; n = 0 } { label = $2; r[++n] = $3 } END { put() }
            function put() { printf "shading\t%s\t%.3f\t%.3f\t%.3f\n", label, r[1], r[int((n + 1) / 2)], r[n] }'
}

# The tables below are the first run's; the headline ratios and their plots span every run.
cp "$out/bench-1.json" "$out/bench.json"
{
    jq -r -s -f bench/headline.jq "$out"/bench-*.json
    jq -r -s -f bench/headline.jq "$out"/depth-*.json
    shading_headline
} >"$out/headline.tsv"
cpu=$(lscpu | sed -n 's/^Model name: *//p' | head -n1)
for group in lines fills triangles shading; do
    grep "^$group"$'\t' "$out/headline.tsv" >"$out/headline-$group.tsv" || continue
    gnuplot -e "data='$out/headline-$group.tsv'; out='$out/bench-$group.png';" \
        -e "title='$group on $cpu: the middle of $runs runs, bars from the lowest to the highest'" bench/headline.gp
done

{
    echo "# Benchmark report"
    echo
    echo "$(date -u +%Y-%m-%d), $(lscpu | sed -n 's/^Model name: *//p' | head -n1), $(nproc) cores;" \
        "SDL $(pkg-config --modversion sdl2), cairo $(pkg-config --modversion cairo), pixman $(pkg-config --modversion pixman-1)."
    echo
    echo "## Headline ratios, reference's time ÷ curvanel's, over $runs runs"
    echo
    echo "Plots: bench-lines.png, bench-fills.png, bench-triangles.png, bench-shading.png."
    echo
    echo "| group | comparison | lowest | middle | highest |"
    echo "|---|---|---:|---:|---:|"
    sed 's/\t/ | /g; s/^/| /; s/$/ |/' "$out/headline.tsv"
    echo
    echo "## Lines into a 640x480 array (medians of $repetitions)"
    echo
    echo "| workload | peer | ns per segment | visible pixels per s | time ÷ curvanel's |"
    echo "|---|---|---:|---:|---:|"
    jq -r '
        [.benchmarks[] | select(.aggregate_name == "median" and (.run_name | startswith("line/")))
         | {workload: (.run_name | split("/")[1]), peer: (.run_name | split("/")[2]),
            ns: (.ns_per_segment * 1e9), px: .pixels_per_s}] as $all
        | ($all | map(.workload) | unique) as $present
        | ["figure", "short", "short_cold", "wireframe", "long", "full_rows", "full_columns", "far_1e6", "far_2e30"][] as $w
        | select($present | index($w))
        | ($all | map(select(.workload == $w))) as $rows
        | ($rows[] | select(.peer == "curvanel") | .ns) as $ours
        | ["curvanel", "plain_walk", "visible_part", "checked_walk", "sdl_line", "sdl_visible_part", "sdl_lines", "cairo"][] as $p
        | $rows[] | select(.peer == $p)
        | "| \($w) | \($p) | \(.ns * 10 | round / 10) | \(.px / 1e6 | round)M | \(.ns / $ours * 1000 | round / 1000) |"
    ' "$out/bench.json"
    echo
    echo "## Clearing the array to opaque black (medians of $repetitions)"
    echo
    echo "| peer | µs per clear | GB/s | time ÷ curvanel's |"
    echo "|---|---:|---:|---:|"
    jq -r '
        [.benchmarks[] | select(.aggregate_name == "median" and (.run_name | startswith("clear/")))
         | {peer: (.run_name | split("/")[1]), t: .cpu_time, bps: .bytes_per_second}] as $all
        | ($all[] | select(.peer == "curvanel") | .t) as $ours
        | ["curvanel", "memset", "rep_stos", "wmemset", "pixman", "sdl_fillrect"][] as $p
        | $all[] | select(.peer == $p) | "| \(.peer) | \(.t / 1000 * 10 | round / 10) | \(.bps / 1e9 * 10 | round / 10) | \(.t / $ours * 1000 | round / 1000) |"
    ' "$out/bench.json"
    echo
    echo "## Rows of one length, one a row, 480 of them (medians of $repetitions)"
    echo
    echo "| length | peer | ns per row | time ÷ memset's |"
    echo "|---|---|---:|---:|"
    jq -r '
        [.benchmarks[] | select(.aggregate_name == "median" and (.run_name | startswith("span/")))
         | {length: (.run_name | split("/")[1] | tonumber), peer: (.run_name | split("/")[2]), t: .cpu_time,
            ns: (.ns_per_span * 1e9)}] as $all
        | ($all | map(.length) | unique)[] as $n
        | ($all | map(select(.length == $n))) as $rows
        | ($rows[] | select(.peer == "memset") | .t) as $floor
        | $rows[] | "| \($n) | \(.peer) | \(.ns * 10 | round / 10) | \(.t / $floor * 1000 | round / 1000) |"
    ' "$out/bench.json"
    echo
    echo "## Filled triangles into a 640x480 array (medians of $repetitions)"
    echo
    echo "| workload | peer | ns per triangle | pixels per s | time ÷ curvanel's |"
    echo "|---|---|---:|---:|---:|"
    jq -r '
        [.benchmarks[] | select(.aggregate_name == "median" and (.run_name | startswith("triangle/")))
         | {workload: (.run_name | split("/")[1]), peer: (.run_name | split("/")[2]), t: .cpu_time,
            ns: (.ns_per_triangle * 1e9), px: .pixels_per_s}] as $all
        | ["mesh", "large"][] as $w
        | ($all | map(select(.workload == $w))) as $rows
        | ($rows[] | select(.peer == "curvanel") | .t) as $ours
        | $rows[] | "| \($w) | \(.peer) | \(.ns * 10 | round / 10) | \(.px / 1e6 | round)M | \(.t / $ours * 1000 | round / 1000) |"
    ' "$out/bench.json"
} >"$report"

echo "== the present path under each driver"
run_driver() { # name, then the environment for it
    local name=$1
    shift
    env "$@" "$build/bench/curvanel_frames" present 300 >"$out/present-$name.txt"
}
run_driver xvfb "$xvfb"
run_driver offscreen SDL_VIDEODRIVER=offscreen
run_driver dummy SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software
value() { sed -n "s/^$2 //p" "$1"; }
{
    echo
    echo "## The present path, 640x480 (medians of 300 frames, ms)"
    echo
    echo "| driver | renderer | upload | copy | present | whole CScreen::Present | memcpy of the array | whole ÷ memcpy |"
    echo "|---|---|---:|---:|---:|---:|---:|---:|"
    for name in xvfb offscreen dummy; do
        f="$out/present-$name.txt"
        echo "| $name ($(value "$f" video_driver)) | $(value "$f" renderer) | $(value "$f" upload_ms) |" \
            "$(value "$f" copy_ms) | $(value "$f" present_ms) | $(value "$f" whole_present_ms) |" \
            "$(value "$f" memcpy_ms) | $(echo "scale=1; $(value "$f" whole_present_ms) / $(value "$f" memcpy_ms)" | bc) |"
    done
} >>"$report"

echo "== the drawing phase under Xvfb (about 25 s)"
"$xvfb" "$build/bench/curvanel_frames" phase >"$out/phase.txt"
f="$out/phase.txt"
{
    echo
    echo "## The drawing phase under Xvfb (s)"
    echo
    echo "| 360 delays alone | 360 frames without drawing | of which presents | drawing phase | 7.2 s + presents | phase ÷ (7.2 s + presents) |"
    echo "|---:|---:|---:|---:|---:|---:|"
    floor=$(echo "7.2 + $(value "$f" presents_s)" | bc)
    echo "| $(value "$f" delays_only_s) | $(value "$f" frames_without_drawing_s) | $(value "$f" presents_s) |" \
        "$(value "$f" drawing_phase_s) | $floor | $(echo "scale=4; $(value "$f" drawing_phase_s) / $floor" | bc) |"
} >>"$report"

echo "== instruction counts under callgrind"
{
    echo
    echo "## Instructions per segment (callgrind; 10 passes of each workload, 1 of short_cold and the far ones)"
    echo
    echo "| workload | curvanel | plain_walk | checked_walk | sdl_line | sdl_lines | cairo | visible_part |"
    echo "|---|---:|---:|---:|---:|---:|---:|---:|"
    for workload in figure short short_cold wireframe long full_rows full_columns far_1e6 far_2e30; do
        row="| $workload |"
        for peer in curvanel plain_walk checked_walk sdl_line sdl_lines cairo visible_part; do
            skip=0
            case "$workload/$peer" in
            */sdl_lines) [ "$workload" = figure ] || skip=1 ;;
            far_*/plain_walk) skip=1 ;; # it cannot draw ends off the array
            far_*/checked_walk) skip=1 ;; # millions of steps a segment: minutes under callgrind
            */visible_part) [[ $workload == far_* ]] || skip=1 ;;
            esac
            if [ $skip -eq 1 ]; then
                row="$row – |"
                continue
            fi
            n=$(valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" --toggle-collect='DrawPasses*' \
                "$build/bench/curvanel_linecount" "$workload" "$peer" 2>/dev/null)
            ir=$(callgrind_annotate "$out/callgrind.out" | sed -n 's/^ *\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' | tr -d ,)
            row="$row $(echo "scale=1; $ir / $n" | bc) |"
        done
        echo "$row"
    done
} >>"$report"

# medians PROGRAM JSON: runs the benchmark PROGRAM of the tree, its
# repetitions interleaved, and keeps their aggregates in $out/JSON.
medians() {
    "$build/bench/$1" --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true --benchmark_out="$out/$2" --benchmark_out_format=json >/dev/null
}

echo "== text, $repetitions repetitions"
cmake --build "$build" --parallel "$(nproc)" --target curvanel_textbench curvanel_pacer
medians curvanel_textbench text.json
{
    echo
    echo "## A screenful of text, 80 x 36 characters (medians of $repetitions)"
    echo
    echo "| peer | µs per screenful | characters per s | time ÷ curvanel's |"
    echo "|---|---:|---:|---:|"
    jq -r '
        [.benchmarks[] | select(.aggregate_name == "median") | {peer: (.run_name | split("/")[1]), t: .cpu_time,
         cps: .chars_per_s}] as $all
        | ($all[] | select(.peer == "curvanel") | .t) as $ours
        | $all[] | "| \(.peer) | \(.t / 1000 * 10 | round / 10) | \(.cps / 1e6 * 100 | round / 100)M | \(.t / $ours * 100 | round / 100) |"
    ' "$out/text.json"
} >>"$report"

echo "== OBJ models, $repetitions repetitions"
cmake --build "$build" --parallel "$(nproc)" --target curvanel_modelbench
medians curvanel_modelbench models.json
{
    echo
    echo "## An OBJ ring of 49,152 triangles read from memory (medians of $repetitions)"
    echo
    echo "| peer | faces | ms per read | MB per s | time ÷ curvanel's |"
    echo "|---|---|---:|---:|---:|"
    jq -r '
        [.benchmarks[] | select(.aggregate_name == "median") | {peer: (.run_name | split("/")[0]),
         faces: (if (.run_name | endswith("quads:1")) then "quads" else "triangles" end), t: .cpu_time,
         bps: .bytes_per_second}] | sort_by(.faces, .peer) as $all
        | $all[] | . as $row
        | ($all[] | select(.peer == "Curvanel" and .faces == $row.faces) | .t) as $ours
        | "| \(.peer) | \(.faces) | \(.t * 10 | round / 10) | \(.bps / 1e6 * 10 | round / 10) | \(.t / $ours * 100 | round / 100) |"
    ' "$out/models.json"
} >>"$report"

# Frame pacing runs in real time: CURVANEL_BENCH_PACER_FRAMES frames (default
# 10000: 200 s at 20 ms) of each period and peer, the four side by side.
frames=${CURVANEL_BENCH_PACER_FRAMES:-10000}
echo "== frame pacing, $frames frames at 20 and 16.667 ms"
for period in 20 16.667; do
    for peer in pacer delay; do
        "$build/bench/curvanel_pacer" "$period" "$frames" "$peer" >"$out/pacer-$period-$peer.txt" &
    done
done
wait
{
    echo
    echo "## Frame periods, $frames frames of an idle loop (ms; CPU in % of one core)"
    echo
    echo "| period | peer | mean | mean error | p5 | p50 | p95 | p99 | max | skipped | CPU |"
    echo "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
    for period in 20 16.667; do
        for peer in pacer delay; do
            f="$out/pacer-$period-$peer.txt"
            echo "| $period | $peer | $(value "$f" $peer.mean_ms) | $(value "$f" $peer.mean_error_percent)% |" \
                "$(value "$f" $peer.p5_ms) | $(value "$f" $peer.p50_ms) | $(value "$f" $peer.p95_ms) |" \
                "$(value "$f" $peer.p99_ms) | $(value "$f" $peer.max_ms) | $(value "$f" $peer.skipped) |" \
                "$(value "$f" $peer.cpu_percent_of_a_core)% |"
        done
    done
} >>"$report"

cat "$report"
