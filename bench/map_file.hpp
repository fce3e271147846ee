#pragma once

#include <cstdint>
#include <memory>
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

/// The sections of a volume of ngrains Voronoi grains, each a map file of a square grid
/// (shape), sections one x step apart: the cells of seeds placed anywhere in the box, each
/// with its own Euler angles, and one voxel in 2000 misindexed (an orientation of its own).
class volume_case {
 public:
  volume_case(const case_shape& shape, int nsections, int ngrains, std::uint64_t seed);
  ~volume_case();
  /// Writes section k (from 0) as a map file.
  void write_section(const std::string& path, int k) const;

 private:
  struct grains;
  case_shape shape_;
  std::unique_ptr<grains> grains_;
  std::uint64_t point_key_ = 0;
};

}  // namespace tjbench
