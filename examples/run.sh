#!/usr/bin/env bash
# Builds tjmap (release preset), runs it on a copy of the bundled example in
# build/example-run/, and where Ghostscript is installed writes PNG pictures of the pages:
# map_hex_NNN.png, the whole page at 100 dpi, and map_hex_NNN_detail.png, the corner of the
# page that holds the map and its legend, at 500 dpi.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release
cmake --build --preset release

run=build/example-run
rm -rf "$run"
mkdir -p "$run"
cp examples/hexgrid/* "$run"/
(cd "$run" && ../release/batch/tjmap)

if command -v gs >/dev/null 2>&1; then
  for page in "$run"/map_*.ps; do
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 \
       -sOutputFile="${page%.ps}.png" "$page"
    # The map lies at x 20 to 80, y 20 to 65 and the legend above it, up to y 110.
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r500 \
       -dDEVICEWIDTHPOINTS=100 -dDEVICEHEIGHTPOINTS=115 -dFIXEDMEDIA \
       -sOutputFile="${page%.ps}_detail.png" "$page"
  done
  echo "pages and pictures in $run/"
else
  echo "pages in $run/ (Ghostscript not installed: no pictures)"
fi
