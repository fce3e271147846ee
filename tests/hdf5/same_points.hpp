#pragma once
// One synthetic map of known grains written both ways: as a vendor's HDF5 layout stores it
// (vendor_files.hpp writes it) and as an ".ang" map of the same points, so that the grains
// of the two can be compared. The ".ang" holds each point's angles in radians as the layout
// gives them to the reconstruction (Bruker's degrees turned into radians as the library
// does), its grid coordinates, and the unindexed marker where the layout's own rule leaves
// a point out of every grain (phase 0 or NaN angles); an EDAX point of low CI keeps its
// angles and its CI in both, for --min-ci.

#include <functional>
#include <string>

#include "hdf5/h5_map.hpp"
#include "vendor_files.hpp"

namespace tjmap::test {

struct same_points_spec {
  long columns = 30, rows = 24;     ///< points of a row (hexagonal: odd rows one fewer) and rows
  bool hexagonal = false;           ///< the EDAX layout only
  double xstep = 0.5, ystep = 0.5;  ///< exact in binary, as the ".ang" text gives them
  /// Grain of the point at row r, column c (from 0); below 0: not indexed.
  std::function<int(long, long)> grain = [](long r, long c) {
    if (r >= 3 && r < 6 && c >= 3 && c < 5) return -1;  // a patch not indexed
    if (r == 15 && c == 4) return 9;                    // a misindexed point
    return c < 10 ? 0 : c >= 20 ? 2 : r < 12 ? 1 : 3;
  };
  /// Phase 1 (cubic) or 2 (hexagonal) of an indexed point.
  std::function<int(long, long)> phase = [](long, long c) { return c >= 20 ? 2 : 1; };
  /// The point lies outside the acquired area: not indexed, and in the Oxford layout of
  /// NaN angles and coordinates.
  std::function<bool(long, long)> outside = [](long r, long c) { return r == 0 && c < 3; };
};

struct same_points {
  map_values stored;  ///< as the layout stores them
  std::string ang;    ///< the same points as an ".ang" map
};

same_points make_same_points(h5_layout layout, const same_points_spec& s);

/// The file of the layout: write_oxford, write_edax (other_names: its datasets' other
/// names) or write_bruker.
void write_layout(h5_writer& w, h5_layout layout, const map_values& m, bool other_names = false);

}  // namespace tjmap::test
