#pragma once
// Joining neighbouring points into grains by their disorientation.
#include "reconstruct/cell_grid.hpp"
#include "reconstruct/grain_forest.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// The grains of the points, the cells of grid: the grid's pairs of face neighbours are
/// walked in its order, and those found alike (both may join, one phase, disorientation
/// under the phase's class below threshold, radians; see neighbour_similarity) are
/// joined; a grain is a connected set of joined points. Bands of rows are joined on
/// threads of their own, then stitched where they meet. parent has a place per point; the
/// forest comes back flat, every point of a grain pointing at its root, with the sizes.
template <cell_grid Grid>
grain_forest join_points(const Grid& grid, const map_points& points, float threshold, int threads,
                         int* parent);

}  // namespace tjmap
