#pragma once
// Volumes written as series of raw sections for the tests of tjmap-grains --volume: the
// grain of each voxel given by the caller, every section a raw ".ang" map of the same
// grid (or a Channel Text File), each grain one orientation with a small noise.

#include <functional>
#include <string>

#include "grains/ctf_map_fixtures.hpp"
#include "grains/raw_map_fixtures.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap::test {

struct volume_spec {
  int nsections = 3;
  raw_map_spec section;  ///< the grid and columns of every section (its grain is replaced)
  /// Grain of the voxel at column c, row r of section k (from 0); below 0: unindexed.
  std::function<int(int, int, int)> grain = [](int c, int, int) { return c < 5 ? 0 : 1; };
  /// Phase (the eighth value) of the voxel.
  std::function<int(int, int, int)> phase = [](int, int, int) { return 1; };
};

/// Section k of the volume as a raw ".ang" map.
inline std::string volume_section_text(const volume_spec& v, int k) {
  raw_map_spec s = v.section;
  s.grain = [&v, k](int r, int c) { return v.grain(c, r, k); };
  s.phase = [&v, k](int r, int c) { return v.phase(c, r, k); };
  return raw_map_text(s);
}

/// Writes the sections as BASE_NNN.ang, numbered from first.
inline void write_volume(const scratch_dir& dir, const volume_spec& v,
                         const std::string& base = "scan", int first = 0) {
  for (int k = 0; k < v.nsections; ++k) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%03d.ang", base.c_str(), first + k);
    dir.write(name, volume_section_text(v, k));
  }
}

}  // namespace tjmap::test
