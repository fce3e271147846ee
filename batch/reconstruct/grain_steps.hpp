#pragma once
// The steps that make the grains of a grid of cells, on any grid: joining, dissolving,
// numbering, means. What a plane map adds (junctions, segments) comes after them.
#include "reconstruct/cell_grid.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// The grains of the points as the cells of grid: result.grain_of (sized to the points),
/// grains, nunindexed and ndissolved replaced; junctions and segments left as they are.
template <cell_grid Grid>
void make_grains(const Grid& grid, const map_points& points, const reconstruction_options& options,
                 int threads, reconstruction& result);

}  // namespace tjmap
