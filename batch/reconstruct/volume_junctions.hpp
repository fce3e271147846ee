#pragma once
// Where the grains of a volume meet along lines and at points, straight from the voxels.
//
// The corners of the voxels are the grid's vertices: vertex (a, b, c), a from 0 to the
// columns, b to the rows, c to the sections, numbered (c * (rows + 1) + b) * (columns + 1)
// + a (the file order: section, row, column). An edge joins two neighbouring vertices (one
// step along x, y or z) and is shared by four voxels; where all four exist and belong to
// grains, it is a triple-line edge when they belong to exactly three grains, a four-grain
// edge when to four. A triple line is a maximal path of triple-line edges of the same
// three grains whose inner vertices join exactly two edges of that triple; it ends at a
// vertex that joins one, or three or more, such edges. A line is told from its end that
// comes first (by vertex, then by the direction it leaves in: +x, -x, +y, -y, +z, -z); a
// closed loop is begun at its smallest vertex, along the edge to the smaller of its two
// neighbours. A quadruple point is a vertex whose 8 voxels all exist, belong to grains,
// and belong to four or more grains.
#include <vector>

#include "reconstruct/voxel_grid.hpp"

namespace tjmap {

struct triple_line {
  int grains[3] = {0, 0, 0};  ///< its three grains, ascending
  long along[3] = {0, 0, 0};  ///< its edges along x, y and z
  long first = 0;             ///< where its vertices begin in volume_junctions::vertices
  long nvertices = 0;         ///< its vertices, one more than its edges (a loop: the first again)
  int direction = 0;          ///< the direction it leaves its first vertex in (0 +x, 1 -x, ...)
  bool closed = false;        ///< a loop: its ends are one vertex of two edges

  long edges() const { return along[0] + along[1] + along[2]; }
};

struct quadruple_point {
  long vertex = 0;
  int ngrains = 0;     ///< 4 to 8
  int grains[8] = {};  ///< ascending, the first ngrains
};

struct volume_junctions {
  /// Sorted by their grains, then their first vertex, then the direction they leave it in.
  std::vector<triple_line> lines;
  std::vector<long> vertices;           ///< every line's vertices in order, line after line
  std::vector<quadruple_point> points;  ///< by vertex
  long triple_edges = 0;                ///< the lines' edges in all
  long four_grain_edges = 0;
};

/// The triple lines, four-grain edges and quadruple points of the grains (grain_of: every
/// voxel's grain, 0 for none), in slabs of sections on `threads` threads; every result the
/// same on any number of them.
volume_junctions find_volume_junctions(const voxel_grid& grid, const int* grain_of, int threads);

/// The place of vertex v: its column, row and section.
struct vertex_place {
  long a = 0, b = 0, c = 0;
};
inline vertex_place place_of_vertex(const voxel_grid& grid, long v) {
  const long across = grid.columns() + 1, plane = across * (grid.rows() + 1);
  return {v % across, v / across % (grid.rows() + 1), v / plane};
}

}  // namespace tjmap
