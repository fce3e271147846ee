#!/usr/bin/env bash
# tjmap-submit on a real single-node Slurm started here: each series goes through
# tjmap-submit --wait and is compared, byte for byte (console, messages, exit status and
# every file of the folder), with one tjmap run in a copy of the folder.
# Usage: slurm_submit_test.sh TJMAP-SUBMIT TJMAP. Exit 77 (skipped) when Slurm cannot start.
set -uo pipefail
submit=$1 tjmap=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/slurm_cluster.sh"
source "$here/make_series.sh"

root=$(mktemp -d /tmp/tjmap-slurm-test-XXXXXX)
trap 'slurm_stop; rm -rf "$root"' EXIT
trap 'exit 1' INT TERM
if ! slurm_start "$root/cluster" 2>"$root/why"; then
  echo "skipped: a private Slurm cannot start here: $(cat "$root/why")"
  exit 77
fi

# The id of the array job in the queue, waited for up to 20 s ("" when none came).
array_job() {
  local job
  for _ in $(seq 1 100); do
    job=$(squeue -h -o %F -n tjmap 2>/dev/null | head -1)
    [ -n "$job" ] && break
    sleep 0.2
  done
  echo "$job"
}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run_both NAME TJMAP-SUBMIT-ARGS...: one tjmap run in NAME.ref (a copy of NAME made
# first), tjmap-submit in NAME; consoles, messages and statuses into files beside them.
run_both() {
  local name=$1
  shift
  cp -a "$root/$name" "$root/$name.ref"
  (cd "$root/$name.ref" && "$tjmap" >../"$name.ref.out" 2>../"$name.ref.err"; echo $? >../"$name.ref.status")
  (cd "$root/$name" && timeout 120 "$submit" --wait "$@" >../"$name.out" 2>../"$name.err"; echo $? >../"$name.status")
}

# same_as_one_run NAME: the submitted folder is the reference folder plus tjmap.out, which
# holds the console; standard output and the exit status are those of the reference.
same_as_one_run() {
  local name=$1 what
  for what in out status; do
    cmp -s "$root/$name.$what" "$root/$name.ref.$what" || fail "$name: $what differs from one run"
  done
  cmp -s "$root/$name/tjmap.out" "$root/$name.ref.out" || fail "$name: tjmap.out is not the console"
  rm -f "$root/$name/tjmap.out"
  diff -r "$root/$name" "$root/$name.ref" >"$root/$name.diff" ||
    fail "$name: the folders differ: $(head -5 "$root/$name.diff")"
}

# A series that completes, in three tasks of uneven size.
make_series "$root/complete" 0 9
run_both complete --tasks 3
same_as_one_run complete
cmp -s "$root/complete.err" "$root/complete.ref.err" || fail "complete: messages differ"

# A map past the grain limit in the middle task: the run stops there, later maps are
# neither drawn nor touched although their task ran.
make_series "$root/grains" 0 8 101 100 40
make_map "$root/grains/scan_004.ang" 101 100 4
run_both grains --tasks 3
same_as_one_run grains
[ "$(cat "$root/grains.status")" = 2 ] || fail "grains: status $(cat "$root/grains.status"), not 2"

# A missing segment file (no segments, the run goes on), then a missing map file (the run
# fails at it); nothing is created.
make_series "$root/missing" 0 5
rm "$root/missing/segs_001.txt" "$root/missing/scan_003.ang" "$root/missing/segs_005.txt"
run_both missing --tasks 3
same_as_one_run missing
cmp -s "$root/missing.err" "$root/missing.ref.err" || fail "missing: messages differ"

# Maps in a subfolder, pages into another one that exists: the tasks see the same folders.
make_series "$root/folders" 0 4
mkdir "$root/folders/maps" "$root/folders/map_maps"
mv "$root/folders"/scan_* "$root/folders/maps/"
sed -i "1s|.*|'maps/scan'  angname|" "$root/folders/input.txt"
run_both folders --tasks 2
same_as_one_run folders
[ -e "$root/folders/map_maps/scan_004.ps" ] || fail "folders: no page in map_maps/"

# Page names that are links (into a folder of pages, to nothing yet, to /dev/null) and a
# page of a mode of its own: committed as one run leaves them, the links kept, the pages
# at their targets, the mode kept, no temporary left.
make_series "$root/linked" 0 5
mkdir "$root/linked/pages"
printf 'an earlier page\n' >"$root/linked/pages/one.ps"
ln -s pages/one.ps "$root/linked/map_scan_001.ps"
ln -s /dev/null "$root/linked/map_scan_002.ps"
ln -s pages/three.ps "$root/linked/map_scan_003.ps"
printf 'an earlier page\n' >"$root/linked/map_scan_004.ps"
chmod 600 "$root/linked/map_scan_004.ps"
run_both linked --tasks 3
same_as_one_run linked
for n in 001 002 003; do
  [ -L "$root/linked/map_scan_$n.ps" ] || fail "linked: map_scan_$n.ps is no longer a link"
done
grep -q showpage "$root/linked/pages/three.ps" || fail "linked: no page at the link's target"
[ "$(stat -c %a "$root/linked/map_scan_004.ps")" = 600 ] || fail "linked: the page's mode is lost"
[ -c /dev/null ] || fail "linked: /dev/null is no longer a device"
[ -z "$(find "$root/linked" -name '*.partial*')" ] || fail "linked: a temporary is left"

# An input.txt that tjmap refuses: the same console and status, nothing submitted.
make_series "$root/refused" 0 2
sed -i 's/^1  grid/5  grid/' "$root/refused/input.txt"
run_both refused
same_as_one_run refused

# A task cancelled before it runs: an error that names it, the maps before it committed,
# status 1. The array is held so that the cancel comes first for certain.
make_series "$root/cancelled" 0 8
make_series "$root/cancelled.ref" 0 2  # one run of the first task's maps
(cd "$root/cancelled.ref" && "$tjmap" | sed '$d' >../cancelled.ref.out)
(cd "$root/cancelled" && timeout 120 "$submit" --wait --tasks 3 -- --hold \
  >../cancelled.out 2>../cancelled.err; echo $? >../cancelled.status) &
waiter=$!
job=$(array_job)
if [ -z "$job" ]; then
  fail "cancelled: the array did not appear"
else
  scancel "${job}_1"
  scontrol release "$job" >/dev/null
fi
wait "$waiter"
[ "$(cat "$root/cancelled.status")" = 1 ] || fail "cancelled: status $(cat "$root/cancelled.status"), not 1"
grep -q "task 1 (maps 003 to 005) ended without a result" "$root/cancelled.err" ||
  fail "cancelled: the error does not name the task: $(cat "$root/cancelled.err")"
cmp -s "$root/cancelled.out" "$root/cancelled.ref.out" || fail "cancelled: console is not that of maps 0 to 2"
for n in 000 001 002; do
  cmp -s "$root/cancelled/map_scan_$n.ps" "$root/cancelled.ref/map_scan_$n.ps" ||
    fail "cancelled: page $n differs"
done
leftover=$(cd "$root/cancelled" && ls -A | grep -v -e '^scan_' -e '^segs_' -e '^input.txt$' \
  -e '^map_scan_00[012].ps$' -e '^tjmap.out$')
[ -z "$leftover" ] || fail "cancelled: left behind: $leftover"

# Stopped while it waits: the array is cancelled, the folder left as it was, status 1.
make_series "$root/stopped" 0 5
cp -a "$root/stopped" "$root/stopped.before"
(cd "$root/stopped" && exec timeout 120 "$submit" --wait -- --hold >../stopped.out 2>../stopped.err) &
waiter=$!
job=$(array_job)
kill -TERM "$waiter"
wait "$waiter"
status=$?
[ "$status" = 1 ] || fail "stopped: status $status, not 1"
grep -q "interrupted; the array job $job was cancelled" "$root/stopped.err" ||
  fail "stopped: $(cat "$root/stopped.err")"
[ -z "$(squeue -h -j "$job" -t pending,running 2>/dev/null)" ] || fail "stopped: the array still runs"
diff -r "$root/stopped" "$root/stopped.before" >/dev/null || fail "stopped: the folder changed"

# sbatch refusing the job: a clear error and nothing written.
make_series "$root/rejected" 0 2
cp -a "$root/rejected" "$root/rejected.before"
(cd "$root/rejected" && timeout 60 "$submit" --wait -- --partition=no-such-partition \
  >../rejected.out 2>../rejected.err; echo $? >../rejected.status)
[ "$(cat "$root/rejected.status")" = 1 ] || fail "rejected: status $(cat "$root/rejected.status")"
grep -q "sbatch refused" "$root/rejected.err" || fail "rejected: no clear error: $(cat "$root/rejected.err")"
diff -r "$root/rejected" "$root/rejected.before" >/dev/null || fail "rejected: the folder changed"

# Without --wait: the array and a commit job, whose tjmap.out is the console of one run.
make_series "$root/detached" 0 5
cp -a "$root/detached" "$root/detached.ref"
(cd "$root/detached.ref" && "$tjmap" >../detached.ref.out 2>../detached.ref.err)
(cd "$root/detached" && timeout 60 "$submit" --tasks 2 >../detached.ids 2>&1)
grep -q '^commit job [0-9]' "$root/detached.ids" || fail "detached: no job ids: $(cat "$root/detached.ids")"
for _ in $(seq 1 300); do
  [ -e "$root/detached/tjmap.out" ] && [ -z "$(ls -A "$root/detached" | grep '^\.tjmap-submit')" ] && break
  sleep 0.2
done
cmp -s "$root/detached/tjmap.out" "$root/detached.ref.out" || fail "detached: tjmap.out is not the console"
rm -f "$root/detached/tjmap.out"
# The warnings of the run, when it has any, are left beside the console.
if [ -s "$root/detached.ref.err" ]; then
  cmp -s "$root/detached/tjmap.err" "$root/detached.ref.err" || fail "detached: tjmap.err is not the warnings"
fi
rm -f "$root/detached/tjmap.err"
diff -r "$root/detached" "$root/detached.ref" >/dev/null || fail "detached: the folders differ"

[ "$failures" = 0 ] && echo "every series is the same as one run"
[ "$failures" = 0 ]
