#pragma once
// Triple junctions and the boundary segments between them.
#include <vector>

#include "reconstruct/grid_vertices.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// The junctions of the map, interior vertices where three or more distinct grains meet,
/// sorted by y, then x (then by vertex); their vertices, in the same order, to vertices.
std::vector<junction_record> find_junctions(const map_points& points, const int* grain_of,
                                            int threads, std::vector<grid_vertex>& vertices);

/// The boundary segments: the chains of sides between two grains, through the interior
/// vertices where exactly two boundary sides meet, that begin and end at junctions
/// (vertices as find_junctions gives them). Sorted by grain1, grain2, y1, x1, y2, x2,
/// then length, end1grain, end2grain.
std::vector<segment_record> trace_segments(const map_points& points, const int* grain_of,
                                           const std::vector<grid_vertex>& junctions, int threads);

}  // namespace tjmap
