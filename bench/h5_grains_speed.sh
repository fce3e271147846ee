#!/usr/bin/env bash
# tjmap-grains on one full-size map (3000 x 3000 points, 9999 grains of one orientation
# each, square grid) from an Oxford .h5oina file, against the same map from its .ang (the
# points the .ang holds, written into the HDF5 layout by h5oina_from_ang) and against the
# floor of the same work (h5_floor: reading every dataset of the file once, as stored, and
# writing files of the sizes of the three files tjmap-grains writes, through a 1 MiB
# buffer). On all CPUs the script may use and on one (taskset), interleaved: each run from
# the .h5oina is paired with the run from the .ang and with the floor measured right after
# it; the figures are the medians of the pairs' ratios (targets: at most 1 against the .ang,
# at most 2 against the floor). Also checks that the three files are the same on one CPU
# as on all, and that the grains, segments and grain table are those of the .ang.
#
#   bench/h5_grains_speed.sh                 5 runs of each
#   RUNS=9 bench/h5_grains_speed.sh
#   SCRATCH=/big/disk bench/h5_grains_speed.sh
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build/bench}
runs=${RUNS:-5}
scratch_parent=${SCRATCH:-${TMPDIR:-/tmp}}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTJMAP_BUILD_BENCH=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target tjmap-grains make_bench_case h5oina_from_ang h5_floor >/dev/null
grains=$build/batch/tjmap-grains
scratch=$(mktemp -d "$scratch_parent/tjmap-h5-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/ang" "$scratch/h5"

"$build/bench/make_bench_case" --out "$scratch/ang" --size 3000 --grains 9999 --grid 1 \
  --segments 10 >/dev/null
"$build/bench/h5oina_from_ang" "$scratch/ang/bench_000.ang" "$scratch/h5/bench_000.h5oina"

# shellcheck source=common.sh
source "$root/bench/common.sh"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }

declare -A on=([all]="taskset -c $all_cpus" [one]="taskset -c ${cpu_list[0]}")
declare -A label=([all]="${#cpu_list[@]} CPUs" [one]="1 CPU")

# One run of tjmap-grains on the map in DIR under CPUs MODE, its files kept in DIR/MODE/;
# sets wall (seconds). Nothing of an earlier run is left to be replaced or freed.
run_grains() {
  local dir=$1 map=$2 mode=$3 start end
  rm -rf "${dir:?}/$mode"
  sync
  start=$EPOCHREALTIME
  # shellcheck disable=SC2086
  (cd "$dir" && ${on[$mode]} "$grains" "$map" >stdout.txt 2>stderr.txt) || {
    echo "h5_grains_speed.sh: tjmap-grains failed on $dir/$map:" >&2
    cat "$dir/stderr.txt" >&2
    exit 1
  }
  end=$EPOCHREALTIME
  wall=$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.4f", b - a}')
  mkdir "$dir/$mode"
  mv "$dir"/bench_grains_000.ang "$dir"/bench_grains_tj_000.txt "$dir"/bench_grains_000.csv \
    "$dir/$mode/"
}

run_floor() {
  local read_s write_s files=("$scratch/h5/all"/bench_grains_000.ang
    "$scratch/h5/all"/bench_grains_tj_000.txt "$scratch/h5/all"/bench_grains_000.csv)
  sync
  read -r read_s write_s < <("$build/bench/h5_floor" "$scratch/h5/bench_000.h5oina" 1 \
    "$scratch/floor.out" $(stat -c %s "${files[@]}"))
  rm -f "$scratch/floor.out"
  floor=$(awk -v r="$read_s" -v w="$write_s" 'BEGIN {printf "%.4f", r + w}')
}

cat "$scratch/ang/bench_000.ang" "$scratch/h5/bench_000.h5oina" >/dev/null  # page cache
run_grains "$scratch/h5" bench_000.h5oina all  # the sizes the floor writes
declare -A h5_walls ang_walls by_ang by_floor floors
for ((i = 0; i < runs; ++i)); do
  for m in all one; do
    run_grains "$scratch/h5" bench_000.h5oina "$m"
    h5=$wall
    run_grains "$scratch/ang" bench_000.ang "$m"
    ang=$wall
    run_floor
    h5_walls[$m]+="$h5 " ang_walls[$m]+="$ang " floors[$m]+="$floor "
    by_ang[$m]+="$(ratio "$h5" "$ang") " by_floor[$m]+="$(ratio "$h5" "$floor") "
    [[ -n ${VERBOSE:-} ]] && echo "  $m: .h5oina $h5 s, .ang $ang s, floor $floor s"
  done
done

for f in bench_grains_000.ang bench_grains_tj_000.txt bench_grains_000.csv; do
  cmp -s "$scratch/h5/all/$f" "$scratch/h5/one/$f" ||
    { echo "h5_grains_speed.sh: $f differs between 1 CPU and all" >&2; exit 1; }
done
cmp -s "$scratch/h5/all/bench_grains_000.csv" "$scratch/ang/all/bench_grains_000.csv" &&
  cmp -s <(grep -v '^#' "$scratch/h5/all/bench_grains_tj_000.txt") \
    <(grep -v '^#' "$scratch/ang/all/bench_grains_tj_000.txt") &&
  cmp -s <(grep -v '^#' "$scratch/h5/all/bench_grains_000.ang" | cut -c1-30) \
    <(grep -v '^#' "$scratch/ang/all/bench_grains_000.ang" | cut -c1-30) ||
  { echo "h5_grains_speed.sh: the .h5oina's grains differ from the .ang's" >&2; exit 1; }

echo "tjmap-grains, square 3000 x 3000, .h5oina $(stat -c %s "$scratch/h5/bench_000.h5oina") bytes, .ang $(stat -c %s "$scratch/ang/bench_000.ang") bytes, medians of $runs runs"
for m in all one; do
  # shellcheck disable=SC2086
  printf '%-8s .h5oina %.3f s, .ang %.3f s, floor %.3f s; paired ratios: to the .ang %.2f (target at most 1), to the floor %.2f (target at most 2 on all CPUs)\n' \
    "${label[$m]}:" "$(median ${h5_walls[$m]})" "$(median ${ang_walls[$m]})" \
    "$(median ${floors[$m]})" "$(median ${by_ang[$m]})" "$(median ${by_floor[$m]})"
done
echo "the same three files on 1 CPU as on all; the grains, segments and grain table those of the .ang"
