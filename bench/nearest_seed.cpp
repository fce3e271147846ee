/*
 * Finds the seed nearest to a point without trying them all. The constructor sorts the seed
 * indices into a grid of square buckets, and find scans rings of buckets outwards from the point's
 * own until no farther seed can win. Points must lie between 0 and the width and height given.
 */
#include "nearest_seed.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tjbench {

nearest_seed::nearest_seed(const std::vector<plane_point>& seeds, std::int64_t width,
                           std::int64_t height)
    : seeds_(seeds) {
  const double area =
      double(std::max<std::int64_t>(width, 1)) * double(std::max<std::int64_t>(height, 1));
  // Aims at about one seed per bucket: 9999 seeds on a square map of size 3000 give 100 x 100
  // buckets.
  cell_ =
      std::max<std::int64_t>(1, std::int64_t(std::ceil(std::sqrt(area / double(seeds.size())))));
  // Coordinates run up to width and height inclusive, hence the extra bucket.
  nbx_ = int(width / cell_) + 1;
  nby_ = int(height / cell_) + 1;

  const std::size_t nbuckets = std::size_t(nbx_) * std::size_t(nby_);
  bucket_start_.assign(nbuckets + 1, 0);
  auto bucket_of = [&](const plane_point& s) {
    return std::size_t(s.y / cell_) * std::size_t(nbx_) + std::size_t(s.x / cell_);
  };
  // Counts go one place up so that the running sum yields starts: counts 2, 0, 1 become 0, 2, 2,
  // 3, and bucket 1 is empty because its start equals its end.
  for (const plane_point& s : seeds_) ++bucket_start_[bucket_of(s) + 1];
  for (std::size_t b = 0; b < nbuckets; ++b) bucket_start_[b + 1] += bucket_start_[b];
  members_.resize(seeds_.size());
  std::vector<int> fill(bucket_start_.begin(), bucket_start_.end() - 1);
  for (int i = 0; i < int(seeds_.size()); ++i)
    members_[std::size_t(fill[bucket_of(seeds_[std::size_t(i)])]++)] = i;
}

void nearest_seed::scan_bucket(int bx, int by, plane_point p, std::int64_t& best_d2,
                               int& best) const {
  const std::size_t b = std::size_t(by) * std::size_t(nbx_) + std::size_t(bx);
  for (int m = bucket_start_[b]; m < bucket_start_[b + 1]; ++m) {
    const int i = members_[std::size_t(m)];
    const std::int64_t dx = seeds_[std::size_t(i)].x - p.x;
    const std::int64_t dy = seeds_[std::size_t(i)].y - p.y;
    const std::int64_t d2 = dx * dx + dy * dy;
    // The lower index wins a tie, so the result does not depend on the order in which buckets are
    // scanned.
    if (d2 < best_d2 || (d2 == best_d2 && i < best)) {
      best_d2 = d2;
      best = i;
    }
  }
}

int nearest_seed::find(plane_point p) const {
  const int bx = int(p.x / cell_);
  const int by = int(p.y / cell_);
  std::int64_t best_d2 = std::numeric_limits<std::int64_t>::max();
  int best = -1;
  const int last_ring = std::max(nbx_, nby_);
  for (int k = 0; k <= last_ring; ++k) {
    for (int y = std::max(by - k, 0); y <= std::min(by + k, nby_ - 1); ++y) {
      // The top and bottom rows of a ring are scanned in full, the rows between only at their two
      // ends, so no bucket is scanned twice.
      if (y == by - k || y == by + k) {
        for (int x = std::max(bx - k, 0); x <= std::min(bx + k, nbx_ - 1); ++x)
          scan_bucket(x, y, p, best_d2, best);
      } else {
        if (bx - k >= 0) scan_bucket(bx - k, y, p, best_d2, best);
        if (bx + k < nbx_) scan_bucket(bx + k, y, p, best_d2, best);
      }
    }
    // Every seed outside rings 0..k lies farther than k cells from p.
    const std::int64_t reach = std::int64_t(k) * cell_;
    // An equal distance may stop the search too, since the seeds left are strictly farther and
    // cannot tie. At k = 0 this holds only if p is itself a seed.
    if (best >= 0 && best_d2 <= reach * reach) break;
  }
  return best;
}

}  // namespace tjbench
