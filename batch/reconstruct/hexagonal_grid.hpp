#pragma once
// The hexagonal grid: adjacent rows' positions differ by one half step, and a point's
// neighbours are left and right in its row and the points one half step to either side
// in the rows before and after. A vertex is the corner of three mutually neighbouring
// cells: two in one row at m - 1 and m + 1 and one in the other at m.
#include "reconstruct/grid_rows.hpp"
#include "reconstruct/grid_vertices.hpp"

namespace tjmap {

class hexagonal_grid : public grid_rows {
 public:
  explicit hexagonal_grid(const map_points& points) : grid_rows(points) {}

  /// First each point of the row before with the point one half step to its left in row
  /// r, then with the one to its right.
  template <class F>
  void for_each_link_back(long r, F&& f) const {
    if (r == 0) return;
    link_back(r, -1, f);
    link_back(r, 1, f);
  }

  template <class F>
  void for_each_neighbour(long r, long i, F&& f) const {
    if (i > row_begin(r)) f(i - 1, r);
    if (i + 1 < row_end(r)) f(i + 1, r);
    const long p = position(r, i);
    for (long rr : {r - 1, r + 1}) {
      if (long j = at(rr, p - 1); j >= 0) f(j, rr);
      if (long j = at(rr, p + 1); j >= 0) f(j, rr);
    }
  }

  void cells_around(grid_vertex at_vertex, vertex_cells& out) const {
    const long v = at_vertex.v, m = at_vertex.m;
    out.ncells = 3;
    if (two_above(v, m)) {
      out.cell[0] = at(v, m - 1);
      out.cell[1] = at(v, m + 1);
      out.cell[2] = at(v + 1, m);
      out.sides = two_above_sides;
    } else {
      out.cell[0] = at(v, m);
      out.cell[1] = at(v + 1, m - 1);
      out.cell[2] = at(v + 1, m + 1);
      out.sides = two_below_sides;
    }
  }

  /// A vertex with all its cells has one of them in row v: one below each point of the
  /// row and one between each two points of it.
  template <class F>
  void for_each_vertex_between(long v, const int* label, F&& f) const {
    for (long i = row_begin(v); i < row_end(v); ++i) {
      const long p = position(v, i);
      const long j = at(v + 1, p - 1);
      if (j >= 0 && j + 1 < row_end(v + 1) && label[j] != label[j + 1]) f(grid_vertex{v, p});
      if (i + 1 < row_end(v) && label[i] != label[i + 1]) f(grid_vertex{v, p + 1});
    }
  }

 private:
  /// The vertex has two cells in row v (and one in row v + 1).
  bool two_above(long v, long m) const {
    const long below_offset = v + 1 < nrows() ? row_offset(v + 1) : row_offset(v) + 1;
    return ((m - below_offset) & 1) == 0;
  }

  static constexpr vertex_cells::side two_above_sides[4] = {
      {0, 1, -1, 0}, {0, 2, 0, -1}, {1, 2, 0, 1}, {}};
  static constexpr vertex_cells::side two_below_sides[4] = {
      {}, {0, 1, 0, -1}, {0, 2, 0, 1}, {1, 2, 1, 0}};
};

}  // namespace tjmap
