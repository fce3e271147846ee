#pragma once
// The grains, once made: their numbers, and what each record holds.
#include <cstdint>

#include "reconstruct/grain_forest.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// Numbers the grains of the flat forest 1, 2, ... in the order of their first points
/// (their roots), makes their records with first point and size, and turns the forest,
/// which is result.grain_of, into every point's grain number (0 for none).
void number_grains(const map_points& points, grain_forest& forest, reconstruction& result,
                   int threads);

/// Fills in every grain's centroid (of all its points, summed in file order), its own
/// points, phase, mean orientation and spread (over its own points, those not taken in,
/// in file order). taken_in marks the points taken in by dissolving (null: none was).
void describe_grains(const map_points& points, const std::uint8_t* taken_in, reconstruction& result,
                     int threads);

}  // namespace tjmap
