#pragma once
// One rule for a map whose file ends before the map does, whatever its format: it is read
// up to its last complete row, and one warning names the rows read and the points left
// out. tjmap-init gives tjmap the same rows, with the same warning.

#include <string>

namespace tjmap {

/// Where a map's file was cut short, and what of it is read.
struct map_cut {
  long rows = 0;          ///< complete rows read
  long points = 0;        ///< their points
  long left_out = 0;      ///< points after them that are not read
  bool line_cut = false;  ///< the last line ends, without a line feed, before its values do
  /// The grid a header states, where it holds more points than the file: "XCells 1330 x
  /// YCells 426, 566580 points", "NROWS 10, NCOLS_ODD 12, NCOLS_EVEN 12, 120 points"; empty
  /// otherwise.
  std::string grid;

  /// True when the map is cut short.
  bool cut() const { return line_cut || left_out > 0 || !grid.empty(); }
};

/// The warning of a map cut short, a sentence: "the file ends in the middle of a row: its
/// 37 complete rows are read, 49210 points; the 771 points after them are left out".
std::string cut_short_warning(const map_cut& cut);

}  // namespace tjmap
