#!/usr/bin/env bash
# Full-size benchmark of tjmap. Builds in release mode, generates the cases into a scratch
# folder, runs tjmap and prints its figures, each from medians of several runs made in one
# go, as ratios (the machine may be shared; ratios measured side by side hold up, absolute
# times do not). tjmap takes its threads from its CPU affinity, so every figure is measured
# on all the CPUs this script may use and on one of them (taskset), the runs interleaved:
#   1. tjmap's wall time over the I/O floor (read the map once, write a page-sized file,
#      both through a 1 MiB buffer);
#   2. tjmap's peak resident memory, one full-size map and a series of full-size maps;
#   3. wall time with 9999 grains over wall time with 10 grains;
#   4. wall time of 100 maps of 100 x 100 points over one map of 1000 x 1000 points;
#   5. a series of 32 maps of 1000 x 1000 points: wall time on one CPU over wall time on
#      eight (or on all, when fewer may be used).
#
#   bench/run.sh                       5 runs of each full-size case, 7 of each small one
#   RUNS=3 SMALL_RUNS=5 bench/run.sh   quicker, with rougher figures
#   SCRATCH=/big/disk bench/run.sh     where the cases go (needs about 8 GB; removed at the end)
#   TJMAP=/other/build/tjmap bench/run.sh   measure another build of the tool side by side
#   VERBOSE=1 bench/run.sh             also print every single time
#   BUILD_DIR=... SMALL_GRAINS=... SERIES_MAPS=... bench/run.sh
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build/bench}
runs=${RUNS:-5}
small_runs=${SMALL_RUNS:-7}
small_grains=${SMALL_GRAINS:-100}
series_maps=${SERIES_MAPS:-32}
scratch_parent=${SCRATCH:-${TMPDIR:-/tmp}}
script_start=$EPOCHREALTIME

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTJMAP_BUILD_BENCH=ON \
  -DBUILD_TESTING=OFF >/dev/null
if [[ -n ${TJMAP:-} ]]; then
  cmake --build "$build" --target make_bench_case io_floor >/dev/null
  tjmap=$(realpath "$TJMAP")
else
  cmake --build "$build" --target tjmap make_bench_case io_floor >/dev/null
  tjmap=$build/batch/tjmap
fi
make_case=$build/bench/make_bench_case
io_floor=$build/bench/io_floor

free_kib=$(df -Pk "$scratch_parent" | awk 'NR == 2 {print $4}')
if ((free_kib < 8 * 1024 * 1024)); then
  echo "run.sh: $scratch_parent has less than 8 GB free; set SCRATCH to a roomier folder" >&2
  exit 1
