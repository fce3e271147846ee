#!/usr/bin/env bash
# tjmap-grains on one full-size raw map (3000 x 3000 points, ten columns, 9999 grains of
# one orientation each) against the I/O floor of the same work: reading the map file once
# and writing a file of the grain map's size, each through a 1 MiB buffer (io_floor). Runs
# on all CPUs the script may use and on one (taskset), interleaved; each run of
# tjmap-grains is paired with the mean of the two floors measured right after it, and the
# figure is the median of the pairs' ratios (target: at most 2 on all CPUs). Also prints
# the peak resident memory per point.
#
#   bench/grains_speed.sh                 5 runs of each
#   RUNS=9 GRID=0 bench/grains_speed.sh   more runs; the hexagonal grid
#   SCRATCH=/big/disk bench/grains_speed.sh
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build/bench}
runs=${RUNS:-5}
grid=${GRID:-1}
scratch_parent=${SCRATCH:-${TMPDIR:-/tmp}}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTJMAP_BUILD_BENCH=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target tjmap-grains make_bench_case io_floor >/dev/null
grains=$build/batch/tjmap-grains
io_floor=$build/bench/io_floor
scratch=$(mktemp -d "$scratch_parent/tjmap-grains-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

"$build/bench/make_bench_case" --out "$scratch" --size 3000 --grains 9999 --grid "$grid" \
  --segments 10 >/dev/null
cd "$scratch"
map=bench_000.ang
points=9000000
((grid == 0)) && points=$((3000 * 3000 - 1500))

# shellcheck source=common.sh
source "$root/bench/common.sh"

declare -A on=([all]="taskset -c $all_cpus" [one]="taskset -c ${cpu_list[0]}")
declare -A label=([all]="${#cpu_list[@]} CPUs" [one]="1 CPU")

# One run of tjmap-grains; sets wall (seconds), rss (KiB) and out_bytes (the grain map's size).
run_grains() {
  local start end
  sync
  start=$EPOCHREALTIME
  # shellcheck disable=SC2086
  ${on[$1]} /usr/bin/time -v -o time.txt "$grains" "$map" >stdout.txt 2>stderr.txt || {
    echo "grains_speed.sh: tjmap-grains failed:" >&2
    cat stderr.txt >&2
    exit 1
  }
  end=$EPOCHREALTIME
  wall=$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.4f", b - a}')
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' time.txt)
  out_bytes=$(stat -c %s bench_grains_000.ang)
  rm -f bench_grains_000.ang bench_grains_tj_000.txt bench_grains_000.csv \
    bench_grains_boundaries_000.csv bench_grains_junctions_000.csv
}

run_floor() {
  local read_s write_s
  sync
  read -r read_s write_s < <("$io_floor" "$map" floor.out "$1")
  rm -f floor.out
  floor=$(awk -v r="$read_s" -v w="$write_s" 'BEGIN {printf "%.4f", r + w}')
}

cat "$map" >/dev/null  # into the page cache, for both alike
declare -A walls ratios floors rsss
for ((i = 0; i < runs; ++i)); do
  for m in all one; do
    run_grains "$m"
    run_floor "$out_bytes"
    f1=$floor
    run_floor "$out_bytes"
    pair=$(awk -v a="$f1" -v b="$floor" 'BEGIN {printf "%.4f", (a + b) / 2}')
    walls[$m]+="$wall " floors[$m]+="$f1 $floor " rsss[$m]+="$rss "
    ratios[$m]+="$(awk -v w="$wall" -v f="$pair" 'BEGIN {printf "%.3f", w / f}') "
    [[ -n ${VERBOSE:-} ]] && echo "  $m: $wall s, floor $f1 / $floor s, $rss KiB"
  done
done

echo "tjmap-grains, $( ((grid == 0)) && echo hexagonal || echo square) 3000 x 3000, $(stat -c %s "$map") bytes, medians of $runs runs"
for m in all one; do
  # shellcheck disable=SC2086
  w=$(median ${walls[$m]}) f=$(median ${floors[$m]}) r=$(median ${ratios[$m]})
  peak=$(printf '%s\n' ${rsss[$m]} | sort -g | tail -1)
  printf '%-8s wall %.2f s, floor %.2f s, paired ratio %.2f (target at most 2 on all CPUs), peak %d MiB = %.1f bytes per point\n' \
    "${label[$m]}:" "$w" "$f" "$r" $((peak / 1024)) "$(awk -v k="$peak" -v n="$points" 'BEGIN {print k * 1024 / n}')"
done
