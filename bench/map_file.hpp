#pragma once

#include <cstdint>
#include <string>

#include "case_shape.hpp"

namespace tjbench {

/// Writes an orientation map in the layout of instrument files: "#" header lines, then one
/// point per line, row by row, with ten columns (phi1 Phi phi2 in radians, x, y, image
/// quality, confidence index, phase, detector signal, fit). The points fall into ngrains
/// patches, the Voronoi cells of ngrains seeds placed on distinct kept points, each with its
/// own Euler angles: the map holds exactly ngrains distinct orientations, none of them at
/// phi1 = Phi = 0, so every point is drawn.
void write_map_file(const std::string& path, const case_shape& shape, int ngrains,
                    std::uint64_t seed);

}  // namespace tjbench
