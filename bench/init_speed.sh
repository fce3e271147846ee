#!/usr/bin/env bash
# tjmap-init's reading of a full-size map (3000 x 3000 points, 9999 grains) against
# tjmap's own reading of it (map_read: line counts, points, grains; no page). Runs the two
# by turns and prints the median of each and their ratio, which should be at most 1.
#
#   bench/init_speed.sh            5 runs of each
#   RUNS=9 GRID=0 bench/init_speed.sh   more runs; the hexagonal grid
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build/bench}
runs=${RUNS:-5}
grid=${GRID:-1}
scratch_parent=${SCRATCH:-${TMPDIR:-/tmp}}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTJMAP_BUILD_BENCH=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target tjmap-init make_bench_case map_read >/dev/null
scratch=$(mktemp -d "$scratch_parent/tjmap-init-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

"$build/bench/make_bench_case" --out "$scratch" --size 3000 --grains 9999 --grid "$grid" \
  --segments 10 >/dev/null
cd "$scratch"
mv input.txt input.bench.txt

# shellcheck source=common.sh
source "$root/bench/common.sh"
timed() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.3f", b - a}'
}

init_times=() read_times=()
cat bench_000.ang >/dev/null  # into the page cache, for both alike
for ((i = 0; i < runs; ++i)); do
  init_times+=("$(timed "$build/batch/tjmap-init" --force bench_000.ang)")
  cp input.bench.txt input.txt
  read_times+=("$(timed "$build/bench/map_read")")
done
mi=$(median "${init_times[@]}") mr=$(median "${read_times[@]}")
echo "tjmap-init: ${mi} s, tjmap's reading: ${mr} s (medians of $runs)"
awk -v a="$mi" -v b="$mr" 'BEGIN {printf "ratio tjmap-init / tjmap reading: %.2f (target at most 1)\n", a / b}'
