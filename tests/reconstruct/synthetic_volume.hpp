#pragma once
// Volumes of voxels made in memory whose grains are known by construction: tiny stacks of
// sections drawn as text, one character per voxel, and Voronoi tessellations of a box with
// orientation noise, two phases and unindexed voxels.
#include <array>
#include <string>
#include <vector>

#include "reconstruct/voxel_grid.hpp"
#include "synthetic_map.hpp"

namespace tjmap::synthetic {

/// The voxels of a stack of square sections of columns x rows, and the centres of one
/// section's points (x = column, y = row).
struct volume {
  long columns = 0, rows = 0, sections = 0;
  map_points voxels;
  std::vector<double> x, y;

  voxel_grid grid() const { return voxel_grid(columns, rows, sections, x.data(), y.data()); }
  long index(long i, long j, long k) const { return (k * rows + j) * columns + i; }
};

/// Every voxel indexed, phase 0 (cubic), the identity.
inline volume make_volume(long columns, long rows, long sections) {
  volume v;
  v.columns = columns;
  v.rows = rows;
  v.sections = sections;
  for (long j = 0; j < rows; ++j)
    for (long i = 0; i < columns; ++i) {
      v.x.push_back(double(i));
      v.y.push_back(double(j));
    }
  const std::size_t n = std::size_t(columns * rows * sections);
  v.voxels.phase_class = {cubic};
  v.voxels.q.assign(n, orientation::quat{1, 0, 0, 0});
  v.voxels.phase.assign(n, 0);
  v.voxels.indexed.assign(n, 1);
  return v;
}

/// A stack drawn as text: sections[k][j][i] is voxel (i, j, k), as from_text draws a map
/// ('.' no grain; every other character an orientation of its own).
inline volume from_sections(const std::vector<std::vector<std::string>>& sections) {
  volume v =
      make_volume(long(sections[0][0].size()), long(sections[0].size()), long(sections.size()));
  long n = 0;
  for (const auto& section : sections)
    for (const auto& row : section)
      for (char c : row) {
        if (c == '.')
          v.voxels.indexed[n] = 0;
        else
          v.voxels.q[n] = distinct_orientation((unsigned char)c % 64);
        ++n;
      }
  return v;
}

/// A Voronoi tessellation of the box: the truth is the seed nearest each voxel.
struct volume_tessellation {
  volume v;
  std::vector<int> seed_of;                  ///< per voxel
  std::vector<orientation::quat> seed_mean;  ///< per seed, the orientation before noise
};

/// nseeds grains (at most 63) in a box of columns x rows x sections voxels (sections
/// zstep apart), seed s with distinct_orientation(s + 1), every voxel turned by up to
/// noise radians.
inline volume_tessellation voronoi_volume(long columns, long rows, long sections, int nseeds,
                                          float noise, std::uint64_t seed, double zstep = 1) {
  volume_tessellation t;
  t.v = make_volume(columns, rows, sections);
  random_stream random(seed);
  std::vector<std::array<double, 3>> centres;
  for (int s = 0; s < nseeds; ++s) {
    centres.push_back({random.uniform() * double(columns), random.uniform() * double(rows),
                       random.uniform() * double(sections) * zstep});
    t.seed_mean.push_back(distinct_orientation(s + 1));
  }
  long n = 0;
  for (long k = 0; k < sections; ++k)
    for (long j = 0; j < rows; ++j)
      for (long i = 0; i < columns; ++i, ++n) {
        int best = 0;
        double best_d = 1e300;
        for (int s = 0; s < nseeds; ++s) {
          const double dx = double(i) - centres[s][0], dy = double(j) - centres[s][1],
                       dz = double(k) * zstep - centres[s][2];
          if (dx * dx + dy * dy + dz * dz < best_d) best_d = dx * dx + dy * dy + dz * dz, best = s;
        }
        t.seed_of.push_back(best);
        t.v.voxels.q[n] = turned(t.seed_mean[best], noise, random);
      }
  return t;
}

}  // namespace tjmap::synthetic
