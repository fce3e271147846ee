#!/usr/bin/env bash
# tjmap-grains --volume on a series of 200 raw sections of 500 x 500 points (50 million
# voxels, 5000 Voronoi grains of one orientation each, one voxel in 2000 misindexed)
# against the I/O floor of the same work: reading every section once and writing a file
# of the size of each file the run writes (200 x 3 section files and the 5 of the
# volume), each through a 1 MiB buffer, one after another (io_floor --series). Each run
# on 8 CPUs (taskset) is paired with the mean of the two floors measured right after it;
# the figure is the median of the pairs' ratios (target: at most 2). Also prints the
# voxels per second (target: at least 20 million on 8 CPUs), the peak resident memory per
# voxel (target: at most 64 bytes), and whether one run on one CPU wrote the same files.
#
#   bench/volume_speed.sh                    5 runs on 8 CPUs, one on one CPU
#   RUNS=9 ONE_CPU=0 bench/volume_speed.sh   more runs; no run on one CPU
#   SCRATCH=/big/disk bench/volume_speed.sh  (needs about 15 GB)
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build/bench}
runs=${RUNS:-5}
one_cpu=${ONE_CPU:-1}
scratch_parent=${SCRATCH:-${TMPDIR:-/tmp}}
size=500 sections=200 ngrains=5000
voxels=$((size * size * sections))

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTJMAP_BUILD_BENCH=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target tjmap-grains make_bench_case io_floor >/dev/null
grains=$build/batch/tjmap-grains
io_floor=$build/bench/io_floor
scratch=$(mktemp -d "$scratch_parent/tjmap-volume-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# The sections, eight makers side by side.
for ((m = 0; m < 8; ++m)); do
  "$build/bench/make_bench_case" --out . --sections $sections --size $size --grains $ngrains \
    --only $((m * sections / 8)):$(((m + 1) * sections / 8)) &
done
wait
ls bench_[0-9][0-9][0-9].ang >reads.txt
cat bench_[0-9][0-9][0-9].ang >/dev/null  # into the page cache, for both alike

# shellcheck source=common.sh
source "$root/bench/common.sh"
eight=$(IFS=,; echo "${cpu_list[*]:0:8}")

written() { ls | grep -v -e '^bench_[0-9][0-9][0-9]\.ang$' -e '^reads\.txt$' -e '^sizes\.txt$' \
  -e '^time\.txt$' -e '^stdout\.txt$' -e '^stdout8\.txt$' -e '^stderr\.txt$' -e '^sums\.txt$' \
  -e '^floor$'; }
remove_written() { written | xargs -r rm -f; }

# One run; sets wall (seconds) and rss (KiB), and leaves the files in place.
run_grains() {
  local start end
  sync
  start=$EPOCHREALTIME
  taskset -c "$1" /usr/bin/time -v -o time.txt "$grains" --volume 0.5 bench_000.ang \
    >stdout.txt 2>stderr.txt || {
    echo "volume_speed.sh: tjmap-grains failed:" >&2
    cat stderr.txt >&2
    exit 1
  }
  end=$EPOCHREALTIME
  wall=$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.4f", b - a}')
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' time.txt)
}

run_floor() {
  local read_s write_s
  mkdir -p floor
  sync
  read -r read_s write_s < <("$io_floor" --series reads.txt floor sizes.txt)
  rm -rf floor
  floor=$(awk -v r="$read_s" -v w="$write_s" 'BEGIN {printf "%.4f", r + w}')
}

walls="" ratios="" floors="" peak=0
for ((i = 0; i < runs; ++i)); do
  run_grains "$eight"
  if ((i == 0)); then
    written | xargs stat -c %s >sizes.txt
    written | sort | xargs md5sum >sums.txt
    cp stdout.txt stdout8.txt
    head -c 400 stdout.txt
    echo " ..."
  fi
  remove_written
  run_floor
  f1=$floor
  run_floor
  pair=$(awk -v a="$f1" -v b="$floor" 'BEGIN {printf "%.4f", (a + b) / 2}')
  walls+="$wall " floors+="$f1 $floor "
  ratios+="$(awk -v w="$wall" -v f="$pair" 'BEGIN {printf "%.3f", w / f}') "
  ((rss > peak)) && peak=$rss
  [[ -n ${VERBOSE:-} ]] && echo "  $wall s, floor $f1 / $floor s, $rss KiB"
done

# shellcheck disable=SC2086
w=$(median $walls) f=$(median $floors) r=$(median $ratios)
echo "files written: $(wc -l <sizes.txt), $(awk '{s += $1} END {printf "%.2f", s / 2^30}' sizes.txt) GiB; sections read: $(du -cb bench_[0-9][0-9][0-9].ang | tail -1 | awk '{printf "%.2f", $1 / 2^30}') GiB"
printf '8 CPUs: wall %.2f s (%.1f million voxels/s), floor %.2f s, paired ratio %.2f (target at most 2), peak %d MiB = %.1f bytes per voxel (medians of %d runs)\n' \
  "$w" "$(awk -v n=$voxels -v w="$w" 'BEGIN {print n / w / 1e6}')" "$f" "$r" $((peak / 1024)) \
  "$(awk -v k="$peak" -v n=$voxels 'BEGIN {print k * 1024 / n}')" "$runs"
if ((one_cpu)); then
  run_grains "${cpu_list[0]}"
  same=$(md5sum --quiet -c sums.txt >/dev/null 2>&1 && cmp -s stdout.txt stdout8.txt && echo yes || echo NO)
  printf '1 CPU:  wall %.2f s, peak %d MiB; the same files as on 8 CPUs: %s\n' "$wall" \
    $((rss / 1024)) "$same"
  remove_written
fi
