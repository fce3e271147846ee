#pragma once

#include <cstdint>
#include <vector>

namespace tjbench {

/// A point of space in integer units (voxel centres times a scale).
struct space_point {
  std::int64_t x, y, z;
};

/// Nearest-seed search over a Voronoi tessellation of a box: the seeds are sorted into
/// cubic buckets of about one seed each, and a query scans shells of buckets outward from
/// its own until no unscanned bucket can hold a nearer seed. Distances are exact, and of
/// two seeds at the same distance the one with the lower index wins.
class nearest_seed_3d {
 public:
  /// Seeds inside [0, size[0]] x [0, size[1]] x [0, size[2]].
  nearest_seed_3d(const std::vector<space_point>& seeds, const std::int64_t size[3]);

  /// Index of the seed nearest to p, which lies inside the same box.
  int find(space_point p) const;

 private:
  std::vector<space_point> seeds_;
  std::int64_t cell_ = 1;
  int n_[3] = {1, 1, 1};
  std::vector<int> start_;    // seeds of bucket b: members_[start_[b] .. start_[b + 1])
  std::vector<int> members_;  // seed indices, ascending within each bucket
};

}  // namespace tjbench
