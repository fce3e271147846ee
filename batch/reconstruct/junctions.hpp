#pragma once
// Triple junctions: the interior vertices where three or more distinct grains meet.
#include <vector>

#include "reconstruct/grid_vertices.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// The junctions of the map, sorted by y, then x (then by vertex); their vertices, in the
/// same order, to vertices.
template <plane_grid Grid>
std::vector<junction_record> find_junctions(const Grid& grid, const int* grain_of, int threads,
                                            std::vector<grid_vertex>& vertices);

}  // namespace tjmap
