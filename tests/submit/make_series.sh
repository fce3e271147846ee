# Small generated series for the tjmap-submit tests, sourced by the test scripts.

# make_series DIR NFIRST NLAST [NROWS NCOLS GRAINS]: input.txt and, for every map number,
# a square map (6 x 5 points by default, each a grain of its own unless GRAINS says how
# many) and a segment file of two lines.
make_series() {
  local dir=$1 nfirst=$2 nlast=$3 nrows=${4:-5} ncols=${5:-6} n name
  mkdir -p "$dir"
  printf '%s\n' "'scan'      angname" "1   segmode" "segs   segname" "" \
    "$nfirst    nfirst" "$nlast   nlast" "1  grid" "1.0 xstep" "1.0 ystep" "$nrows  nrows" \
    "$ncols  ncolsodd" "$ncols  ncolseven" "10 xoffset" "20 yoffset" "4.0 xscale" "4.0 yscale" \
    "1 angunits" >"$dir/input.txt"
  for ((n = nfirst; n <= nlast; ++n)); do
    name=$(printf '%03d' "$n")
    make_map "$dir/scan_$name.ang" "$nrows" "$ncols" "$n" "${6:-0}"
    printf '# segments\n0 0 0 0 0 0 1.0 1.0 4.0 3.0\n0 0 0 0 0 0 0.5 4.0 5.0 0.5\n' \
      >"$dir/segs_$name.txt"
  done
}

# make_map FILE NROWS NCOLS SEED [GRAINS]: one point per line, the orientations varying
# with the seed; GRAINS distinct ones, or (0, the default) one per point.
make_map() {
  awk -v rows="$2" -v cols="$3" -v seed="$4" -v grains="${5:-0}" 'BEGIN {
    print "# a generated map"
    for (r = 0; r < rows; ++r)
      for (c = 0; c < cols; ++c)
        printf "%.5f %.5f %.5f %d %d 1.0 0.9 0 0 1.0\n", \
          (seed * 0.37 + (grains ? (r * cols + c) % grains : r * cols + c)) * 0.0001 + 0.1, 0.2 + seed * 0.01, 0.3 + c * 0.01, c, r
  }' >"$1"
}
