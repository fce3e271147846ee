#pragma once
// The corners of the cells of a plane grid and the sides between them. A vertex lies
// between rows v and v + 1 (v from -1 to nrows - 1) at half-step position m, and is the
// corner of up to four cells; each side between two neighbouring cells joins two
// vertices, and from a vertex the sides lead up, left, right or down. A plane grid tells
// which cells are around a vertex and which of them each side divides; grid_vertices adds
// their grains and the vertex's place.
#include <concepts>

#include "reconstruct/cell_grid.hpp"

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

/// A grid of cells in a plane, with the corners of its cells.
template <class G>
concept plane_grid = cell_grid<G> &&
    requires(const G& grid, grid_vertex at, vertex_cells& out, long v, const int* label, long i,
             void (*on_vertex)(grid_vertex)) {
  /// The cells around the vertex (out.ncells, out.cell, out.sides; not the grains).
  grid.cells_around(at, out);
  /// Calls on_vertex for every vertex between rows v and v + 1, in order of position,
  /// where two cells beside each other in one row have different labels: no other vertex
  /// can have three labels around it.
  grid.for_each_vertex_between(v, label, on_vertex);
  /// The half-step position of cell i of row v (the m of the vertices beside it).
  { grid.position(v, i) } -> std::convertible_to<long>;
  /// The centre of cell i.
  { grid.x(i) } -> std::convertible_to<double>;
  { grid.y(i) } -> std::convertible_to<double>;
};

template <plane_grid Grid>
class grid_vertices {
 public:
  grid_vertices(const Grid& grid, const int* grain_of) : grid_(grid), grain_of_(grain_of) {}

  const Grid& grid() const { return grid_; }

  /// The cells around the vertex and their grains.
  void look(grid_vertex at, vertex_cells& out) const {
    grid_.cells_around(at, out);
    for (int k = 0; k < out.ncells; ++k)
      out.grain[k] = out.cell[k] < 0 ? 0 : grain_of_[out.cell[k]];
  }

  /// The mean of the centres of the cells around an interior vertex, summed in index order.
  void position(const vertex_cells& c, double& x, double& y) const {
    double sx = 0, sy = 0;
    for (int k = 0; k < c.ncells; ++k) {
      sx += grid_.x(c.cell[k]);
      sy += grid_.y(c.cell[k]);
    }
    x = sx / c.ncells;
    y = sy / c.ncells;
  }

 private:
  const Grid& grid_;
  const int* grain_of_;
};

}  // namespace tjmap
