#pragma once
// The corners of the cells of a grid and the sides between them. A vertex lies between
// rows v and v + 1 (v from -1 to nrows - 1) at half-step position m. On a square grid it
// is the corner of four cells, those at m - 1 and m + 1 in both rows; on a hexagonal grid
// it is the corner of three mutually neighbouring cells: two in one row at m - 1 and
// m + 1 and one in the other at m. Each side between two neighbouring cells joins two
// vertices; from a vertex the sides lead up, left, right or down.
#include <cmath>

#include "reconstruct/grid_cells.hpp"

namespace tjmap {

struct grid_vertex {
  long v = 0, m = 0;
  friend bool operator==(const grid_vertex&, const grid_vertex&) = default;
};

enum side_direction { up = 0, left = 1, right = 2, down = 3 };
constexpr int opposite(int d) { return 3 - d; }

/// One vertex as the grid and the grains show it.
struct vertex_cells {
  /// A side from the vertex: the places in cell of the two cells it divides (a < 0: no
  /// side that way) and the step to the vertex at its other end.
  struct side {
    int a = -1, b = -1;
    long dv = 0, dm = 0;
  };
  int ncells = 0;
  long cell[4] = {-1, -1, -1, -1};  ///< points around it in index order, -1 for none
  int grain[4] = {0, 0, 0, 0};      ///< their grains, 0 for none
  const side* sides = nullptr;      ///< by side_direction

  /// Every cell around it exists and belongs to a grain.
  bool interior() const {
    for (int k = 0; k < ncells; ++k)
      if (grain[k] == 0) return false;
    return true;
  }
  /// The side that way divides two cells of different grains (both in a grain).
  bool boundary(int d) const {
    const side& s = sides[d];
    if (s.a < 0) return false;
    const int ga = grain[s.a], gb = grain[s.b];
    return ga != 0 && gb != 0 && ga != gb;
  }
  /// The number of distinct grains around it.
  int distinct_grains() const {
    int n = 0;
    for (int k = 0; k < ncells; ++k) {
      bool seen = false;
      for (int j = 0; j < k; ++j) seen = seen || grain[j] == grain[k];
      n += !seen;
    }
    return n;
  }
};

class grid_vertices {
 public:
  grid_vertices(const map_points& points, const int* grain_of)
      : points_(points), cells_(points), grain_of_(grain_of) {}

  const grid_cells& cells() const { return cells_; }

  /// The cells around the vertex and their grains.
  void look(grid_vertex at, vertex_cells& out) const {
    const long v = at.v, m = at.m;
    if (!cells_.hexagonal()) {
      out.ncells = 4;
      out.cell[0] = cells_.at(v, m - 1);
      out.cell[1] = cells_.at(v, m + 1);
      out.cell[2] = cells_.at(v + 1, m - 1);
      out.cell[3] = cells_.at(v + 1, m + 1);
      out.sides = square_sides;
    } else if (two_above(v, m)) {
      out.ncells = 3;
      out.cell[0] = cells_.at(v, m - 1);
      out.cell[1] = cells_.at(v, m + 1);
      out.cell[2] = cells_.at(v + 1, m);
      out.sides = two_above_sides;
    } else {
      out.ncells = 3;
      out.cell[0] = cells_.at(v, m);
      out.cell[1] = cells_.at(v + 1, m - 1);
      out.cell[2] = cells_.at(v + 1, m + 1);
      out.sides = two_below_sides;
    }
    for (int k = 0; k < out.ncells; ++k)
      out.grain[k] = out.cell[k] < 0 ? 0 : grain_of_[out.cell[k]];
  }

  /// The mean of the centres of the cells around an interior vertex, summed in index order.
  void position(const vertex_cells& c, double& x, double& y) const {
    double sx = 0, sy = 0;
    for (int k = 0; k < c.ncells; ++k) {
      sx += double(points_.x[c.cell[k]]);
      sy += double(points_.y[c.cell[k]]);
    }
    x = sx / c.ncells;
    y = sy / c.ncells;
  }

 private:
  /// On a hexagonal grid: the vertex has two cells in row v (and one in row v + 1).
  bool two_above(long v, long m) const {
    const long below_offset =
        v + 1 < cells_.nrows() ? cells_.row_offset(v + 1) : cells_.row_offset(v) + 1;
    return ((m - below_offset) & 1) == 0;
  }

  static constexpr vertex_cells::side square_sides[4] = {
      {0, 1, -1, 0}, {0, 2, 0, -2}, {1, 3, 0, 2}, {2, 3, 1, 0}};
  static constexpr vertex_cells::side two_above_sides[4] = {
      {0, 1, -1, 0}, {0, 2, 0, -1}, {1, 2, 0, 1}, {}};
  static constexpr vertex_cells::side two_below_sides[4] = {
      {}, {0, 1, 0, -1}, {0, 2, 0, 1}, {1, 2, 1, 0}};

  const map_points& points_;
  grid_cells cells_;
  const int* grain_of_;
};

}  // namespace tjmap
