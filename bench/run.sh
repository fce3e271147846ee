#!/usr/bin/env bash
# Full-size benchmark of tjmap. Builds in release mode, generates the cases into a scratch
# folder, runs tjmap and prints four figures, each from medians of several runs made in one
# go, as ratios (the machine may be shared; ratios measured side by side hold up, absolute
# times do not):
#   1. tjmap's wall time over the I/O floor (read the map once, write a page-sized file,
#      both through a 1 MiB buffer);
#   2. tjmap's peak resident memory;
#   3. wall time with 9999 grains over wall time with 10 grains;
#   4. wall time of 100 maps of 100 x 100 points over one map of 1000 x 1000 points.
#
#   bench/run.sh                       5 runs of each full-size case, 7 of each small one
#   RUNS=3 SMALL_RUNS=5 bench/run.sh   quicker, with rougher figures
#   SCRATCH=/big/disk bench/run.sh     where the cases go (needs about 8 GB; removed at the end)
#   TJMAP=/other/build/tjmap bench/run.sh   measure another build of the tool side by side
#   VERBOSE=1 bench/run.sh             also print every single time
#   BUILD_DIR=... SMALL_GRAINS=... bench/run.sh
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build/bench}
runs=${RUNS:-5}
small_runs=${SMALL_RUNS:-7}
small_grains=${SMALL_GRAINS:-100}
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

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
largest() { printf '%s\n' "$@" | sort -g | tail -1; }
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

# --- full size: 3000 x 3000 points, 10000 segments ------------------------------------------

echo "tjmap benchmark: medians of $runs full-size and $small_runs small-case runs; scratch $scratch"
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

# The cases take turns, so that a slow spell of the machine touches all of them alike. Writing
# a fresh gigabyte now and then takes three times as long as usual here, so the floor, being
# cheap, is measured twice per run of tjmap.
declare -A walls floors rsss cpus pages
for ((i = 0; i < runs; i++)); do
  for c in "${cases[@]}"; do
    run_tjmap "$scratch/$c"
    walls[$c]+=" $wall"
    rsss[$c]+=" $rss"
    cpus[$c]+=" $cpu"
    pages[$c]=$page_bytes
    for _ in 1 2; do
      run_floor "$scratch/$c" "$page_bytes"
      floors[$c]+=" $floor"
    done
  done
done

printf '\n%-34s %8s %8s %8s %8s %7s %9s %6s\n' case "map MB" "page MB" "floor s" "tjmap s" ratio "peak MiB" "CPU %"
declare -A wall_med floor_med rss_max cpu_med
for c in "${cases[@]}"; do
  # shellcheck disable=SC2086
  wall_med[$c]=$(median ${walls[$c]})
  # shellcheck disable=SC2086
  floor_med[$c]=$(median ${floors[$c]})
  # shellcheck disable=SC2086
  rss_max[$c]=$(largest ${rsss[$c]})
  # shellcheck disable=SC2086
  cpu_med[$c]=$(median ${cpus[$c]})
  printf '%-34s %8.1f %8.1f %8.3f %8.3f %7s %9s %6s\n' "${label[$c]}" \
    "$(stat -c %s "$scratch/$c/bench_000.ang" | awk '{print $1 / 1e6}')" \
    "$(awk -v b="${pages[$c]}" 'BEGIN {print b / 1e6}')" \
    "${floor_med[$c]}" "${wall_med[$c]}" "$(ratio "${wall_med[$c]}" "${floor_med[$c]}")" \
    "$(mib "${rss_max[$c]}")" "${cpu_med[$c]}"
  if [[ -n ${VERBOSE:-} ]]; then echo "    tjmap:${walls[$c]}"; echo "    floor:${floors[$c]}"; fi
done

# A run that used more than one core is measured again on one core.
one_core=""
if awk -v c="${cpu_med[sqr9999]}" 'BEGIN {exit !(c > 120)}'; then
  cpu0=$(taskset -pc $$ | awk -F': ' '{split($2, a, "[,-]"); print a[1]}')
  one_walls=()
  for ((i = 0; i < runs; i++)); do
    run_tjmap "$scratch/sqr9999" taskset -c "$cpu0"
    one_walls+=("$wall")
  done
  one_core=$(median "${one_walls[@]}")
fi

for c in "${cases[@]}"; do rm -rf "${scratch:?}/$c"; done

# --- many small maps against one map of the same number of points ---------------------------

generate "$scratch/one1000" --size 1000 --grains "$small_grains" --segments 1000 --seed 4
generate "$scratch/many100" --size 100 --grains "$small_grains" --segments 10 --maps 100 --seed 5
one_walls=()
many_walls=()
for ((i = 0; i < small_runs; i++)); do
  run_tjmap "$scratch/one1000"
  one_walls+=("$wall")
  run_tjmap "$scratch/many100"
  many_walls+=("$wall")
done
one_med=$(median "${one_walls[@]}")
many_med=$(median "${many_walls[@]}")
printf '%-34s %8s %8s %8s %8.3f\n' "one map 1000 x 1000, $small_grains grains" "" "" "" "$one_med"
[[ -z ${VERBOSE:-} ]] || echo "    tjmap: ${one_walls[*]}"
printf '%-34s %8s %8s %8s %8.3f\n' "100 maps 100 x 100, $small_grains grains" "" "" "" "$many_med"
[[ -z ${VERBOSE:-} ]] || echo "    tjmap: ${many_walls[*]}"

# --- the four figures -----------------------------------------------------------------------

floor_ratio=$(ratio "${wall_med[sqr9999]}" "${floor_med[sqr9999]}")
peak=$(mib "$(largest "${rss_max[@]}")")
grain_ratio=$(ratio "${wall_med[sqr9999]}" "${wall_med[sqr10]}")
small_ratio=$(ratio "$many_med" "$one_med")
echo
printf '1. wall time / I/O floor (square, 9999 grains)  %8s   target <= 3     %s\n' "$floor_ratio" "$(verdict "$floor_ratio" 3)"
printf '   hexagonal grid, 9999 grains                  %8s\n' "$(ratio "${wall_med[hex9999]}" "${floor_med[hex9999]}")"
if [[ -n $one_core ]]; then
  one_ratio=$(ratio "$one_core" "${floor_med[sqr9999]}")
  printf '   on one core                                  %8s   target <= 3     %s\n' "$one_ratio" "$(verdict "$one_ratio" 3)"
fi
printf '2. peak resident memory, full size (MiB)        %8s   target <= 160   %s\n' "$peak" "$(verdict "$peak" 160)"
printf '3. wall time 9999 grains / 10 grains            %8s   target <= 1.2   %s\n' "$grain_ratio" "$(verdict "$grain_ratio" 1.2)"
printf '4. wall time 100 maps 100^2 / one map 1000^2    %8s   target <= 2     %s\n' "$small_ratio" "$(verdict "$small_ratio" 2)"
echo "total time of the benchmark: $(since "$script_start") s"
