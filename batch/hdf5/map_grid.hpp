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
};

/// n points in rows of `columns` (the last row may be short).
grid_rows square_rows(long n, long columns, double xstep, double ystep);

/// The rows of a hexagonal grid from its stored y coordinates: a row ends where y moves
/// by more than half a step from the row's first (a NaN moves nothing).
grid_rows hexagonal_rows(const std::vector<double>& y, double xstep, double ystep);

enum class axis { x, y };

/// The first point a coordinate dataset puts more than half a step from the grid.
struct stray_point {
  long point = -1;  ///< from 0; -1 when every point lies within half a step
  double stored = 0, grid = 0;
};

/// Replaces the stored coordinates v along axis a by the grid's: its origin from the
/// first finite value (with single, stored in single precision: the decimal it stands
/// for), then the steps along the rows. Tells the first stray point.
stray_point place_on_grid(std::vector<double>& v, axis a, const grid_rows& rows, bool single);

}  // namespace tjmap::h5
