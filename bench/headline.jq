# The headline ratios of several runs of curvanel_bench (jq -s over their JSON
# files): for each comparison, the reference's time over curvanel's, one value
# per run from that run's medians, then the lowest, the middle and the highest.
# Above 1, curvanel is that many times faster. A run of one repetition has no
# aggregates: its single times stand for the medians. Prints group, label,
# low, middle, high, tab-separated.
def medians: [.benchmarks[] | select(.aggregate_name == "median" or .run_type == "iteration") | {key: .run_name, value: .cpu_time}] | from_entries;
def pairs: [
    ["lines", "figure vs SDL", "line/figure/sdl_line", "line/figure/curvanel"],
    ["lines", "figure vs plain walk", "line/figure/plain_walk", "line/figure/curvanel"],
    ["lines", "short vs SDL", "line/short/sdl_line", "line/short/curvanel"],
    ["lines", "short vs plain walk", "line/short/plain_walk", "line/short/curvanel"],
    ["lines", "wireframe vs SDL", "line/wireframe/sdl_line", "line/wireframe/curvanel"],
    ["lines", "wireframe vs plain walk", "line/wireframe/plain_walk", "line/wireframe/curvanel"],
    ["lines", "long vs SDL", "line/long/sdl_line", "line/long/curvanel"],
    ["lines", "long vs plain walk", "line/long/plain_walk", "line/long/curvanel"],
    ["lines", "rows vs SDL", "line/full_rows/sdl_line", "line/full_rows/curvanel"],
    ["lines", "rows vs plain walk", "line/full_rows/plain_walk", "line/full_rows/curvanel"],
    ["lines", "columns vs SDL", "line/full_columns/sdl_line", "line/full_columns/curvanel"],
    ["lines", "columns vs plain walk", "line/full_columns/plain_walk", "line/full_columns/curvanel"],
    ["lines", "far 1e6 vs SDL", "line/far_1e6/sdl_line", "line/far_1e6/curvanel"],
    ["lines", "far 1e6 vs visible part", "line/far_1e6/visible_part", "line/far_1e6/curvanel"],
    ["fills", "clear vs memset", "clear/memset", "clear/curvanel"],
    ["fills", "clear vs SDL_FillRect", "clear/sdl_fillrect", "clear/curvanel"],
    ["fills", "5-pixel rows by Line vs loop", "span/5/loop", "span/5/curvanel"],
    ["fills", "5-pixel span fill vs loop", "span/5/loop", "span/5/loop_then_wmemset"],
    ["fills", "5-pixel rows by Line vs memset", "span/5/memset", "span/5/curvanel"],
    ["fills", "40-pixel rows by Line vs memset", "span/40/memset", "span/40/curvanel"],
    ["fills", "640-pixel rows by Line vs memset", "span/640/memset", "span/640/curvanel"],
    ["triangles", "mesh vs SDL geometry", "triangle/mesh/sdl_geometry", "triangle/mesh/curvanel"],
    ["triangles", "mesh vs memset", "triangle/mesh/memset", "triangle/mesh/curvanel"],
    ["triangles", "large vs SDL geometry", "triangle/large/sdl_geometry", "triangle/large/curvanel"],
    ["triangles", "large vs memset", "triangle/large/memset", "triangle/large/curvanel"],
    ["triangles", "mesh shaded vs own loop", "triangle/mesh/own_shaded_loop", "triangle/mesh/shaded"],
    ["triangles", "mesh shaded spans vs own loop", "triangle/mesh/own_shaded_loop", "triangle/mesh/shaded_spans"],
    ["triangles", "large shaded vs own loop", "triangle/large/own_shaded_loop", "triangle/large/shaded"],
    ["triangles", "large shaded spans vs own loop", "triangle/large/own_shaded_loop", "triangle/large/shaded_spans"],
    ["shading", "mesh shaded vs FillTriangle", "depth/mesh/fill", "depth/mesh/shaded"],
    ["shading", "mesh depth vs FillTriangle", "depth/mesh/fill", "depth/mesh/depth"],
    ["shading", "mesh depth vs shaded", "depth/mesh/shaded", "depth/mesh/depth"],
    ["shading", "mesh depth vs float z-buffer", "depth/mesh/own_float_zbuffer", "depth/mesh/depth"],
    ["shading", "large shaded vs FillTriangle", "depth/large/fill", "depth/large/shaded"],
    ["shading", "large depth vs FillTriangle", "depth/large/fill", "depth/large/depth"],
    ["shading", "large depth vs shaded", "depth/large/shaded", "depth/large/depth"],
    ["shading", "large depth vs float z-buffer", "depth/large/own_float_zbuffer", "depth/large/depth"]
];
(map(medians)) as $runs
| pairs[] as [$group, $what, $ref, $ours]
| [$runs[] | select(.[$ref] != null and .[$ours] != null) | .[$ref] / .[$ours]] | sort
| select(length > 0)
| [$group, $what, .[0], .[(length - 1) / 2 | floor], .[-1]]
| map(if type == "number" then (. * 1000 | round / 1000 | tostring) else . end)
| join("\t")
