#pragma once
// The boundary segments between triple junctions.
#include <vector>

#include "reconstruct/grid_vertices.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// The boundary segments: the chains of sides between two grains, through the interior
/// vertices where exactly two boundary sides meet, that begin and end at junctions
/// (vertices as find_junctions gives them). Sorted by grain1, grain2, y1, x1, y2, x2,
/// then length, end1grain, end2grain.
template <plane_grid Grid>
std::vector<segment_record> trace_segments(const Grid& grid, const int* grain_of,
                                           const std::vector<grid_vertex>& junctions, int threads);

}  // namespace tjmap
