#pragma once
// Small maps written in the three vendors' HDF5 layouts, with the number and string types
// each vendor stores: the tests' fixtures.

#include <string>
#include <vector>

#include "h5_writer.hpp"

namespace tjmap::test {

/// A map's values as a file stores them, point by point in row order.
struct map_values {
  long columns = 0, rows = 0;  ///< the header's grid
  double xstep = 0, ystep = 0;
  bool hexagonal = false;
  std::vector<float> phi1, Phi, phi2;  ///< as stored (Bruker: degrees)
  std::vector<int> phase;
  std::vector<float> x, y;  ///< the coordinates as stored
  /// The extra columns in the layout's order (Oxford: Band Contrast, Band Slope, MAD;
  /// EDAX: IQ, CI, SEM Signal, Fit; Bruker: MAD), each point's own values.
  std::vector<std::vector<float>> extras;

  long npoints() const { return long(phi1.size()); }
};

/// columns x rows points on a square grid, the first at (x0, y0), each point's values its
/// own; phases 0, 1, 2 in turn.
map_values square_map(long columns, long rows, double xstep, double ystep, double x0, double y0);

/// A hexagonal grid from (0, 0): rows alternately of columns and columns - 1 points, the
/// shorter ones shifted by half a step.
map_values hexagonal_map(long columns, long rows, double xstep, double ystep);

/// Slice "1" of an Oxford file, with two phases (1 "Iron", Laue group 11, lattice angles
/// in radians; 2 "Zinc", Laue group 9).
void write_oxford(h5_writer& w, const map_values& m);
/// One scan of an EDAX file, with two phases (1 "Nickel", symmetry 43; 2 "Titanium",
/// symmetry 62); other_names writes "Image Quality", "Confidence Index" and "PhaseData".
void write_edax(h5_writer& w, const map_values& m, const std::string& scan = "Scan 1",
                bool other_names = false);
/// "Scan 0" of a Bruker file, with two phases (1 "Nickel", IT 225; 2 "Titanium", IT 194).
void write_bruker(h5_writer& w, const map_values& m);

}  // namespace tjmap::test
