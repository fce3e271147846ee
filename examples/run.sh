#!/usr/bin/env bash
# Builds tjmap (release preset), runs it on a copy of the bundled example in
# build/example-run/, and where Ghostscript is installed writes PNG pictures of the pages:
# map_hex_NNN.png, the whole page at 100 dpi, and map_hex_NNN_detail.png, the corner of the
# page that holds the map and its legend, at 500 dpi.
#
# Then the same maps as an instrument gives them (noise on every point, a few misindexed
# points), made by make_example.py in build/example-raw/, go from raw map to page with
# the three commands: tjmap-grains finds the grains and the triple-junction segments,
# tjmap-init sets up the run on the grain maps, tjmap draws them.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release
cmake --build --preset release

run=build/example-run
rm -rf "$run"
mkdir -p "$run"
cp examples/hexgrid/* "$run"/
(cd "$run" && ../release/batch/tjmap)

raw=build/example-raw
rm -rf "$raw"
python3 examples/make_example.py --raw "$raw"
(cd "$raw" && ../release/batch/tjmap-grains hexraw_001.ang &&
  ../release/batch/tjmap-init hexraw_grains_001.ang && ../release/batch/tjmap)

if command -v gs >/dev/null 2>&1; then
  for page in "$run"/map_*.ps "$raw"/map_*.ps; do
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 \
       -sOutputFile="${page%.ps}.png" "$page"
    [[ $page == "$run"/* ]] || continue  # tjmap-init placed the raw maps' pages itself
    # The map lies at x 20 to 80, y 20 to 65 and the legend above it, up to y 110.
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r500 \
       -dDEVICEWIDTHPOINTS=100 -dDEVICEHEIGHTPOINTS=115 -dFIXEDMEDIA \
       -sOutputFile="${page%.ps}_detail.png" "$page"
  done
  echo "pages and pictures in $run/ and, from the raw maps, in $raw/"
else
  echo "pages in $run/ and $raw/ (Ghostscript not installed: no pictures)"
fi
