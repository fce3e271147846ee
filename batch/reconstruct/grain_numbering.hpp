#pragma once
// The grains' numbers, once the forest is flat.
#include "reconstruct/grain_forest.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// Numbers the grains of the flat forest 1, 2, ... in the order of their first points
/// (their roots), makes their records with first point and size, and turns the forest,
/// which is result.grain_of, into every point's grain number (0 for none).
void number_grains(const map_points& points, grain_forest& forest, reconstruction& result,
                   int threads);

}  // namespace tjmap
