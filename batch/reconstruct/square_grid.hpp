#pragma once
// The square grid: a point's neighbours are left and right in its row and the points at
// the same position in the rows before and after. A vertex is the corner of four cells,
// those at m - 1 and m + 1 in both rows.
#include "reconstruct/grid_rows.hpp"
#include "reconstruct/grid_vertices.hpp"

namespace tjmap {

class square_grid : public grid_rows {
 public:
  explicit square_grid(const map_points& points) : grid_rows(points) {}

  template <class F>
  void for_each_link_back(long r, F&& f) const {
    if (r > 0) link_back(r, 0, f);
  }

  template <class F>
  void for_each_neighbour(long r, long i, F&& f) const {
    if (i > row_begin(r)) f(i - 1, r);
    if (i + 1 < row_end(r)) f(i + 1, r);
    const long p = position(r, i);
    for (long rr : {r - 1, r + 1})
      if (long j = at(rr, p); j >= 0) f(j, rr);
  }

  void cells_around(grid_vertex at_vertex, vertex_cells& out) const {
    const long v = at_vertex.v, m = at_vertex.m;
    out.ncells = 4;
    out.cell[0] = at(v, m - 1);
    out.cell[1] = at(v, m + 1);
    out.cell[2] = at(v + 1, m - 1);
    out.cell[3] = at(v + 1, m + 1);
    out.sides = sides;
  }

  /// A vertex with all its cells has one to its upper left: the corner to the right of
  /// each point of row v that has a next one.
  template <class F>
  void for_each_vertex_between(long v, const int* label, F&& f) const {
    for (long i = row_begin(v); i + 1 < row_end(v); ++i) {
      const long p = position(v, i);
      auto below_differs = [&] {
        const long j = at(v + 1, p);
        return j >= 0 && j + 1 < row_end(v + 1) && label[j] != label[j + 1];
      };
      if (label[i] != label[i + 1] || below_differs()) f(grid_vertex{v, p + 1});
    }
  }

 private:
  static constexpr vertex_cells::side sides[4] = {
      {0, 1, -1, 0}, {0, 2, 0, -2}, {1, 3, 0, 2}, {2, 3, 1, 0}};
};

}  // namespace tjmap
