#pragma once
// The pieces of whole runs: the banner, "input.txt" and a map file for a small square
// grid, and the files a run leaves.

#include <filesystem>
#include <set>
#include <string>

#include "support/scratch_dir.hpp"

namespace tjmap::test {

inline const std::string banner =
    " =================================================\n"
    "  PROGRAM TO DISPLAY TJ LINE SEGMENTS ON EBSD MAPS \n"
    "  \n"
    "  see README.md \n"
    "  version 06/10/2022\n"
    " =================================================\n";

/// "input.txt" for a square grid of nrows x ncols points in radians, grouped segments.
inline std::string input_txt(int nfirst, int nlast, int nrows, int ncols, int grid = 1) {
  return "scan    angname\n1       segmode\nsegs    segname\n" + std::to_string(nfirst) +
         "  nfirst\n" + std::to_string(nlast) + "  nlast\n" + std::to_string(grid) +
         "  grid\n1.0  xstep\n1.0  ystep\n" + std::to_string(nrows) + "  nrows\n" +
         std::to_string(ncols) + "  ncolsodd\n" + std::to_string(ncols) +
         "  ncolseven\n10  xoffset\n20  yoffset\n5.0  xscale\n5.0  yscale\n1  angunits\n";
}

/// A map file of nrows x ncols points; point k has the orientation (0.1 + k / ngrains...).
inline std::string map_file(int nrows, int ncols, int distinct) {
  std::string s = "# a header line\n# another\n";
  int k = 0;
  for (int r = 0; r < nrows; ++r)
    for (int c = 0; c < ncols; ++c, ++k) {
      const int g = k % distinct;
      s += std::to_string(0.5 + g * 1e-4) + " 0.7 1.1 " + std::to_string(c) + " " +
           std::to_string(r) + " 100.0 0.9 1 0 1.2\n";
    }
  return s;
}

inline std::set<std::string> files_in(const scratch_dir& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.insert(e.path().filename().string());
  return names;
}

}  // namespace tjmap::test
