#pragma once

#include <cstdint>
#include <vector>

namespace tjbench {

/// A point of the plane in integer units (the map's coordinates times 10^5).
struct plane_point {
  std::int64_t x;
  std::int64_t y;
};

/// Nearest-seed search over a Voronoi tessellation: the seeds are sorted into square
/// buckets of about one seed each, and a query scans rings of buckets outward from its own
/// until no unscanned bucket can hold a nearer seed. Distances are exact (integers), and
/// of two seeds at the same distance the one with the lower index wins, so the patches do
/// not depend on the order of the search.
class nearest_seed {
 public:
  /// Seeds inside [0, width] x [0, height].
  nearest_seed(const std::vector<plane_point>& seeds, std::int64_t width, std::int64_t height);

  /// Index of the seed nearest to p, which lies inside the same rectangle.
  int find(plane_point p) const;

 private:
  void scan_bucket(int bx, int by, plane_point p, std::int64_t& best_d2, int& best) const;

  std::vector<plane_point> seeds_;
  std::int64_t cell_ = 1;
  int nbx_ = 1;
  int nby_ = 1;
  std::vector<int> bucket_start_;  // seeds of bucket b: members_[start[b] .. start[b+1])
  std::vector<int> members_;       // seed indices, ascending within each bucket
};

}  // namespace tjbench
