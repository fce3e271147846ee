#pragma once
// Dissolving grains too small to stand into a neighbouring grain.
#include <cstdint>
#include <memory>

#include "reconstruct/cell_grid.hpp"
#include "reconstruct/grain_forest.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// What dissolving leaves beside the forest.
struct dissolved_grains {
  long ndissolved = 0;                       ///< grains merged into a neighbour
  std::unique_ptr<std::uint8_t[]> taken_in;  ///< per point: 1 when taken in (null: none was)
};

/// While a grain of fewer than min_points points has a neighbouring grain (of any phase;
/// neighbours are the grid's face neighbours), merges the smallest such grain (ties: the
/// one whose first point comes first) into the neighbouring grain with which it has the
/// most neighbour pairs (ties: the larger grain, then the one whose first point comes
/// first). Sizes count the points taken in. One
/// merge after another, as the order decides the result; only the small grains are
/// visited, each through its points, so a map of millions of one-point grains stays cheap.
template <cell_grid Grid>
dissolved_grains dissolve_small_grains(const Grid& grid, const map_points& points,
                                       grain_forest& forest, long min_points, int threads);

}  // namespace tjmap
