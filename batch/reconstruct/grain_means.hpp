#pragma once
// What each grain's record holds beside its number and size: centroid, phase, mean
// orientation and spread.
#include <cstdint>

#include "reconstruct/cell_grid.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// Fills in every grain's centroid (of all its points, their centres grid.x(i) and
/// grid.y(i) summed in file order), its own points, phase, mean orientation and spread
/// (over its own points, those not taken in, in file order). taken_in marks the points
/// taken in by dissolving (null: none was).
template <cell_grid Grid>
void describe_grains(const Grid& grid, const map_points& points, const std::uint8_t* taken_in,
                     reconstruction& result, int threads);

}  // namespace tjmap
