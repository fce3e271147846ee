#pragma once
// The boundaries between grains: every pair of grains whose cells share a side, with the
// total length of the sides they share.
#include <vector>

#include "reconstruct/grid_vertices.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// The pairs of grains (grain_of: per cell, 0 for none) that share at least one side of
/// their cells, sorted by grain1, then grain2, each with the sum of its sides' lengths.
/// A side is as long as the distance between the vertices at its two ends, each the mean
/// of the centres of the cells around it, as a segment's steps are. A side that reaches
/// the map's outline counts whole: an end without all its cells is taken as far from the
/// middle of the side's two cells as the other end (the grid is symmetric about each
/// side), and a side with neither end inside the map (a map one cell across) as long as
/// its two cells are apart. The sums do not depend on the number of threads.
template <plane_grid Grid>
std::vector<boundary_record> find_boundaries(const Grid& grid, const int* grain_of, int threads);

}  // namespace tjmap
