#pragma once
// The grid a map's points lie on: rows of the header's length (on a hexagonal grid, rows
// as the y coordinates cut them, odd rows shifted by half a step), the first point at the
// first coordinates the file gives, the header's steps; and where the file's own
// coordinates stray from it.

#include <vector>

namespace tjmap::h5 {

struct grid_rows {
  std::vector<long> start;  ///< where row r begins, r = 0..rows (the last: the points)
  bool hexagonal = false;   ///< odd rows (from 0) shifted by half a step along x
  double xstep = 1, ystep = 1;

  long count() const { return long(start.size()) - 1; }
  /// The row that holds point i.
  long row_of(long i) const;
};

/// n points in rows of `columns` (the last row may be short).
grid_rows square_rows(long n, long columns, double xstep, double ystep);

/// The rows of a hexagonal grid from its stored y coordinates: a row ends where y moves
/// by more than half a step from the row's first (a NaN moves nothing).
grid_rows hexagonal_rows(const std::vector<double>& y, double xstep, double ystep);

enum class axis { x, y };

/// The offsets along axis a of points [first, first + count) from the grid's origin (the
/// steps along the rows, odd rows of a hexagonal grid shifted by half a step), into out.
void grid_offsets(const grid_rows& rows, axis a, long first, long count, double* out);

/// A point whose stored coordinate lies more than half a step from the grid's.
struct stray_point {
  long point = -1;  ///< from 0; -1 when every point lies within half a step
  double stored = 0, grid = 0;
};

}  // namespace tjmap::h5
