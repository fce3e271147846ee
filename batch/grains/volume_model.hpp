#pragma once
// A reconstructed volume as its files describe it: the grid of voxels and where it lies,
// the grains with their extents across the sections, the triple lines and quadruple
// points, the phases' numbers, and the texts of the grains' mean angles.

#include <array>
#include <cstdint>
#include <vector>

#include "reconstruct/reconstruction.hpp"
#include "reconstruct/volume_junctions.hpp"
#include "reconstruct/volume_sections.hpp"
#include "reconstruct/voxel_grid.hpp"

namespace tjmap {

/// Where the voxels lie: a voxel's centre is its point's x and y and its section's z
/// (section k at k * zstep), so the grid's vertex (a, b, c) is at origin + (a, b, c) times
/// the spacing, origin the corner of the first voxel, half a step before its centre.
struct volume_geometry {
  std::array<double, 3> origin{};
  std::array<double, 3> spacing{};

  std::array<double, 3> vertex_position(const voxel_grid& grid, long v) const {
    const vertex_place p = place_of_vertex(grid, v);
    return {origin[0] + double(p.a) * spacing[0], origin[1] + double(p.b) * spacing[1],
            origin[2] + double(p.c) * spacing[2]};
  }
  /// A line's length: its edges along each axis times the steps.
  double length(const triple_line& line) const {
    return double(line.along[0]) * spacing[0] + double(line.along[1]) * spacing[1] +
           double(line.along[2]) * spacing[2];
  }
};

struct volume_model {
  const voxel_grid& grid;
  volume_geometry geometry;
  const reconstruction& grains;              ///< grain_of, grains (numbers 1 to n)
  const std::vector<grain_extent>& extents;  ///< per grain, at number - 1
  const volume_junctions& junctions;
  const std::vector<int>& phase_numbers;  ///< per phase index: the phase's number
  const std::vector<char>& angle_texts;   ///< the grains' mean angles, as the tables write them
  int first_section = 0;                  ///< the number of the first section's map
};

}  // namespace tjmap
