#pragma once
// The rows of a map as map_points gives them: where each row's points begin, and the
// half-step position of each point, by which a point is found from its row and position.
// The square and the hexagonal grid are both built on it.
#include <algorithm>

#include "reconstruct/cell_grid.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

class grid_rows {
 public:
  explicit grid_rows(const map_points& points)
      : start_(points.row_start.data()),
        offset_(points.row_offset.data()),
        x_(points.x.data()),
        y_(points.y.data()),
        nrows_(points.nrows()) {}

  long nrows() const { return nrows_; }
  long row_begin(long r) const { return start_[r]; }
  long row_end(long r) const { return start_[r + 1]; }
  int row_offset(long r) const { return offset_[r]; }
  /// Half-step position of point i of row r.
  long position(long r, long i) const { return offset_[r] + 2 * (i - start_[r]); }
  /// The row that holds point i.
  long row_of(long i) const {
    return long(std::upper_bound(start_, start_ + nrows_ + 1, i) - start_) - 1;
  }

  /// The point of row r at half-step position p, or -1 where there is none.
  long at(long r, long p) const {
    if (r < 0 || r >= nrows_) return -1;
    const long d = p - offset_[r];
    if (d < 0 || (d & 1)) return -1;
    const long i = start_[r] + (d >> 1);
    return i < start_[r + 1] ? i : -1;
  }

  /// The centre of cell i: its coordinates as the file gives them.
  double x(long i) const { return x_[i]; }
  double y(long i) const { return y_[i]; }

  /// The link of row r to the row before it at half-step side (-1, 0 or 1) from each of
  /// its points, when the two rows' positions have that side at all.
  template <class F>
  void link_back(long r, int side, F&& f) const {
    const long d = offset_[r - 1] + side - offset_[r];
    if (!(d & 1)) f(row_link{r - 1, d / 2});
  }

 private:
  const long* start_;
  const int* offset_;
  const double* x_;
  const double* y_;
  long nrows_;
};

}  // namespace tjmap
