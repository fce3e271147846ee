#pragma once

#include <string>

namespace tjmap {

/// What one pass over the data lines of a map file finds: the rows as the coordinates
/// lay them out, the steps, the extent, the angles and the distinct orientations.
///
/// A row is a run of consecutive points with the same y; a new row begins where y
/// changes. The rows of a regular map alternate between the length of row 1 (odd rows)
/// and that of row 2 (even rows); only the last row may be shorter, as in a file cut off.
struct grid_survey {
  long npoints = 0;           ///< data points (lines of five numbers) in the file
  long nrows = 0;             ///< rows: runs of points of equal y
  long row1_length = 0;       ///< points of row 1
  long row2_length = 0;       ///< points of row 2 (0 with a single row)
  long last_row_length = 0;   ///< points of the last row
  long irregular_row = 0;     ///< first row, before the last, that breaks the alternation; 0: none
  long irregular_length = 0;  ///< its length
  bool y_turns = false;       ///< y goes up at one change of row and down at another
  float row1_x_first = 0, row1_x_last = 0;       ///< x of the first and last points of row 1
  float row2_x_first = 0;                        ///< x of the first point of row 2
  float row1_y = 0, last_row_y = 0;              ///< y of row 1 and of the last row
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;  ///< extent of the coordinates
  float max_angle = 0;   ///< the largest Euler angle, the unindexed marker set aside
  long nunindexed = 0;   ///< points with an angle at the unindexed marker 4 pi
  int ndistinct = 0;     ///< distinct triples of angles, counted up to distinct_cap
  int distinct_cap = 0;  ///< ndistinct stops here: there may be more
  /// The file's last line ends, without a line feed, before its five values do (or one of
  /// them cannot be read): what is left of a line cut off, which is no point.
  bool line_cut = false;

  /// Step along a row, from row 1's first and last points; 0 when row 1 has one point.
  float xstep() const;
  /// Step between rows, from the first and last rows; 0 when there is one row.
  float ystep() const;
  /// How far row 2 starts to the right of row 1, in map units.
  float row2_shift() const { return row2_x_first - row1_x_first; }
  /// True when every row but the last has the length of row 1 or row 2 by turns, the
  /// last is no longer than its turn, and y moves one way only.
  bool regular() const;
};

/// The angle unindexed points carry in one or more of their Euler angles.
inline constexpr float unindexed_angle = 12.566371f;  // 4 pi

/// Reads the data lines of the map file at path, after its nheader header lines, in one
/// pass through a bounded buffer, with the free-form reading of the map reader (so a
/// line tjmap cannot read is an error here too, but for a last line cut off). Distinct
/// triples of angles are counted up to distinct_cap, with the exact equality of
/// single-precision values. Throws io_error naming the file and line when a value cannot
/// be read.
grid_survey survey_grid(const std::string& path, int nheader, int distinct_cap);

}  // namespace tjmap
