#pragma once
// Where the points of a map lie: each point is a cell of the grid, found by its row and
// half-step position, with the cells that share a side with it as its neighbours.
#include <algorithm>

#include "reconstruct/reconstruction.hpp"

namespace tjmap {

class grid_cells {
 public:
  explicit grid_cells(const map_points& points)
      : start_(points.row_start.data()),
        offset_(points.row_offset.data()),
        nrows_(points.nrows()),
        hexagonal_(points.hexagonal) {}

  long nrows() const { return nrows_; }
  bool hexagonal() const { return hexagonal_; }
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

  /// Calls f(j, row of j) for every neighbour j of point i of row r: left and right in the
  /// row; in the adjacent rows the point at the same position (square grid) or the two at
  /// one half step to either side (hexagonal grid).
  template <class F>
  void for_each_neighbour(long r, long i, F&& f) const {
    if (i > start_[r]) f(i - 1, r);
    if (i + 1 < start_[r + 1]) f(i + 1, r);
    const long p = position(r, i);
    for (long rr : {r - 1, r + 1}) {
      if (hexagonal_) {
        if (long j = at(rr, p - 1); j >= 0) f(j, rr);
        if (long j = at(rr, p + 1); j >= 0) f(j, rr);
      } else if (long j = at(rr, p); j >= 0) {
        f(j, rr);
      }
    }
  }

 private:
  const long* start_;
  const int* offset_;
  long nrows_;
  bool hexagonal_;
};

}  // namespace tjmap