fi
scratch=$(mktemp -d "$scratch_parent/tjmap-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# --- helpers ------------------------------------------------------------------------------

# shellcheck source=common.sh
source "$root/bench/common.sh"
largest() { printf '%s\n' "$@" | sort -g | tail -1; }
smallest() { printf '%s\n' "$@" | sort -g | head -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
mib() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
verdict() { awk -v v="$1" -v t="$2" 'BEGIN {print (v <= t) ? "ok" : "MISSED"}'; }
since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.1f", b - a}'; }

# Every timed step writes a fresh file, and the file is removed right after the step, before
# it is written back: so no step pays for freeing old blocks (this file system discards them)
# or for the flush of an earlier step's output. Before each step anything else left dirty is
# written back.
settle() { sync; }

# run_tjmap DIR [PREFIX...]: one run of tjmap in DIR (under PREFIX, e.g. taskset); sets
# wall (seconds), rss (KiB), cpu (percent of one core) and page_bytes (size of the first page).
run_tjmap() {
  local dir=$1 start end status=0
  shift
  settle
  start=$EPOCHREALTIME
  (cd "$dir" && "$@" /usr/bin/time -v -o "$dir/time.txt" "$tjmap" >"$dir/stdout.txt" 2>"$dir/stderr.txt") || status=$?
  end=$EPOCHREALTIME
  if ((status != 0)) || ! grep -qx 'Program complete' "$dir/stdout.txt"; then
    echo "run.sh: tjmap failed in $dir (exit status $status):" >&2
    tail -n 5 "$dir/stdout.txt" "$dir/stderr.txt" >&2
    exit 1
  fi
  wall=$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.4f", b - a}')
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$dir/time.txt")
  cpu=$(awk -F': ' '/Percent of CPU/ {sub("%", "", $2); print $2}' "$dir/time.txt")
  page_bytes=$(stat -c %s "$dir/map_bench_000.ps")
  rm -f "$dir"/map_*.ps
}

# run_floor DIR BYTES: the I/O floor of the single map in DIR and a page of BYTES; sets
# floor (seconds).
run_floor() {
  local dir=$1 bytes=$2 read_s write_s
  settle
  read -r read_s write_s < <("$io_floor" "$dir/bench_000.ang" "$scratch/floor.out" "$bytes")
  rm -f "$scratch/floor.out"
  floor=$(awk -v r="$read_s" -v w="$write_s" 'BEGIN {printf "%.4f", r + w}')
}

generate() {
  local dir=$1
  shift
  "$make_case" --out "$dir" "$@"
}

# --- the CPUs: all this script may use, one of them, eight of them ---------------------------

eight_cpus=$(IFS=,; echo "${cpu_list[*]:0:8}")
ncpus=${#cpu_list[@]}
neight=$((ncpus < 8 ? ncpus : 8))
modes=(all one)
declare -A on=([all]="taskset -c $all_cpus" [one]="taskset -c ${cpu_list[0]}")
declare -A mode_label=([all]="$ncpus CPUs" [one]="1 CPU")

# --- full size: 3000 x 3000 points, 10000 segments ------------------------------------------

echo "tjmap benchmark: medians of $runs full-size and $small_runs small-case runs, on $ncpus CPUs and on 1; scratch $scratch"
cases=(sqr9999 sqr10 hex9999)
declare -A label=(
  [sqr9999]="square 3000 x 3000, 9999 grains"
  [sqr10]="square 3000 x 3000, 10 grains"
  [hex9999]="hexagonal 3000 rows, 9999 grains"
)
generate "$scratch/sqr9999" --grid 1 --grains 9999 --seed 1
generate "$scratch/sqr10" --grid 1 --grains 10 --seed 2
generate "$scratch/hex9999" --grid 0 --grains 9999 --seed 3
echo "generated the full-size cases in $(since "$script_start") s"

# The cases and the CPU counts take turns, so that a slow spell of the machine touches all
# of them alike. Writing a fresh gigabyte now and then takes three times as long as usual
# here, so the floor, being cheap, is measured twice after each run of tjmap; each run is
# paired with the mean of its two floors, and figure 1 is the median of the pairs' ratios.
declare -A walls pair_ratios floors rsss cpus pages
for ((i = 0; i < runs; i++)); do
  for c in "${cases[@]}"; do
    for m in "${modes[@]}"; do
      # shellcheck disable=SC2086
      run_tjmap "$scratch/$c" ${on[$m]}
      walls[$c.$m]+=" $wall"
      rsss[$c.$m]+=" $rss"
      cpus[$c.$m]+=" $cpu"
      pages[$c]=$page_bytes
      pair=0
      for _ in 1 2; do
        run_floor "$scratch/$c" "$page_bytes"
        floors[$c]+=" $floor"
        pair=$(awk -v p="$pair" -v f="$floor" 'BEGIN {print p + f / 2}')
      done
      pair_ratios[$c.$m]+=" $(ratio "$wall" "$pair")"
    done
  done
done

printf '\n%-34s %-8s %7s %7s %8s %8s %7s %9s %6s\n' case CPUs "map MB" "page MB" "floor s" "tjmap s" ratio "peak MiB" "CPU %"
declare -A wall_med floor_med ratio_med rss_max cpu_med
for c in "${cases[@]}"; do
  # shellcheck disable=SC2086
  floor_med[$c]=$(median ${floors[$c]})
  for m in "${modes[@]}"; do
    # shellcheck disable=SC2086
    wall_med[$c.$m]=$(median ${walls[$c.$m]})
    # shellcheck disable=SC2086
    ratio_med[$c.$m]=$(median ${pair_ratios[$c.$m]})
    # shellcheck disable=SC2086
    rss_max[$c.$m]=$(largest ${rsss[$c.$m]})
    # shellcheck disable=SC2086
    cpu_med[$c.$m]=$(median ${cpus[$c.$m]})
    printf '%-34s %-8s %7.1f %7.1f %8.3f %8.3f %7s %9s %6s\n' "${label[$c]}" "${mode_label[$m]}" \
      "$(stat -c %s "$scratch/$c/bench_000.ang" | awk '{print $1 / 1e6}')" \
      "$(awk -v b="${pages[$c]}" 'BEGIN {print b / 1e6}')" \
      "${floor_med[$c]}" "${wall_med[$c.$m]}" "${ratio_med[$c.$m]}" \
      "$(mib "${rss_max[$c.$m]}")" "${cpu_med[$c.$m]}"
    if [[ -n ${VERBOSE:-} ]]; then echo "    tjmap:${walls[$c.$m]}"; echo "    pair ratios:${pair_ratios[$c.$m]}"; fi
  done
  [[ -z ${VERBOSE:-} ]] || echo "    floor:${floors[$c]}"
done

# A series of four full-size maps (the same map under four names): the peak memory of maps
# in flight together.
mkdir "$scratch/series4"
for n in 000 001 002 003; do
  ln "$scratch/sqr9999/bench_000.ang" "$scratch/series4/bench_$n.ang"
  ln "$scratch/sqr9999/segs_000.txt" "$scratch/series4/segs_$n.txt"
done
awk 'NR == 5 {sub(/^0 /, "3 ")} {print}' "$scratch/sqr9999/input.txt" >"$scratch/series4/input.txt"
declare -A series_rss
for m in "${modes[@]}"; do
  # shellcheck disable=SC2086
  run_tjmap "$scratch/series4" ${on[$m]}
  series_rss[$m]=$rss
  printf '%-34s %-8s %7s %7s %8s %8.3f %7s %9s %6s\n' "series of 4 full-size maps" "${mode_label[$m]}" \
    "" "" "" "$wall" "" "$(mib "$rss")" "$cpu"
done

for c in "${cases[@]}" series4; do rm -rf "${scratch:?}/$c"; done

# --- many small maps against one map of the same number of points ---------------------------

generate "$scratch/one1000" --size 1000 --grains "$small_grains" --segments 1000 --seed 4
generate "$scratch/many100" --size 100 --grains "$small_grains" --segments 10 --maps 100 --seed 5
declare -A one_walls many_walls small_ratios
for ((i = 0; i < small_runs; i++)); do
  for m in "${modes[@]}"; do
    # shellcheck disable=SC2086
    run_tjmap "$scratch/one1000" ${on[$m]}
    one_walls[$m]+=" $wall"
    one=$wall
    # shellcheck disable=SC2086
    run_tjmap "$scratch/many100" ${on[$m]}
    many_walls[$m]+=" $wall"
    small_ratios[$m]+=" $(ratio "$wall" "$one")"
  done
done
declare -A small_ratio
for m in "${modes[@]}"; do
  # shellcheck disable=SC2086
  small_ratio[$m]=$(median ${small_ratios[$m]})
  # shellcheck disable=SC2086
  printf '%-34s %-8s %7s %7s %8s %8.3f\n' "one map 1000 x 1000, $small_grains grains" "${mode_label[$m]}" "" "" "" "$(median ${one_walls[$m]})"
  [[ -z ${VERBOSE:-} ]] || echo "    tjmap:${one_walls[$m]}"
  # shellcheck disable=SC2086
  printf '%-34s %-8s %7s %7s %8s %8.3f\n' "100 maps 100 x 100, $small_grains grains" "${mode_label[$m]}" "" "" "" "$(median ${many_walls[$m]})"
  [[ -z ${VERBOSE:-} ]] || echo "    tjmap:${many_walls[$m]}"
done
rm -rf "${scratch:?}/one1000" "${scratch:?}/many100"

# --- a series of maps of 1000 x 1000 points, on one CPU and on eight ------------------------

generate "$scratch/series" --size 1000 --grains 1111 --segments 1000 --maps "$series_maps" --seed 6
series_speedups=""
series_one=""
series_eight=""
for ((i = 0; i < small_runs; i++)); do
  run_tjmap "$scratch/series" taskset -c "${cpu_list[0]}"
  one=$wall
  series_one+=" $wall"
  run_tjmap "$scratch/series" taskset -c "$eight_cpus"
  series_eight+=" $wall"
  series_speedups+=" $(ratio "$one" "$wall")"
done
# shellcheck disable=SC2086
printf '%-34s %-8s %7s %7s %8s %8.3f\n' "$series_maps maps 1000 x 1000, 1111 grains" "1 CPU" "" "" "" "$(median $series_one)"
# shellcheck disable=SC2086
printf '%-34s %-8s %7s %7s %8s %8.3f\n' "$series_maps maps 1000 x 1000, 1111 grains" "$neight CPUs" "" "" "" "$(median $series_eight)"
[[ -z ${VERBOSE:-} ]] || echo "    speed-ups:$series_speedups"
# shellcheck disable=SC2086
series_speedup=$(median $series_speedups)

# --- the figures ----------------------------------------------------------------------------

echo
for m in "${modes[@]}"; do
  echo "on ${mode_label[$m]}:"
  floor_ratio=${ratio_med[sqr9999.$m]}
  grain_ratio=$(ratio "${wall_med[sqr9999.$m]}" "${wall_med[sqr10.$m]}")
  peak=$(mib "$(largest "${rss_max[sqr9999.$m]}" "${rss_max[sqr10.$m]}" "${rss_max[hex9999.$m]}")")
  printf '  1. wall time / I/O floor (square, 9999 grains)  %8s   target <= 1.3   %s\n' "$floor_ratio" "$(verdict "$floor_ratio" 1.3)"
  printf '     against the fastest floor measured           %8s\n' "$(ratio "${wall_med[sqr9999.$m]}" "$(smallest ${floors[sqr9999]})")"
  printf '     hexagonal grid, 9999 grains                  %8s\n' "${ratio_med[hex9999.$m]}"
  printf '  2. peak resident memory, one full-size map (MiB) %7s   target <= 160   %s\n' "$peak" "$(verdict "$peak" 160)"
  printf '     a series of 4 full-size maps (MiB)           %8s   target <= 1024  %s\n' "$(mib "${series_rss[$m]}")" "$(verdict "$(mib "${series_rss[$m]}")" 1024)"
  printf '  3. wall time 9999 grains / 10 grains            %8s   target <= 1.1   %s\n' "$grain_ratio" "$(verdict "$grain_ratio" 1.1)"
  printf '  4. wall time 100 maps 100^2 / one map 1000^2    %8s   target <= 1.5   %s\n' "${small_ratio[$m]}" "$(verdict "${small_ratio[$m]}" 1.5)"
done
printf '5. %s maps 1000^2: wall time on 1 CPU / on %s     %8s   target >= 5     %s\n' "$series_maps" "$neight" "$series_speedup" "$(awk -v v="$series_speedup" 'BEGIN {print (v >= 5) ? "ok" : "MISSED"}')"
echo "total time of the benchmark: $(since "$script_start") s"
